#include "brushengine/dabs/DabSampling.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "brushengine/core/HostRecords.h"
#include "brushengine/core/PenSet.h"
#include "brushlibrary/BrushDefinition.h"

namespace {

short HostShort(short* v) { return v ? *v : 0; }

int Wrap(int v, int size) {
  int r = v % size;
  return r < 0 ? r + size : r;
}

// value x 65536 + 0.5, truncated; saturated, so that a thinness of 0 (an infinite coefficient) still
// gives a defined matrix, which the dab build refuses anyway.
int32_t ToFixed(float value) {
  float f = value * 65536.0f + 0.5f;
  if (std::isnan(f)) return 0;
  if (f >= 2147483520.0f) return std::numeric_limits<int32_t>::max();
  if (f <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(f);
}

}  // namespace

uint8_t grain_load_pixel(short x, short y) {
  const uint8_t* body = glbTessary.grain_body ? *glbTessary.grain_body : nullptr;
  const short ncols = HostShort(glbTessary.grain_ncols);
  const short nrows = HostShort(glbTessary.grain_nrows);
  if (!body || ncols < 1 || nrows < 1) return 0;
  return body[Wrap(y, nrows) * HostShort(glbTessary.grain_x_ncols) + Wrap(x, ncols)];
}

uint8_t penpic_get_tmap(uint8_t** pen_picture, int32_t x, int32_t y) {
  const int ncols = HostShort(glbTessary.penpic_ncols);
  const int nrows = HostShort(glbTessary.penpic_nrows);
  if (!pen_picture || !*pen_picture || ncols < 1 || nrows < 1) return 0;
  // Half a pixel back, kept where one whole sample to the right and below stays inside.
  const int64_t fx =
      std::clamp<int64_t>(int64_t(x) - 32768, 0, std::max<int64_t>(0, int64_t(ncols) * 65536 - 65537));
  const int64_t fy =
      std::clamp<int64_t>(int64_t(y) - 32768, 0, std::max<int64_t>(0, int64_t(nrows) * 65536 - 65537));
  const int col = int(fx >> 16), row = int(fy >> 16);
  // A picture one pixel wide or high is its own neighbour.
  const int col2 = std::min(col + 1, ncols - 1), row2 = std::min(row + 1, nrows - 1);
  const uint8_t* p = *pen_picture;
  const int a = p[row * ncols + col], c = p[row * ncols + col2];
  const int b = p[row2 * ncols + col], d = p[row2 * ncols + col2];
  const int xf = int(fx & 65535) >> 1, yf = int(fy & 65535) >> 1;
  const int left = a + (((b - a) * yf) >> 15);
  const int right = c + (((d - c) * yf) >> 15);
  return uint8_t((left + (((right - left) * xf * 2) >> 16)) & 255);
}

void update_transform() {
  const BrushDefinition* d = glbTessary.bdef;
  if (!d) return;
  const float c = std::cos(d->base_angle), s = std::sin(d->base_angle), t = d->thinness;
  pdef_forwards[0] = ToFixed(c);
  pdef_forwards[1] = ToFixed(-s);
  pdef_forwards[2] = ToFixed(s / t);
  pdef_forwards[3] = ToFixed(c / t);
  pdef_backwards[0] = ToFixed(c);
  pdef_backwards[1] = ToFixed(s * t);
  pdef_backwards[2] = ToFixed(-s);
  pdef_backwards[3] = ToFixed(c * t);
}
