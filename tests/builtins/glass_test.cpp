// The glass distortion layer's refraction: the softening's box widths, the scale and the gradient
// measure, and layers over a document refracted by paper maps that vary along one direction only.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ScopedRestore.h"
#include "builtins/glass/GlassDistortion.h"
#include "builtins/glass/GlassRefraction.h"
#include "builtins_fixture.h"
#include "picture_test_support.h"
#include "plugins/ArtMaterialSuite.h"
#include "plugins/PluginResults.h"

using namespace builtintest;
using namespace GlassDistortion;

namespace {

// An impulse spreads over exactly as many values as the boxes cover together, so counting the
// nonzero ones measures the widths. Radius 10 gives 10 × 71 / 100 = 7, two boxes of 15 and a reach
// of 15 + 15 - 1 = 29.
TEST(GlassSoften, BoxesGrowWithTheRadiusAsTheyShould) {
  struct Case {
    double radius;
    int support;  // values an impulse reaches
  };
  // Up to 2 pixels one box of 2R + 1 each way; above, two boxes of 2 × (R × 71 / 100) + 1.
  Case const cases[] = {{0.33, 1}, {1, 3}, {2, 5}, {3, 9}, {10, 29}, {50, 141}};
  for (Case const& c : cases) {
    int const width = 301;
    std::vector<int32_t> field(size_t(width), 0);
    // Large enough that integer division leaves the outermost value above zero: at radius 50 two
    // boxes of 71 still leave about 198 there. The widest reach is 70 to either side of 150, clear
    // of both ends of the field.
    field[150] = 1000000;
    // The radius goes in as 16.16 fixed point, so 0.33 becomes 21626, whose whole part is 0: a box
    // of one value that changes nothing.
    soften_long(field, 1, width, int32_t(c.radius * 65536));
    int reached = 0;
    for (int32_t v : field) reached += v != 0;
    EXPECT_EQ(reached, c.support) << c.radius;
  }
}

TEST(GlassSoften, TheRunningMeanWritesOnlyWhereTheWindowFits) {
  std::vector<int32_t> const in{3, 6, 9, 12, 15};
  std::vector<int32_t> out(5, -1);
  // With a window of 3 the first mean is (3 + 6 + 9) / 3 = 6 at index 1. The end values keep the
  // -1 they were filled with, so a caller has to fill them itself.
  soften_1d(in.data(), out.data(), 5, 3);
  EXPECT_EQ(out, (std::vector<int32_t>{-1, 6, 9, 12, -1}));
}

TEST(GlassScale, AmountSquaredOverTheAverageGradient) {
  // The scale is 16.16 as well: 1.5² × 65536 = 147456. An average gradient of 0 leaves the squared
  // amount undivided.
  EXPECT_EQ(refraction_scale(1.5f, 0), 147456);
  EXPECT_EQ(refraction_scale(2.0f, 4.0f), 65536);
  EXPECT_EQ(refraction_scale(1.0f, 0.5f), 131072);
  // The first pixel differs by 3 from its right neighbour and by 4 from the one below, a length of
  // 5; the second adds 0. Two pixels need three values in the upper line, because the second also
  // looks to its right.
  uint16_t const a[] = {0, 3, 3}, b[] = {4, 3, 3};
  EXPECT_FLOAT_EQ(gl_account_line(a, b, 2), 5.0f);
}

// Builds the layer's record byte by byte, high byte first, so the tests don't depend on the host's
// byte order. The amount is stored as the bits of a float, the softening as 16.16 fixed point.
std::vector<uint8_t> GlassRecord(float amount, short samples, bool invert, double soften, short source) {
  std::vector<uint8_t> r(kRecordSize, 0);
  auto be32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) r[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
  };
  uint32_t bits;
  std::memcpy(&bits, &amount, 4);
  be32(4, bits);
  r[8] = uint8_t(samples >> 8), r[9] = uint8_t(samples);
  r[16] = invert;
  r[17] = 1;
  be32(20, uint32_t(int32_t(soften * 65536)));
  r[24] = uint8_t(source >> 8), r[25] = uint8_t(source);
  r[27] = 100, r[29] = 100;
  return r;
}

struct PaperMap {
  enum Kind { kEven, kAcross, kDown } kind = kEven;
};
// Shared because the grain callback captures nothing and has to find the chosen map here. The
// value outlives a test, so a test that depends on the map sets it before rendering.
PaperMap& paper() {
  static PaperMap p;
  return p;
}

class GlassLayer : public BuiltinHost {
 protected:
  void SetUp() override {
    BuiltinHost::SetUp();
    // The ramps rise by 8 a pixel and stop at 255 from index 32 on, so below that the gradient is
    // the same everywhere.
    art_material_sources().grain = [](short row, short column, short count, uint8_t* out) {
      for (short i = 0; i < count; ++i)
        out[i] = paper().kind == PaperMap::kEven     ? 128
                 : paper().kind == PaperMap::kAcross ? uint8_t(std::min(255, (column + i) * 8))
                                                     : uint8_t(std::min(255, row * 8));
    };
  }
  // Drops the top byte of the document's pixel. A layer pixel compared with this must have 0 in
  // its own top byte, which means opaque.
  uint32_t Shown(int v, int h) { return Under(v, h) & 0x00FFFFFF; }
  // Takes its copy while the fixture is constructed, before SetUp replaces the grain source.
  ScopedRestore<ArtMaterialSources> sources{art_material_sources()};
};

TEST_F(GlassLayer, AnEvenPaperLeavesTheCompositeInBothVariants) {
  paper().kind = PaperMap::kEven;
  // No softening, one box of a single value, and two boxes of 5: a flat map has no gradient after
  // any of them.
  for (double soften : {0.0, 0.33, 3.0}) {
    NewDocument();
    cruiser_plugin* l = MakeLayer(KindOf(kIdentifier), GlassRecord(1.5f, 2, false, soften, 1));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(Render(l), 1);
    for (int v = 0; v < kDocHeight; ++v)
      for (int h = 0; h < kDocWidth; ++h)
        ASSERT_EQ(picturetest::get_pixel(l, kColourPlane, v, h), Shown(v, h))
            << soften << ": " << v << "," << h;
  }
}

TEST_F(GlassLayer, TheFirstRowAndTheLastColumnKeepTheirPlace) {
  struct Case {
    PaperMap::Kind kind;
    short samples;
    double soften;
  };
  Case const cases[] = {{PaperMap::kDown, 1, 0},
                        {PaperMap::kDown, 20, 0},
                        {PaperMap::kAcross, 1, 0},
                        {PaperMap::kAcross, 20, 0},
                        {PaperMap::kDown, 1, 0.33}};
  for (Case const& c : cases) {
    paper().kind = c.kind;
    NewDocument();
    cruiser_plugin* l = MakeLayer(KindOf(kIdentifier), GlassRecord(2.0f, c.samples, false, c.soften, 1));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(Render(l), 1);
    if (c.kind == PaperMap::kDown) {
      // Row 0 has no vertical displacement, and a map that only varies down moves nothing across.
      for (int h = 0; h < kDocWidth; ++h)
        EXPECT_EQ(picturetest::get_pixel(l, kColourPlane, 0, h), Shown(0, h)) << h;
    } else {
      // The last column's map value repeats: no displacement across there.
      for (int v = 0; v < kDocHeight; ++v)
        EXPECT_EQ(picturetest::get_pixel(l, kColourPlane, v, kDocWidth - 1), Shown(v, kDocWidth - 1)) << v;
    }
    // Something moved elsewhere.
    bool moved = false;
    for (int v = 1; v < kDocHeight - 1 && !moved; ++v)
      for (int h = 1; h < kDocWidth - 1 && !moved; ++h)
        moved = picturetest::get_pixel(l, kColourPlane, v, h) != Shown(v, h);
    EXPECT_TRUE(moved) << c.kind << " " << c.samples;
  }
}

TEST_F(GlassLayer, InvertingTheMapMovesTheOtherWay) {
  paper().kind = PaperMap::kAcross;
  std::vector<uint32_t> shown[2];
  for (int invert = 0; invert < 2; ++invert) {
    NewDocument();
    cruiser_plugin* l = MakeLayer(KindOf(kIdentifier), GlassRecord(1.0f, 1, invert == 1, 0, 1));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(Render(l), 1);
    for (int h = 0; h < kDocWidth; ++h)
      shown[invert].push_back(picturetest::get_pixel(l, kColourPlane, 6, h));
  }
  // The column the middle pixel comes from, found in the plain layer, mirrors in the inverted one.
  int const middle = kDocWidth / 2;
  int from = -1;
  for (int d = 1; d < 8 && from < 0; ++d)
    for (int sign : {-1, 1})
      if (shown[0][size_t(middle)] == Shown(6, middle + sign * d)) from = sign * d;
  ASSERT_NE(from, -1) << "the plain layer moved its middle pixel by up to 7 columns";
  // If the plain layer fetched its middle pixel from 3 columns to the right, the inverted one must
  // fetch it from 3 to the left.
  EXPECT_EQ(shown[1][size_t(middle)], Shown(6, middle - from));
}

TEST_F(GlassLayer, ADamagedRecordIsNotRefracted) {
  // Twenty bytes are too short for a record, whose fields run to byte 29 at least. The render has
  // to refuse it and leave the stored bytes as they were.
  cruiser_plugin* l = MakeLayer(KindOf(kIdentifier), std::vector<uint8_t>(20, 0));
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(Render(l), kPluginBadParameter);
  EXPECT_EQ(Record(l), std::vector<uint8_t>(20, 0));
}

}  // namespace
