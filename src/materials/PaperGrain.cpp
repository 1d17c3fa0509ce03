/*
 * Copies runs of texels out of a grain grid that repeats in both directions.
 */
#include "materials/PaperGrain.h"

#include <array>

namespace {

// The remainder takes the sign of v, so negatives are lifted: Wrap(-1, 5) gives 4.
short Wrap(int v, int n) {
  int r = v % n;
  return short(r < 0 ? r + n : r);
}

}  // namespace

uint8_t* flat_paper_texels() {
  // Being local to the function, the row is built on first use, in time for materials_state's
  // initializer.
  static std::array<uint8_t, 1 + kGrainRunOn> row = [] {
    std::array<uint8_t, 1 + kGrainRunOn> texels;
    texels.fill(255);
    return texels;
  }();
  return row.data();
}

MaterialsState materials_state;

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
