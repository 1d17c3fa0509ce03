// The mask-keeping combine procedures against straightforward floating-point
// formulas: each family's colour, blended by the weight that the item and
// background mask modes and the opacity give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "combine_test_support.h"
#include "hue_reference.h"
#include "outside/lumivane/ColourMixTables.h"
#include "raster/colour/ColourRoutines.h"
#include "raster/combine/CombineSetup.h"
#include "raster/combine/CompositeMethods.h"

namespace {

using combinetest::ch;
int luma(pixel_word c) { return 30 * ch(c, 16) + 59 * ch(c, 8) + 11 * ch(c, 0); }

using combinetest::kModes;
using combinetest::Mode;

// The weight as a fraction: the layer's coverage x the background factor x the opacity.
double weight(const Mode& m, pixel_word d, pixel_word s, unsigned op, bool with_opacity) {
  const double ts = (s >> 24) / 255.0, td = (d >> 24) / 255.0;
  const double cover = m.item == kItemMask ? 1 - ts : (m.item == kItemInvMask ? ts : 1);
  const double factor = m.background == kBackgroundFlat ? 1 : (m.background == kBackgroundNorm ? td : 1 - td);
  return cover * factor * (with_opacity ? op / 65535.0 : 1.0);
}

// Separable families: the blend colour of one channel, both on 0..255.
using ChannelBlend = double (*)(double d, double s);
double hard_light(double base, double top) {
  return top <= 127.5 ? 2 * base * top / 255 : 255 - 2 * (255 - base) * (255 - top) / 255;
}
struct SeparableFamily {
  CompositeFamily family;
  const char* name;
  ChannelBlend blend;
};
const SeparableFamily kSeparable[] = {
    {kFamily_opacity, "opacity", [](double, double s) { return s; }},
    {kFamily_max, "max", [](double, double s) { return s; }},
    {kFamily_rev, "rev", [](double d, double) { return 255 - d; }},
    {kFamily_mul, "mul", [](double d, double s) { return d * s / 255; }},
    {kFamily_screen, "screen", [](double d, double s) { return 255 - (255 - d) * (255 - s) / 255; }},
    {kFamily_overlay, "overlay", [](double d, double s) { return hard_light(s, d); }},
    {kFamily_hard_light, "hard_light", [](double d, double s) { return hard_light(d, s); }},
    {kFamily_soft_light, "soft_light",
     [](double d, double s) { return s > 127 ? d + (s - 128) * (255 - d) / 510 : d - d * (128 - s) / 510; }},
    {kFamily_darken, "darken", [](double d, double s) { return std::min(d, s); }},
    {kFamily_lighten, "lighten", [](double d, double s) { return std::max(d, s); }},
};

// Pixels that cover the mask edge cases: opaque, nearly opaque, partial,
// nearly clear and clear, over opaque, partial and clear destinations.
struct MaskKeepingRuns : combinetest::CombineRuns {
  void SetUp() override {
    const unsigned tops[] = {0, 1, 100, 200, 254, 255};
    const unsigned dtops[] = {0, 64, 255};
    std::mt19937 rng(21);
    for (int rep = 0; rep < 40; ++rep) {
      for (unsigned ts : tops) {
        for (unsigned td : dtops) {
          sources.push_back(ts << 24 | (rng() & 0x00FFFFFF));
          dests.push_back(td << 24 | (rng() & 0x00FFFFFF));
        }
      }
    }
    // Greys, black and white on both sides.
    for (pixel_word c : {0x000000u, 0xFFFFFFu, 0x808080u, 0x7F7F7Fu}) {
      for (pixel_word e : {0x000000u, 0xFFFFFFu, 0x808080u, 0x7F7F7Fu}) {
        sources.push_back(c);
        dests.push_back(e);
      }
    }
  }
};

const unsigned kOpacities[] = {65535, 65534, 40000, 1000};

void expect_keeps_tops(const std::vector<pixel_word>& before, const std::vector<pixel_word>& after,
                       const std::string& what) {
  for (size_t i = 0; i < before.size(); ++i)
    ASSERT_EQ(after[i] >> 24, before[i] >> 24) << what << " pixel " << i;
}

TEST_F(MaskKeepingRuns, SeparableFamiliesMatchTheirFormulas) {
  for (const SeparableFamily& f : kSeparable) {
    for (const Mode& m : kModes) {
      for (unsigned op : kOpacities) {
        const std::string what = std::string(f.name) + "_" + m.name + " op " + std::to_string(op);
        const auto out = run(RIP_fc_member(f.family, m.item, m.background), op);
        expect_keeps_tops(dests, out, what);
        for (size_t i = 0; i < out.size(); ++i) {
          const double w = weight(m, dests[i], sources[i], op, f.family != kFamily_max);
          for (int shift = 0; shift <= 16; shift += 8) {
            const double d = ch(dests[i], shift);
            const double want = d + (f.blend(d, ch(sources[i], shift)) - d) * w;
            ASSERT_NEAR(ch(out[i], shift), want, 1.0)
                << what << std::hex << " d " << dests[i] << " s " << sources[i];
          }
        }
      }
    }
  }
}

TEST_F(MaskKeepingRuns, DifferenceSubtractsTheWeightedSource) {
  for (const Mode& m : kModes) {
    for (unsigned op : kOpacities) {
      const auto out = run(RIP_fc_member(kFamily_difference, m.item, m.background), op);
      expect_keeps_tops(dests, out, m.name);
      for (size_t i = 0; i < out.size(); ++i) {
        const double w = weight(m, dests[i], sources[i], op, true);
        for (int shift = 0; shift <= 16; shift += 8) {
          const double want = std::fabs(ch(dests[i], shift) - ch(sources[i], shift) * w);
          ASSERT_NEAR(ch(out[i], shift), want, 1.0) << m.name << " op " << op;
        }
      }
    }
  }
}

TEST_F(MaskKeepingRuns, BrighterSourceOnlyWhereItIsBrighter) {
  for (const Mode& m : kModes) {
    const auto out = run(RIP_fc_member(kFamily_zb, m.item, m.background), 50000);
    for (size_t i = 0; i < out.size(); ++i) {
      if (!(luma(dests[i]) < luma(sources[i]))) {
        ASSERT_EQ(out[i], dests[i]) << m.name;
        continue;
      }
      const double w = weight(m, dests[i], sources[i], 50000, true);
      for (int shift = 0; shift <= 16; shift += 8) {
        const double d = ch(dests[i], shift);
        ASSERT_NEAR(ch(out[i], shift), d + (ch(sources[i], shift) - d) * w, 1.0) << m.name;
      }
    }
  }
}

// Dissolve takes a whole source colour where the weight beats the pattern's
// value at the pixel's position, in every mask mode.
TEST_F(MaskKeepingRuns, DissolveTakesPixelsWhereTheWeightBeatsThePattern) {
  for (const Mode& m : kModes) {
    for (unsigned op : kOpacities) {
      SetDissolvePosition(100, 5);
      const auto out = run(RIP_fc_member(kFamily_dissolve, m.item, m.background), op);
      for (size_t i = 0; i < out.size(); ++i) {
        const pixel_word taken = (dests[i] & 0xFF000000) | (sources[i] & 0x00FFFFFF);
        const double w = weight(m, dests[i], sources[i], op, true) * 65535;
        const double v = hash(short(100 + i), 5);
        if (w > v + 1) ASSERT_EQ(out[i], taken) << m.name << " op " << op << " pixel " << i;
        else if (w < v - 1) ASSERT_EQ(out[i], dests[i]) << m.name << " op " << op << " pixel " << i;
        else ASSERT_TRUE(out[i] == taken || out[i] == dests[i]) << m.name;
      }
    }
  }
}

// The tables in use, read with a float weight.
double dye(int d, int s, double f) {
  const short* a = Lumivane::getAbsorptionTable();
  return Lumivane::getDensityTable()[std::lround(a[d] + a[s] * f)];
}

TEST_F(MaskKeepingRuns, DyeAndGelCoverMixThroughTheTables) {
  for (const Mode& m : kModes) {
    for (unsigned op : kOpacities) {
      const auto dyed = run(RIP_fc_member(kFamily_dye, m.item, m.background), op);
      const auto gelled = run(RIP_fc_member(kFamily_gelcover, m.item, m.background), op);
      expect_keeps_tops(dests, dyed, m.name);
      expect_keeps_tops(dests, gelled, m.name);
      for (size_t i = 0; i < dyed.size(); ++i) {
        const double w = weight(m, dests[i], sources[i], op, true);
        for (int shift = 0; shift <= 16; shift += 8) {
          const int d = ch(dests[i], shift), s = ch(sources[i], shift);
          ASSERT_NEAR(ch(dyed[i], shift), dye(d, s, w), 1.0) << "dye " << m.name << " op " << op;
          // Cover by the square of the weight, dye with the rest.
          const int covered = int(std::lround(d + (s - d) * w * w));
          ASSERT_NEAR(ch(gelled[i], shift), dye(covered, s, w * (1 - w)), 1.0)
              << "gelcover " << m.name << " op " << op << std::hex << " d " << dests[i] << " s "
              << sources[i];
        }
      }
    }
  }
}

// The hue families take their colour from the packed hue models; the blend
// towards it follows the weight.
struct HueFamily {
  CompositeFamily family;
  const char* name;
  pixel_word (*colour)(pixel_word d, pixel_word s);
};
pixel_word hsb(pixel_word c) { return hue_reference::Hsb(c); }
// The families in the order of the shared rules.
const CompositeFamily kHueFamilyIds[] = {kFamily_hue,        kFamily_saturation, kFamily_color,
                                         kFamily_luminosity, kFamily_colorize,   kFamily_psc};
const std::vector<HueFamily> kHueFamilies = [] {
  std::vector<HueFamily> out;
  for (size_t i = 0; i < std::size(kHueFamilyIds); ++i)
    out.push_back(
        {kHueFamilyIds[i], hue_reference::kHueFamilyRules[i].name, hue_reference::kHueFamilyRules[i].colour});
  return out;
}();

TEST_F(MaskKeepingRuns, HueFamiliesBlendTowardsTheirColour) {
  for (const HueFamily& f : kHueFamilies) {
    for (const Mode& m : kModes) {
      for (unsigned op : kOpacities) {
        const auto out = run(RIP_fc_member(f.family, m.item, m.background), op);
        expect_keeps_tops(dests, out, f.name);
        const bool grey_test =
            f.family == kFamily_saturation && !(m.item == kItemInvMask && m.background == kBackgroundInv);
        for (size_t i = 0; i < out.size(); ++i) {
          if (grey_test && (hsb(sources[i]) & 0x00FF0000) == 0) {
            ASSERT_EQ(out[i], dests[i]) << "a grey source leaves it " << m.name;
            continue;
          }
          const double w = weight(m, dests[i], sources[i], op, true);
          const pixel_word c = f.colour(dests[i], sources[i]);
          for (int shift = 0; shift <= 16; shift += 8) {
            const double d = ch(dests[i], shift);
            ASSERT_NEAR(ch(out[i], shift), d + (ch(c, shift) - d) * w, 1.0) << f.name << "_" << m.name;
          }
        }
      }
    }
  }
}

TEST(HueFamilies, ColoursFollowTheirModel) {
  struct Case {
    CompositeFamily family;
    pixel_word d, s, want;
  };
  const Case cases[] = {
      {kFamily_hue, 0x00FF0000, 0x000000FF, 0x000000FF},         // red takes blue's hue
      {kFamily_luminosity, 0x00FF0000, 0x00000000, 0x00000000},  // and black's brightness
      {kFamily_color, 0x00808080, 0x0000FF00, 0x00008000},       // grey takes green, keeps brightness
      {kFamily_saturation, 0x00FF8080, 0x000000FF, 0x00FF0000},  // full saturation from blue
  };
  IRIPCombine::float_combine_opacity = 65535;
  for (const Case& c : cases) {
    pixel_word d = c.d, s = c.s;
    RIP_fc_member(c.family, kItemUnmask, kBackgroundFlat)(&d, &s, 1);
    EXPECT_EQ(d, c.want) << c.family << std::hex << " got " << d;
  }
}

// Exact results at the ends: a clear source leaves, an opaque one at full
// opacity gives the method's colour exactly.
TEST(FloatCombine, ExactEdgeResults) {
  struct Case {
    FloatCombineProc proc;
    unsigned op;
    pixel_word d, s, want;
    const char* what;
  };
  const Case cases[] = {
      {RIP_fc_max_mask_flat, 65535, 0x33000000, 0x00ABCDEF, 0x33ABCDEF, "opaque copies"},
      {RIP_fc_max_mask_flat, 65535, 0x33000000, 0xFFABCDEF, 0x33000000, "clear leaves"},
      {RIP_fc_opacity_mask_flat, 65535, 0x00000000, 0x00ABCDEF, 0x00ABCDEF, "opaque at full opacity copies"},
      {RIP_fc_opacity_mask_flat, 65535, 0x00000000, 0x01FFFFFF, 0x00FEFEFE, "one step of mask"},
      {RIP_fc_opacity_mask_flat, 32768, 0x00000000, 0x00FFFFFF, 0x007F7F7F, "half opacity"},
      {RIP_fc_opacity_unmask_norm, 65535, 0xFF000000, 0x00FFFFFF, 0xFFFFFFFF, "clear destination mask"},
      {RIP_fc_mul_unmask_flat, 65535, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, "white x white stays white"},
      {RIP_fc_mul_mask_flat, 65535, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, "opaque is opaque"},
      {RIP_fc_mul_mask_norm, 65535, 0xFFFFFFFF, 0x00000000, 0xFF000000, "full background factor is full"},
      {RIP_fc_opacity_invmask_inv, 65535, 0x00000000, 0xFFFFFFFF, 0x00FFFFFF, "inverted masks at full"},
      {RIP_fc_screen_unmask_flat, 65535, 0x00808080, 0x00808080, 0x00C0C0C0, "screen of halves"},
      {RIP_fc_overlay_unmask_flat, 65535, 0x00FF80FF, 0x00000000, 0x00FF01FF, "overlay keeps white"},
      {RIP_fc_soft_light_unmask_flat, 65535, 0x00808080, 0x00FFFFFF, 0x00A0A0A0, "soft light rounds"},
      {RIP_fc_difference_mask_flat, 65535, 0x00000000, 0x00FFFFFF, 0x00FFFFFF, "difference at full"},
      {RIP_fc_rev_unmask_flat, 65535, 0x7F102030, 0x00123456, 0x7FEFDFCF, "inverse of destination"},
      {RIP_fc_zb_unmask_flat, 65535, 0x00808080, 0x00808080, 0x00808080, "equal brightness stays"},
      {RIP_fc_saturation_unmask_flat, 65535, 0x00FF0000, 0x00808080, 0x00FF0000, "grey source passes over"},
      {RIP_fc_saturation_invmask_inv, 65535, 0x00FF0000, 0xFF808080, 0x00FFFFFF, "grey source desaturates"},
      {RIP_fc_dye_mask_flat, 65535, 0x00FFFFFF, 0x00808080, 0x00808080, "opaque dye on white"},
      {RIP_fc_gelcover_mask_flat, 65535, 0x00123456, 0x00ABCDEF, 0x00ABCDEF, "opaque gel covers"},
      {RIP_fc_viewmask_flat, 65535, 0x11123456, 0x80FFFFFF, 0x11808080, "mask as grey"},
      {RIP_fc_max_viewmask_flat, 65535, 0x11123456, 0x00FFFFFF, 0x11000000, "opaque mask is black"},
      {RIP_fc_zero_opacity, 65535, 0x11123456, 0x00FFFFFF, 0x11123456, "nothing"},
  };
  for (const Case& c : cases) {
    IRIPCombine::float_combine_opacity = uint16_t(c.op);
    pixel_word d = c.d, s = c.s;
    c.proc(&d, &s, 1);
    EXPECT_EQ(d, c.want) << c.what << std::hex << " got " << d;
  }
}

// Normal at full opacity takes eight opaque source pixels at once and blends
// the others: runs where the opaque and partial pixels fall at every place
// around the eight-pixel steps, in the form the processor runs and in the
// scalar one. Expected: an opaque pixel's own colour under the destination's
// mask byte; another, d + ((s - d) * ((255 - T) * 257 >> 1) + 16383) >> 15.
TEST(FloatCombine, NormalAtFullOpacityTakesOpaqueSourcesWholeAndBlendsTheRest) {
  struct Layout {
    const char* what;
    int length;
    bool (*opaque)(int i);
  };
  const Layout layouts[] = {
      {"all opaque", 40, [](int) { return true; }},
      {"one partial pixel in every eight", 64, [](int i) { return i % 9 != 4; }},
      {"opaque runs of eight off the steps", 61, [](int i) { return (i + 3) / 8 % 2 == 0; }},
      {"opaque runs of seven", 57, [](int i) { return i % 14 < 7; }},
      {"alternating", 33, [](int i) { return i % 2 == 0; }},
  };
  std::mt19937 rng(7);
  const uint16_t saved = IRIPCombine::float_combine_opacity;
  IRIPCombine::float_combine_opacity = 65535;
  for (const Layout& layout : layouts) {
    std::vector<pixel_word> src(size_t(layout.length)), dst(src.size()), want(src.size());
    for (int i = 0; i < layout.length; ++i) {
      const pixel_word top = layout.opaque(i) ? 0 : 1 + rng() % 255;  // 255: clear, left alone
      src[i] = top << 24 | (rng() & 0x00FFFFFF);
      dst[i] = rng();
      const int h = int((255 - top) * 257) >> 1;
      want[i] = dst[i] & 0xFF000000;
      for (int shift = 0; shift <= 16; shift += 8) {
        const int dc = ch(dst[i], shift), sc = ch(src[i], shift);
        want[i] |= pixel_word(dc + (((sc - dc) * h + 16383) >> 15)) << shift;
      }
    }
    for (bool scalar : {false, true}) {
      set_force_scalar_combine(scalar);
      const FloatCombineProc proc = RIP_fc_member(kFamily_max, kItemMask, kBackgroundFlat);
      set_force_scalar_combine(false);
      std::vector<pixel_word> got = dst, source = src;
      proc(got.data(), source.data(), short(got.size()));
      for (size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i], want[i]) << layout.what << (scalar ? " (scalar)" : "") << " pixel " << i << std::hex
                                   << " d " << dst[i] << " s " << src[i];
    }
  }
  IRIPCombine::float_combine_opacity = saved;
}

TEST_F(MaskKeepingRuns, ClearSourceUnderItemMaskLeavesEveryFamily) {
  for (int f = 0; f < kCompositeFamilyCount; ++f) {
    if (f == kFamily_rev || f == kFamily_dissolve) continue;  // rev ignores colour but not the mask; below
    IRIPCombine::float_combine_opacity = 65535;
    pixel_word src[] = {0xFF123456, 0xFFFFFFFF, 0xFF000000};
    pixel_word dst[] = {0x00ABCDEF, 0x80FFFFFF, 0x00000000};
    const pixel_word before[] = {dst[0], dst[1], dst[2]};
    RIP_fc_member(CompositeFamily(f), kItemMask, kBackgroundFlat)(dst, src, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(dst[i], before[i]) << "family " << f;
  }
}

TEST(FloatCombine, NothingHappensForEmptyOrNegativeCounts) {
  IRIPCombine::float_combine_opacity = 65535;
  pixel_word d = 0x00123456, s = 0x00FFFFFF;
  for (short count : {short(0), short(-1), short(-32768)}) {
    RIP_fc_max_unmask_flat(&d, &s, count);
    RIP_fc_screen_mask_flat(&d, &s, count);
    EXPECT_EQ(d, 0x00123456u);
  }
}

TEST(Dissolve, HashValues) {
  struct Case {
    short x, y;
    uint16_t want;
  };
  const Case cases[] = {{0, 0, 0}, {1, 0, 16919}, {2, 0, 15939}, {3, 0, 40143}, {100, 200, 6443}};
  for (const Case& c : cases) EXPECT_EQ(hash(c.x, c.y), c.want) << c.x << "," << c.y;
}

// Where the pattern draws its largest value: only a full weight takes the pixel there.
std::pair<short, short> LargestDrawPosition() {
  short x = 0, y = 0;
  while (hash(x, y) != 65535) {
    if (++x == 32767) x = 0, ++y;
  }
  return {x, y};
}

// Both procedure forms take the source where the weight beats the pattern's value at the pixel and
// leave the destination elsewhere; an opaque source weighs the opacity itself. The mask-keeping form
// copies the source colour under the destination's mask byte; the alpha-computing form composites
// the taken source over the destination.
TEST(Dissolve, BothFormsTakeTheSourceWhereTheWeightBeatsThePattern) {
  struct Case {
    const char* what;
    FloatCombineProc proc;
    unsigned op;
    bool at_largest_draw;  // start the run there instead of at x, y
    short x, y;
    int count;
    pixel_word d, s;
    pixel_word taken;  // the result where the source wins
    int tolerance;     // per channel
    bool tie_takes;    // a weight equal to the draw takes the pixel
  };
  const Case cases[] = {
      // White at 30000/65535 over opaque black: grey 116.7.
      {"alpha-computing, partial weight", RIP_fc_dissolve_mask_flat_alpha, 30000, false, 10, 20, 16,
       0x00000000, 0x00FFFFFF, 0x00757575, 1, true},
      {"alpha-computing, full weight", RIP_fc_dissolve_mask_flat_alpha, 65535, true, 0, 0, 1000, 0x00000000,
       0x00FFFFFF, 0x00FFFFFF, 0, true},
      {"mask-keeping, partial weight", RIP_fc_dissolve_unmask_flat, 30000, false, 50, 7, 12, 0x22000000,
       0x00FFFFFF, 0x22FFFFFF, 0, false},
      {"mask-keeping, full weight", RIP_fc_dissolve_mask_flat, 65535, true, 0, 0, 2, 0x40000000, 0x00ABCDEF,
       0x40ABCDEF, 0, true},
  };
  const auto [far_x, far_y] = LargestDrawPosition();
  const uint16_t saved_opacity = IRIPCombine::float_combine_opacity;
  for (const Case& c : cases) {
    const short x = c.at_largest_draw ? far_x : c.x, y = c.at_largest_draw ? far_y : c.y;
    std::vector<pixel_word> src(c.count, c.s), dst(c.count, c.d);
    IRIPCombine::float_combine_opacity = uint16_t(c.op);
    SetDissolvePosition(x, y);
    c.proc(dst.data(), src.data(), short(c.count));
    // The run moves the position on, so the next run continues the pattern.
    EXPECT_EQ(DissolveSeedX, short(x + c.count)) << c.what;
    EXPECT_EQ(DissolveSeedY, y) << c.what;
    int taken = 0;
    for (int i = 0; i < c.count; ++i) {
      const unsigned draw = hash(short(x + i), y);
      const bool takes = c.op > draw || (c.tie_takes && c.op == draw);
      taken += takes;
      const pixel_word want = takes ? c.taken : c.d;
      for (int shift = 0; shift <= 24; shift += 8)
        ASSERT_NEAR(ch(dst[i], shift), ch(want, shift), c.tolerance)
            << c.what << " pixel " << i << std::hex << " got " << dst[i];
    }
    // A run of this length meets both outcomes at a partial weight.
    if (!c.at_largest_draw) {
      EXPECT_TRUE(taken > 0 && taken < c.count) << c.what << " took " << taken;
    }
  }
  IRIPCombine::float_combine_opacity = saved_opacity;
}

TEST(Dissolve, PatternRepeatsAndFollowsProbability) {
  std::vector<pixel_word> src(4000, 0x00FFFFFF), first(4000, 0), again(4000, 0);
  IRIPCombine::float_combine_opacity = 16384;  // a quarter
  SetDissolvePosition(0, 3);
  RIP_fc_dissolve_unmask_flat(first.data(), src.data(), 4000);
  SetDissolvePosition(0, 3);
  RIP_fc_dissolve_unmask_flat(again.data(), src.data(), 4000);
  EXPECT_EQ(first, again);
  const long taken = std::count(first.begin(), first.end(), 0x00FFFFFFu);
  EXPECT_NEAR(taken / 4000.0, 0.25, 0.04);
}

TEST(Dissolve, ExtremeWeights) {
  std::vector<pixel_word> src(2000, 0x00FFFFFF);
  src[5] = 0xFFFFFFFF;  // clear under the item mask
  std::vector<pixel_word> dst(2000, 0x00000000);
  IRIPCombine::float_combine_opacity = 65535;
  SetDissolvePosition(0, 0);
  RIP_fc_dissolve_mask_flat(dst.data(), src.data(), 2000);
  for (size_t i = 0; i < dst.size(); ++i) EXPECT_EQ(dst[i], i == 5 ? 0u : 0x00FFFFFFu) << i;
}

}  // namespace
