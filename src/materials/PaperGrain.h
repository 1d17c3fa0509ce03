// The current paper's grain as brushes read it: a grid of texels (0 to 255, row stride
// grain_x_ncols) that repeats over the picture, with its phase and statistics. Until paper
// textures exist the paper is one flat texel of 255.
#pragma once

#include <cstdint>

struct gradient_ramp;

// Each row runs on for kGrainRunOn texels past its last column, repeating its start, so that a
// read of up to that many texels more may go straight through a row.
constexpr int kGrainRunOn = 149;

// The flat paper: one texel of 255, its row carried on for kGrainRunOn texels.
uint8_t* flat_paper_texels();

// The materials' shared state: the current paper's grain and the current gradient, which brushes
// read (and whose phase the brush engine moves) through the brush engine's host context.
struct MaterialsState {
  uint8_t* grain_body = flat_paper_texels();
  short grain_ncols = 1;
  short grain_nrows = 1;
  short grain_x_ncols = 1 + kGrainRunOn;  // bytes from one grain row to the next

  // The grain's phase: brushes offset their reads by it; the origin is the phase it returns to.
  short grain_x_offset = 0;
  short grain_y_offset = 0;
  short grain_row_org = 0;
  short grain_col_org = 0;

  short gGrainMin = 255;
  short gGrainMax = 255;
  short gGrainMedian = 255;

  // The current gradient, as the gradient brushes read it; none until gradients exist.
  gradient_ramp* sample_ramp = nullptr;
};

extern MaterialsState materials_state;

inline uint8_t*& grain_body = materials_state.grain_body;
inline short& grain_ncols = materials_state.grain_ncols;
inline short& grain_nrows = materials_state.grain_nrows;
inline short& grain_x_ncols = materials_state.grain_x_ncols;
inline short& grain_x_offset = materials_state.grain_x_offset;
inline short& grain_y_offset = materials_state.grain_y_offset;
inline short& grain_row_org = materials_state.grain_row_org;
inline short& grain_col_org = materials_state.grain_col_org;
inline short& gGrainMin = materials_state.gGrainMin;
inline short& gGrainMax = materials_state.gGrainMax;
inline short& gGrainMedian = materials_state.gGrainMedian;
inline gradient_ramp*& sample_ramp = materials_state.sample_ramp;

// Copies `count` texels of grain row `row` from `column` on into `destination`, wrapping the row
// and the columns around the paper's size (negative positions too).
void grain_get(short row, short column, short count, uint8_t* destination);

// Whether the paper's directional grain is on; papers without one answer false.
bool GetDirectionalGrain();
