// Loading a shape's settings into the controls of the shape palette.
#pragma once

// The dispatcher categories of the two controls.
constexpr short kFloaterOpacityCategory = 406;
constexpr short kShapeLineWidthCategory = 469;
constexpr short kShapeFilledCategory = 312;

// Shows a layer's (or a shape's fill) opacity, 16.16 fixed 0..1, in its control.
void set_floater_opacity(long opacity);
// Shows a shape's stroke width, 16.16 fixed pixels, in its control.
void set_shape_linewidth(long width);
