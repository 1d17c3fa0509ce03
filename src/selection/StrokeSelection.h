// What a brush stroke asks of the selection: a floating selection dropped onto its layer before
// the layer is painted, and whether rendered selection paths limit the painting.
#pragma once

#include "selection/SelectionQueries.h"

class canvas;
class picture;

// Composites a floating selection (the given one, else the current layer) into the image layer
// that holds it, one undo step; unless `keep_floater` it leaves the list for the frame and its
// layer becomes current. False, with nothing changed, for anything but an image layer inside
// another image layer, or when the undo step cannot be made.
bool drop_floater_on_layer(canvas* doc, picture* floater, bool keep_floater);
// The picture limits painting to outside its selection (drawing mode 2) and that selection has
// no mask generated from it: strokes far from the selection deserve a warning.
bool paints_outside_plain_selection(picture const* p);
