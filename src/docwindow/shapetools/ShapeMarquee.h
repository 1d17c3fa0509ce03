// The rubber-band outline of a shape being dragged out, drawn in exclusive-or over the document
// window: drawing the same outline again takes it away.
#pragma once

#include "raster/RasterTypes.h"

class TsryEditArea;

// Takes away the outline shown, if any; then, unless `erase_only`, draws the outline of `rect`
// (document pixels) for the type (101 rectangle, 102 oval, 103 line) and remembers it as shown.
// Clipped to the document's image area; the screen shows the change at once.
void shape_xor_marquee(TsryEditArea* area, Rect const& rect, bool erase_only, short type);
// Whether an outline is shown now.
bool shape_marquee_shown();
