// Whole image layers turned and scaled into new floating pictures. The source keeps its pixels
// (the commands keep it for undo); the new picture is in no list and lies at position (0, 0) with
// its bounds in its own store, for the caller to move into place.
#pragma once

#include "picture/model/Picture.h"

constexpr short kAlertTransformNoMemory = 249;
// Progress titles: entry 1 of list 100 (rotation) and of list 189 (scaling).
constexpr short kRotateProgressList = 100;
constexpr short kScaleProgressList = 189;
// The largest side of a picture a transform makes.
constexpr int kLargestSide = 16382;

// Turns the layer (or the document's base picture) by `angle` radians, counter-clockwise as seen,
// in three shear passes. Null for an angle that is not finite (nothing made, no alert), when the
// user stops during the first pass (no alert), and when memory runs short (alert 249). Sets the
// source's bounds origin and the outline transform parameters.
layer* rotate_picture(picture* source, double angle);

// Resamples every plane of the layer by sx and sy (bicubic). Null, with alert 249 before anything
// is made, for a size outside 1 .. 16382 or a new picture that cannot be made; with alert 11 when
// resampling runs out of memory. Sets the source's bounds origin.
layer* scale_picture(layer* source, double sx, double sy);
