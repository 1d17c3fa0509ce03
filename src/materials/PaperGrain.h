// The current paper's grain as brushes read it: a grid of texels (0 to 255, row stride
// grain_x_ncols) that repeats over the picture, with its phase and statistics. Until paper
// textures exist the paper is one flat texel of 255.
#pragma once

#include <cstdint>

// Each row runs on for kGrainRunOn texels past its last column, repeating its start, so that a
// read of up to that many texels more may go straight through a row.
constexpr int kGrainRunOn = 149;
extern uint8_t* grain_body;
extern short grain_ncols;
extern short grain_nrows;
extern short grain_x_ncols;  // bytes from one grain row to the next

// The grain's phase: brushes offset their reads by it; the origin is the phase it returns to.
extern short grain_x_offset;
extern short grain_y_offset;
extern short grain_row_org;
extern short grain_col_org;

extern short gGrainMin;
extern short gGrainMax;
extern short gGrainMedian;

// Copies `count` texels of grain row `row` from `column` on into `destination`, wrapping the row
// and the columns around the paper's size (negative positions too).
void grain_get(short row, short column, short count, uint8_t* destination);

// Whether the paper's directional grain is on; papers without one answer false.
bool GetDirectionalGrain();

// The current gradient, as the gradient brushes read it; none until gradients exist.
struct gradient_ramp;
extern gradient_ramp* sample_ramp;
