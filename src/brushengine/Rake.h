// Rake strokes: a row of bristles stands across the stroke, each a small dab brush that walks its
// own path, spaces its own dabs and carries its own paint, which its paint well changes as it
// goes. A bristle paints only while it touches the paper, which depends on its place on the rake
// relative to the turned stroke direction.
#pragma once

#include <cstdint>

#include "brushengine/core/BrushTracking.h"
#include "raster/RasterTypes.h"

struct StrokeParams;

// One bristle's point and what it carries there.
struct bristle_point {
  BrushSavePnt point;
  uint8_t contact = 0;  // touches the paper
  int32_t size = 0;     // 16.16, the radius of the dab chosen for it
  int32_t grain = 0;    // 16.16
  int32_t opacity = 0;  // 16.16
  int32_t speed = 0;    // 16.16 pixels per tick
  uint32_t color = 0;   // the paint, changed by the well
};

struct bristle {
  bristle* links[2] = {nullptr, nullptr};
  uint8_t painting = 0;    // painted at the last point
  uint8_t phase_init = 0;  // its spacing has started
  float rake_angle = 0;    // its place on the rake, 16.16 radians of a full turn
  float phase = 0;         // distance still to walk before its next dab
  bristle_point current;
  bristle_point previous;  // at the last point
  uint32_t base_color = 0;
};

constexpr int kMaxBristles = 30;
static_assert(sizeof(bristle_point) == 14 * 4);
static_assert(sizeof(bristle) * kMaxBristles == 4320);

// The stroke direction at the last point and the rake's turned direction (16.16 radians), and the
// last input point of the rake stroke.
extern int32_t last_dir;
extern int32_t cur_dir;
extern BrushSavePnt br_last;

// Allocates the bristle block at engine start; false when it cannot be had.
bool init_bristles();
// The block (none before init_bristles) and the number of bristles in use.
bristle* bristles();
int bristle_count();
// Gives each of the variant's bristles (njitter, held to 1 .. 30) its place on the rake.
void make_bristles();

void new_brush_first_point(BrushSavePnt* pt, StrokeParams& params);
void new_brush_next_point(BrushSavePnt* pt, StrokeParams& params);
void bristle_first_point(bristle* b, StrokeParams& params);
void bristle_next_point(bristle* b, StrokeParams& params);
void output_bristle_point(bristle_point* block, StrokeParams& params, int32_t velocity, int32_t dir_x,
                          int32_t dir_y);

// The colour under a point of the drawing picture: its wet plane for digital-wet variants, its
// mask plane for wet ones, else its colour; the paper's colour where a layer holds no paint.
uint32_t get_pixel_from_layer(Point pt);
