// The pixel kernels: the pass plan read from what a soften does (radius 0, up to 1, 4 on 100 x
// 100, any on 8 x 100), a soften against a plain reference cascade written here, uniform stores,
// wrap-around, the kernels that stay inside their rectangle, the masked fade, the coverage
// average, sharpen's gains and channels, the edge runs and the progress shares.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "effects/focus/PixelDatabase.h"
#include "picture/model/Picture.h"
#include "picture/records/UserMask.h"
#include "raster/RIP.h"

namespace {

using Pixels = std::vector<uint32_t>;

// A picture with its colour store and two more stores of its size (scratch and saved copy), or
// three packed mask stores for the user-mask kernels.
class PixelKernels : public ::testing::Test {
 protected:
  // Runs once, before the first test of this fixture, so the raster code is initialised before
  // Make builds any picture.
  static void SetUpTestSuite() { ASSERT_TRUE(RIP_init()); }
  // Tests with several cases also call this by hand, to drop one picture before Make builds the
  // next. The pointer is nulled so that the framework's own call at the end doesn't dispose the
  // same picture twice.
  void TearDown() override {
    if (pic) dispose_picture(pic);
    pic = nullptr;
  }
  // Make overwrites pic without disposing the old picture, so call TearDown first when building a
  // second one. With masks set, the extra stores take the packed width and target becomes the mask
  // store; otherwise target stands for the colour store that Noise, Fill, SetColour and Colour
  // reach through pic.
  void Make(short h, short w, bool masks = false) {
    pic = make_picture_scrap(h, w, 0);
    ASSERT_NE(pic, nullptr);
    height = h;
    width = w;
    const short sw = masks ? packed_mask_width(w) : w;
    for (picture_database* d : {&scratch, &saved, &mask})
      ASSERT_TRUE(picture_database::new_database(*d, nullptr, sw, h, 0, kTileDataColour, false, 0, 0));
    target = masks ? mask : pic->color_db;
  }
  // Noise from a fixed seed, top byte included.
  void Noise(uint32_t seed = 7, uint32_t topMask = 0xFF000000u) {
    // A linear congruential generator modulo 2^32, so a seed gives the same picture on every run.
    // Its lowest bits repeat quickly, which is why the colour is taken from bits 8 to 31. A
    // topMask of 0 leaves the top byte 0 in each pixel.
    uint32_t s = seed;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        s = s * 1664525u + 1013904223u;
        const uint32_t v = (s >> 8 & 0x00FFFFFFu) | (s & topMask);
        pic->color_db->pb_put(y, x, 1, &v);
      }
  }
  void Fill(uint32_t v) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) pic->color_db->pb_put(y, x, 1, &v);
  }
  // Packs the rows one after another without gaps, so pixel (x, y) is at index y * width + x.
  // SetColour expects the same layout, which lets a test save a picture, run a kernel and put the
  // picture back.
  Pixels Colour() const {
    Pixels out(size_t(height) * width);
    for (int y = 0; y < height; ++y) pic->color_db->pb_get(y, 0, width, out.data() + size_t(y) * width);
    return out;
  }
  void SetColour(const Pixels& p) {
    for (int y = 0; y < height; ++y) pic->color_db->pb_put(y, 0, width, p.data() + size_t(y) * width);
  }
  // Reads through the mask accessor with pixel coordinates, although the store itself is narrower.
  // Only the low byte is kept, so comparisons don't depend on the bits above a mask value.
  Pixels MaskValues() const {
    Pixels out(size_t(height) * width, 0);
    for (int y = 0; y < height; ++y) mask->pb_get_mask(y, 0, width, out.data() + size_t(y) * width, 0, false);
    for (uint32_t& v : out) v &= 0xFF;
    return out;
  }
  // Rect is ordered top, left, bottom, right, and bottom and right are exclusive. The literal
  // rectangles in the cases below follow the same order.
  Rect Whole() const { return Rect{0, 0, height, width}; }

  layer* pic = nullptr;
  short height = 0, width = 0;
  picture_database target, scratch, saved, mask;
  CPixelDatabase db;
};

// ---- a plain reference cascade ---------------------------------------------------------------

uint32_t RefStep(uint32_t a, uint32_t b, uint32_t c, bool top) {
  // A 1-2-1 average of each byte, rounded by the 2 added before the division. Bytes 10, 20 and 31
  // give (10 + 40 + 31 + 2) / 4 = 20. Three bytes of 255 give 1022 / 4 = 255, so no byte can carry
  // into the next. Without top, the centre pixel's top byte is kept.
  uint32_t out = top ? 0 : (b & 0xFF000000u);
  for (int shift = 0; shift < (top ? 32 : 24); shift += 8) {
    const uint32_t v = (((a >> shift) & 255) + 2 * ((b >> shift) & 255) + ((c >> shift) & 255) + 2) / 4;
    out |= v << shift;
  }
  return out;
}

// One pass at spacing r over `rect` of an h x w image, edges repeated, blended by weight k (16.16;
// -1: replaced), as the kernels are described, written out plainly.
void RefPass(Pixels& img, int h, int w, const Rect& rect, int r, int k, bool top) {
  // Clamping is to the picture, not to the rectangle: a rectangle inside the picture reads the
  // real pixels round it, and only at the picture's own edge is a pixel repeated.
  auto cy = [&](int y) { return std::clamp(y, 0, h - 1); };
  auto cx = [&](int x) { return std::clamp(x, 0, w - 1); };
  Pixels vert(img.size(), 0);
  // The vertical step covers r extra columns on each side, cut off at the picture, because the
  // horizontal step below reads vert at x - r and x + r. Without them it would average in the
  // zeros vert starts with.
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = std::max(0, rect.left - r); x < std::min(w, rect.right + r); ++x)
      vert[size_t(y) * w + x] = RefStep(img[size_t(cy(y - r)) * w + x], img[size_t(y) * w + x],
                                        img[size_t(cy(y + r)) * w + x], top);
  Pixels out = img;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) {
      // The row index needs no clamping, as y stays inside the rectangle. Clamped columns always
      // fall in the range the vertical step has filled.
      const size_t row = size_t(y) * w;
      const uint32_t f = RefStep(vert[row + cx(x - r)], vert[row + x], vert[row + cx(x + r)], top);
      if (k < 0) {
        out[row + x] = f;
        continue;
      }
      uint32_t p = img[row + x], blended = top ? 0 : (p & 0xFF000000u);
      for (int shift = 0; shift < (top ? 32 : 24); shift += 8) {
        const int pb = int((p >> shift) & 255), fb = int((f >> shift) & 255);
        // Adding 32768 rounds to nearest before the 16 fraction bits are dropped. With p = 10, f =
        // 15 and k = 32768 (one half), the step is (5 * 32768 + 32768) >> 16 = 3, giving 13. k = 0
        // returns p exactly and k = 65536 returns f exactly.
        blended |= uint32_t(pb + (((fb - pb) * k + 32768) >> 16)) << shift;
      }
      out[row + x] = blended;
    }
  // Results go to a copy and replace the image only at the end, so no pixel is computed from one
  // already blurred in the same pass. Pixels outside the rectangle come through unchanged.
  img = out;
}

void RefSoften(Pixels& img, int h, int w, const Rect& rect, float radius, bool top) {
  // The shorter side limits the doublings of the spacing: 40 rows give floor(log2(20)) = 4 levels,
  // 8 rows give 2. The side must be at least 2, since a side of 1 would make levels, and with it
  // the shift below, negative.
  const int levels =
      int(std::floor(std::log2(std::min(rect.bottom - rect.top, rect.right - rect.left) / 2.0)));
  const float wanted = std::max(0.0f, float(std::log2(double(radius))));
  // The whole part of log2(radius) counts the full passes and the fraction weighs one more pass at
  // the next spacing. Radius 3 gives 1.585: a full pass at spacing 1, then spacing 2 with k =
  // 38336. When levels cuts the passes short, the remainder can exceed 1 and is held at full
  // weight.
  const int passes = std::min(levels, int(std::floor(wanted)));
  const float weight = std::min(1.0f, wanted - float(passes));
  for (int p = 0; p < passes; ++p) RefPass(img, h, w, rect, 1 << p, -1, top);
  RefPass(img, h, w, rect, 1 << passes, int(double(weight) * 65536 + 0.5), top);
}

// The masked kernels as described: opacity-weighted colour, the rectangle's outside clear black,
// the last pass blended by coverage.
uint32_t RefMaskedStep(uint32_t a, uint32_t b, uint32_t c) {
  // A top byte of 255 means clear and 0 means opaque, so 255 minus it is the pixel's weight. The
  // centre counts twice, and a total of 1020 means all three are opaque, where the plain 1-2-1
  // step applies. A total of 0 has no colour to average and returns clear black, which also avoids
  // dividing by zero.
  const int w[3] = {255 - int(a >> 24), 2 * (255 - int(b >> 24)), 255 - int(c >> 24)};
  const uint32_t px[3] = {a, b, c};
  const int total = w[0] + w[1] + w[2];
  if (total == 0) return 0xFF000000u;
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    int v = 0;
    if (total == 1020)
      v = (int((a >> shift) & 255) + 2 * int((b >> shift) & 255) + int((c >> shift) & 255) + 2) / 4;
    else {
      for (int i = 0; i < 3; ++i) v += w[i] * int((px[i] >> shift) & 255);
      v = (v + total / 2) / total;
    }
    out |= uint32_t(v) << shift;
  }
  const uint32_t top = total == 1020 ? 0 : ((a >> 24) + 2 * (b >> 24) + (c >> 24) + 2) / 4;
  return out | top << 24;
}

// Colour is blended only when both pixels have some coverage; a clear pixel's colour must not leak
// in. With p = 0xFF000000, f = 0x80204060 and k = 32768, the top byte becomes 255 - 63 = 192 and
// the colour is taken whole from f: 0xC0204060. The order of tests matters: a blended top byte of
// 255 forces black before either colour is considered.
uint32_t RefMaskedBlend(uint32_t p, uint32_t f, int k) {
  auto blend = [k](int pb, int fb) { return uint32_t(pb + (((fb - pb) * k + 32768) >> 16)); };
  const int tp = int(p >> 24), tf = int(f >> 24);
  const uint32_t t = blend(tp, tf);
  uint32_t colour = 0;
  if (t == 255) colour = 0;
  else if (tp == 255) colour = f & 0x00FFFFFFu;
  else if (tf < 255)
    for (int shift = 0; shift < 24; shift += 8)
      colour |= blend(int((p >> shift) & 255), int((f >> shift) & 255)) << shift;
  else colour = p & 0x00FFFFFFu;
  return t << 24 | colour;
}

// Both steps read through the same bounds check, so neighbours beyond the rectangle are clear
// black even where the picture has real pixels. That is why no picture height, clamping or extra
// columns are needed, unlike in RefPass.
void RefMaskedPass(Pixels& img, int w, const Rect& rect, int r, int k) {
  auto at = [&](const Pixels& from, int y, int x) {
    const bool in = y >= rect.top && y < rect.bottom && x >= rect.left && x < rect.right;
    return in ? from[size_t(y) * w + x] : 0xFF000000u;
  };
  Pixels vert = img, out = img;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x)
      vert[size_t(y) * w + x] = RefMaskedStep(at(img, y - r, x), at(img, y, x), at(img, y + r, x));
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) {
      const uint32_t f = RefMaskedStep(at(vert, y, x - r), at(vert, y, x), at(vert, y, x + r));
      out[size_t(y) * w + x] = k < 0 ? f : RefMaskedBlend(img[size_t(y) * w + x], f, k);
    }
  img = out;
}

TEST_F(PixelKernels, MaskedSoftenMatchesAPlainCascade) {
  // A clear side, a half-clear band and an opaque side dotted with clear pixels, so that every
  // blend rule meets its case.
  Make(30, 40);
  Noise(41);
  Pixels in = Colour();
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      // The noise supplies only colour; the top byte is set by column. From column 20 on, each
      // pixel whose x + y divides by 5 is clear, so opaque pixels meet clear ones at every spacing
      // used.
      const uint32_t top = x < 14 ? 0xFF : x < 20 ? 0x80 : ((x + y) % 5 == 0 ? 0xFF : 0x00);
      uint32_t& v = in[size_t(y) * 40 + x];
      v = (v & 0x00FFFFFFu) | top << 24;
    }
  // The radii give 0, 1 and 2 full passes before the weighted one. The rectangle is 24 rows high,
  // which allows 3 levels, so the reference can leave out the limit that RefSoften applies.
  for (float radius : {1.5f, 3.0f, 5.5f}) {
    SCOPED_TRACE(radius);
    SetColour(in);
    const Rect rect{3, 4, 27, 36};
    Pixels want = in;
    const float wanted = float(std::log2(double(radius)));
    const int passes = int(std::floor(wanted));
    for (int p = 0; p < passes; ++p) RefMaskedPass(want, 40, rect, 1 << p, -1);
    RefMaskedPass(want, 40, rect, 1 << passes, int(double(wanted - float(passes)) * 65536 + 0.5));
    ASSERT_TRUE(db.MaskedSoften(pic, target, scratch, rect, radius, nullptr));
    EXPECT_EQ(Colour(), want);
  }
}

// The expected picture is computed from the pixels read before the kernel runs, since Soften
// writes its result over them. Radius 4 has log2 exactly 2, so its last pass has weight 0 and must
// change nothing.
TEST_F(PixelKernels, SoftenMatchesAPlainCascade) {
  struct Case {
    const char* name;
    short h, w;
    Rect rect;
    float radius;
    bool top;
  } const cases[] = {
      {"radius 3, whole picture", 40, 50, {0, 0, 40, 50}, 3.0f, false},
      {"radius 6.5 with the top byte", 40, 50, {0, 0, 40, 50}, 6.5f, true},
      {"radius 5 in a rectangle reading real pixels round it", 40, 50, {6, 9, 30, 41}, 5.0f, false},
      {"a rectangle on the picture's edge", 30, 30, {0, 10, 20, 30}, 4.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    Make(c.h, c.w);
    Noise();
    Pixels want = Colour();
    RefSoften(want, c.h, c.w, c.rect, c.radius, c.top);
    ASSERT_TRUE(db.Soften(pic, target, scratch, c.rect, c.radius, nullptr, c.top));
    EXPECT_EQ(Colour(), want);
  }
}

// Pins the number of passes rather than the arithmetic. On 8 x 100 the limit is floor(log2(4)) = 2
// whole passes; radius 100 asks for 6.64, so the weight is held at 1 and the pass at spacing 4
// counts as a whole one, hence 1, 2, 4.
TEST_F(PixelKernels, ThePassPlanFollowsRadiusAndRectangle) {
  // Each soften is compared with whole passes run one by one.
  struct Case {
    const char* name;
    short h, w;
    float radius;
    std::vector<long> spacings;  // whole passes that give the same result
    float stepFactor;            // 1 / (whole passes + 1)
  } const cases[] = {
      {"radius 1 blurs nothing", 20, 20, 1.0f, {}, 1.0f},
      {"radius 0.4 blurs nothing", 20, 20, 0.4f, {}, 1.0f},
      {"radius 2 is one pass", 20, 20, 2.0f, {1}, 0.5f},
      {"radius 4 on 100 x 100: spacings 1, 2 and 4 at weight 0", 100, 100, 4.0f, {1, 2}, 1.0f / 3},
      {"8 x 100 stops at two levels, the last at full weight", 8, 100, 100.0f, {1, 2, 4}, 1.0f / 3},
      {"100 x 8 the same", 100, 8, 40.0f, {1, 2, 4}, 1.0f / 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    Make(c.h, c.w);
    Noise(3);
    const Pixels before = Colour();
    // Init has to come before single passes, because SoftenConvolution is given only a spacing and
    // takes its stores and rectangle from it. Soften is handed them itself.
    ASSERT_TRUE(db.Init(pic, target, scratch, Whole()));
    for (long r : c.spacings) ASSERT_TRUE(db.SoftenConvolution(r, nullptr, false));
    const Pixels want = Colour();
    SetColour(before);
    ASSERT_TRUE(db.Soften(pic, target, scratch, Whole(), c.radius, nullptr, false));
    EXPECT_EQ(Colour(), want);
    // The factor is static and holds what the latest run left, so it is read straight after
    // Soften. The weighted pass is counted even at weight 0: radius 4 gives 1 / (2 + 1).
    EXPECT_FLOAT_EQ(CPixelDatabase::fWkStepFactor, c.stepFactor);
  }
}

TEST_F(PixelKernels, WhatCannotBeSoftenedIsLeftAsItWas) {
  struct Case {
    const char* name;
    short h, w;
    float radius;
    bool ok;
  } const cases[] = {
      {"radius 0 runs only Init", 20, 20, 0.0f, true},
      {"one row high", 1, 20, 3.0f, false},
      {"one column wide", 20, 1, 3.0f, false},
      {"a negative radius", 20, 20, -2.0f, false},
      {"a radius that is no number", 20, 20, std::numeric_limits<float>::quiet_NaN(), false},
      {"an infinite radius", 20, 20, std::numeric_limits<float>::infinity(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    Make(c.h, c.w);
    Noise(5);
    const Pixels before = Colour();
    // The four kernels run one after another on the same picture without resetting it. A single
    // comparison at the end is enough, because each must leave the pixels alone, whether it
    // refuses or accepts radius 0.
    EXPECT_EQ(db.Soften(pic, target, scratch, Whole(), c.radius, nullptr, true), c.ok);
    EXPECT_EQ(db.MaskedSoften(pic, target, scratch, Whole(), c.radius, nullptr), c.ok);
    EXPECT_EQ(db.Highpass(pic, target, scratch, saved, Whole(), c.radius, nullptr, true), c.ok);
    EXPECT_EQ(
        db.Sharpen(pic, target, scratch, saved, Whole(), c.radius, 1, 1, true, true, true, nullptr, true),
        c.ok);
    EXPECT_EQ(Colour(), before);
  }
  // Radius 0 makes no saved copy.
  uint32_t kept = 0;
  saved->pb_get(3, 3, 1, &kept);
  EXPECT_EQ(kept, 0u);
}

// Up to radius 1 the softened picture equals the original, so the difference from it is 0 in each
// channel. The high pass shows that as mid grey 0x80, and sharpen has nothing to add. High pass
// runs last because it is the one that changes the picture.
TEST_F(PixelKernels, UpToRadiusOneHighpassIsGreyAndSharpenTheSavedPixels) {
  for (float radius : {0.5f, 1.0f}) {
    SCOPED_TRACE(radius);
    TearDown();
    Make(16, 16);
    Noise(11);
    const Pixels before = Colour();
    ASSERT_TRUE(db.Soften(pic, target, scratch, Whole(), radius, nullptr, true));
    EXPECT_EQ(Colour(), before);
    ASSERT_TRUE(
        db.Sharpen(pic, target, scratch, saved, Whole(), radius, 1, 1, true, true, true, nullptr, true));
    EXPECT_EQ(Colour(), before);
    ASSERT_TRUE(db.Highpass(pic, target, scratch, saved, Whole(), radius, nullptr, false));
    for (uint32_t v : Colour()) ASSERT_EQ(v & 0x00FFFFFFu, 0x00808080u);
    EXPECT_EQ(Colour()[5] >> 24, before[5] >> 24) << "without the alpha flag the top byte is kept";
  }
}

// Equal neighbours must come back without rounding drift: for 0xA0, (4 * 160 + 2) / 4 = 160.
// Radius 9 on 24 rows runs spacings 1, 2 and 4 and then a weighted pass at 8, so an error of one
// step would show.
TEST_F(PixelKernels, UniformStoresStayUniform) {
  Make(24, 30);
  struct Case {
    const char* name;
    int op;  // 0 soften, 1 soften alpha, 2 masked soften, 3 high pass, 4 sharpen, 5 and 6 top byte
    uint32_t in, want;
  } const cases[] = {
      {"soften", 0, 0x40A0B0C0u, 0x40A0B0C0u},
      {"soften alpha", 1, 0x40A0B0C0u, 0x40A0B0C0u},
      // The masked kernels count what lies beyond the rectangle as clear: only a clear store
      // keeps its border.
      {"masked soften, clear", 2, 0xFF000000u, 0xFF000000u},
      {"high pass", 3, 0x40A0B0C0u, 0x80808080u},
      {"sharpen", 4, 0x40A0B0C0u, 0x40A0B0C0u},
      {"high pass of the top byte", 5, 0x40A0B0C0u, 0x80A0B0C0u},
      {"sharpen of the top byte", 6, 0x40A0B0C0u, 0x40A0B0C0u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Refilling the whole store for each case lets them all share one picture and keeps a previous
    // result from leaking in.
    Fill(c.in);
    const Rect all = Whole();
    bool ok = false;
    switch (c.op) {
      case 0:
        ok = db.Soften(pic, target, scratch, all, 9, nullptr, true);
        break;
      case 1:
        ok = db.SoftenAlpha(pic, target, scratch, all, 9, nullptr);
        break;
      case 2:
        ok = db.MaskedSoften(pic, target, scratch, all, 9, nullptr);
        break;
      case 3:
        ok = db.Highpass(pic, target, scratch, saved, all, 9, nullptr, true);
        break;
      case 5:
        ok = db.HighpassAlpha(pic, target, scratch, saved, all, 9, nullptr);
        break;
      case 6:
        ok = db.SharpenAlpha(pic, target, scratch, saved, all, 9, 1, 1, nullptr);
        break;
      // Op 4, sharpen of all channels with the top byte, is handled by the default branch.
      default:
        ok = db.Sharpen(pic, target, scratch, saved, all, 9, 1, 1, true, true, true, nullptr, true);
    }
    ASSERT_TRUE(ok);
    for (uint32_t v : Colour()) ASSERT_EQ(v, c.want);
  }
}

TEST_F(PixelKernels, AWrapAroundPictureStaysSeamless) {
  // Softening a wrap-around picture commutes with turning it round; a plain one does not.
  Make(32, 32);
  for (bool wrap : {true, false}) {
    SCOPED_TRACE(wrap ? "wrap-around" : "plain");
    pic->wrap_enabled = wrap;
    // The seed is the same in both rounds, so the wrap flag is the only difference between them.
    Noise(13);
    const Pixels in = Colour();
    ASSERT_TRUE(db.Soften(pic, target, scratch, Whole(), 6, nullptr, false));
    const Pixels out = Colour();
    Pixels turned(in.size()), outTurned(in.size());
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        // Turned by 5 rows and 9 columns, so that the old edges end up inside the picture, where a
        // seam would show.
        turned[size_t(y) * 32 + x] = in[size_t((y + 5) % 32) * 32 + (x + 9) % 32];
        outTurned[size_t(y) * 32 + x] = out[size_t((y + 5) % 32) * 32 + (x + 9) % 32];
      }
    SetColour(turned);
    ASSERT_TRUE(db.Soften(pic, target, scratch, Whole(), 6, nullptr, false));
    // The plain round must differ. That proves the picture and the turn are able to reveal a seam,
    // so the equality in the wrap-around round means something.
    EXPECT_EQ(Colour() == outTurned, wrap);
  }
}

TEST_F(PixelKernels, TheConfinedKernelsNeverReadOutsideTheirRectangle) {
  // The same rectangle content among two different surroundings gives the same result, and
  // nothing outside changes.
  const Rect inner{4, 5, 20, 25};
  for (int op : {0, 1, 2}) {
    SCOPED_TRACE(op == 0 ? "user mask" : op == 1 ? "alpha" : "masked");
    Pixels results[2];
    for (int surround = 0; surround < 2; ++surround) {
      TearDown();
      Make(24, 30, op == 0);
      Noise(17 + surround);
      Pixels centre(size_t(24) * 30);
      // The rectangle's content is the same every time.
      uint32_t s = 99;
      // The generator restarts at 99 in each round, while the surroundings come from seeds 17 and
      // 18. Whatever differs between the two results can therefore come only from outside the
      // rectangle.
      for (uint32_t& v : centre) v = (s = s * 1664525u + 1013904223u);
      for (int y = inner.top; y < inner.bottom; ++y)
        for (int x = inner.left; x < inner.right; ++x) {
          if (op == 0) mask->pb_put_mask(y, x, 1, &centre[size_t(y) * 30 + x], 0, false);
          else pic->color_db->pb_put(y, x, 1, &centre[size_t(y) * 30 + x]);
        }
      // Noise fills only the colour store, so for the mask kernel its pixels are copied into the
      // mask round the rectangle. Otherwise both rounds would have the same surroundings and the
      // test would prove nothing.
      if (op == 0) {
        Pixels noise = Colour();
        for (int y = 0; y < 24; ++y)
          for (int x = 0; x < 30; ++x)
            if (y < inner.top || y >= inner.bottom || x < inner.left || x >= inner.right)
              mask->pb_put_mask(y, x, 1, &noise[size_t(y) * 30 + x], 0, false);
      }
      const Pixels before = op == 0 ? MaskValues() : Colour();
      bool ok = op == 0   ? db.SoftenUserMask(pic, mask, scratch, inner, 5, nullptr)
                : op == 1 ? db.SoftenAlpha(pic, target, scratch, inner, 5, nullptr)
                          : db.MaskedSoften(pic, target, scratch, inner, 5, nullptr);
      ASSERT_TRUE(ok);
      const Pixels after = op == 0 ? MaskValues() : Colour();
      for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 30; ++x) {
          const size_t i = size_t(y) * 30 + x;
          const bool in = y >= inner.top && y < inner.bottom && x >= inner.left && x < inner.right;
          if (in) results[surround].push_back(after[i]);
          else ASSERT_EQ(after[i], before[i]) << "outside at " << x << ", " << y;
        }
      // Guards against a kernel that does nothing, which would pass both the outside check and the
      // comparison of results.
      EXPECT_NE(after, before);
    }
    EXPECT_EQ(results[0], results[1]);
  }
}

TEST_F(PixelKernels, TheAlphaSoftenKeepsColourAndTheUserMaskItsValues) {
  Make(20, 20);
  Noise(23);
  const Pixels before = Colour();
  ASSERT_TRUE(db.SoftenAlpha(pic, target, scratch, Whole(), 4, nullptr));
  const Pixels after = Colour();
  for (size_t i = 0; i < after.size(); ++i) ASSERT_EQ(after[i] & 0x00FFFFFFu, before[i] & 0x00FFFFFFu);
  // Colour has just been shown to be equal, so any difference between the whole pixels must lie in
  // the top byte.
  EXPECT_NE(after, before);
}

// After the first pass, a pixel on one side of the rectangle has top byte (255 + 0 + 0 + 2) / 4 =
// 64. A corner meets clear in both directions: 64 after the vertical step, then (255 + 128 + 64 +
// 2) / 4 = 112. Radius 3 uses spacings 1 and 2 and so reaches 3 pixels in, leaving the middle, 10
// pixels from the border, untouched.
TEST_F(PixelKernels, MaskedSoftenFadesAtTheRectangleBorder) {
  // Opaque everywhere: the rectangle counts what lies beyond it as clear, so its border turns
  // partly transparent while its middle and the outside stay opaque.
  Make(40, 40);
  Fill(0x00336699u);
  const Rect inner{10, 10, 30, 30};
  ASSERT_TRUE(db.MaskedSoften(pic, target, scratch, inner, 3, nullptr));
  // Takes x before y, while GetPixel takes the row first. Column 29 is the last one inside, as the
  // right edge of 30 is exclusive.
  auto top = [&](int x, int y) { return pic->color_db->GetPixel(y, x) >> 24; };
  EXPECT_GT(top(10, 20), 0u);
  EXPECT_GT(top(29, 20), 0u);
  EXPECT_GT(top(20, 10), 0u);
  EXPECT_GT(top(10, 10), top(10, 20)) << "a corner fades the most";
  EXPECT_EQ(top(20, 20), 0u);
  EXPECT_EQ(top(9, 20), 0u);
  EXPECT_EQ(pic->color_db->GetPixel(20, 20), 0x00336699u);
}

// In the clear centre case the weights are 255, 0 and 155. Red is (255 * 255 + 205) / 410 = 159
// (0x9F), blue is (155 * 255 + 205) / 410 = 96 (0x60), and the top byte is the plain average (0 +
// 510 + 100 + 2) / 4 = 153 (0x99).
TEST(PixelAvg121, WeighsColourByCoverage) {
  struct Case {
    const char* name;
    uint32_t l, c, r, want;
  } const cases[] = {
      {"all clear", 0xFF123456u, 0xFFABCDEFu, 0xFF000000u, 0xFF000000u},
      {"all opaque: the plain step", 0x00102030u, 0x00405060u, 0x00708090u, 0x00405060u},
      {"all opaque, rounding", 0x00000001u, 0x00000000u, 0x00000000u, 0x00000000u},
      {"clear sides take no weight", 0xFF0000FFu, 0x00204060u, 0xFFFF0000u, 0x80204060u},
      // wl = 255, wc = 0, wr = 155: colour (255 * l + 155 * r + 205) / 410.
      {"a clear centre", 0x00FF0000u, 0xFF00FF00u, 0x640000FFu, 0x999F0060u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPix l, m, r, out;
    l.Put(c.l);
    m.Put(c.c);
    r.Put(c.r);
    CPixelDatabase::PixelAvg121(l, m, r, out);
    EXPECT_EQ(out.Get(), c.want) << std::hex << out.Get();
  }
}

TEST_F(PixelKernels, SharpenGainsAndChannels) {
  Make(20, 20);
  Noise(29, 0);
  const Pixels before = Colour();
  // With both gains 0 the picture must be restored exactly, although it is blurred on the way. The
  // next call relies on that, since it starts from the same pixels as before.
  ASSERT_TRUE(db.Sharpen(pic, target, scratch, saved, Whole(), 4, 0, 0, true, true, true, nullptr, false));
  EXPECT_EQ(Colour(), before) << "gains 0 and 0";

  // The three flags switch the channels, and the middle one is green. The first and third are both
  // on, so their order isn't distinguished by these checks.
  ASSERT_TRUE(db.Sharpen(pic, target, scratch, saved, Whole(), 4, 1, 1, true, false, true, nullptr, false));
  const Pixels after = Colour();
  int changedRed = 0;
  for (size_t i = 0; i < after.size(); ++i) {
    ASSERT_EQ(after[i] & 0x0000FF00u, before[i] & 0x0000FF00u) << "green is off";
    ASSERT_EQ(after[i] >> 24, before[i] >> 24) << "without the alpha flag the top byte is kept";
    changedRed += (after[i] & 0x00FF0000u) != (before[i] & 0x00FF0000u);
  }
  // Of the 400 pixels only a clear share has to change: one that equals its blurred value, or is
  // already at the end of the range, may stay as it is.
  EXPECT_GT(changedRed, 100);
}

// Radius 2 is one pass at spacing 1, so the dots, 7 pixels apart each way, don't affect each
// other. The bright dot blurs from 160 to 144 and then 136, leaving a detail of +24; the dark one
// goes from 96 to 120, a detail of -24. With gains 1 and 0 only the positive detail is added.
TEST_F(PixelKernels, SharpenLiftsLightDetailByHighlightAndDarkByShadow) {
  // One bright and one dark dot on grey: only the matching gain moves each.
  Make(16, 16);
  Fill(0x00808080u);
  const uint32_t bright = 0x00A0A0A0u, dark = 0x00606060u;
  pic->color_db->pb_put(4, 4, 1, &bright);
  pic->color_db->pb_put(11, 11, 1, &dark);
  ASSERT_TRUE(db.Sharpen(pic, target, scratch, saved, Whole(), 2, 1, 0, true, true, true, nullptr, false));
  EXPECT_GT(pic->color_db->GetPixel(4, 4) & 0xFF, 0xA0u);
  EXPECT_EQ(pic->color_db->GetPixel(11, 11) & 0xFF, 0x60u);
}

// The margin is a whole number of pixels and is rounded generously: radius 0.5 still gives 1,
// although a soften of that radius changes nothing.
TEST(SoftenSidebearing, GrowsWithTheRadius) {
  const struct {
    float radius;
    short want;
  } cases[] = {{0, 0}, {1, 2}, {4, 6}, {10, 13}, {0.5f, 1}};
  for (const auto& c : cases) EXPECT_EQ(CPixelDatabase::SoftenSidebearing(c.radius), c.want) << c.radius;
}

TEST_F(PixelKernels, EdgeRunsRepeatOrWrap) {
  Make(4, 5);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      // Each pixel holds its own row and column, so a wrong value in a run shows directly where it
      // was read from.
      const uint32_t v = uint32_t(y << 8 | x);
      pic->color_db->pb_put(y, x, 1, &v);
    }
  auto at = [](int y, std::initializer_list<int> xs) {
    Pixels p;
    for (int x : xs) p.push_back(uint32_t(y << 8 | x));
    return p;
  };
  struct Case {
    const char* name;
    bool wrap, column;
    // For a row run, line is the row and start the first column; for a column run, line is the
    // column and start the first row. Both may lie outside the picture. On 5 columns, column -3
    // repeats column 0, or wraps to column 2.
    short line, start, count;
    Pixels want;
  } const cases[] = {
      {"left -3 repeats", false, false, 1, -3, 9, at(1, {0, 0, 0, 0, 1, 2, 3, 4, 4})},
      {"left -3 wraps", true, false, 1, -3, 9, at(1, {2, 3, 4, 0, 1, 2, 3, 4, 0})},
      {"row -1 is row 0", false, false, -1, 0, 5, at(0, {0, 1, 2, 3, 4})},
      {"row -1 wraps to the last", true, false, -1, 0, 5, at(3, {0, 1, 2, 3, 4})},
      {"row 4 is the last", false, false, 4, 2, 2, at(3, {2, 3})},
      {"a run wholly right of the picture", false, false, 2, 7, 2, at(2, {4, 4})},
      {"column 6 repeats column 4",
       false,
       true,
       6,
       -1,
       6,
       {4, 4, 1 << 8 | 4, 2 << 8 | 4, 3 << 8 | 4, 3 << 8 | 4}},
      {"column -1 wraps to 4", true, true, -1, 0, 2, {4, 1 << 8 | 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pic->wrap_enabled = c.wrap;
    // Prefilled with a value that no pixel holds, so an entry the call leaves unwritten fails the
    // comparison.
    Pixels got(size_t(c.count), 0xDEADBEEFu);
    // Both functions take the row before the column, which is why start and line change places
    // between the two calls.
    if (c.column) CPixelDatabase::PBGetExtendedColumn(pic, target, c.start, c.line, c.count, got.data());
    else CPixelDatabase::PBGetExtended(pic, target, c.line, c.start, c.count, got.data());
    EXPECT_EQ(got, c.want);
  }
  // Puts write only what lies inside.
  pic->wrap_enabled = false;
  // The first put starts at column -2, so 0xA and 0xB are dropped and 0xC and 0xD land in columns
  // 0 and 1. The second lies wholly above the picture; if its row were clamped as in a get, it
  // would overwrite row 0. The third starts at row 3, the last one, so only 0xA is written.
  const Pixels run{0xA, 0xB, 0xC, 0xD};
  CPixelDatabase::PBPutExtended(pic, target, 0, -2, 4, run.data());
  CPixelDatabase::PBPutExtended(pic, target, -1, 0, 4, run.data());
  CPixelDatabase::PBPutExtendedColumn(pic, target, 3, 4, 4, run.data());
  EXPECT_EQ(pic->color_db->GetPixel(0, 0), 0xCu);
  EXPECT_EQ(pic->color_db->GetPixel(0, 1), 0xDu);
  EXPECT_EQ(pic->color_db->GetPixel(0, 2), 2u);
  EXPECT_EQ(pic->color_db->GetPixel(3, 4), 0xAu);
  EXPECT_EQ(pic->color_db->GetPixel(2, 4), uint32_t(2 << 8 | 4));
}

// The kernels are given a plain function, which can't capture anything, so the reports are
// gathered in a global. Clear it before each run, or the reports of an earlier one are counted
// too.
std::vector<float> seenProgress;
void SeeProgress(float f) { seenProgress.push_back(f); }

TEST_F(PixelKernels, ProgressRisesThroughEachPassShare) {
  Make(20, 30);
  Noise();
  struct Case {
    const char* name;
    int op;  // 0 soften, 1 high pass
    float shares;
  } const cases[] = {{"soften radius 5: two passes and a weighted one", 0, 3}, {"high pass radius 5", 1, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seenProgress.clear();
    if (c.op == 0) ASSERT_TRUE(db.Soften(pic, target, scratch, Whole(), 5, SeeProgress, false));
    else ASSERT_TRUE(db.Highpass(pic, target, scratch, saved, Whole(), 5, SeeProgress, false));
    ASSERT_FALSE(seenProgress.empty());
    EXPECT_FLOAT_EQ(seenProgress.front(), 0.0f);
    EXPECT_TRUE(std::is_sorted(seenProgress.begin(), seenProgress.end()));
    EXPECT_LT(seenProgress.back(), 1.0f);
    // The last report must fall within the last share yet stay below 1. For the soften with 3
    // shares that means between 2/3 and 1, so a pass that failed to move on to its own share would
    // be caught.
    EXPECT_GT(seenProgress.back(), 1.0f - 1.0f / c.shares);
    EXPECT_FLOAT_EQ(CPixelDatabase::fWkStepFactor, 1.0f / c.shares);
  }
  // A pass alone reports line i of its (W + 2r) + H lines as i / N.
  seenProgress.clear();
  ASSERT_TRUE(db.Init(pic, target, scratch, Whole()));
  ASSERT_TRUE(db.SoftenConvolution(2, SeeProgress, false));
  ASSERT_EQ(seenProgress.size(), size_t(34 + 20));
  EXPECT_FLOAT_EQ(seenProgress[1], 1.0f / 54);
  seenProgress.clear();
  ASSERT_TRUE(db.SoftenAlphaConvolution(2, SeeProgress));
  // The alpha pass reads nothing beyond its rectangle, so it has no extra columns and makes 30 +
  // 20 = 50 reports.
  EXPECT_EQ(seenProgress.size(), size_t(30 + 20));
}

// One dot of 200 stands on a flat 100. After the high pass the dot lies above the neutral 128,
// while the corner, 8 pixels away and out of reach of radius 3, has no difference from its
// surroundings and reads exactly 128.
TEST_F(PixelKernels, UserMaskHighpassAndSharpenWorkOnMaskValues) {
  Make(16, 16, true);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const uint32_t v = (x == 8 && y == 8) ? 200u : 100u;
      mask->pb_put_mask(y, x, 1, &v, 0, false);
    }
  const Pixels before = MaskValues();
  ASSERT_TRUE(db.HighpassUserMask(pic, mask, scratch, saved, Whole(), 3, nullptr));
  const Pixels high = MaskValues();
  EXPECT_GT(high[8 * 16 + 8], 128u);
  EXPECT_EQ(high[0], 128u);
  // The high pass has overwritten the mask, so the saved values are put back. Sharpen with gains
  // of 0 then has to leave them alone, which also gives the soften after it the original dot to
  // flatten.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) mask->pb_put_mask(y, x, 1, &before[size_t(y) * 16 + x], 0, false);
  ASSERT_TRUE(db.SharpenUserMask(pic, mask, scratch, saved, Whole(), 3, 0, 0, nullptr));
  EXPECT_EQ(MaskValues(), before);
  ASSERT_TRUE(db.SoftenUserMask(pic, mask, scratch, Whole(), 3, nullptr));
  EXPECT_LT(MaskValues()[8 * 16 + 8], 200u);
}

}  // namespace
