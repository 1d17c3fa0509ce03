/*
 * Samples the bevel's height curve at the scale of a preview box and paints it as a filled
 * cross-section. profile_draw takes its heights from profile_samples, and both derive the same
 * horizontal scale from the box width and read the record in native byte order.
 */
#include "builtins/edges/EdgeProfile.h"

#include <algorithm>
#include <cmath>

#include "builtins/edges/BurnAndTear.h"
#include "builtins/edges/EdgeBevel.h"
#include "builtins/frame/BuiltinFrame.h"

namespace BurnAndTear {

namespace {
constexpr int kBoxMargin = 10;
}

std::vector<float> profile_samples(const char* record, int width) {
  int const s = std::max(width - 2 * kBoxMargin - 1, 1);
  // A box 170 wide has s = 149 and gets 150 samples. At 221, s is 200 but the samples still stop
  // at index 149.
  int const n = std::min(s, kProfileSamples - 1);
  BevelParams const p = bevel_params(record);
  std::vector<float> z(size_t(n) + 1);
  // Scaling by s, the bevel's width in pixels, keeps the vertical scale equal to the horizontal
  // one.
  for (int i = 0; i <= n; ++i) z[size_t(i)] = bevel_heightOfR(p, float(i) / float(s)) * float(s);
  float const smoothing = float(builtin::read_native32(record + 84)) / 65536.f;
  smooth_array(z.data(), n + 1, int(smoothing * 0.5f * float(s)));
  return z;
}

void profile_draw(const char* record, int width, int height, std::vector<uint32_t>& pixels) {
  pixels.assign(size_t(std::max(width, 0)) * size_t(std::max(height, 0)), 0x00FFFFFF);
  // Smaller boxes stay white, and past this test s below is at least 1, so it matches the scale
  // profile_samples used.
  if (width <= 2 * kBoxMargin + 1 || height <= 2 * kBoxMargin + 1) return;
  std::vector<float> const z = profile_samples(record, width);
  int const s = width - 2 * kBoxMargin - 1;
  int const start_column = kBoxMargin, start_row = kBoxMargin, end_column = width - kBoxMargin - 1,
            end_row = height - kBoxMargin - 1;
  auto const [low, high] = std::minmax_element(z.begin(), z.end());
  // Centres the profile's range vertically. In a box 100 high with heights 0 to 60, base is (99 +
  // 60 + 1) / 2 = 80, and the plateau lies at row 20.
  int const base = std::clamp(int((float(start_row + end_row) + *high + *low + 1) / 2), start_row, end_row);
  float const outside = float(builtin::read_native32(record + kOutsidePortion)) / 65536.f;
  auto const colour8 = [record](size_t at) {
    return uint32_t(uint16_t(builtin::read_native16(record + at)) >> 8);
  };
  uint32_t const bevel = colour8(kColor) << 16 | colour8(kColor + 2) << 8 | colour8(kColor + 4);
  uint32_t constexpr kGrey = 0x00909090;
  for (int c = 0; c < width; ++c) {
    float height_here = z.front();
    uint32_t fill = kGrey;
    if (c > end_column) {
      height_here = z.back();
    } else if (c >= start_column) {
      size_t const i = std::min(size_t(c - start_column), z.size() - 1);
      height_here = z[i];
      // With an outside portion of 0.25 and s = 149, samples 0 to 37 take the bevel colour.
      fill = outside > float(i) / float(s) ? bevel : 0;
    }
    int const top = std::clamp(base - int(std::lround(height_here)), 0, height);
    for (int r = top; r < height; ++r) pixels[size_t(r) * size_t(width) + size_t(c)] = fill;
  }
}

}  // namespace BurnAndTear
