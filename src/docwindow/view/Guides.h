// The document's guides: inserting one without interaction and pulling window points onto them.
#pragma once

#include <cstdint>

#include "picture/records/CanvasRecords.h"
#include "raster/RasterTypes.h"

class canvas;

// A new guide (black, unlocked) at a 16.16 position, in its sorted place after guides of the same
// position; null without a guide record or memory. The document is neither redrawn nor marked.
one_guide_rec* add_guide_direct(canvas* doc, int32_t position, bool vertical);

// True when the document's guides pull points: it has guides, they are shown and snapping is on.
bool guides_snap(canvas const* doc);

// Moves a window point onto the guides within 6 window pixels: the first vertical guide in list
// order sets x, then the first horizontal one sets y. Nothing without an edit area.
void snap_to_guides(canvas* doc, Point* window_point);
