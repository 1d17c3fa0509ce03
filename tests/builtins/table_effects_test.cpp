// The table effects: posterize's levels and brightness-and-contrast's curve as tables, and both
// layers rendered from what lies beneath them.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <set>
#include <vector>

#include "builtins/brightness/BrightnessContrast.h"
#include "builtins/posterize/Posterize.h"
#include "builtins_fixture.h"
#include "picture_test_support.h"

using namespace builtintest;

namespace {

// A set drops repeats, which leaves the distinct output levels in rising order.
std::set<int> Outputs(std::array<uint8_t, 256> const& t) { return std::set<int>(t.begin(), t.end()); }

TEST(PosterizeTable, LevelsAreEvenlySpacedFromBlackToWhite) {
  std::array<uint8_t, 256> t;
  Posterize::compute_posterize_table(t, 2);
  // Two levels split the inputs in halves: 127 still gives black and 128 gives white.
  for (int i = 0; i < 256; ++i) ASSERT_EQ(t[size_t(i)], i < 128 ? 0 : 255) << i;

  Posterize::compute_posterize_table(t, 8);
  // Level k is k * 255 / 7 with the fraction cut off: level 2 is 72.86 and becomes 72, and level 7
  // is exactly 255.
  EXPECT_EQ(Outputs(t), (std::set<int>{0, 36, 72, 109, 145, 182, 218, 255}));
  // The integer division finds the first input of a band: 45 / 32 * 32 is 32, so 45 must map as 32
  // does.
  for (int i = 0; i < 256; ++i)
    ASSERT_EQ(t[size_t(i)], t[size_t(i / 32 * 32)]) << "each level covers 32 inputs";

  Posterize::compute_posterize_table(t, 128);
  std::set<int> expected;
  // Level k is k * 255 / 127, or 2k plus a fraction that is cut off. Only k = 127 makes the
  // fraction whole, so the list jumps from 252 to 255.
  for (int k = 0; k < 127; ++k) expected.insert(2 * k);
  expected.insert(255);
  EXPECT_EQ(Outputs(t), expected);
  for (int i = 0; i < 256; i += 2) ASSERT_EQ(t[size_t(i)], t[size_t(i + 1)]) << "pairs share one output";
}

TEST(BrightnessContrastTable, ZeroZeroIsTheIdentity) {
  std::array<uint8_t, 256> t;
  BrightnessContrast::compute_transfer_table(t, 0, 0);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(t[size_t(i)], i);
}

TEST(BrightnessContrastTable, EveryOtherSettingKeepsBlackAndWhite) {
  int32_t const limit = BrightnessContrast::kSliderLimit;
  struct Case {
    int32_t brightness, contrast;
  };
  // Both settings are fixed point with 65536 as 1.0. The cases take the limits alone and combined,
  // then small and uneven values, down to a contrast of 1/65536.
  Case const cases[] = {{limit, 0},
                        {-limit, 0},
                        {0, limit},
                        {0, -limit},
                        {limit, limit},
                        {-limit, limit},
                        {limit, -limit},
                        {-limit, -limit},
                        {65536 / 50, 0},
                        {0, 1},
                        {-65536 / 3, 65536 / 2}};
  for (Case const& c : cases) {
    std::array<uint8_t, 256> t;
    BrightnessContrast::compute_transfer_table(t, c.brightness, c.contrast);
    EXPECT_EQ(t[0], 0) << c.brightness << "/" << c.contrast;
    EXPECT_EQ(t[255], 255) << c.brightness << "/" << c.contrast;
    // Equal neighbours are allowed: a steep curve over 256 whole values must have flat runs
    // somewhere.
    for (int i = 1; i < 256; ++i) ASSERT_GE(t[size_t(i)], t[size_t(i - 1)]) << "a curve that rises, at " << i;
  }
}

TEST(BrightnessContrastTable, BrightnessLightensAndDarkens) {
  std::array<uint8_t, 256> up, down;
  BrightnessContrast::compute_transfer_table(up, BrightnessContrast::kSliderLimit, 0);
  BrightnessContrast::compute_transfer_table(down, -BrightnessContrast::kSliderLimit, 0);
  // Black and white are left out, since they stay in place and would fail the strict comparisons.
  for (int i : {32, 64, 128, 192, 224}) {
    EXPECT_GT(up[size_t(i)], i) << i;
    EXPECT_LT(down[size_t(i)], i) << i;
  }
}

TEST(BrightnessContrastTable, FullContrastIsSymmetricAboutTheMiddleGrey) {
  std::array<uint8_t, 256> t;
  BrightnessContrast::compute_transfer_table(t, 0, BrightnessContrast::kSliderLimit);
  // Running i from 1 to 127 with its mirror 255 - i covers every level but black and white.
  for (int i = 1; i < 128; ++i) {
    EXPECT_LE(t[size_t(i)], i) << "darker below the middle, at " << i;
    EXPECT_GE(t[size_t(255 - i)], 255 - i) << "lighter above it, at " << 255 - i;
    // Level i and level 255 - i end up equally far from the middle apart from rounding.
    EXPECT_LE(std::abs(int(t[size_t(i)]) + int(t[size_t(255 - i)]) - 255), 1) << i;
  }
}

// Adds nothing to the base; the name of its own gives these tests their own suite.
class TableLayers : public BuiltinHost {};

// Sends each of the three colour bytes through the same table and leaves the top byte zero. For
// 0x102030 the result is t[0x10], t[0x20] and t[0x30] in the same places.
uint32_t Mapped(uint32_t p, std::array<uint8_t, 256> const& t) {
  return uint32_t(t[(p >> 16) & 0xFF]) << 16 | uint32_t(t[(p >> 8) & 0xFF]) << 8 | t[p & 0xFF];
}

TEST_F(TableLayers, EachShowsTheDocumentBeneathThroughItsTable) {
  struct Case {
    std::string_view identifier;
    // The layer's settings as stored bytes, high byte first whatever the machine's own order.
    std::vector<uint8_t> record;
    std::array<uint8_t, 256> table;
  };
  std::vector<Case> cases;
  for (short levels : {short(2), short(8), short(128)}) {
    // The level count takes two bytes, so 128 is stored as 0 and 128.
    Case c{Posterize::kIdentifier, {uint8_t(levels >> 8), uint8_t(levels)}, {}};
    Posterize::compute_posterize_table(c.table, levels);
    cases.push_back(c);
  }
  // Brightness 0.5, contrast -0.25, at (100, 100): stored big-endian.
  Case bc{BrightnessContrast::kIdentifier, {0, 0, 0x80, 0, 0xFF, 0xFF, 0xC0, 0, 0, 100, 0, 100}, {}};
  // The same settings as numbers: 0x00008000 is 32768, and 0xFFFFC000 read as signed is -16384.
  // The last four bytes of the record, the position, have no part in the table.
  BrightnessContrast::compute_transfer_table(bc.table, 32768, -16384);
  cases.push_back(bc);
  // Twelve zero bytes are a valid record of brightness 0 and contrast 0, so this layer must show
  // the document unchanged.
  Case identity{BrightnessContrast::kIdentifier, std::vector<uint8_t>(12, 0), {}};
  BrightnessContrast::compute_transfer_table(identity.table, 0, 0);
  cases.push_back(identity);

  for (Case const& c : cases) {
    // Each case starts from a new document, so the layer of the case before is not among what lies
    // beneath.
    NewDocument();
    cruiser_plugin* l = MakeLayer(KindOf(c.identifier), c.record);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(Render(l), 0);
    // The settings have to be back in their stored bytes once a render is over; a record left in
    // the machine's order would be read wrongly the next time.
    EXPECT_EQ(Record(l), c.record) << "stored order after the render";
    for (int v = 0; v < kDocHeight; ++v)
      for (int h = 0; h < kDocWidth; ++h)
        ASSERT_EQ(picturetest::get_pixel(l, kColourPlane, v, h), Mapped(Under(v, h), c.table))
            << c.identifier << " " << v << "," << h;
  }
}

}  // namespace
