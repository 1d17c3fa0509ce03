// The colour a soft drop moves, read for a whole dab at once: the rows and columns its
// interpolated reads can reach come through the host's row read into one block of memory, and
// each pixel's 4 x 4 neighbourhood is blended from there instead of a tile lookup per read.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/RasterTypes.h"

struct picture;

class CubicSourceWindow {
 public:
  // Reads `area` of `p`'s colour plane (kept inside the picture) through the host. A wrapping
  // picture, a plane the host cannot read, or an area too large to hold leaves the window unused.
  void Load(picture* p, const Rect& area);
  // The host's interpolated colour at the 16.16 position, or false where the block would leave
  // the window (or the picture, where the host moves it back inside) and the host must be asked.
  bool Read(int32_t x, int32_t y, uint32_t* out) const;

 private:
  std::vector<uint32_t> pixels_;
  int top_ = 0, left_ = 0, rows_ = 0, columns_ = 0;
  bool usable_ = false;
};

// The pixels a dab's interpolated reads can reach: the dab rectangle `dab` moved by up to
// (-step_h, -step_v) in 16.16, widened by the blocks' reach, sample positions offset by `half`.
Rect cubic_reach(const Rect& dab, int32_t step_h, int32_t step_v, int32_t half);
