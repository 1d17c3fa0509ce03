// Liquid-ink metaballs read back from the layer's planes: the types that lay nothing, a hard
// disc's rim, Resist and Erase, the colour adder's pixel centres, the selection's weighting, the
// soften metaball cut to the buffer, and tiles that undo cannot take left unpainted.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "ScopedRestore.h"
#include "TestHost.h"
#include "raster/math/FixedMath.h"
#include "raster/RIP.h"
#include "strokes/MediaLayers.h"
#include "strokes/MetaballRuns.h"

namespace {

float AsFloat(uint32_t v) {
  float f;
  std::memcpy(&f, &v, sizeof f);
  return f;
}
uint32_t Bits(float f) {
  uint32_t v;
  std::memcpy(&v, &f, sizeof v);
  return v;
}

class Metaballs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(RIP_init()); }
  void SetUp() override {
    ink = liquid_ink_layer::Create(kSide, kSide, 0x00FFFFFF);
    ASSERT_NE(ink, nullptr);
    doc.is_document = true;
    doc.height = doc.width = kSide;
    ASSERT_TRUE(make_picture_plane(&doc, kColourPlane, 0, kTileDataColour));
    host.main_drawing_buffer = &doc;
    host.main_drawing_picture = ink;
    host.bdef.volume = 1;
    host.bdef.smoothness = 0;
    host.bsr.selection_mode = 1;
    row.assign(kSide + 1, 0);
    scan.assign(kSide + 1, 0);
    soften.assign(30000, 0);
    liquid_ink_layer::gRowVal1 = row.data();
    liquid_ink_layer::gScanBuf = scan.data();
    liquid_ink_layer::gSoftenBuf = soften.data();
    liquid_ink_layer::gSoftenBufSize = 30000;
    blank = colour(0, 0);
  }
  void TearDown() override { dispose_picture_scrap(ink); }

  float depth(int x, int y) { return AsFloat(ink->plane(kDepthPlane)->GetPixel(y, x)); }
  uint32_t colour(int x, int y) { return ink->plane(kMaskPlane)->GetPixel(y, x); }
  Rect lay(int16_t type, float x, float y, float radius, uint32_t c = 0x00336699u, float amount = 1) {
    host.bdef.liquid_ink_type = type;
    Rect changed;
    ink->RenderLiquidInk(x, y, radius, c, amount, changed);
    return changed;
  }

  static constexpr short kSide = 300;
  TestHost host;
  canvas doc;
  liquid_ink_layer* ink = nullptr;
  std::vector<uint32_t> row, scan, soften;
  uint32_t blank = 0;  // the mask plane's word where no colour was laid
  ScopedRestore<StrokesState> keep{strokes_state};
};

// A large colour amount gives a mix weight past int32's range: it is held at the largest one.
TEST(InkMixWeight, HugeAmountsStopAtTheLargestWeight) {
  EXPECT_EQ(InkMixWeight(1.0f, 1.0f), 65536);
  EXPECT_EQ(InkMixWeight(0.5f, 200.0f), 6553600);
  EXPECT_EQ(InkMixWeight(1.0f, 1.0e6f), 2147483520);
  EXPECT_EQ(InkMixWeight(1.0f, 1.0e30f), 2147483520);
}

TEST_F(Metaballs, TypesOutsideOneToNineLayNothing) {
  for (int16_t type : {0, 10, -1}) {
    const Rect r = lay(type, 50, 50, 5);
    EXPECT_EQ(r.top, 32767);
    EXPECT_EQ(r.left, 32767);
    EXPECT_EQ(r.bottom, -32768);
    EXPECT_EQ(r.right, -32768);
    EXPECT_EQ(depth(50, 50), -0.5f) << type;
    EXPECT_EQ(colour(50, 50), blank) << type;
  }
}

TEST_F(Metaballs, AHardDiscAddsInkOutToItsRim) {
  // Smoothness 0: weight 1 wherever the pixel's corner lies within the radius, the rim included,
  // over the rectangle from TrueFloor(x - r) to TrueCeiling(x + r), whose far edges are out: the
  // rim pixels at (45, 50) and (50, 45) take ink, (55, 50) and (50, 55) lie past the rectangle.
  const Rect r = lay(2, 50, 50, 5);
  struct Case {
    int x, y;
    float want;
  };
  const Case cases[] = {{50, 50, 0.5f},  {45, 50, 0.5f},  {50, 45, 0.5f},  {53, 54, 0.5f}, {55, 50, -0.5f},
                        {50, 55, -0.5f}, {55, 51, -0.5f}, {54, 54, -0.5f}, {44, 50, -0.5f}};
  for (const Case& c : cases) EXPECT_EQ(depth(c.x, c.y), c.want) << c.x << ", " << c.y;
  EXPECT_EQ(r.top, 45);
  EXPECT_EQ(r.left, 45);
  EXPECT_EQ(r.bottom, 55);
  EXPECT_EQ(r.right, 55);
  EXPECT_EQ(colour(50, 50), blank) << "InkOnly lays no colour";
}

TEST_F(Metaballs, ResistRemovesInkAndLaysNoColourEraseMovesTowardsMinusHalf) {
  lay(7, 50, 50, 5);
  EXPECT_EQ(depth(50, 50), -1.5f);
  EXPECT_EQ(colour(50, 50), blank);
  // Ink of 0.5, then an erase at amount 0.25: 0.5 + (-0.5 - 0.5) x 0.25.
  lay(2, 100, 100, 5);
  lay(8, 100, 100, 5, 0, 0.25f);
  EXPECT_EQ(depth(100, 100), 0.25f);
  // Erasing goes on below zero towards -0.5.
  lay(8, 100, 100, 5, 0, 1.0f);
  EXPECT_EQ(depth(100, 100), -0.5f);
}

TEST_F(Metaballs, ColourIsLaidByPixelCentresOutToRadiusPlusHalf) {
  // Radius 5 + 0.5: pixel (54, 50)'s centre lies 4.5 (and 0.5) away, inside; (55, 50)'s 5.5 and
  // 0.5: 30.5 > 30.25, outside. At weight 1 and amount 1 the mix weight is 65536.
  lay(3, 50, 50, 5, 0x00336699u);
  const uint32_t full = TransMix(0x00336699u, blank, 65536);
  EXPECT_EQ(colour(54, 50), full);
  EXPECT_EQ(colour(45, 50), full);
  EXPECT_EQ(colour(55, 50), blank);
  EXPECT_EQ(depth(50, 50), -0.5f) << "ColorOnly lays no ink";
}

TEST_F(Metaballs, TheSelectionWeighsTheInk) {
  // The document's top bytes hold the selection: 255 at (50, 50), 0 elsewhere. Mode 1 does not
  // read it; mode 2 weighs by it; mode 3 by its complement.
  doc.color_db->pb_put(50, 50, 1, std::vector<uint32_t>{0xFF000000u}.data());
  struct Case {
    uint8_t mode;
    float at_selected, elsewhere;
  };
  const Case cases[] = {{1, 0.5f, 0.5f}, {2, 0.5f, -0.5f}, {3, -0.5f, 0.5f}};
  for (const Case& c : cases) {
    for (int y = 40; y < 60; ++y) {
      std::vector<uint32_t> none(20, kNoInkDepth);
      ink->depth_db->pb_put(y, 40, 20, none.data());
    }
    host.bsr.selection_mode = c.mode;
    lay(2, 50, 50, 3);
    EXPECT_EQ(depth(50, 50), c.at_selected) << int(c.mode);
    EXPECT_EQ(depth(51, 50), c.elsewhere) << int(c.mode);
  }
}

TEST_F(Metaballs, ASoftenMetaballWiderThanTheBufferIsCutToRadiusSixty) {
  // Ink in vertical stripes, so that softening changes it everywhere. A soften metaball of radius
  // 100 (more than 15000 pixels) shrinks: side = floor(sqrt(30000 / 2)) = 122, outer radius
  // (122 - 1) / 2 = 60. Pixels farther than 61 from the centre keep their ink.
  for (int y = 0; y < kSide; ++y) {
    std::vector<uint32_t> stripes(kSide);
    for (int x = 0; x < kSide; ++x) stripes[size_t(x)] = Bits(x % 4 < 2 ? 1.0f : -0.5f);
    ink->depth_db->pb_put(y, 0, kSide, stripes.data());
  }
  const Rect r = lay(5, 150, 150, 100, 0, 1.0f);
  EXPECT_EQ(r.top, 50) << "the caller's metaball's bounds are reported";
  EXPECT_NE(depth(150, 150), 1.0f);
  EXPECT_NE(depth(150, 150), -0.5f);
  for (int d : {62, 70, 99}) {
    EXPECT_EQ(depth(150 + d, 150), (150 + d) % 4 < 2 ? 1.0f : -0.5f) << d;
    EXPECT_EQ(depth(150, 150 - d), 150 % 4 < 2 ? 1.0f : -0.5f) << d;
  }
}

TEST_F(Metaballs, TilesThatUndoCannotTakeAreNotPainted) {
  // Undo is on, but the stroke has no frame to save the layer's tiles into: nothing is painted
  // (undo could not restore it), though the rectangle is still reported.
  uint8_t undo = 1;
  host.context.main_drawing_undo = &undo;
  host.Install();
  const Rect r = lay(1, 50, 50, 5);
  EXPECT_EQ(r.top, 45);
  EXPECT_EQ(depth(50, 50), -0.5f);
  EXPECT_EQ(colour(50, 50), blank);
}

TEST_F(Metaballs, WrapAroundCopiesOnAPatternDocument) {
  doc.wrap_enabled = 1;
  doc.wrap_mode = 1;
  const Rect r = lay(2, 298, 150, 4);
  doc.wrap_enabled = 0;
  EXPECT_EQ(depth(298, 150), 0.5f);
  EXPECT_EQ(depth(0, 150), 0.5f);  // 298 + 2 - 300
  // Every copy's rectangle joins, those wholly outside the layer too: from the copy one width to
  // the left (-6) to the one a width to the right (602).
  EXPECT_EQ(r.left, -6);
  EXPECT_EQ(r.right, 602);
}

}  // namespace

namespace {

// The field by its definition: weight 1 inside (1 - s) r, falling by a smoothstep to 0 at
// (1 + s) r, none beyond nor outside the ball's rectangle; distances from the pixel's corner, or its centre
// for colour.
float FieldAt(float cx, float cy, float radius, float smoothness, int x, int y, bool centres) {
  const float inner = std::max(0.0f, (1 - smoothness) * radius), outer = (1 + smoothness) * radius;
  const float h = centres ? 0.5f : 0.0f;
  const float ex = float(x) - cx + h, ey = float(y) - cy + h;
  const float d2 = ex * ex + ey * ey;
  // Only the pixels of the ball's rectangle, whose far edges are out.
  const auto outside = [outer](int v, float centre) {
    return float(v) < std::floor(centre - outer) || float(v) >= std::ceil(centre + outer);
  };
  if (outside(x, cx) || outside(y, cy) || d2 > outer * outer) return -1;
  if (outer == inner || d2 < inner * inner) return 1;
  const float t = (std::sqrt(d2) - inner) * (1 / (outer - inner));
  return 1 - t * t * (3 - 2 * t);
}

}  // namespace

TEST_F(Metaballs, SoftBallsFollowTheFieldAtEveryPixel) {
  // Ink and colour together, at fractional centres, one across the tiles' seam at 240, with a
  // selection of half strength over some columns: every pixel of the ball's rectangle.
  for (int y = 0; y < kSide; ++y) {
    std::vector<uint32_t> line(kSide);
    for (int x = 0; x < kSide; ++x) line[size_t(x)] = x % 9 < 4 ? 0x80000000u : 0xFF000000u;
    doc.color_db->pb_put(y, 0, kSide, line.data());
  }
  struct Case {
    float x, y, radius, smoothness;
    uint8_t mode;
  };
  const Case cases[] = {
      {60.3f, 70.6f, 8, 0.5f, 1}, {150.5f, 40.25f, 11.7f, 0.25f, 1}, {238.4f, 237.9f, 8, 1.0f, 1},
      {100.0f, 200.0f, 3, 0, 1},  {60.7f, 200.1f, 9.3f, 0.6f, 2},    {239.9f, 120.2f, 6.5f, 0.4f, 3},
      {297.0f, 3.0f, 5, 0.5f, 1},
  };
  constexpr float kAmount = 0.75f;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y << " r " << c.radius << " s " << c.smoothness);
    host.bdef.smoothness = c.smoothness;
    host.bsr.selection_mode = c.mode;
    const uint32_t colour_word = 0x00336699u;
    lay(1, c.x, c.y, c.radius, colour_word, kAmount);
    const int reach = int(std::ceil((1 + c.smoothness) * (c.radius + 0.5f))) + 2;
    for (int y = std::max(0, int(c.y) - reach); y < std::min<int>(kSide, int(c.y) + reach); ++y) {
      for (int x = std::max(0, int(c.x) - reach); x < std::min<int>(kSide, int(c.x) + reach); ++x) {
        const float selected = c.mode == 1 ? 1.0f
                               : x % 9 < 4 ? (c.mode == 2 ? 128 : 127) / 255.0f
                                           : (c.mode == 2 ? 1.0f : 0.0f);
        float ink_weight = FieldAt(c.x, c.y, c.radius, c.smoothness, x, y, false);
        const bool inked = ink_weight >= 0;
        if (inked) ink_weight = ink_weight * selected;
        const float want_depth = inked ? -0.5f + ink_weight * (kAmount * host.bdef.volume) : -0.5f;
        ASSERT_EQ(depth(x, y), want_depth) << x << ", " << y;
        float colour_weight = FieldAt(c.x, c.y, c.radius + 0.5f, c.smoothness, x, y, true);
        uint32_t want_colour = blank;
        if (colour_weight >= 0) {
          colour_weight = colour_weight * selected;
          want_colour = TransMix(colour_word, blank, int32_t(colour_weight * kAmount * 65536 + 0.5f));
        }
        ASSERT_EQ(colour(x, y), want_colour) << x << ", " << y;
      }
    }
    // Clean planes for the next case.
    for (int y = 0; y < kSide; ++y) {
      std::vector<uint32_t> none(kSide, kNoInkDepth), white(kSide, blank);
      ink->depth_db->pb_put(y, 0, kSide, none.data());
      ink->mask_db->pb_put(y, 0, kSide, white.data());
    }
  }
}

namespace {

// Mask words the colour is laid over: clear ones (the laid colour among them, which must not
// drift) in runs of eight, then partly and wholly opaque ones.
uint32_t UnderWord(int x, int y) {
  static const uint32_t clear[] = {0x00FFFFFFu, 0x00000000u, 0x00123456u, 0x00336699u, 0x00FE0102u};
  static const uint32_t covered[] = {0x80336699u, 0x80FF8000u, 0xFF00FF00u,
                                     0xFF336699u, 0x01ABCDEFu, 0xFE102030u};
  return x % 12 < 8 ? clear[(x + 2 * y) % 5] : covered[(x + y) % 6];
}
float UnderDepth(int x, int y) { return float((x * 7 + y * 3) % 11) * 0.125f - 0.5f; }

}  // namespace

TEST_F(Metaballs, InkAndColourOverLaidInkFollowTheMixAtEveryPixel) {
  // Amounts from negative to far past full (weights beyond what four-at-a-time mixing takes).
  struct Case {
    float x, y, radius, smoothness, amount;
  };
  const Case cases[] = {
      {60.3f, 70.6f, 8, 0.5f, 0.75f},
      {150.5f, 40.25f, 11.7f, 0.25f, 100},
      {238.4f, 237.9f, 8, 1.0f, -0.3f},
      {100.0f, 200.0f, 3, 0, 1},
  };
  const uint32_t colour_word = 0x00336699u;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y << " amount " << c.amount);
    for (int y = 0; y < kSide; ++y) {
      std::vector<uint32_t> words(kSide), depths(kSide);
      for (int x = 0; x < kSide; ++x)
        words[size_t(x)] = UnderWord(x, y), depths[size_t(x)] = Bits(UnderDepth(x, y));
      ink->mask_db->pb_put(y, 0, kSide, words.data());
      ink->depth_db->pb_put(y, 0, kSide, depths.data());
    }
    host.bdef.smoothness = c.smoothness;
    lay(1, c.x, c.y, c.radius, colour_word, c.amount);
    const int reach = int(std::ceil((1 + c.smoothness) * (c.radius + 0.5f))) + 2;
    for (int y = std::max(0, int(c.y) - reach); y < std::min<int>(kSide, int(c.y) + reach); ++y) {
      for (int x = std::max(0, int(c.x) - reach); x < std::min<int>(kSide, int(c.x) + reach); ++x) {
        const float ink_weight = FieldAt(c.x, c.y, c.radius, c.smoothness, x, y, false);
        const float want_depth = ink_weight >= 0
                                     ? UnderDepth(x, y) + ink_weight * (c.amount * host.bdef.volume)
                                     : UnderDepth(x, y);
        ASSERT_EQ(depth(x, y), want_depth) << x << ", " << y;
        const float colour_weight = FieldAt(c.x, c.y, c.radius + 0.5f, c.smoothness, x, y, true);
        const uint32_t want_colour =
            colour_weight >= 0
                ? TransMix(colour_word, UnderWord(x, y), int32_t(colour_weight * c.amount * 65536 + 0.5f))
                : UnderWord(x, y);
        ASSERT_EQ(colour(x, y), want_colour) << x << ", " << y;
      }
    }
  }
}

TEST_F(Metaballs, RowFormsWalkARowAcrossATileSeam) {
  // A row read through the iterator in two stretches, one each side of the seam at 240.
  for (int y = 0; y < kSide; ++y) {
    std::vector<uint32_t> words(kSide), depths(kSide);
    for (int x = 0; x < kSide; ++x)
      words[size_t(x)] = UnderWord(x, y), depths[size_t(x)] = Bits(UnderDepth(x, y));
    ink->mask_db->pb_put(y, 0, kSide, words.data());
    ink->depth_db->pb_put(y, 0, kSide, depths.data());
  }
  metaball m;
  m.x = 241.3f, m.y = 100.4f, m.radius = 9, m.smoothness = 0.5f, m.amount = 0.6f;
  liquid_ink_layer::Synchronize(&m);
  constexpr int kLeft = 220, kCount = 45;
  const uint32_t colour_word = 0x00336699u;
  std::vector<uint32_t> spill(kCount);
  for (int y = 80; y < 120; ++y) {
    ScanLineIter it;
    ASSERT_TRUE(ink->mask_db->pb_get_scanline(y, kLeft, kCount, spill.data(), it));
    ASSERT_EQ(it.Segments(), 2u);
    liquid_ink_layer::AddColorMetaballVector(&m, colour_word, 0.6f, kLeft, 1, float(y), kCount, it, nullptr);
    ASSERT_TRUE(ink->depth_db->pb_get_scanline(y, kLeft, kCount, spill.data(), it));
    liquid_ink_layer::AddHeightMetaballVector(&m, kLeft, 1, float(y), kCount, it, nullptr);
  }
  for (int y = 80; y < 120; ++y) {
    for (int x = kLeft; x < kLeft + kCount; ++x) {
      const float ink_weight = FieldAt(m.x, m.y, m.radius, m.smoothness, x, y, false);
      ASSERT_EQ(depth(x, y), ink_weight >= 0 ? UnderDepth(x, y) + ink_weight * m.amount : UnderDepth(x, y))
          << x << ", " << y;
      const float colour_weight = FieldAt(m.x, m.y, m.radius, m.smoothness, x, y, true);
      ASSERT_EQ(colour(x, y), colour_weight >= 0 ? TransMix(colour_word, UnderWord(x, y),
                                                            int32_t(colour_weight * 0.6f * 65536 + 0.5f))
                                                 : UnderWord(x, y))
          << x << ", " << y;
    }
  }
}
