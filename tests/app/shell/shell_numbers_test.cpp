// Rounding, the concentrated random fraction, packed colours, byte order and
// bounds arithmetic.
#include <gtest/gtest.h>

#include <cstring>

#include "base/Bounds.h"
#include "app/dialogs/NumberHelpers.h"
#include "platform/surfaces/TextState.h"
#include "raster/RandomStreams.h"

namespace {

TEST(ShellNumbers, Rounding) {
  struct Case {
    double value;
    short iround;
    int drnd;
  } cases[] = {
      {2.5, 3, 2},    {2.6, 3, 3}, {2.4, 2, 2}, {-2.5, -3, -2}, {-2.6, -3, -3},
      {-2.4, -2, -2}, {0.0, 0, 0}, {0.5, 1, 0}, {-0.5, -1, 0},  {1e9, 32767, 1000000000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(iround(float(c.value)), c.iround) << c.value;
    EXPECT_EQ(drnd(c.value), c.drnd) << c.value;
  }
}

TEST(ShellNumbers, ConcentratedFractionStaysInRangeNearZero) {
  const std::int32_t saved = rnd_seed();
  rnd_seed() = 12345;
  double sum = 0;
  const int draws = 3000;
  for (int i = 0; i < draws; ++i) {
    const std::int32_t v = ConcFixRand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 65536);
    sum += v / 65536.0;
  }
  rnd_seed() = saved;
  // The mean of three uniform draws lies within 1/6 of the middle on average
  // (its spread is 1/6), so twice the distance averages about 0.27, against
  // 0.5 for a plain uniform fraction.
  EXPECT_NEAR(sum / draws, 0.27, 0.04);
}

TEST(ShellNumbers, PackedColoursSpreadEachByteOverSixteenBits) {
  struct Case {
    std::uint32_t packed;
    RGBColor rgb;
  } cases[] = {
      {0x000000, {0, 0, 0}},
      {0xFFFFFF, {0xFFFF, 0xFFFF, 0xFFFF}},
      {0x123456, {0x1212, 0x3434, 0x5656}},
      {0xFF000080, {0, 0, 0x8080}},  // the top byte is not a colour
  };
  for (const Case& c : cases) {
    RGBColor rgb;
    make_RGBColor(&rgb, c.packed);
    EXPECT_EQ(rgb, c.rgb) << std::hex << c.packed;
  }
  const platform::TextAndColourState saved = platform::currentTextState();
  set_draw_color(0x102030);
  set_back_color(0xA0B0C0);
  RGBColor fore, back;
  GetForeColor(&fore);
  GetBackColor(&back);
  EXPECT_EQ(fore, (RGBColor{0x1010, 0x2020, 0x3030}));
  EXPECT_EQ(back, (RGBColor{0xA0A0, 0xB0B0, 0xC0C0}));
  platform::currentTextState() = saved;
}

TEST(ShellNumbers, SwapsReverseTheirBytesOnly) {
  unsigned char bytes[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  short_swap(bytes);
  EXPECT_EQ(bytes[0], 2);
  EXPECT_EQ(bytes[1], 1);
  EXPECT_EQ(bytes[2], 3);
  long_swap(bytes + 2);
  const unsigned char afterLong[] = {2, 1, 6, 5, 4, 3, 7, 8, 9, 10};
  EXPECT_EQ(std::memcmp(bytes, afterLong, 10), 0);
  double_swap(bytes + 1);
  const unsigned char afterDouble[] = {2, 9, 8, 7, 3, 4, 5, 6, 1, 10};
  EXPECT_EQ(std::memcmp(bytes, afterDouble, 10), 0);
}

TEST(Bounds, EmptyBoundsBecomeWhatIsAdded) {
  Bounds b{1, 2, 3, 4};
  null_bounds(&b);
  EXPECT_EQ(b, (Bounds{0x7FFFFFFF, 0x7FFFFFFF, std::int32_t(0x80000001), std::int32_t(0x80000001)}));
  add_point_to_bounds({-5, 7}, &b);
  EXPECT_EQ(b, (Bounds{-5, 7, -5, 7}));
  add_bounds_to_bounds({0, 0, 10, 3}, &b);
  EXPECT_EQ(b, (Bounds{-5, 0, 10, 7}));
  Bounds empty;
  add_bounds_to_bounds({2, 3, 4, 5}, &empty);
  EXPECT_EQ(empty, (Bounds{2, 3, 4, 5}));
}

TEST(Bounds, InsideOutsideAndPoints) {
  const Bounds outer{0, 0, 10, 10};
  struct Case {
    Bounds a;
    bool within, outside;
  } cases[] = {
      {{0, 0, 10, 10}, true, false},  {{2, 2, 5, 5}, true, false},      {{-1, 2, 5, 5}, false, false},
      {{11, 0, 20, 10}, false, true}, {{10, 10, 20, 20}, false, false},  // corners touch: they overlap
      {{0, -9, 10, -1}, false, true}, {{-3, -3, -1, 20}, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bounds_within_bounds(c.a, outer), c.within) << c.a.min_a << "," << c.a.min_b;
    EXPECT_EQ(bounds_outside_bounds(c.a, outer), c.outside) << c.a.min_a << "," << c.a.min_b;
  }
  struct PointCase {
    BoundsPoint p;
    bool inside;
  } points[] = {{{0, 0}, true}, {{10, 10}, true}, {{11, 5}, false}, {{5, -1}, false}};
  for (const PointCase& c : points)
    EXPECT_EQ(point_within_bounds(c.p, outer), c.inside) << c.p.a << "," << c.p.b;
  EXPECT_FALSE(point_within_bounds({0, 0}, Bounds{}));
}

}  // namespace
