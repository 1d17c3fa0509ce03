// The gradient card's controls: the square, which turns a spiral gradient while held down and
// lets go where it was, and the angle ring around which the gradient's angle (or, Command or Ctrl
// held over a spiral, its spirality) is dragged.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

namespace palettes {
class palette_obj;
}
namespace platform {
struct Event;
}

// One step of the turning: the angle moves by the spirality's share of a step.
void grad_rotates();
// Turns the square while the button is held, then puts the angle back and draws it again.
void grad_square_hit(palettes::palette_obj* object, const platform::Event* event);
// The angle (16.16 radians, 0 .. 2 pi, counter-clockwise from +x with y up) of `p` seen from the
// centre of `ring`.
std::int32_t ring_angle_at(const Rect& ring, Point p);
// Where the ring's marker goes for an angle: on the circle 6 pixels inside the ring's edge,
// `marker` (a rectangle of the marker's size) centred there.
Rect grad_ring_marker_rect(const Rect& ring, const Rect& marker, std::int32_t angle);
// Fills the ring's picture: a band inside its edge, everything else outside the shape.
void grad_ring_calc(palettes::palette_obj* object);
// The marker follows the angle, or the pointer while the spirality is dragged.
void grad_ring_ind_proc(palettes::palette_obj* object);
// A press on the band: the angle (or the spirality) follows the pointer until release, then the
// table is rebuilt, the gradient fills and the options are recorded.
void grad_ring_hit(palettes::palette_obj* object, const platform::Event* event);
// The procedures under their names.
void install_gradient_palette_procedures();
