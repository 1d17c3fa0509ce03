#include "materials/PaperGrain.h"

#include <array>

namespace {

// One texel of 255, its row carried on for the texels that a direct read may run past the end.
std::array<uint8_t, 1 + kGrainRunOn> flat_paper = [] {
  std::array<uint8_t, 1 + kGrainRunOn> row;
  row.fill(255);
  return row;
}();

short Wrap(int v, int n) {
  int r = v % n;
  return short(r < 0 ? r + n : r);
}

}  // namespace

uint8_t* grain_body = flat_paper.data();
short grain_ncols = 1;
short grain_nrows = 1;
short grain_x_ncols = 1 + kGrainRunOn;

short grain_x_offset = 0;
short grain_y_offset = 0;
short grain_row_org = 0;
short grain_col_org = 0;

short gGrainMin = 255;
short gGrainMax = 255;
short gGrainMedian = 255;

gradient_ramp* sample_ramp = nullptr;

void grain_get(short row, short column, short count, uint8_t* destination) {
  if (!grain_body || grain_ncols < 1 || grain_nrows < 1) return;
  const uint8_t* line = grain_body + Wrap(row, grain_nrows) * grain_x_ncols;
  short c = Wrap(column, grain_ncols);
  for (short i = 0; i < count; ++i) {
    destination[i] = line[c];
    if (++c == grain_ncols) c = 0;
  }
}

bool GetDirectionalGrain() { return false; }
