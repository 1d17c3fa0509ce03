// What a brush stroke asks of the selection: a floating selection dropped onto its layer before
// the layer is painted, and whether rendered selection paths limit the painting.
#pragma once

#include "selection/SelectionQueries.h"

class canvas;
class picture;

// Drops a floating selection onto its layer; true when the document's current layer changed.
bool drop_floater_on_layer(canvas* doc, picture* floater, bool record);
// The picture limits painting to outside its selection (drawing mode 2) and that selection has
// no mask generated from it: strokes far from the selection deserve a warning.
bool paints_outside_plain_selection(picture const* p);
