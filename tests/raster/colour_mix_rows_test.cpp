// The run forms of mix_colors_float against the pixel-by-pixel call: random pixels (top bytes
// too), weights at the edges of the halved weight and random ones, runs of awkward lengths
// starting off any eight-pixel boundary.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "raster/colour/ColourMix.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

std::vector<float> Weights() {
  // At and next to no move, between, b's colour whole, away from b, not a number.
  std::vector<float> w = {0.0f,         -0.0f,        1e-6f,
                          1.0f / 65536, 2.0f / 65536, 3.0f / 65536,
                          0.25f,        0.5f,         0.75f,
                          0.999f,       0.99999f,     1.0f,
                          1.5f,         1e10f,        kInf,
                          -1e-6f,       -0.3f,        -1.0f,
                          -1e10f,       -kInf,        std::numeric_limits<float>::quiet_NaN()};
  std::mt19937 rng(41);
  std::uniform_real_distribution<float> spread(-1.25f, 1.25f);
  for (int i = 0; i < 40; ++i) w.push_back(spread(rng));
  return w;
}

constexpr size_t kLengths[] = {0, 1, 7, 8, 9, 15, 16, 17, 31, 33, 100, 200};
constexpr size_t kStarts[] = {0, 1, 5};

TEST(ColourMixRows, RowAndFillGiveThePerPixelMix) {
  std::mt19937 rng(17);
  for (float w : Weights()) {
    for (size_t n : kLengths) {
      for (size_t start : kStarts) {
        std::vector<uint32_t> a(start + n), b(start + n);
        for (size_t i = 0; i < a.size(); ++i) {
          a[i] = rng();
          b[i] = rng();
        }
        // Near colours as well, where a channel's step rounds to nothing.
        for (size_t i = start; i < a.size(); i += 3) b[i] = a[i] ^ (rng() & 0x03010101u);
        const uint32_t flat = rng();

        std::vector<uint32_t> row = a, fill = a;
        mix_colors_float_row(row.data() + start, b.data() + start, n, w);
        mix_colors_float_fill(fill.data() + start, flat, n, w);
        for (size_t i = 0; i < a.size(); ++i) {
          const bool in_run = i >= start;
          ASSERT_EQ(row[i], in_run ? mix_colors_float(a[i], b[i], w) : a[i])
              << "row, weight " << w << " length " << n << " start " << start << " at " << i;
          ASSERT_EQ(fill[i], in_run ? mix_colors_float(a[i], flat, w) : a[i])
              << "fill, weight " << w << " length " << n << " start " << start << " at " << i;
        }
      }
    }
  }
}

}  // namespace
