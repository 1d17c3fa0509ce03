// Wet paint over document and layer pixels: a glaze that adds the paint's absorption, weighted
// by coverage up to kFullCoverage, darkened by the fringe where the coverage is short of full;
// on a layer the coverage also makes the pixel more opaque.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "outside/lumivane/ColourMixTables.h"
#include "outside/lumivane/WetPaint.h"

namespace {

using namespace Lumivane;

int Ch(uint32_t v, int k) { return int((v >> (16 - 8 * k)) & 0xFF); }

// The glazed channel from the model: D[A[c] + round(A[paint] x weight x (1 + fringe x edge))].
int Glazed(int c, int paint, int cov, float fringe) {
  const short* A = getAbsorptionTable();
  const unsigned char* D = getDensityTable();
  const float weight = float(std::min(cov, kFullCoverage)) / float(kFullCoverage);
  const float f = 1.0f + fringe * (1.0f - float(cov) / 255.0f);
  const long i = std::min<long>(A[c] + std::lround(float(A[paint]) * weight * f), kDensityTableLength - 1);
  return D[i];
}

TEST(WetPaint, DocumentPixelsTakeTheGlaze) {
  struct Case {
    uint32_t pixel, wet;
    float fringe;
  };
  const Case cases[] = {
      {0x80C08040, 0xFF2060A0, 0.0f},  // full coverage: the absorptions add, the selection byte stays
      {0x00FFFFFF, 0xFF2060A0, 0.0f},  // over white the paint itself
      {0x00C08040, 0x1020FF00, 0.0f},  // coverage 16: half the paint
      {0x00C08040, 0x1020FF00, 1.5f},  // ... darker with a fringe
      {0x00C08040, 0x41808080, 0.5f},  // diffused paint
      {0x12345678, 0x00000000, 2.0f},  // no paint: untouched
  };
  for (const Case& c : cases) {
    uint32_t px = c.pixel, wet = c.wet;
    applyWetPaint(&px, &wet, 1, c.fringe);
    uint32_t want = c.pixel;
    if (c.wet != 0) {
      want = c.pixel & 0xFF000000u;
      for (int k = 0; k < 3; ++k)
        want |= uint32_t(Glazed(Ch(c.pixel, k), Ch(c.wet, k), int(c.wet >> 24), c.fringe)) << (16 - 8 * k);
    }
    EXPECT_EQ(px, want) << std::hex << c.pixel << " " << c.wet;
  }
  // White paint changes nothing; over white, full paint shows as itself.
  uint32_t px = 0x00C08040, wet = 0xFFFFFFFF;
  applyWetPaint(&px, &wet, 1, 0.0f);
  EXPECT_EQ(px, 0x00C08040u);
  px = 0x00FFFFFF, wet = 0xFF2060A0;
  applyWetPaint(&px, &wet, 1, 0.0f);
  EXPECT_EQ(px, 0x002060A0u);
  // A fringe darkens a soft edge and leaves full coverage alone.
  uint32_t plain = 0x00C08040, fringed = 0x00C08040, w = 0x1020FF00;
  applyWetPaint(&plain, &w, 1, 0.0f);
  applyWetPaint(&fringed, &w, 1, 1.0f);
  EXPECT_LT(Ch(fringed, 0), Ch(plain, 0));
}

TEST(WetPaint, LayerPixelsGainOpacity) {
  // An empty layer pixel under full paint becomes opaque and shows the paint.
  uint32_t px = 0xFFFFFFFF, wet = 0xFF2060A0;
  applyWetPaintLayer(&px, &wet, 1, 0.0f);
  EXPECT_EQ(px, 0x002060A0u);
  // An opaque layer pixel under full coverage behaves as a document pixel.
  uint32_t layer = 0x00C08040, doc = 0x00C08040, w = 0xFF20FF00;
  applyWetPaintLayer(&layer, &w, 1, 0.0f);
  applyWetPaint(&doc, &w, 1, 0.0f);
  EXPECT_EQ(layer, doc);
  // Under coverage 8 (a quarter) it moves a quarter of the way to the full glaze.
  layer = 0x00C08040, w = 0x0820FF00;
  applyWetPaintLayer(&layer, &w, 1, 0.0f);
  for (int k = 0; k < 3; ++k) {
    const int own = Ch(0x00C08040, k), full = Glazed(own, Ch(w, k), 255, 0.0f);
    EXPECT_EQ(Ch(layer, k), int(std::lround(own + (full - own) * 0.25f))) << k;
  }
  EXPECT_EQ(layer >> 24, 0u);
  // Half coverage over an empty pixel: half opaque, the colour kept at full strength.
  px = 0xFFFFFFFF, wet = 0x10000000 | 0x2060A0;
  applyWetPaintLayer(&px, &wet, 1, 0.0f);
  EXPECT_NEAR(int(px >> 24), 128, 1);
  EXPECT_EQ(Ch(px, 0), 0x20);
  EXPECT_EQ(Ch(px, 2), 0xA0);
  // No paint: untouched.
  px = 0x7F123456, wet = 0;
  applyWetPaintLayer(&px, &wet, 1, 0.0f);
  EXPECT_EQ(px, 0x7F123456u);
}

}  // namespace
