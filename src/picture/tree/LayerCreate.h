// Making a new empty layer: the New Layer command, the brush tool's own layer and the played-back
// create-layer token.
#pragma once

#include <cstdint>

class canvas;
class layer;

// The menu text of the create-layer frame, which is also its script token.
constexpr short kTokenCreateLayer = 288;
// The stop alert shown when New Layer cannot make its layer.
constexpr short kAlertNewLayerFailed = 590;
// Fill of a new layer: transparent black.
constexpr uint32_t kNewLayerFill = 0xFF000000;

// A layer over (x, y, width, height) of `doc` filled with `fill`, named, inserted and recorded as
// an undoable insertion and a script token; a watercolour layer when `watercolour` is set. Without
// `above_current` it goes to the top of the list; with it, right above the current layer (or above
// the image layer that holds the current one), or to the bottom when no layer is current. With
// `select` it becomes the selected current layer. None when it cannot be made.
layer* create_floater(canvas* doc, int x, int y, int width, int height, bool watercolour, bool above_current,
                      uint32_t fill, bool select);
// create_floater on the current document over its selection (or floating layers') rectangle, or
// the whole document when it has neither; stop alert 590 when no layer could be made.
layer* do_new_floater(bool watercolour, bool above_current, uint32_t fill);
