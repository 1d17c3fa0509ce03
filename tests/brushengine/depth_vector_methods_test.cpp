// The depth vector methods against their formulas evaluated here per pixel in 64 bits, over mask
// modes 0 to 4, depths up to several times 1.0, smoothing on and off and the Invert and Subtract
// flags; then the worked cases.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "TestHost.h"
#include "brushengine/vectors/DepthVectorMethods.h"
#include "raster/colour/ColourModel.h"

namespace {

// Index i means the same pixel in each RunData array, so a new input array needs this many entries
// too.
constexpr int kCount = 16;
constexpr uint8_t kInvert = 4, kSubtract = 8;

// The heights sit in the low halves of depth. The high halves are mostly non-zero, so a method
// that spills a carry or borrow into them is caught. Pen holds both 0 and 255 to reach the
// untouched and full-coverage ends.
struct RunData {
  std::array<uint8_t, kCount> pen{0, 255, 1, 128, 255, 64, 200, 255, 17, 255, 90, 255, 255, 3, 180, 255};
  std::array<uint8_t, kCount> grain{0, 255, 37, 128, 200, 250, 250, 100, 255, 60, 0, 31, 255, 128, 77, 240};
  std::array<uint32_t, kCount> depth{0x12348000, 0xFFFF0000, 0x0000FFFF, 0xABCD0064, 0x00017D00, 0x80009C40,
                                     0x00000001, 0x7FFF4E20, 0x0000C350, 0x5555FFFE, 0x00008001, 0x11110000,
                                     0x22227FFF, 0x33330010, 0x4444F000, 0x00002710};
  // Colours for the clone and weaving methods; the low halves are the well's depth for vp_vector.
  std::array<uint32_t, kCount> source{0x00204080, 0x32FFFFFF, 0x80102030, 0xC8E0D0C0, 0x7FABCDEF, 0x00000000,
                                      0xFF808080, 0x05FF0000, 0x00FFFFFF, 0x80000001, 0x10FF00FF, 0x00123456,
                                      0x7F00FF00, 0xFF0000FF, 0x40404040, 0x00C0C0C0};
  std::array<uint32_t, kCount> selection{
      0x00FFFFFF, 0xFF000000, 0x80123456, 0x4D000000, 0x01000000, 0xC8000000, 0x7F000000, 0xFE000000,
      0x00000000, 0x10000000, 0xFF000000, 0x33000000, 0x00000000, 0xA0000000, 0x80000000, 0x20000000};
};

enum class Kind { kVector, kPen, kLimit, kGrain, kClone, kWeaving };
struct Method {
  const char* name;
  VectorProc proc;
  Kind kind;
};
const Method kMethods[] = {
    {"vp_vector", vp_vector, Kind::kVector},      {"vp_pen", vp_pen, Kind::kPen},
    {"vp_pen_limit", vp_pen_limit, Kind::kLimit}, {"vp_pen_grain", vp_pen_grain, Kind::kGrain},
    {"vp_clone", vp_clone, Kind::kClone},         {"vp_weaving", vp_weaving, Kind::kWeaving},
};

int64_t Clamp(int64_t h) { return std::clamp<int64_t>(h, 0, 65535); }

uint32_t Expected(Kind kind, const BrushStateRec& s, const RunData& in, int mode, int i) {
  const uint32_t word = in.depth[i];
  const int64_t p = in.pen[i];
  // Modes 0 and 4 must leave the word exactly as it was, smoothing included, and so must a pen of
  // 0.
  if (p == 0 || mode < 1 || mode > 3) return word;
  const int64_t sel = in.selection[i] >> 24;
  const int64_t sigma = mode == 2 ? sel : 255 - sel;
  // Coverage on a 0 to 65535 scale. Mode 1 reaches the top: 255 x 257 = 65535. The
  // selection-weighted modes stop just short: 255 x 255 x 257 + 128, shifted by 8, is 65279.
  const int64_t w16 = mode == 1 ? p * 257 : (p * sigma * 257 + 128) >> 8;
  int64_t h = word & 0xFFFF;
  // Smoothing comes first, so the depth change below starts from the smoothed height. There is no
  // cap here, so this matches the methods only up to smoothing 0x10000; the last test checks
  // larger values with fixed results.
  if (kind != Kind::kVector && s.smoothing > 0) h += ((((z_average - h) * w16) >> 16) * s.smoothing8) >> 8;
  const int64_t d8 = s.depth8;
  const bool invert = s.z_drawing_mask & kInvert;
  const int64_t sign = (s.z_drawing_mask & kSubtract) ? -1 : 1;
  const uint32_t src = in.source[i];
  const auto inv = [&](int64_t c) { return invert ? 255 - c : c; };
  switch (kind) {
    case Kind::kVector:
      // The weights add up to 65535 but the shift divides by 65536, so full coverage gives one
      // less than a non-zero source height: 100 x 65535 >> 16 = 99.
      h = (h * (65535 - w16) + int64_t(src & 0xFFFF) * w16) >> 16;
      break;
    case Kind::kPen:
      // The sign is applied after the shift, so raising and lowering move by the same amount. With
      // depth8 256 and full coverage that is 511.
      h = Clamp(h + sign * ((d8 * w16) >> 15));
      break;
    case Kind::kLimit: {
      const int64_t d = (w16 * d8) >> 15;
      // Exactly 32768 takes the first branch and stays there. The result lies between h and 32768,
      // so it needs no Clamp.
      h = h <= 32768 ? std::min<int64_t>(h + d, 32768) : std::max<int64_t>(h - d, 32768);
      break;
    }
    case Kind::kGrain:
      h = Clamp(h + sign * ((inv(in.grain[i]) * ((w16 * d8) >> 8)) >> 15));
      break;
    case Kind::kClone: {
      // The weights add up to 257, so white gives 65535 and, after the shift by 4, 4095.
      const int64_t lum = 77 * inv((src >> 16) & 0xFF) + 152 * inv((src >> 8) & 0xFF) + 28 * inv(src & 0xFF);
      // At the largest depth tested this product is about 3.4e10, which is why the formulas are
      // worked in 64 bits.
      h = Clamp(h + sign * ((((w16 * d8) >> 8) * (lum >> 4)) >> 19));
      break;
    }
    case Kind::kWeaving: {
      // rgb2hsv is the engine's own function, so this checks how its third byte is used, not the
      // conversion itself.
      const int64_t t = inv((rgb2hsv(src) >> 16) & 0xFF);
      h = Clamp(h + sign * ((t * ((w16 * d8) >> 8)) >> 12));
      break;
    }
  }
  return (word & 0xFFFF0000u) | uint32_t(h);
}

// z_average is shared by the methods and Expected. 20000 keeps it apart from the 32768 where
// vp_pen_limit stops, so a mix-up of the two would show.
struct DepthHost : TestHost {
  DepthHost() { z_average = 20000; }
  ~DepthHost() { z_average = 32768; }
  // The full values and their 8-bit-shifted forms must agree, so set them together here. 0x10000
  // becomes 256, and 0x7FFFFF becomes 0x7FFF, which still fits 16 bits.
  void SetDepth(int32_t depth, int32_t smoothing, uint8_t flags) {
    bsr.depth = depth;
    bsr.depth8 = uint16_t(depth >> 8);
    bsr.smoothing = smoothing;
    bsr.smoothing8 = uint16_t(smoothing >> 8);
    bsr.z_drawing_mask = flags;
  }
  std::array<uint32_t, kCount> Run(VectorProc proc, RunData& in, int mode) {
    // The method works on a copy, so one RunData can serve many runs and still supply the heights
    // from before.
    std::array<uint32_t, kCount> out = in.depth;
    VectorBrushMessage msg{};
    msg.flags = uint16_t(0x2000 | mode);
    msg.count = kCount;
    msg.dest = in.source.data();  // the colour run; the depth methods write only depth
    msg.depth = out.data();
    msg.pen = in.pen.data();
    msg.grain = in.grain.data();
    msg.source = in.source.data();
    msg.selection = in.selection.data();
    proc(&msg, &bsr);
    return out;
  }
  // One pixel in mode 1.
  int64_t One(VectorProc proc, uint32_t depth, uint8_t p, uint32_t source = 0) {
    // Grain keeps its defaults, and the pixel returned has grain 0, so fill grain as well before
    // using this for vp_pen_grain.
    RunData in;
    in.depth.fill(depth);
    in.pen.fill(p);
    in.source.fill(source);
    return Run(proc, in, 1)[0];
  }
};

TEST(DepthVectorMethods, EveryMethodMatchesItsFormulas) {
  DepthHost host;
  RunData in;
  const RunData before = in;
  for (const Method& m : kMethods) {
    // Guards against an empty pass: a method and a formula that both did nothing would agree on
    // each pixel.
    int changed = 0;
    for (int32_t depth : {0x4CCC, 0x10000, 0x50000, 0x7FFFFF}) {
      for (int32_t smoothing : {0, 0x8000, 0x10000}) {
        for (uint8_t flags :
             {uint8_t(1), uint8_t(2 | kInvert), uint8_t(2 | kSubtract), uint8_t(kInvert | kSubtract)}) {
          host.SetDepth(depth, smoothing, flags);
          for (int mode = 0; mode <= 4; ++mode) {
            const auto out = host.Run(m.proc, in, mode);
            for (int i = 0; i < kCount; ++i) {
              const uint32_t want = Expected(m.kind, host.bsr, in, mode, i);
              changed += out[i] != in.depth[i];
              ASSERT_EQ(out[i], want) << m.name << " mode " << mode << ", depth " << depth << ", smoothing "
                                      << smoothing << ", flags " << int(flags) << ", pixel " << i << std::hex
                                      << ": " << in.depth[i] << " -> " << out[i];
            }
          }
        }
      }
    }
    EXPECT_GT(changed, 0) << m.name;
  }
  // Run also passes the source as the destination colour run, so this shows that no method wrote
  // colour.
  EXPECT_EQ(in.source, before.source);
}

TEST(DepthVectorMethods, ARunWithoutItsInputsIsLeftAlone) {
  DepthHost host;
  host.SetDepth(0x10000, 0, 1);
  for (const Method& m : kMethods) {
    RunData in;
    std::array<uint32_t, kCount> out = in.depth;
    VectorBrushMessage msg{};
    msg.flags = 2;  // weighted by a selection that is missing
    msg.count = kCount;
    msg.depth = out.data();
    msg.pen = in.pen.data();
    msg.grain = in.grain.data();
    msg.source = in.source.data();
    m.proc(&msg, &host.bsr);
    EXPECT_EQ(out, in.depth) << m.name;
  }
  // Without the source or grain it reads, a method lays nothing.
  for (VectorProc proc : {vp_vector, vp_clone, vp_weaving, vp_pen_grain}) {
    RunData in;
    std::array<uint32_t, kCount> out = in.depth;
    VectorBrushMessage msg{};
    msg.flags = 1;
    msg.count = kCount;
    msg.depth = out.data();
    msg.pen = in.pen.data();
    proc(&msg, &host.bsr);
    EXPECT_EQ(out, in.depth);
  }
}

TEST(DepthVectorMethods, SubtractStopsAtZero) {
  DepthHost host;
  host.SetDepth(0x80000, 0, 2 | kSubtract);
  // The change is 2048 x 65535 >> 15 = 4095, far more than 100. The height stops at 0 and nothing
  // is borrowed from the high half.
  EXPECT_EQ(host.One(vp_pen, 0xABCD0000 | 100, 255), 0xABCD0000);
}

TEST(DepthVectorMethods, PenLimitStopsAtTheMiddleLevel) {
  DepthHost host;
  struct Case {
    int32_t h, d8;  // d8 gives the change (65535 x d8) >> 15 at full coverage
    uint8_t flags;
    int64_t want;
  };
  const Case cases[] = {
      {32000, 1000, 2, 32768},              // + 1999
      {40000, 5001, 2, 32768},              // - 10001
      {40000, 5001, 2 | kSubtract, 32768},  // the Subtract flag has no say
      {30000, 100, 2, 30000 + 199},         // short of the middle
      {33000, 100, 2, 33000 - 199},
      {32768, 5000, 2, 32768},
  };
  for (const Case& c : cases) {
    // SetDepth shifts right by 8, so this gives back exactly d8.
    host.SetDepth(c.d8 << 8, 0, c.flags);
    EXPECT_EQ(host.One(vp_pen_limit, uint32_t(c.h), 255), c.want) << c.h << " by " << c.d8;
  }
}

TEST(DepthVectorMethods, VectorTakesTheWellsHeightLessOne) {
  DepthHost host;
  host.SetDepth(0x10000, 0x10000, 2);  // smoothing does not apply to vp_vector
  // Starts at 1 because a source height of 0 has nothing to lose: it gives 0, and s - 1 would
  // wrap.
  for (uint32_t s : {1u, 100u, 32768u, 65535u})
    EXPECT_EQ(host.One(vp_vector, 0x77770000 | 5000, 255, 0xFFFF0000 | s), 0x77770000 | (s - 1)) << s;
}

TEST(DepthVectorMethods, SmoothingPullsTowardTheDabsAverage) {
  DepthHost host;
  host.SetDepth(0, 0x10000, 2);  // no change; full smoothing at full coverage lands on the average
  z_average = 20000;
  EXPECT_EQ(host.One(vp_pen, 50000, 255), 20000);
  // The shift rounds down, so the two directions differ by one. Upward, 19000 x 65535 >> 16 is
  // 18999, giving 19999; downward, -30000 x 65535 >> 16 is -30000, landing exactly on 20000.
  EXPECT_EQ(host.One(vp_pen, 1000, 255), 19999);
  // Smoothing past 1.0 goes no further than the average.
  host.SetDepth(0, 0x40000, 2);
  // Smoothing 0x40000 makes smoothing8 1024; unlimited, it would pull four times the distance, to
  // -70000.
  EXPECT_EQ(host.One(vp_pen_limit, 50000, 255), 20000);
  EXPECT_EQ(host.One(vp_pen_limit, 0xFFFF0000 | 1000, 255), 0xFFFF0000 | 19999);
}

}  // namespace
