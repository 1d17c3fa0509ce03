// Holding a Shift stroke to a line: the direction is chosen once per stroke, from the first
// point more than 10 window pixels from the start, and every later point is projected onto the
// line through the start with that direction. Points are 16.16 picture coordinates, x first.
#pragma once

struct DocEvent;

// The direction of the line for a pointer at `degrees` from the start (y upwards): near the axes
// it keeps to the axis, elsewhere (boundaries included) it takes the nearest multiple of 45°.
double constraint_direction(double degrees);
// The same for a pointer (dx, dy) picture pixels from the start (y down), in radians.
double choose_constraint_angle(double dx, double dy);

// Replaces `point` by its orthogonal projection onto the line through `origin` at `angle`
// (radians, y upwards), rounded half up to 16.16.
void snap_fixed_to_angle(long* origin, long* point, double angle);

// Projects `point` onto the stroke's constraint line, choosing its direction on first use in the
// stroke (the stroke state's angle and its set flag).
void snap_fixed_to_nearest_octant(long* origin, long* point);

// Both picture points in the event's window are more than 10 pixels apart.
bool IsDistanceGreaterThanJitter(DocEvent const& event, long* origin, long* point);
