// Effects > Orientation > Set Transform (dialog 66): the current reference layer's transform typed
// in familiar terms, scales in percent, rotation and skew in degrees, with its rendering and mask.
#pragma once

#include <cstdint>

#include "app/commands/CommandsTypes.h"
#include "transform/StandardXform.h"

class layer;

inline constexpr short kSetTransformDialog = 66;

// A skew (degrees) within 10 degrees of a right angle, either way and in any turn, is refused: the
// conversion divides by its cosine, which is 0 at the right angle.
bool skew_too_steep(double degrees);
// The standard form from the dialog's values: scales in percent, angles in degrees.
standard_xform standard_xform_from_fields(double h_percent, double v_percent, double rotation_degrees,
                                          double skew_degrees);
// Gives the current reference layer the transform `s` with the source's centre kept where it shows
// on the document: one undo step and the set_transform token. False, nothing changed, when the
// current layer is no reference layer.
bool apply_standard_xform(standard_xform const& s, bool retain_mask, short interpolation);
// The current document's current layer when it is a floating reference layer; null else.
layer* set_transform_target();
// Runs the dialog; true when the transform was applied.
bool set_transform_dialog();

void CMDSetTransform(const CMDParams& params);
