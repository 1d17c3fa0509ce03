/*
 * Glazes wet paint onto pixels by adding absorptions and looking the sum up as a channel value
 * again. Both entry points fetch the two tables once per call, derive a weight and a fringe factor
 * from each wet word, and skip words of 0. They differ in where coverage acts: on the absorption
 * for document pixels, on opacity and colour share for layer pixels.
 */
#include "outside/lumivane/WetPaint.h"

#include <algorithm>
#include <cmath>

#include "outside/lumivane/ColourMixTables.h"

namespace Lumivane {
namespace {

int channel(uint32_t v, int k) { return int((v >> (16 - 8 * k)) & 0xFF); }

// The absorption the wet paint adds to one channel.
struct Glaze {
  float weight;  // 0..1 by coverage
  float fringe;  // factor >= 1 on the paint's absorption
};

// Weight reaches 1 at coverage 32, while the fringe fades only towards 255. Coverage 16 with
// fringe 0.5 gives weight 0.5 and a factor of 1 + 0.5 * (1 - 16 / 255), about 1.47.
Glaze glaze_of(uint32_t w, float fringe) {
  const int cov = int(w >> 24);
  Glaze g;
  g.weight = float(std::min(cov, kFullCoverage)) / float(kFullCoverage);
  const float edge = 1.0f - float(cov) / 255.0f;
  g.fringe = 1.0f + std::max(0.0f, fringe) * edge;
  return g;
}

int glazed(int c, int paint, const Glaze& g, const short* A, const unsigned char* D) {
  const float added = float(A[paint]) * g.weight * g.fringe;
  // The sum of two absorptions can run past the density table, so it stops at the last entry.
  const long index = std::min<long>(long(A[c]) + std::lround(added), kDensityTableLength - 1);
  return D[index];
}

}  // namespace

void applyWetPaint(uint32_t* pixels, const uint32_t* wet, long count, float fringe) {
  const short* A = getAbsorptionTable();
  const unsigned char* D = getDensityTable();
  for (long i = 0; i < count; ++i) {
    const uint32_t w = wet[i];
    if (w == 0) continue;
    const Glaze g = glaze_of(w, fringe);
    uint32_t out = pixels[i] & 0xFF000000u;
    for (int k = 0; k < 3; ++k)
      out |= uint32_t(glazed(channel(pixels[i], k), channel(w, k), g, A, D)) << (16 - 8 * k);
    pixels[i] = out;
  }
}

void applyWetPaintLayer(uint32_t* pixels, const uint32_t* wet, long count, float fringe) {
  const short* A = getAbsorptionTable();
  const unsigned char* D = getDensityTable();
  for (long i = 0; i < count; ++i) {
    const uint32_t w = wet[i];
    if (w == 0) continue;
    Glaze g = glaze_of(w, fringe);
    const float k = g.weight;
    // A word with colour but no coverage leaves the pixel alone; past this test united is at least
    // k, so the division below never meets zero.
    if (k <= 0.0f) continue;
    // Coverage already acts through share, so leaving it in the weight would count it twice.
    g.weight = 1.0f;
    const uint32_t p = pixels[i];
    const int t = int(p >> 24);
    const float opacity = float(255 - t) / 255.0f;
    // An empty pixel under coverage 16 has k 0.5, united 0.5 and share 1, and its top byte becomes
    // 128; on an opaque pixel share is simply k.
    const float united = 1.0f - (1.0f - opacity) * (1.0f - k);
    // The layer's colour at full strength (white where it is empty) takes the full glaze in the
    // share that the paint adds to the pixel's opacity.
    const float share = k / united;
    uint32_t out = uint32_t(std::lround(255.0f * (1.0f - united))) << 24;
    for (int c = 0; c < 3; ++c) {
      const int own = t == 255 ? 255 : channel(p, c);
      const int full = glazed(own, channel(w, c), g, A, D);
      out |= uint32_t(std::clamp<long>(std::lround(float(own) + float(full - own) * share), 0, 255))
             << (16 - 8 * c);
    }
    pixels[i] = out;
  }
}

}  // namespace Lumivane
