/*
 * Turns a depth row into normals and then into shaded colours, in chunks of up to 512 pixels, and
 * mixes the result into the colours by each pixel's coverage. Both public functions run the same
 * loop and differ only in whether pixels with a top byte of 255 are passed over. A normal needs
 * the depth to its left, so each later chunk is handed the last depth of the one before.
 */
#include "outside/lumivane/Shading.h"

#include <algorithm>

namespace Lumivane {
namespace {

constexpr int kChunk = 512;

// a * (255 - w) + b * w over 255, per channel, rounded to nearest.
inline uint32_t blend(uint32_t a, uint32_t b, uint32_t w) {
  uint32_t out = a & 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    uint32_t x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
    // Adding 127 before the division rounds to nearest: x 100, y 200, w 128 gives 38427 / 255 =
    // 150.
    out |= ((x * (255 - w) + y * w + 127) / 255) << shift;
  }
  return out;
}

void shade(const CEmap* light, uint32_t* colour, const uint32_t* depth, const uint32_t* depth_above, int n,
           bool skip_transparent) {
  if (!light || !colour || !depth || n <= 0) return;
  // Using the row as its own upper neighbour makes the vertical slopes zero.
  if (!depth_above) depth_above = depth;
  uint32_t shaded[kChunk];
  for (int start = 0; start < n; start += kChunk) {
    int m = std::min(kChunk, n - start);
    uint32_t beside;
    if (start > 0) {
      beside = depth[start - 1];
    } else if (n > 1) {
      // Mirror the step to the right so the first pixel carries the same slope.
      int32_t h0 = int32_t(depth[0] & 0xFFFFFF), h1 = int32_t(depth[1] & 0xFFFFFF);
      beside = uint32_t(std::clamp(2 * h0 - h1, 0, 0xFFFFFF));
    } else {
      beside = depth[0];
    }
    light->compute_normals(depth + start, depth_above + start, shaded, beside, short(m));
    // The buffer holds normals going in and colours coming out; render_shaded allows that overlap.
    light->render_shaded(colour + start, shaded, shaded, short(m));
    for (int i = 0; i < m; ++i) {
      uint32_t& c = colour[start + i];
      if (skip_transparent && (c >> 24) == 255) continue;
      uint32_t cover = depth[start + i] >> 24;
      if (cover == 0) continue;
      c = cover == 255 ? shaded[i] : blend(c, shaded[i], cover);
    }
  }
}

}  // namespace

void apply_impasto(const CEmap* light, uint32_t* colour, const uint32_t* depth, const uint32_t* depth_above,
                   int n) {
  shade(light, colour, depth, depth_above, n, false);
}

void apply_impasto_alpha(const CEmap* light, uint32_t* colour, const uint32_t* depth,
                         const uint32_t* depth_above, int n, bool opaque) {
  shade(light, colour, depth, depth_above, n, !opaque);
}

}  // namespace Lumivane
