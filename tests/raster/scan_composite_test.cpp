/*
 * Scan compositing is checked against a slow per-pixel model that works out, from a destination, a
 * source and a weight, what a pixel should become. Most tests copy a run, let a procedure change
 * the copy in place, and compare it with the model or with worked numbers. Coverage and opacity
 * are first folded into one weight, of which 65536 is full. Normal (0) and dissolve (5) stay
 * outside the loops over methods, since their results do not follow the model in every procedure.
 * Dissolve also depends on the shared random stream, whose state carries over from one call to the
 * next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "hue_reference.h"
#include "raster/colour/ColourModel.h"
#include "raster/RandomStreams.h"
#include "raster/combine/ScanComposite.h"

namespace {

// --- A direct per-pixel model of scan compositing -------------------------------

int ch(uint32_t p, int shift) { return int((p >> shift) & 0xFF); }

// Moves d toward t by w / 65536. Only a weight above 65535 takes t whole, top byte included; below
// that the top byte is d's.
uint32_t ref_mix(uint32_t d, uint32_t t, int32_t w) {
  if (w > 65535) return t;
  if (w <= 0) return d;
  // Halving the weight first makes it at most 32767, so it fits 16 signed bits, and the product is
  // then shifted by 15 instead of 16.
  const int32_t h = int16_t(w >> 1);
  uint32_t out = d & 0xFF000000u;
  // Adding 16384 before the shift rounds to nearest, with a half going up. From 255 toward 0 at w
  // = 0x8000: (-255 * 16384 + 16384) >> 15 = -127, which gives 128.
  for (int s = 0; s <= 16; s += 8)
    out |= uint32_t(ch(d, s) + (((ch(t, s) - ch(d, s)) * h + 16384) >> 15)) << s;
  return out;
}

// Applies f(destination, source) to the three low bytes; the order matters to the methods that are
// not symmetric. The top byte comes from the source, but ref_mix lets it through only at full
// weight.
uint32_t per_channel(uint32_t d, uint32_t s, const std::function<int(int, int)>& f) {
  uint32_t out = s & 0xFF000000u;
  for (int sh = 0; sh <= 16; sh += 8) out |= uint32_t(f(ch(d, sh), ch(s, sh))) << sh;
  return out;
}

// Hard light of top over base: the quotients truncated, 511 in the upper branch.
int hard_light(int base, int top) {
  // With 511 the upper branch leaves the base unchanged at top = 128, because 511 - 256 = 255. The
  // price is at the end: top = 255 over base 0 gives 255 - 1 = 254, not 255.
  return int(top <= 127 ? std::floor(2.0 * base * top / 255)
                        : 255 - std::floor((255.0 - base) * (511 - 2 * top) / 255));
}

// The weights add up to 100 and the sum is not divided, so two pixels are compared exactly, with
// no ties made by rounding.
int luma(uint32_t p) { return 30 * ch(p, 16) + 59 * ch(p, 8) + 11 * ch(p, 0); }

// The target pixel of a method, or false when D stays.
bool ref_target(short m, uint32_t d, uint32_t s, uint32_t& t) {
  // Must not be called for 5 or 13: neither has a case here, and they would fall through to the
  // HSB part with nothing kept from the source. Method 13 is answered in ref_pixel before it gets
  // here.
  switch (m) {
    case 0:
      t = s;
      return true;
    case 1: {
      uint32_t hs = hue_reference::DoubleRgbToHsv(s), hd = hue_reference::DoubleRgbToHsv(d);
      // The upper two bytes come from the source, the lower two from the destination.
      t = hue_reference::DoubleHsvToRgb((hs & 0xFFFF0000u) | (hd & 0xFFFFu));
      return true;
    }
    case 2:
      t = ~d;
      return true;
    case 3:
      t = s;
      // Strictly less, so at equal luma the destination stays. The target is set even when the
      // answer is false, so the caller has to go by the returned value.
      return luma(d) < luma(s);
    case 4: {
      uint32_t hs = hue_reference::DoubleRgbToHsv(s), hd = hue_reference::DoubleRgbToHsv(d);
      // The source's third byte is moved up into the top position, and the destination supplies
      // the other three.
      t = hue_reference::DoubleHsvToRgb(((hs >> 8) & 0xFF) << 24 | (hd & 0x00FFFFFFu));
      return true;
    }
    case 6:
      t = per_channel(d, s, [](int a, int b) { return int(std::floor(a * b / 256.0)); });
      return true;
    case 7:
      t = per_channel(d, s,
                      [](int a, int b) { return 255 - int(std::floor((255 - a) * (255 - b) / 255.0)); });
      return true;
    case 8:
      // The same formula as method 10 with the roles exchanged: here the destination chooses the
      // branch and the source is the base.
      t = per_channel(d, s, [](int a, int b) { return hard_light(b, a); });
      return true;
    case 9:
      t = per_channel(d, s, [](int a, int b) {
        // A quarter of the way toward white or black at most; the step truncated.
        const double step = std::floor((b <= 127 ? (128 - b) * a : (b - 128) * (255 - a)) / 510.0);
        // The step never carries the channel out of range: it is about a quarter of a on the way
        // down and of 255 - a on the way up. For a = 100, b = 255 it is floor(127 * 155 / 510) =
        // 38, giving 138.
        return int(b <= 127 ? a - step : a + step);
      });
      return true;
    case 10:
      t = per_channel(d, s, [](int a, int b) { return hard_light(a, b); });
      return true;
    case 11:
      t = per_channel(d, s, [](int a, int b) { return std::min(a, b); });
      return true;
    case 12:
      t = per_channel(d, s, [](int a, int b) { return std::max(a, b); });
      return true;
    default:
      break;
  }
  // Methods 14 to 17 differ only in which bytes of the converted source replace those of the
  // converted destination; keep_s is the mask of the source's bytes.
  const uint32_t hs = hue_reference::RgbToHsb(s), hd = hue_reference::RgbToHsb(d);
  uint32_t keep_s = 0;
  if (m == 14) keep_s = 0xFF000000u;
  if (m == 15) {
    // A source whose second byte is zero has nothing to give here, so the destination stays
    // exactly as it was and is not even converted there and back.
    if (((hs >> 16) & 0xFF) == 0) return false;
    keep_s = 0x00FF0000u;
  }
  if (m == 16) keep_s = 0xFFFF0000u;
  if (m == 17) keep_s = 0x0000FF00u;
  t = hue_reference::HsbToRgb((hs & keep_s) | (hd & ~keep_s));
  return true;
}

uint32_t ref_pixel(short m, uint32_t d, uint32_t s, int32_t w) {
  // Difference has no target to mix toward: the source is scaled by the weight and rounded, then
  // the distance to the destination is taken. For d = 10, s = 200 at w = 0x8000 the scaled source
  // is 100 and the result 90. The destination's top byte stays even at full weight.
  if (m == 13) {
    if (w <= 0) return d;
    uint32_t out = d & 0xFF000000u;
    for (int sh = 0; sh <= 16; sh += 8) {
      int sc = int((uint32_t(ch(s, sh)) * uint32_t(w) + 32768u) >> 16);
      out |= uint32_t(std::abs(ch(d, sh) - sc)) << sh;
    }
    return out;
  }
  uint32_t t;
  // The weight is tested first, so t is read only after ref_target has set it and answered true.
  if (w <= 0 || !ref_target(m, d, s, t)) return d;
  return ref_mix(d, t, w);
}

// Both factors lose low bits before the product, which keeps it within 32 bits: full by full is
// 32768 * 8192 >> 12 = 65536. The loss shows in the results: opacity 0xFFFF at full coverage gives
// 65528, and a coverage of 1 gives 0.
int32_t weight32(int32_t cov, int32_t op) { return ((cov >> 1) * (op >> 3)) >> 12; }
// Multiplying by 257 spreads a byte over 0 to 65535. A byte of 255 at full opacity therefore
// weighs 32767 * 8192 >> 12 = 65534, just short of full, so ref_mix still keeps the destination's
// top byte.
int32_t weight8(unsigned c, int32_t op) { return int32_t((((c * 257u) >> 1) * (uint32_t(op) >> 3)) >> 12); }

// --- Fixtures ------------------------------------------------------------------

struct Fixture {
  // dst is the untouched original: tests composite into copies and give the model these values.
  std::vector<CPixel> dst, src;
  std::vector<int32_t> cov32;
  std::vector<unsigned char> cov8;
};

// The same seed gives the same run, so a failing pixel can be reproduced. n must be at least 6,
// because pixels 3 and 5 are set by index at the end.
Fixture make_fixture(int n, unsigned seed) {
  Fixture f;
  std::srand(seed);
  auto r8 = [] { return uint32_t(std::rand() & 0xFF); };
  for (int i = 0; i < n; ++i) {
    f.dst.push_back(CPixel{r8() << 24 | r8() << 16 | r8() << 8 | r8()});
    f.src.push_back(CPixel{r8() << 24 | r8() << 16 | r8() << 8 | r8()});
    // Both coverage lists have seven entries and run in step, from none to full.
    const int32_t covs[] = {0, 1, 0x4000, 0x8000, 0xC123, 0xFFFF, 0x10000};
    f.cov32.push_back(covs[i % 7]);
    const unsigned char c8[] = {0, 1, 64, 128, 200, 254, 255};
    f.cov8.push_back(c8[i % 7]);
  }
  // Some pixels where source and destination share their luma or are grey.
  f.src[3] = CPixel{0x00808080u};
  f.dst[5] = f.src[5];
  return f;
}

// 0xFFFF matters beside full: it is the highest opacity at which a mixed pixel still keeps the
// destination's top byte.
const int32_t kOpacities[] = {0x10000, 0xFFFF, 0x8000, 0x1234};
// Seven times seven, so each coverage value meets seven different pixel pairs.
constexpr int kN = 49;

// Every method except dissolve (tested on its own), by procedure, against the model.
TEST(ScanComposite, SourceRunProceduresMatchThePerPixelModel) {
  // Starts at 1 because normal does not follow the model everywhere: with byte coverage 255 at
  // full opacity it copies the source whole, where weight8 gives only 65534.
  for (short m = 1; m < kScanMethodCount; ++m) {
    if (m == kScanDissolve) continue;
    for (int32_t op : kOpacities) {
      Fixture f = make_fixture(kN, 100 + m);
      std::vector<CPixel> a = f.dst, b = f.dst;
      composite_scan(m, op, a.data(), f.src.data(), f.cov32.data(), kN);
      composite_scan8(m, op, b.data(), f.src.data(), f.cov8.data(), kN);
      for (int i = 0; i < kN; ++i) {
        ASSERT_EQ(a[i].v, ref_pixel(m, f.dst[i].v, f.src[i].v, weight32(f.cov32[i], op)))
            << "scan method " << m << " opacity " << op << " pixel " << i;
        ASSERT_EQ(b[i].v, ref_pixel(m, f.dst[i].v, f.src[i].v, weight8(f.cov8[i], op)))
            << "scan8 method " << m << " opacity " << op << " pixel " << i;
      }
    }
  }
}

TEST(ScanComposite, FlatColourProceduresMatchThePerPixelModel) {
  // The last colour is grey, so method 15 also meets a flat source without saturation.
  const uint32_t colours[] = {0x00C04020u, 0x7F10E0A0u, 0x00777777u};
  for (short m = 1; m < kScanMethodCount; ++m) {
    if (m == kScanDissolve) continue;
    for (uint32_t c : colours) {
      for (int32_t op : kOpacities) {
        Fixture f = make_fixture(kN, 300 + m);
        std::vector<CPixel> a = f.dst, b = f.dst, o = f.dst;
        composite_flat_color(m, op, a.data(), CPixel{c}, f.cov32.data(), kN);
        composite_flat_color8(m, op, b.data(), CPixel{c}, f.cov8.data(), kN);
        composite_overlay_flat_color(m, op, o.data(), CPixel{c}, kN);
        for (int i = 0; i < kN; ++i) {
          ASSERT_EQ(a[i].v, ref_pixel(m, f.dst[i].v, c, weight32(f.cov32[i], op)))
              << "flat " << m << " " << i;
          ASSERT_EQ(b[i].v, ref_pixel(m, f.dst[i].v, c, weight8(f.cov8[i], op))) << "flat8 " << m << " " << i;
          // Without a coverage run the opacity is the weight itself, so 0xFFFF stays 65535 here
          // instead of becoming 65528.
          ASSERT_EQ(o[i].v, ref_pixel(m, f.dst[i].v, c, op)) << "overlay " << m << " " << i;
        }
      }
    }
  }
}

// The channel methods against their blends in floating point: within one step
// of d + (B(d, s) - d) * w / 65536 at every weight, the destination's top byte
// kept below full weight.
TEST(ScanComposite, ChannelMethodsMatchTheirBlendsInFloatingPoint) {
  using Blend = double (*)(double d, double s);
  struct Method {
    short method;
    Blend blend;
  };
  const auto hard = [](double base, double top) {
    return top <= 127 ? 2 * base * top / 255 : 255 - (255 - base) * (511 - 2 * top) / 255;
  };
  // Static, so the lambdas below can use it without capturing it; a lambda with a capture would
  // not convert to the plain function pointer in Blend.
  static decltype(hard) hard_of = hard;
  const Method methods[] = {
      {6, [](double d, double s) { return d * s / 256; }},
      {7, [](double d, double s) { return 255 - (255 - d) * (255 - s) / 255; }},
      {8, [](double d, double s) { return hard_of(s, d); }},
      {9, [](double d,
             double s) { return s <= 127 ? d - (128 - s) * d / 510 : d + (s - 128) * (255 - d) / 510; }},
      {10, [](double d, double s) { return hard_of(d, s); }},
      {11, [](double d, double s) { return std::min(d, s); }},
      {12, [](double d, double s) { return std::max(d, s); }},
  };
  const int32_t coverages[] = {0, 1, 0x2000, 0x8000, 0xFFFF, 0x10000};
  std::srand(77);
  for (const Method& m : methods) {
    for (int rep = 0; rep < 300; ++rep) {
      const uint32_t d = uint32_t(std::rand()) << 8 ^ uint32_t(std::rand()),
                     s = uint32_t(std::rand()) << 8 ^ uint32_t(std::rand());
      for (int32_t cov : coverages) {
        CPixel out{d};
        const CPixel src{s};
        composite_scan(m.method, 0x10000, &out, &src, &cov, 1);
        const double w = weight32(cov, 0x10000) / 65536.0;
        // At full weight the target's top byte, taken from the source, comes through, so only
        // lower weights are checked.
        if (w < 1) {
          EXPECT_EQ(out.v >> 24, d >> 24) << m.method;
        }
        for (int sh = 0; sh <= 16; sh += 8) {
          const double want = ch(d, sh) + (m.blend(ch(d, sh), ch(s, sh)) - ch(d, sh)) * w;
          // The formulas truncate (under 1) and the mix rounds (a half).
          ASSERT_NEAR(ch(out.v, sh), want, 1.5) << "method " << m.method << std::hex << " d " << d << " s "
                                                << s << std::dec << " coverage " << cov;
        }
      }
    }
  }
  // Difference subtracts the weighted source.
  for (int rep = 0; rep < 300; ++rep) {
    const uint32_t d = uint32_t(std::rand()), s = uint32_t(std::rand());
    // Only the scaling of the source rounds and the subtraction is exact, so half a step is the
    // whole tolerance.
    for (int32_t op : {0x10000, 0xC000, 0x4001, 0x100}) {
      CPixel out{d};
      composite_overlay_flat_color(13, op, &out, CPixel{s}, 1);
      EXPECT_EQ(out.v >> 24, d >> 24);
      for (int sh = 0; sh <= 16; sh += 8)
        ASSERT_NEAR(ch(out.v, sh), std::fabs(ch(d, sh) - ch(s, sh) * (op / 65536.0)), 0.5) << op;
    }
  }
}

TEST(ScanComposite, NormalMethodByProcedure) {
  const CPixel d{0x40102030u}, s{0x90F0E0D0u};
  struct Case {
    int32_t op;
    int32_t cov;
    uint32_t expected;
  };
  // The weights follow from weight32: half by half is 16384 * 4096 >> 12 = 0x4000.
  const Case scan_cases[] = {
      {0x10000, 0x10000, s.v},
      {0x10000, 0x8000, ref_mix(d.v, s.v, 0x8000)},
      {0x10000, 0, d.v},
      {0xFFFF, 0x10000, ref_mix(d.v, s.v, 65528)},  // D keeps its top byte
      {0x8000, 0x8000, ref_mix(d.v, s.v, 0x4000)},
  };
  for (const Case& c : scan_cases) {
    CPixel out = d;
    composite_scan(0, c.op, &out, &s, &c.cov, 1);
    EXPECT_EQ(out.v, c.expected) << c.op << " " << c.cov;
  }
  EXPECT_EQ(ref_mix(d.v, s.v, 65528) >> 24, 0x40u);

  // Byte coverage 255 at full opacity is expected to give the source whole, top byte included,
  // although its computed weight is 65534. 128 weighs 128 * 257 = 32896.
  const struct {
    int32_t op;
    unsigned char cov;
    uint32_t expected;
  } scan8_cases[] = {
      {0x10000, 255, s.v}, {0x10000, 128, ref_mix(d.v, s.v, 32896)},
      {0x10000, 0, d.v},   {0x8000, 255, ref_mix(d.v, s.v, weight8(255, 0x8000))},
      {0x8000, 0, d.v},
  };
  for (const auto& c : scan8_cases) {
    CPixel out = d;
    composite_scan8(0, c.op, &out, &s, &c.cov, 1);
    EXPECT_EQ(out.v, c.expected) << c.op << " " << int(c.cov);
    CPixel flat = d;
    composite_flat_color8(0, c.op, &flat, s, &c.cov, 1);
    EXPECT_EQ(flat.v >> 24, d.v >> 24);  // the byte-coverage flat colour never moves the top byte
  }

  CPixel run[3] = {d, d, d};
  composite_overlay_flat_color(0, 0x10000, run, s, 3);
  for (const CPixel& p : run) EXPECT_EQ(p.v, s.v);
  // The run now holds s from the call before, so this one mixes from s back toward d.
  composite_overlay_flat_color(0, 0x4000, run, d, 3);
  EXPECT_EQ(run[0].v, ref_mix(s.v, d.v, 0x4000));
}

TEST(ScanComposite, FlatColourAtFullOpacityBlackAndColourPaths) {
  // The negative coverage must leave its pixel alone, just as zero does.
  const int32_t cov[] = {0x10000, 0x8000, 0, -1};
  CPixel black_run[4], dark_run[4];
  for (int i = 0; i < 4; ++i) black_run[i] = dark_run[i] = CPixel{0x33FFFFFFu};
  composite_flat_color(0, 0x10000, black_run, kPixelBlack, cov, 4);
  // The colour channels are black here too, but the top byte makes it a different pixel from
  // kPixelBlack. At half coverage the two runs end one step apart, 0x80 and 0x7F, because the
  // fraction is dropped on opposite sides.
  composite_flat_color(0, 0x10000, dark_run, CPixel{0x01000000u}, cov, 4);
  EXPECT_EQ(black_run[0].v, 0u);
  EXPECT_EQ(black_run[1].v, 0x33808080u);  // 255 - (255 * 16384 >> 15)
  EXPECT_EQ(black_run[2].v, 0x33FFFFFFu);
  EXPECT_EQ(black_run[3].v, 0x33FFFFFFu);
  EXPECT_EQ(dark_run[0].v, 0x01000000u);
  EXPECT_EQ(dark_run[1].v, 0x337F7F7Fu);  // 255 + floor(-255 * 16384 / 32768)
  EXPECT_EQ(dark_run[2].v, 0x33FFFFFFu);
  EXPECT_EQ(dark_run[3].v, 0x33FFFFFFu);
}

TEST(ScanComposite, CallsThatDoNothing) {
  Fixture f = make_fixture(kN, 7);
  struct Case {
    short method;
    int32_t op;
    short count;
  };
  // In turn: no opacity, a method past the last, a negative method, and counts of zero and below.
  // The buffers are full size, so a write to any of their pixels would show.
  const Case cases[] = {{0, 0, kN}, {18, 0x10000, kN}, {-1, 0x10000, kN}, {6, 0x10000, 0}, {6, 0x10000, -3}};
  for (const Case& c : cases) {
    std::vector<CPixel> a = f.dst, b = f.dst, d = f.dst, e = f.dst, o = f.dst;
    composite_scan(c.method, c.op, a.data(), f.src.data(), f.cov32.data(), c.count);
    composite_scan8(c.method, c.op, b.data(), f.src.data(), f.cov8.data(), c.count);
    composite_flat_color(c.method, c.op, d.data(), CPixel{0x123456}, f.cov32.data(), c.count);
    composite_flat_color8(c.method, c.op, e.data(), CPixel{0x123456}, f.cov8.data(), c.count);
    composite_overlay_flat_color(c.method, c.op, o.data(), CPixel{0x123456}, c.count);
    for (int i = 0; i < kN; ++i) {
      EXPECT_EQ(a[i].v, f.dst[i].v);
      EXPECT_EQ(b[i].v, f.dst[i].v);
      EXPECT_EQ(d[i].v, f.dst[i].v);
      EXPECT_EQ(e[i].v, f.dst[i].v);
      EXPECT_EQ(o[i].v, f.dst[i].v);
    }
  }
}

TEST(ScanComposite, WorkedChannelValues) {
  struct Case {
    short method;
    uint32_t d, s;
    int32_t op;
    uint32_t expected_blue;
  };
  // The values sit in the blue byte, destination before source. The first row, screen: floor(155 *
  // 55 / 255) = 33, and 255 - 33 = 222.
  const Case cases[] = {
      {7, 100, 200, 0x10000, 222},
      {6, 255, 255, 0x10000, 254},  // multiply is over 256
      {6, 0, 255, 0x10000, 0},
      {6, 128, 255, 0x10000, 127},
      {8, 255, 0, 0x10000, 254},  // 511 in the upper branch: white under black gives 254
      {8, 0, 255, 0x10000, 0},    // a black destination stays black
      {8, 128, 37, 0x10000, 37},  // a middle destination passes the source through
      {8, 128, 200, 0x10000, 200},
      {10, 37, 128, 0x10000, 37},  // a middle source passes the destination through
      {10, 200, 128, 0x10000, 200},
      {10, 37, 255, 0x10000, 255},
      {10, 200, 0, 0x10000, 0},
      {9, 100, 255, 0x10000, 138},
      {9, 100, 0, 0x10000, 75},  // soft light's steps truncated
      {13, 10, 200, 0x10000, 190},
      {13, 10, 200, 0x8000, 90},
  };
  for (const Case& c : cases) {
    CPixel out{c.d};
    composite_overlay_flat_color(c.method, c.op, &out, CPixel{c.s}, 1);
    EXPECT_EQ(out.v & 0xFF, c.expected_blue) << "method " << c.method;
  }
}

// A whole pixel at half opacity: overlay with the channel formula's own truncation gives BD in
// red, where rounding the product over 255 would give BC.
TEST(ScanComposite, OverlayAtHalfOpacityFollowsTheTruncatingFormula) {
  const CPixel src{0xD5EEEEEEu};
  const int32_t full = 0x10000;
  CPixel run{0x068929D1u}, flat{0x068929D1u};
  composite_scan(8, 0x8000, &run, &src, &full, 1);
  composite_flat_color(8, 0x8000, &flat, src, &full, 1);
  // Red by hand: 17 * 237 / 255 truncates to 15, so the target is 240; half way from 137 it is 137
  // + 52 = 189, or BD.
  EXPECT_EQ(run.v, 0x06BD3BE5u);
  EXPECT_EQ(flat.v, 0x06BD3BE5u);
}

TEST(ScanComposite, ReverseInvertsTheTopByteOnlyAtFullWeight) {
  CPixel full{0x20304050u}, part{0x20304050u};
  composite_overlay_flat_color(2, 0x10000, &full, CPixel{0}, 1);
  composite_overlay_flat_color(2, 0x8000, &part, CPixel{0}, 1);
  EXPECT_EQ(full.v, 0xDFCFBFAFu);
  EXPECT_EQ(part.v >> 24, 0x20u);
}

TEST(ScanComposite, LumaOverAndGreySaturationLeaveTheRun) {
  Fixture f = make_fixture(kN, 11);
  std::vector<CPixel> grey(kN, CPixel{0x00555555u});
  std::vector<CPixel> a = f.dst;
  // Saturation taken from a grey source would drain the run; the destination must stay at every
  // coverage instead.
  composite_scan(15, 0x10000, a.data(), grey.data(), f.cov32.data(), kN);
  for (int i = 0; i < kN; ++i) EXPECT_EQ(a[i].v, f.dst[i].v);
  // Equal luma, different hue: D = (59, 0, 0) and S = (0, 30, 0) both weigh 1770.
  const int32_t full = 0x10000;
  CPixel d{0x003B0000u};
  const CPixel same{0x00001E00u};
  // A tie in luma must not count as lighter, in the overlay or in the source run.
  composite_overlay_flat_color(3, full, &d, same, 1);
  EXPECT_EQ(d.v, 0x003B0000u);
  composite_scan(3, full, &d, &same, &full, 1);
  EXPECT_EQ(d.v, 0x003B0000u);
}

TEST(ScanComposite, DissolveDrawsOnceForEveryPixel) {
  Fixture f = make_fixture(kN, 13);
  // One draw makes sure the stream has started, so the state read next is the one the composite
  // call continues from.
  eng_rnd();
  int32_t seed = eng_rnd_seed();
  std::vector<CPixel> a = f.dst;
  composite_scan(5, 0x8000, a.data(), f.src.data(), f.cov32.data(), kN);
  int32_t expected = seed;
  for (int i = 0; i < kN; ++i) {
    // The state advances before the weight is looked at: an uncovered pixel uses up a draw too, so
    // the pattern does not shift with the coverage.
    expected = ParkMillerStep(expected);
    const int32_t r = (expected >> 12) & 0xFFFF;
    const int32_t w = weight32(f.cov32[i], 0x8000);
    EXPECT_EQ(a[i].v, w > 0 && w >= r ? f.src[i].v : f.dst[i].v) << i;
  }
  EXPECT_EQ(eng_rnd_seed(), expected);
}

TEST(ScanComposite, DissolveNeverPaintsUncoveredPixelsEvenOnAZeroDraw) {
  // Find a stream state whose next draw gives r = 0.
  int32_t s = 1;
  while (((ParkMillerStep(s) >> 12) & 0xFFFF) != 0) ++s;
  // With weight 0 and draw 0, the comparison w >= r alone would paint the pixel; the separate test
  // for w > 0 prevents it.
  const int32_t zero = 0;
  const unsigned char zero8 = 0;
  const CPixel src{0xFFFFFFFFu};
  struct Run {
    const char* name;
    std::function<void(CPixel*)> call;
  };
  const Run runs[] = {
      {"scan", [&](CPixel* d) { composite_scan(5, 0x10000, d, &src, &zero, 1); }},
      {"scan8", [&](CPixel* d) { composite_scan8(5, 0x10000, d, &src, &zero8, 1); }},
      {"flat", [&](CPixel* d) { composite_flat_color(5, 0x10000, d, src, &zero, 1); }},
      {"flat8", [&](CPixel* d) { composite_flat_color8(5, 0x10000, d, src, &zero8, 1); }},
  };
  for (const Run& run : runs) {
    eng_rnd();  // make sure the stream has started before setting it
    // Set again for each run, because the run before has moved the stream past the zero draw.
    eng_rnd_seed() = s;
    CPixel d{0x00112233u};
    run.call(&d);
    EXPECT_EQ(d.v, 0x00112233u) << run.name;
    // The draw is still taken, though nothing was painted.
    EXPECT_EQ(eng_rnd_seed(), ParkMillerStep(s)) << run.name;
  }
}

TEST(ScanComposite, DissolveOfFlatColour8KeepsTheTopByte) {
  std::vector<CPixel> d(kN, CPixel{0x7F000000u});
  std::vector<unsigned char> cov(kN, 255);
  composite_flat_color8(5, 0x10000, d.data(), CPixel{0x00ABCDEFu}, cov.data(), kN);
  int replaced = 0;
  for (const CPixel& p : d) {
    // Unlike dissolve from a source run, which replaces the whole pixel, this one replaces only
    // the colour channels.
    EXPECT_EQ(p.v >> 24, 0x7Fu);
    replaced += (p.v & 0xFFFFFF) == 0xABCDEF;
  }
  // The stream is not set here, so the exact count depends on earlier draws; the bound is loose
  // for that reason.
  EXPECT_GT(replaced, kN / 2);  // weight 65534: nearly every draw is below it
}

TEST(ScanComposite, LayerMethodsMapToScanMethods) {
  // Indexed by layer method. Several share a scan method: 1, 4, 11 and 25 all give 6, and six of
  // them give 0.
  const short expected[26] = {0, 6, 1,  2, 6,  3,  4,  0, 0,  5,  0,  6,  7,
                              8, 9, 10, 0, 11, 12, 13, 0, 14, 15, 16, 17, 6};
  for (short m = 0; m < 26; ++m) EXPECT_EQ(scan_method_for_layer_method(m), expected[m]) << m;
  // A number outside the table falls back to 0, normal.
  EXPECT_EQ(scan_method_for_layer_method(99), 0);
}

}  // namespace
