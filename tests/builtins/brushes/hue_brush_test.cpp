// The hue brushes: the HSV conversions both ways (primaries, grey, black, the mask byte), and the
// six vector procedures over a span: the weight from coverage, mask and opacity, the amount from
// the opacity's or grain's upper byte (128 aims at the pixel itself), the mask byte kept.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "brush_host.h"
#include "builtins/brushes/HueBrush.h"

using namespace brushtest;

namespace {

using HueBrush::hsv_rgb;
using HueBrush::rgb_hsv;

uint32_t Hsv(int h, int s, int v, int mask = 0) {
  return uint32_t(h) << 24 | uint32_t(s) << 16 | uint32_t(v) << 8 | uint32_t(mask);
}

TEST(HueConversions, PinnedColours) {
  struct Case {
    const char* what;
    uint32_t pixel, hsv, back;
  } const cases[] = {
      {"black", 0x00000000, Hsv(0, 0, 0), 0x00000000},
      {"grey", 0x00808080, Hsv(0, 0, 128), 0x00808080},
      {"white with a mask byte", 0xC0FFFFFF, Hsv(0, 0, 255, 0xC0), 0xC0FFFFFF},
      {"red", 0x00FF0000, Hsv(0, 255, 255), 0x00FF0000},
      {"green", 0x0000FF00, Hsv(85, 255, 255), 0x0000FF00},
      {"blue", 0x000000FF, Hsv(170, 255, 255), 0x000000FF},
      {"magenta, hue near the wrap", 0x00FF00FF, Hsv(213, 255, 255), 0x00FF00FC},
      {"dark orange", 0x7F804000, Hsv(21, 255, 128, 0x7F), 0x7F803F00},
  };
  for (Case const& c : cases) {
    EXPECT_EQ(rgb_hsv(c.pixel), c.hsv) << c.what;
    EXPECT_EQ(hsv_rgb(rgb_hsv(c.pixel)), c.back) << c.what;
  }
  EXPECT_EQ(hsv_rgb(Hsv(255, 255, 255)), hsv_rgb(Hsv(0, 255, 255))) << "hue 255 converts back as 0";
}

// A span of pixels under a dab, with its own coverage and mask row.
struct Span {
  std::vector<uint32_t> pixels, mask;
  std::vector<uint8_t> coverage;
  VectorBrushMessage message(int mode) {
    VectorBrushMessage m{};
    m.flags = uint16_t(mode);
    m.count = int16_t(pixels.size());
    m.dest = pixels.data();
    m.pen = coverage.data();
    m.selection = mask.data();
    return m;
  }
};

Span Colours() {
  std::vector<uint32_t> const p = {0x11204080, 0x22808080, 0x33FF0000, 0x4400FF00,
                                   0x55123456, 0x66FEDCBA, 0x77000000};
  return Span{p, std::vector<uint32_t>(p.size(), 0xFF000000), std::vector<uint8_t>(p.size(), 255)};
}

using Proc = void (*)(VectorBrushMessage*, BrushStateRec*);
struct Brush {
  const char* what;
  Proc proc;
};
constexpr Brush kAll[] = {
    {"hue", HueBrush::hue_vector},
    {"hue add", HueBrush::hue_add_vector},
    {"hue and saturation", HueBrush::hue_sat_vector},
    {"saturation add", HueBrush::sat_add_vector},
    {"value add", HueBrush::val_add_vector},
    {"value add saturation subtract", HueBrush::val_add_sat_sub_vector},
};

uint32_t RoundTrip(uint32_t p) { return (p & 0xFF000000) | (hsv_rgb(rgb_hsv(p)) & 0xFFFFFF); }

TEST(HueBrushes, MaskBytesStayAndUncoveredPixelsAreNotTouched) {
  for (Brush const& b : kAll) {
    for (int mode : {1, 2, 3}) {
      Span s = Colours();
      std::vector<uint32_t> const before = s.pixels;
      s.coverage = {255, 0, 128, 0, 64, 255, 0};
      for (size_t i = 0; i < s.mask.size(); ++i) s.mask[i] = uint32_t(i * 40) << 24;
      BrushStateRec st = state(0x10000, 0x10000);
      auto m = s.message(mode);
      b.proc(&m, &st);
      for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(s.pixels[i] >> 24, before[i] >> 24) << b.what << " mode " << mode << " pixel " << i;
        if (!s.coverage[i]) {
          EXPECT_EQ(s.pixels[i], before[i]) << b.what << " mode " << mode << " pixel " << i;
        }
      }
    }
  }
}

// No weight (opacity 0, or a mask byte of 0 inside the selection, 255 outside) still converts every
// covered pixel there and back; a draw mode outside 1 to 3 changes nothing at all.
TEST(HueBrushes, WithoutWeightOnlyTheRoundTripHappens) {
  struct Case {
    const char* what;
    int mode;
    int32_t opacity;
    uint32_t mask;
    bool round_trip;
  } const cases[] = {
      {"opacity 0", 1, 0, 0xFF000000, true},
      {"inside, mask 0", 2, 0x10000, 0x00000000, true},
      {"outside, mask 255", 3, 0x10000, 0xFF000000, true},
      {"mode 0", 0, 0x10000, 0xFF000000, false},
      {"mode 4", 4, 0x10000, 0xFF000000, false},
  };
  for (Brush const& b : kAll) {
    for (Case const& c : cases) {
      Span s = Colours();
      std::vector<uint32_t> const before = s.pixels;
      std::fill(s.mask.begin(), s.mask.end(), c.mask);
      BrushStateRec st = state(c.opacity, 0x10000);
      auto m = s.message(c.mode);
      b.proc(&m, &st);
      for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(s.pixels[i], c.round_trip ? RoundTrip(before[i]) : before[i])
            << b.what << ", " << c.what << " " << i;
    }
  }
}

// Opacity 0.5 to just under 0.504 puts 128 in the upper byte: the shifting brushes aim at the pixel.
TEST(HueBrushes, AnUpperByteOf128AimsAtThePixelItself) {
  for (int32_t opacity : {32768, 33023}) {
    for (Proc proc : {HueBrush::hue_add_vector, HueBrush::val_add_vector, HueBrush::val_add_sat_sub_vector}) {
      Span s = Colours();
      std::vector<uint32_t> const before = s.pixels;
      BrushStateRec st = state(opacity, 0x10000);
      auto m = s.message(1);
      proc(&m, &st);
      for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(s.pixels[i], RoundTrip(before[i])) << opacity << " " << i;
    }
  }
  // The saturation brush takes its amount from the grain instead.
  Span s = Colours();
  std::vector<uint32_t> const before = s.pixels;
  BrushStateRec st = state(0x10000, 0x8000);
  auto m = s.message(1);
  HueBrush::sat_add_vector(&m, &st);
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(s.pixels[i], RoundTrip(before[i])) << i;
}

TEST(HueBrushes, EachBrushMovesItsOwnChannel) {
  struct Case {
    const char* what;
    Proc proc;
    int32_t opacity, grain;
    uint32_t pixel, colour, want_hsv;
  } const cases[] = {
      // Towards red's hue 0 from green's 85 by 65280 / 65536 of the way: floor(-84.7) = -85.
      {"hue towards red", HueBrush::hue_vector, 0x10000, 0x10000, 0x0000FF00, 0x00FF0000, Hsv(0, 255, 255)},
      {"a grey stays grey", HueBrush::hue_vector, 0x10000, 0x10000, 0x00808080, 0x000000FF, Hsv(0, 0, 128)},
      // Blue's hue 170 is 86 back from 0 the short way round.
      {"hue and saturation give a grey colour", HueBrush::hue_sat_vector, 0x10000, 0x10000, 0x00808080,
       0x000000FF, Hsv(170, 254, 128)},
      // Full opacity: shift (255 - 128) / 4 = 31, 65280 / 65536 of it floored: 30.
      {"hue shift forwards", HueBrush::hue_add_vector, 0x10000, 0x10000, 0x00FF0000, 0, Hsv(30, 255, 255)},
      // Grain 1.0: (255 - 128) / 8 = 15 more saturation, 14 after weighting.
      {"saturation from the grain", HueBrush::sat_add_vector, 0x10000, 0x10000, 0x00804040, 0,
       Hsv(0, 141, 128)},
      {"value up", HueBrush::val_add_vector, 0x10000, 0x10000, 0x00804040, 0, Hsv(0, 127, 142)},
      {"value up, saturation down", HueBrush::val_add_sat_sub_vector, 0x10000, 0x10000, 0x00804040, 0,
       Hsv(0, 112, 134)},
      // Opacity 0.25: upper byte 64, a = -8, the weight a quarter.
      {"value down", HueBrush::val_add_vector, 0x4000, 0x10000, 0x00804040, 0, Hsv(0, 127, 126)},
  };
  for (Case const& c : cases) {
    Span s{{c.pixel}, {0xFF000000}, {255}};
    BrushStateRec st = state(c.opacity, c.grain);
    st.cur_color = c.colour;
    auto m = s.message(1);
    c.proc(&m, &st);
    EXPECT_EQ(s.pixels[0], hsv_rgb(c.want_hsv)) << c.what << " got " << std::hex << rgb_hsv(s.pixels[0]);
  }
}

}  // namespace
