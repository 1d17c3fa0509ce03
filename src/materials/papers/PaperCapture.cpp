/*
 * Turns a rectangle of 32-bit pixels into a grey paper item that repeats without a visible edge.
 * The area is converted to grey, its first columns and then its first rows are crossfaded toward
 * those at the far edges, and the far strips are left out of the item.
 */
#include "materials/papers/PaperCapture.h"

#include <cmath>

#include "materials/papers/PaperItem.h"

namespace {

// How much of the far edge reaches pixel i of the crossfade (16.16): cos squared, falling from
// 1.0 toward 0 along o pixels.
std::vector<std::int64_t> crossfade_weights(int o) {
  std::vector<std::int64_t> weights(static_cast<size_t>(o));
  for (int i = 0; i < o; ++i) {
    const std::int64_t angle = std::int64_t(i) * 102944 / o;  // 102944: pi / 2 in 16.16
    const std::int64_t c = std::llround(std::cos(double(angle) / 65536.0) * 65536.0);
    // At i = 0 the weight is the full 65536, so the first texel becomes the far one; at i = 8 of
    // 16 it is about 32768, an even mix.
    weights[size_t(i)] = (c * c) >> 16;
  }
  return weights;
}

// p moved toward q by the weight, rounded (floor of the shifted sum).
std::uint8_t blend(int p, int q, std::int64_t weight) {
  return std::uint8_t(p + ((std::int64_t(q - p) * weight + 32768) >> 16));
}

}  // namespace

std::uint8_t capture_grey(std::uint32_t rgb) {
  const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return std::uint8_t((30 * r + 59 * g + 11 * b + 50) / 100);
}

std::vector<std::uint8_t> capture_texture(const std::uint32_t* pixels, long rowWords, const Rect& area,
                                          int crossfade) {
  const int w = area.right - area.left, h = area.bottom - area.top;
  if (!pixels || w <= 0 || h <= 0 || crossfade < 0) return {};
  // At half the size or less the near and far strips cannot overlap, so neither pass reads a texel
  // it has already blended. A 20 by 100 area with crossfade 16 uses 10 and gives 10 by 90.
  int o = crossfade;
  if (w < 2 * o) o = w / 2;
  if (h < 2 * o) o = h / 2;
  if (w - o <= 0 || h - o <= 0) return {};
  std::vector<std::uint8_t> grey(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      grey[size_t(y) * size_t(w) + size_t(x)] =
          capture_grey(pixels[size_t(area.top + y) * size_t(rowWords) + size_t(area.left + x)]);
  const std::vector<std::int64_t> weight = crossfade_weights(o);
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = grey.data() + size_t(y) * size_t(w);
    // Column 0 takes the value of column w - o, which followed the last kept column in the source,
    // so the wrap continues the picture.
    for (int x = 0; x < o; ++x) row[x] = blend(row[x], row[x + w - o], weight[size_t(x)]);
  }
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < o; ++y) {
      std::uint8_t& p = grey[size_t(y) * size_t(w) + size_t(x)];
      p = blend(p, grey[size_t(y + h - o) * size_t(w) + size_t(x)], weight[size_t(y)]);
    }
  std::vector<std::uint8_t> kept;
  kept.reserve(size_t(w - o) * size_t(h - o));
  for (int y = 0; y < h - o; ++y)
    kept.insert(kept.end(), grey.begin() + std::ptrdiff_t(y) * w,
                grey.begin() + std::ptrdiff_t(y) * w + (w - o));
  return make_paper_item(w - o, h - o, kept.data());
}
