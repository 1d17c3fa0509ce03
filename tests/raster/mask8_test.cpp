#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "raster/math/FixedConversions.h"
#include "raster/math/Geometry.h"
#include "raster/Mask8.h"
#include "raster/Picture.h"

namespace {

constexpr int32_t kOne = 0x10000;

// A mask over a vector, zeroed, with one optional spot of 255.
struct MaskFixture {
  std::vector<unsigned char> bytes;
  CMask8 mask;
  MaskFixture(short h, short w) : bytes(size_t(h) * w, 0) { mask.Init(h, w, bytes.data()); }
  unsigned char at(int x, int y) const { return bytes[size_t(y) * mask.Width() + x]; }
  void set(int x, int y, unsigned char v) { bytes[size_t(y) * mask.Width() + x] = v; }
};

// The three-tap blur written out per pixel, values outside the mask counting as 0: the reference the
// blur passes are checked against.
using Plane = std::vector<unsigned char>;
int Tap(const Plane& p, int w, int h, int x, int y) {
  return x < 0 || y < 0 || x >= w || y >= h ? 0 : p[size_t(y) * w + x];
}
Plane VerticalPass(const Plane& m, int w, int h, int s) {
  Plane t(m.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t[size_t(y) * w + x] =
          (unsigned char)((Tap(m, w, h, x, y - s) + 2 * Tap(m, w, h, x, y) + Tap(m, w, h, x, y + s)) >> 2);
  return t;
}
int HorizontalTap(const Plane& t, int w, int h, int x, int y, int s) {
  return (Tap(t, w, h, x - s, y) + 2 * Tap(t, w, h, x, y) + Tap(t, w, h, x + s, y)) >> 2;
}
void ReferencePass(Plane& m, int w, int h, int s) {
  const Plane t = VerticalPass(m, w, h, s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) m[size_t(y) * w + x] = (unsigned char)HorizontalTap(t, w, h, x, y, s);
}
// The last pass moves each value toward the full pass's value by frac / 65536, rounded down.
void ReferenceBlendedPass(Plane& m, int w, int h, int s, int32_t frac) {
  const Plane t = VerticalPass(m, w, h, s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char& v = m[size_t(y) * w + x];
      v = (unsigned char)(v + (int)std::floor(double(HorizontalTap(t, w, h, x, y, s) - v) * frac / 65536.0));
    }
}

TEST(Mask8, Sidebearings) {
  EXPECT_EQ(CMask8::DefocusSidebearing(0), 0);
  EXPECT_EQ(CMask8::DefocusSidebearing(4 * kOne), 6);
  EXPECT_EQ(CMask8::DefocusSidebearing(kOne / 2), 1);
  short sx = -1, sy = -1;
  CMask8::MotionBlurSidebearing(0, 12345, &sx, &sy);
  EXPECT_EQ(sx, 0);
  EXPECT_EQ(sy, 0);
  CMask8::MotionBlurSidebearing(4 * kOne, 0, &sx, &sy);  // L = 5.0 along x
  EXPECT_EQ(sx, 6);
  EXPECT_EQ(sy, 1);
  CMask8::MotionBlurSidebearing(8 * kOne, 102944, &sx, &sy);  // L = 10.0 along y
  EXPECT_EQ(sx, 1);
  EXPECT_EQ(sy, 11);
}

TEST(Mask8, OnePassSpreadsASpotIntoAThreeByThreePatch) {
  MaskFixture f(9, 9), scratch(9, 9);
  f.set(4, 4, 255);
  f.mask.DefocusConvolution(&scratch.mask, 1);
  const unsigned char expected[3][3] = {{15, 31, 15}, {31, 63, 31}, {15, 31, 15}};
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      bool in = std::abs(x - 4) <= 1 && std::abs(y - 4) <= 1;
      EXPECT_EQ(f.at(x, y), in ? expected[y - 3][x - 3] : 0) << x << "," << y;
    }
}

TEST(Mask8, DefocusRadiiBelowTwoAndAtTwo) {
  for (int32_t r : {0, kOne / 3, kOne - 1, kOne}) {
    MaskFixture f(8, 8);
    f.set(3, 3, 255);
    f.mask.Defocus(r);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) EXPECT_EQ(f.at(x, y), x == 3 && y == 3 ? 255 : 0) << r;
  }
  MaskFixture two(8, 8);
  two.set(3, 3, 255);
  two.mask.Defocus(2 * kOne);  // exactly one full pass: the 3 x 3 patch of 15, 31 and 63
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const int ring = std::abs(x - 3) + std::abs(y - 3), far = std::max(std::abs(x - 3), std::abs(y - 3));
      EXPECT_EQ(two.at(x, y), far > 1 ? 0 : ring == 0 ? 63 : ring == 1 ? 31 : 15) << x << "," << y;
    }
}

TEST(Mask8, FractionalRadiusBlendsTowardTheNextPass) {
  MaskFixture half(9, 9);
  half.set(4, 4, 255);
  half.mask.Defocus(kOne * 3 / 2);  // log2 1.5 = 0.585: the step-1 pass blended by 0.585
  const double frac = std::round(std::log2(1.5) * 65536) / 65536;
  EXPECT_EQ(half.at(4, 4), 255 + (int)std::floor((63 - 255) * frac));  // toward 63
  EXPECT_EQ(half.at(3, 4), (int)std::floor(31 * frac));                // from 0 toward 31
  EXPECT_EQ(half.at(3, 3), (int)std::floor(15 * frac));                // from 0 toward 15
}

// A radius r runs full passes with steps 1, 2, 4, ... below log2 r and blends
// in the next step by the fractional part of log2 r.
TEST(Mask8, DefocusRunsItsPassesByTheBinaryLogarithmOfTheRadius) {
  struct Case {
    double radius;
    std::vector<short> full_steps;
    short last_step;
  };
  const Case cases[] = {
      {1.5, {}, 1}, {2.0, {1}, 2}, {3.0, {1}, 2}, {4.0, {1, 2}, 4}, {6.0, {1, 2}, 4}, {8.0, {1, 2, 4}, 8},
  };
  for (const Case& c : cases) {
    MaskFixture blurred(24, 20);
    Plane expected(24 * 20);
    for (int i = 0; i < 24 * 20; ++i) blurred.bytes[i] = expected[i] = (unsigned char)((i * 97) % 256);
    blurred.mask.Defocus(int32_t(c.radius * kOne));
    for (short step : c.full_steps) ReferencePass(expected, 20, 24, step);
    const int32_t frac = int32_t(std::lround(std::log2(c.radius) * 65536)) & 0xFFFF;
    if (frac != 0) ReferenceBlendedPass(expected, 20, 24, c.last_step, frac);
    EXPECT_EQ(blurred.bytes, expected) << "radius " << c.radius;
  }
}

// Blurring along columns is blurring along rows turned a quarter turn.
TEST(Mask8, MotionBlurAlongColumnsIsTheTransposeOfAlongRows) {
  constexpr short kW = 19, kH = 13;
  MaskFixture rows(kH, kW), cols(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const unsigned char v = (unsigned char)((x * 31 + y * 57) % 256);
      rows.set(x, y, v);
      cols.set(y, x, v);
    }
  rows.mask.MotionBlur(5 * kOne, 0);
  cols.mask.MotionBlur(5 * kOne, 102944);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) EXPECT_EQ(rows.at(x, y), cols.at(y, x)) << x << "," << y;
}

TEST(Mask8, BlurWithStepsLargerThanTheMaskStaysInside) {
  MaskFixture f(3, 5);
  for (auto& b : f.bytes) b = 200;
  f.mask.Defocus(40 * kOne);  // steps up to 32 on a 5 x 3 mask
  for (unsigned char b : f.bytes) EXPECT_LE(b, 200);
  MaskFixture g(3, 5);
  for (auto& b : g.bytes) b = 200;
  g.mask.MotionBlur(40 * kOne, 30000);
  for (unsigned char b : g.bytes) EXPECT_LE(b, 200);
}

TEST(Mask8, MotionBlurFollowsItsAngle) {
  struct Case {
    int32_t angle;
    bool along_rows;
  };
  for (const Case& c : {Case{0, true}, Case{102944, false}}) {
    MaskFixture f(21, 21);
    f.set(10, 10, 255);
    f.mask.MotionBlur(4 * kOne, c.angle);
    int off_line = 0, on_line = 0;
    for (int y = 0; y < 21; ++y)
      for (int x = 0; x < 21; ++x) {
        if (x == 10 && y == 10) continue;
        bool on = c.along_rows ? y == 10 : x == 10;
        (on ? on_line : off_line) += f.at(x, y);
      }
    EXPECT_EQ(off_line, 0) << c.angle;
    EXPECT_GT(on_line, 0) << c.angle;
    EXPECT_LT(f.at(10, 10), 255);
  }
}

TEST(Mask8, MotionBlurWorksInPlaceOnACallersBuffer) {
  MaskFixture f(16, 16);
  f.set(8, 8, 255);
  unsigned char* before = f.mask.BaseAddress();
  f.mask.MotionBlur(3 * kOne, 0);  // two whole passes and a fraction: an odd number of exchanges
  EXPECT_EQ(f.mask.BaseAddress(), before);
  EXPECT_LT(f.at(8, 8), 255);
  EXPECT_GT(f.at(9, 8), 0);
}

TEST(Mask8, SymmetricSumAtZeroOffset) {
  MaskFixture f(4, 4);
  for (int i = 0; i < 16; ++i) f.bytes[i] = (unsigned char)(10 + i);
  EXPECT_EQ(f.mask.GetSymmetricSumInterpolated(2, 2, 0, 0), 2 * f.at(2, 2));
  EXPECT_EQ(f.mask.GetSymmetricSumInterpolated(2, 0, 0, 0), f.at(2, 0));
  EXPECT_EQ(f.mask.GetSymmetricSumInterpolated(0, 2, 0, 0), f.at(0, 2));
}

TEST(Mask8, SymmetricSumIsTwoBilinearSamples) {
  MaskFixture f(6, 6);
  for (int i = 0; i < 36; ++i) f.bytes[i] = (unsigned char)((i * 37) % 200);
  // Half a pixel right: the mean of (x, x+1) plus the mean of (x-1, x).
  const int x = 2, y = 3;
  int expected = (f.at(x, y) + f.at(x + 1, y)) / 2 + (f.at(x - 1, y) + f.at(x, y)) / 2;
  EXPECT_NEAR(f.mask.GetSymmetricSumInterpolated(x, y, kOne / 2, 0), expected, 1);
  // A whole pixel up and left: the two diagonal neighbours.
  EXPECT_EQ(f.mask.GetSymmetricSumInterpolated(x, y, -kOne, -kOne), f.at(x - 1, y - 1) + f.at(x + 1, y + 1));
}

TEST(Mask8, FillCopyAndOverlap) {
  std::vector<unsigned char> buffer(5 * 4 + 4, 9);
  CMask8 top, shifted, separate;
  top.Init(4, 4, buffer.data());
  shifted.Init(4, 4, buffer.data() + 4);  // one row further down the same memory
  std::vector<unsigned char> other(16, 0);
  separate.Init(4, 4, other.data());
  EXPECT_TRUE(top.Overlap(&shifted));
  EXPECT_FALSE(top.Overlap(&separate));

  top.Fill(1);
  for (int i = 0; i < 4; ++i) top.RowPointer(short(i))[0] = (unsigned char)(10 * (i + 1));
  top.Copy(&shifted);  // destination higher: copied from the last row backwards
  for (int i = 0; i < 4; ++i) EXPECT_EQ(shifted.RowPointer(short(i))[0], 10 * (i + 1));
  shifted.Copy(&top);  // and back, forwards
  for (int i = 0; i < 4; ++i) EXPECT_EQ(top.RowPointer(short(i))[0], 10 * (i + 1));
  EXPECT_EQ(buffer[16], 10 * 4);  // the last row of shifted is untouched by copying back

  std::vector<unsigned char> small(4, 0);
  CMask8 tiny;
  tiny.Init(2, 2, small.data());
  top.Copy(&tiny);  // no more than the destination holds
  EXPECT_EQ(small[0], 10);
  EXPECT_EQ(small[2], 20);
}

TEST(Mask8, OwningMaskAndSubSlice) {
  CRect r(0, 0, 6, 8);  // top, left, bottom, right
  CMask8 m(&r);
  ASSERT_NE(m.BaseAddress(), nullptr);
  EXPECT_TRUE(m.Owns());
  EXPECT_EQ(m.Width(), 8);
  EXPECT_EQ(m.Height(), 6);
  EXPECT_EQ(m.RowBytes(), 8);
  m.Fill(0);
  CRect frame(100, 50, 106, 58), sub(102, 53, 104, 56);
  CMask8 view;
  m.SubSlice(&frame, &sub, &view);
  EXPECT_FALSE(view.Owns());
  EXPECT_EQ(view.Width(), 3);
  EXPECT_EQ(view.Height(), 2);
  view.Fill(7);
  EXPECT_EQ(m.RowPointer(2)[3], 7);
  EXPECT_EQ(m.RowPointer(3)[5], 7);
  EXPECT_EQ(m.RowPointer(4)[3], 0);
  EXPECT_EQ(m.RowPointer(2)[6], 0);
}

TEST(Mask8, CompositeLaysColourRowByRow) {
  MaskFixture f(3, 4);
  for (int i = 0; i < 12; ++i) f.bytes[i] = (unsigned char)(i * 23);
  f.set(3, 2, 255);
  std::vector<CPixel> pixels(3 * 4, CPixel{0x40102030u});
  CPicture pic;
  pic.Init(3, 4, pixels.data());
  f.mask.Composite(&pic, CPixel{0x00F0A050u}, 0, 0x10000);
  // Coverage c mixes toward the colour by c * 257 (h = c * 257 / 2, rounding 16384); the top byte stays.
  for (int i = 0; i < 12; ++i) {
    const int h = (f.bytes[i] * 257) >> 1;
    uint32_t expected = 0x40000000u;
    for (int shift : {16, 8, 0}) {
      const int d = int(0x40102030u >> shift & 0xFF), c = int(0x00F0A050u >> shift & 0xFF);
      const int v = f.bytes[i] == 255 ? c : d + (int)std::floor(((c - d) * h + 16384) / 32768.0);
      expected |= uint32_t(v) << shift;
    }
    EXPECT_EQ(pixels[i].v, expected) << i << " coverage " << int(f.bytes[i]);
  }
}

}  // namespace

namespace {

TEST(FixedConversions, DoubleToFixedRoundsTiesToEven) {
  struct Case {
    double v;
    int32_t fixed;
  };
  const Case cases[] = {
      {1.0, 65536},       {-1.0, -65536},       {0.5 / 65536.0, 0},  // a tie goes to the even neighbour
      {1.5 / 65536.0, 2}, {-2.5 / 65536.0, -2}, {1.0 / 3.0, 21845}, {3.14159265358979, 205887},
  };
  for (const Case& c : cases) EXPECT_EQ(DoubleToFixed(c.v), c.fixed) << c.v;
}

// Ties go up (unlike DoubleToFixed), and values past the 16.16 range stay at its ends.
TEST(FixedConversions, RoundToFixedRoundsHalfUpAndHoldsTheRange) {
  struct Case {
    double v;
    int32_t fixed;
  };
  const Case cases[] = {
      {1.0, 65536},       {0.5 / 65536.0, 1},    {-0.5 / 65536.0, 0},         {-1.5 / 65536.0, -1},
      {1.0 / 3.0, 21845}, {40000.0, 2147483647}, {-40000.0, -2147483647 - 1}, {std::nan(""), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundToFixed(c.v), c.fixed) << c.v;
}

TEST(FixedConversions, ZFixMulTruncatesTowardZero) {
  EXPECT_EQ(ZFixMul(3 * kOne, kOne / 2), 3 * kOne / 2);
  EXPECT_EQ(ZFixMul(-3, kOne / 2), -1);  // -1.5 units toward zero
  EXPECT_EQ(ZFixMul(3, kOne / 2), 1);
}

}  // namespace

namespace {

TEST(Mask8, MaskWithoutMemoryIgnoresEveryOperation) {
  CMask8 empty;
  empty.BuildCore(nullptr, 16, 16, 16, 8, 1, true, kPixelBucketPlain);  // as when allocation failed
  empty.Fill(3);
  empty.Defocus(5 * kOne);
  empty.MotionBlur(5 * kOne, 0);
  std::vector<CPixel> pixels(16 * 16, CPixel{1});
  CPicture pic;
  pic.Init(16, 16, pixels.data());
  empty.Composite(&pic, CPixel{0x00FFFFFFu}, 0, kOne);
  EXPECT_EQ(pixels[0].v, 1u);
  CPicture no_pixels;
  no_pixels.BuildCore(nullptr, 64, 16, 16, 32, 4, true, kPixelBucketPlain);
  no_pixels.Fill(CPixel{5});
}

}  // namespace
