// Impasto lighting on screen: each band pixel is shaded by the slope of the depth under it, through the
// same environment map that shades the composited rows.
#include <algorithm>
#include <cmath>

#include "outside/lumivane/Emap.h"
#include "picture/display/RasterizeWalk.h"

namespace {

int16_t normal_component(float g, float r) {
  return int16_t(std::clamp(int(g * r * 127.0f) * 16, -2047, 2047));
}

}  // namespace

void shade_impasto_span(RasterSpan const& s, uint32_t const* src, int stride, CEmap const& lighting) {
  const float k = lighting.DepthScale();
  // Neighbouring pixels often share slope and colour: the last result is kept for the row.
  bool cached = false;
  float last_gx = 0, last_gy = 0;
  uint32_t last_pixel = 0, last_result = 0;
  walk_span(s, [&](int i, int r, int col) {
    uint32_t const* p = src + long(r) * stride + col;
    const int32_t h = int32_t(p[0] & 0xFFFFFF), hl = int32_t(p[-1] & 0xFFFFFF),
                  hu = int32_t(p[-stride] & 0xFFFFFF);
    const float gx = float(hl - h) * k, gy = float(h - hu) * k;
    uint32_t& out = s.first[i];
    if (cached && gx == last_gx && gy == last_gy && out == last_pixel) {
      out = last_result;
      return;
    }
    const float rn = 1.0f / std::sqrt(gx * gx + gy * gy + 1.0f);
    const int16_t normal[2] = {normal_component(gx, rn), normal_component(gy, rn)};
    const uint16_t colour[3] = {uint16_t(((out >> 16) & 0xFF) << 4), uint16_t(((out >> 8) & 0xFF) << 4),
                                uint16_t((out & 0xFF) << 4)};
    cached = true;
    last_gx = gx;
    last_gy = gy;
    last_pixel = out;
    out = last_result = lighting.xrender_shade(normal, &rtP, colour);
  });
}
