// The step tables of a pen build (radius, angle and squeeze steps), the matrices of an angle step
// and the phase count of a set: shared by build_brush and compute_brush_size, so that the estimate
// counts exactly what the build makes.
#pragma once

#include <cstdint>

struct BrushDefinition;

struct DabSteps {
  bool grow_from_one = false;  // radius times min-radius-fraction below one pixel: start at one pixel
  int32_t radius16 = 0;        // round16(radius)
  int32_t thinness16 = 0;
  int32_t min_radius16 = 0;  // round16(radius x min-radius-fraction)
  int32_t first_radius = 0;  // one pixel when growing, else min_radius16
  int32_t radius_factor = 0x10000;
  int n_rad = 1;
  int32_t first_angle = 0;
  int32_t angle_increment = 0;
  int n_ang = 1;
  bool squeezed = false;
  int32_t first_x_squeeze = 0x10000, first_y_squeeze = 0x10000;
  int32_t x_squeeze_increment = 0, y_squeeze_increment = 0;
  int n_squeeze = 1;
  int nvector = 1;
};

// trunc(x * 65536 + 0.5), held in 32 bits (a value beyond them, or not a number, gives 0).
int32_t round16(double x);

// The step tables of `d`. False when the definition cannot be built: no radius or thinness, or a
// count (or their product) that does not fit 16 bits.
bool compute_dab_steps(const BrushDefinition& d, DabSteps& out);

// The squeeze pair of a squeeze step, remapped for the pencil and widened for a small radius.
void prepare_squeeze_step(const BrushDefinition& d, const DabSteps& steps, int32_t& xs, int32_t& ys);

// The forward and backward matrices of `angle` (16.16).
void compute_dab_matrices(const DabSteps& steps, int32_t angle, int32_t xs, int32_t ys, int32_t forward[4],
                          int32_t backward[4]);

// Sub-pixel phases per axis of a set of radius r.
int dab_phase_count(int32_t dab_type, bool squeezed, int32_t r, int32_t xs, int32_t ys);
