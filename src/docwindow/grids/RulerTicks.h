// The ruler arithmetic: the major tick distance at a zoom, the sub-divisions, and snapping a
// point to the ticks. The distances of the last drawn ruler are kept for snapping.
#pragma once

#include <cstdint>

struct ruler_record;

// The drawing state of the last ruler drawn, of any document.
struct RulerDrawingState {
  double drawing_increment_no_zoom = 72;  // major tick distance, picture pixels
  short num_sub_ticks = 4;                // sub-divisions of a major unit, last drawing
  double ruler_spacing = 18;              // sub-tick distance, picture pixels
  short number_sub_ticks = 4;             // sub-divisions of the last sub-increment computed
};
RulerDrawingState& ruler_drawing_state();

// A ruler unit (1 pixels .. 5 picas) in picture pixels at `resolution` pixels per inch.
double ruler_units_to_pixels(double value, short units, double resolution);

// The major step of a ruler: the increment in ruler units, its picture distance and the screen
// distance at `scale` (16.16); grown by the scale until the step is 24 screen pixels or more,
// never changed at exactly 100 %.
struct RulerMajor {
  double increment;
  double picture;
  double screen;
};
RulerMajor ruler_major(short units, double resolution, int32_t scale);

// A picture length in screen pixels at `scale` (16.16).
double zoom_number(int32_t scale, double length);

// The sub-tick distance for a major picture distance `major`, with at least 3 screen pixels
// between sub-ticks where a finer division allows; sets `number_sub_ticks`.
double compute_sub_increment(int32_t scale, double major, short units);

// Snaps a 16.16 picture point in place to the ticks of the last drawn ruler, when `rulers` are
// shown and snapping to ticks is on: x toward the origin, y to the nearest sub-tick.
void snap_to_ruler_ticks(ruler_record const& rulers, int32_t scale, short units, int32_t* point);
