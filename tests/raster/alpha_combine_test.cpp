// The alpha-computing combine procedures against the source-over compositing
// formula in double precision: co = as ab B + as Cs (1 - ab) + ab Cb (1 - as),
// ao = as + ab - as ab, with the blend B of each family.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "combine_test_support.h"
#include "hue_reference.h"
#include "outside/lumivane/ColourMixTables.h"
#include "raster/colour/ColourRoutines.h"
#include "raster/combine/CombineSetup.h"
#include "raster/combine/CompositeMethods.h"

namespace {

using combinetest::ch;

using Blend = double (*)(double cb, double cs);  // unpremultiplied, 0..1
// Equal to 1 - (1 - cb)(1 - cs), so either input at 1 gives 1. The upper half of hard_light reuses
// it.
double screen(double cb, double cs) { return cb + cs - cb * cs; }
// Both branches give cb at cs = 0.5, so the switch leaves no step. The argument order matters: the
// overlay row of kSeparable is this same function with destination and source exchanged.
double hard_light(double cb, double cs) { return cs <= 0.5 ? 2 * cs * cb : screen(cb, 2 * cs - 1); }
// The source chooses darkening or lightening, and cs = 0.5 leaves cb as it is. With cb = 128/255,
// cs = 0 gives cb squared, about 64 (0x40), and cs = 1 gives the square root, about 181 (0xB5);
// EdgeCases expects these same two values.
double soft_light(double cb, double cs) {
  if (cs <= 0.5) return cb - (1 - 2 * cs) * cb * (1 - cb);
  if (cb <= 0.125) return cb + (2 * cs - 1) * cb * (1 - cb) * (3 - 8 * cb);
  return cb + (2 * cs - 1) * (std::sqrt(cb) - cb);
}

// The blend sees one channel at a time, destination first and source second, on unpremultiplied
// values. Exchanging the two goes unnoticed in symmetric blends such as mul, but breaks rev,
// opacity and the light blends.
struct SeparableFamily {
  FloatCombineProc proc;
  const char* name;
  Blend blend;
};
const SeparableFamily kSeparable[] = {
    {RIP_fc_opacity_mask_flat_alpha, "opacity", [](double, double cs) { return cs; }},
    {RIP_fc_mul_mask_flat_alpha, "mul", [](double cb, double cs) { return cb * cs; }},
    {RIP_fc_screen_mask_flat_alpha, "screen", screen},
    {RIP_fc_rev_mask_flat_alpha, "rev", [](double cb, double) { return 1 - cb; }},
    {RIP_fc_darken_mask_flat_alpha, "darken", [](double cb, double cs) { return std::min(cb, cs); }},
    {RIP_fc_lighten_mask_flat_alpha, "lighten", [](double cb, double cs) { return std::max(cb, cs); }},
    {RIP_fc_difference_mask_flat_alpha, "difference",
     [](double cb, double cs) { return std::fabs(cb - cs); }},
    {RIP_fc_overlay_mask_flat_alpha, "overlay", [](double cb, double cs) { return hard_light(cs, cb); }},
    {RIP_fc_hard_light_mask_flat_alpha, "hard_light", hard_light},
    {RIP_fc_soft_light_mask_flat_alpha, "soft_light", soft_light},
};

// Unlike a separable blend, colour takes whole pixels, because a channel of its result may depend
// on all three channels of the inputs. It returns 8-bit channels, so the expected blend is already
// quantised to steps of 1/255.
struct HueFamily {
  FloatCombineProc proc;
  const char* name;
  pixel_word (*colour)(pixel_word d, pixel_word s);
};
// The procedures in the order of the shared rules.
const FloatCombineProc kHueProcs[] = {RIP_fc_hue_mask_flat_alpha,      RIP_fc_saturation_mask_flat_alpha,
                                      RIP_fc_color_mask_flat_alpha,    RIP_fc_luminosity_mask_flat_alpha,
                                      RIP_fc_colorize_mask_flat_alpha, RIP_fc_psc_mask_flat_alpha};
// Procedures and rules are paired by index alone. Reordering kHueProcs without the shared rules
// would compare a procedure with another family's colour function and report it under the wrong
// name.
const std::vector<HueFamily> kHueFamilies = [] {
  std::vector<HueFamily> out;
  for (size_t i = 0; i < std::size(kHueProcs); ++i)
    out.push_back(
        {kHueProcs[i], hue_reference::kHueFamilyRules[i].name, hue_reference::kHueFamilyRules[i].colour});
  return out;
}();

// The top byte stores transparency, not opacity: 0x00 gives 1, 0x80 gives about 0.498 and 0xFF
// gives exactly 0, which the later comparisons with zero rely on.
double alpha_of(pixel_word p) { return 1 - (p >> 24) / 255.0; }

// Checks one result pixel against co (per channel, premultiplied) and ao.
void expect_pixel(pixel_word got, const double co[3], double ao, const std::string& what) {
  // This keeps the division by ao below from running on a clear result, which must be exactly
  // clear black. The smallest non-zero alpha in these runs is 1/255 * 1/65535, about 6e-8, so the
  // limit catches true zeros only. Such a faint result must still carry the right colour, although
  // its top byte may round to 0xFF.
  if (ao <= 1e-9) {
    ASSERT_EQ(got, 0xFF000000u) << what;
    return;
  }
  ASSERT_NEAR(double(got >> 24), 255 * (1 - ao), 1.0) << what;
  for (int i = 0; i < 3; ++i) {
    // Pixels hold unpremultiplied colour, so co is divided by ao before it is scaled to 255. The
    // shifts run 16, 8, 0, and co must be filled in that same order.
    const double want = std::clamp(255 * co[i] / ao, 0.0, 255.0);
    ASSERT_NEAR(ch(got, 16 - 8 * i), want, 1.001) << what << " channel " << i;
  }
}

// The expectations are worked out from sources[i] and dests[i] after the run, so out[i] has to
// belong to the same index and the inputs must still hold their starting values.
struct AlphaRuns : combinetest::CombineRuns {
  void SetUp() override {
    // Opaque, almost opaque, about half, almost clear (alpha 1/255) and clear. All 25 source and
    // destination pairs occur 30 times, 750 pixels in all, and the fixed seed repeats the same
    // colours on each run. Clear pixels get random colours too, so a hidden colour that leaks into
    // the result shows up.
    const unsigned tops[] = {0, 1, 128, 254, 255};
    std::mt19937 rng(33);
    for (int rep = 0; rep < 30; ++rep) {
      for (unsigned ts : tops) {
        for (unsigned td : tops) {
          sources.push_back(ts << 24 | (rng() & 0x00FFFFFF));
          dests.push_back(td << 24 | (rng() & 0x00FFFFFF));
        }
      }
    }
  }
  // The source-over result with blend colours B[3] (0..1) for pixel i.
  void expect_over(size_t i, pixel_word got, const double blend[3], unsigned op, const std::string& what) {
    // The 16-bit opacity scales the source alpha only. An opaque source at 40000 over an opaque
    // destination has as = 0.610 and ab = 1, so the result is 0.610 of the blend plus 0.390 of the
    // destination colour.
    const double as = alpha_of(sources[i]) * op / 65535.0, ab = alpha_of(dests[i]);
    double co[3];
    for (int c = 0; c < 3; ++c) {
      const double cs = ch(sources[i], 16 - 8 * c) / 255.0, cb = ch(dests[i], 16 - 8 * c) / 255.0;
      co[c] = as * ab * blend[c] + as * cs * (1 - ab) + ab * cb * (1 - as);
    }
    expect_pixel(got, co, as + ab - as * ab, what);
  }
};

// Full, partial and the smallest non-zero opacity; the last shows whether precision survives when
// the source hardly counts.
const unsigned kOpacities[] = {65535, 40000, 1};

TEST_F(AlphaRuns, SeparableFamiliesMatchTheCompositingFormula) {
  for (const SeparableFamily& f : kSeparable) {
    for (unsigned op : kOpacities) {
      const auto out = run(f.proc, op);
      for (size_t i = 0; i < out.size(); ++i) {
        double blend[3];
        for (int c = 0; c < 3; ++c)
          blend[c] = f.blend(ch(dests[i], 16 - 8 * c) / 255.0, ch(sources[i], 16 - 8 * c) / 255.0);
        expect_over(i, out[i], blend, op, std::string(f.name) + " op " + std::to_string(op));
        // A failed ASSERT inside expect_over returns from that helper only, so the loop has to
        // stop itself or it would go on to report further pixels.
        if (HasFatalFailure()) return;
      }
    }
  }
}

TEST_F(AlphaRuns, HueFamiliesMatchTheCompositingFormula) {
  for (const HueFamily& f : kHueFamilies) {
    for (unsigned op : kOpacities) {
      const auto out = run(f.proc, op);
      for (size_t i = 0; i < out.size(); ++i) {
        // Only the three colour channels of this word are used. Its top byte is ignored, since
        // expect_over takes the alphas from the original pixels.
        const pixel_word b = f.colour(dests[i], sources[i]);
        const double blend[3] = {ch(b, 16) / 255.0, ch(b, 8) / 255.0, ch(b, 0) / 255.0};
        expect_over(i, out[i], blend, op, f.name);
        if (HasFatalFailure()) return;
      }
    }
  }
}

TEST_F(AlphaRuns, BrighterPixelGoesOnTop) {
  for (unsigned op : kOpacities) {
    const auto out = run(RIP_fc_zb_mask_flat_alpha, op);
    for (size_t i = 0; i < out.size(); ++i) {
      auto luma = [](pixel_word c) { return 30 * ch(c, 16) + 59 * ch(c, 8) + 11 * ch(c, 0); };
      // The comparison is strict, so at equal luma the destination stays on top. Luma ignores
      // alpha: a brighter pixel counts as the top one even when it is nearly or fully clear.
      const bool source_on_top = luma(dests[i]) < luma(sources[i]);
      const pixel_word top = source_on_top ? sources[i] : dests[i];
      const pixel_word below = source_on_top ? dests[i] : sources[i];
      // The opacity belongs to the source, wherever it lies.
      const double at = alpha_of(top) * (source_on_top ? op / 65535.0 : 1.0);
      // With the destination on top, the opacity thins the source beneath it, which shows only
      // where the destination is not opaque.
      const double ab = alpha_of(below) * (source_on_top ? 1.0 : op / 65535.0);
      double co[3];
      for (int c = 0; c < 3; ++c)
        co[c] = at * ch(top, 16 - 8 * c) / 255.0 + (1 - at) * ab * ch(below, 16 - 8 * c) / 255.0;
      expect_pixel(out[i], co, at + ab - at * ab, "zb");
      if (HasFatalFailure()) return;
    }
  }
}

// The index is cut down to a whole number, not rounded, and anything past either end of the table
// takes the end entry.
double density(double x) {
  return Lumivane::getDensityTable()[std::clamp(long(x), 0L, long(Lumivane::kDensityTableLength - 1))];
}
// Dividing by 1024 is undone by the callers, which multiply by 1024 before calling density.
// Rounding matters for gelcover, whose covered colour is fractional.
double absorption(double y) {
  return Lumivane::getAbsorptionTable()[std::clamp(std::lround(y), 0L, 255L)] / 1024.0;
}

TEST_F(AlphaRuns, DyeMixesAlphaWeightedAbsorptions) {
  for (unsigned op : kOpacities) {
    const auto out = run(RIP_fc_dye_mask_flat_alpha, op);
    for (size_t i = 0; i < out.size(); ++i) {
      const double as = alpha_of(sources[i]) * op / 65535.0, ab = alpha_of(dests[i]);
      const double ao = as + ab - as * ab;
      ASSERT_NEAR(double(out[i] >> 24), ao == 0 ? 255 : 255 * (1 - ao), 1.0);
      // Clear over clear has no covered alpha to average over, so only its top byte is checked
      // here; EdgeCases pins the colour of that result.
      if (ao == 0) continue;
      // The three weighted terms sum to as * ps + ab * pb. For two opaque pixels the absorptions
      // therefore simply add, while over a clear destination the source's own absorption comes
      // back.
      for (int c = 0; c < 3; ++c) {
        const double ps = absorption(ch(sources[i], 16 - 8 * c)), pb = absorption(ch(dests[i], 16 - 8 * c));
        // Absorption of the layered paint, averaged over the covered alpha.
        const double mixed = (as * ab * (ps + pb) + ab * (1 - as) * pb + as * (1 - ab) * ps) / ao;
        ASSERT_NEAR(ch(out[i], 16 - 8 * c), density(mixed * 1024), 1.0)
            << "dye op " << op << std::hex << " d " << dests[i] << " s " << sources[i];
      }
    }
  }
}

TEST_F(AlphaRuns, GelCoverCoversThenDyes) {
  for (unsigned op : kOpacities) {
    const auto out = run(RIP_fc_gelcover_mask_flat_alpha, op);
    for (size_t i = 0; i < out.size(); ++i) {
      const double as = alpha_of(sources[i]) * op / 65535.0, ab = alpha_of(dests[i]);
      // A source alpha of 0.5 splits into p = 0.25 of cover and g = 0.25 of gel. At alpha 1 the
      // gel part is 0 and the source just covers, as the "opaque gel covers" case expects.
      const double p = as * as, ac = ab + p - ab * p;  // cover by the square of the alpha
      const double g = as - p, af = g + ac - ac * g;   // then gel with the rest
      ASSERT_NEAR(double(out[i] >> 24), 255 * (1 - af), 1.0);
      // Both alphas are divisors below. They are zero together, when source and destination are
      // both clear, and the alpha check above has already run by then.
      if (af == 0 || ac == 0) continue;
      for (int c = 0; c < 3; ++c) {
        const int s = ch(sources[i], 16 - 8 * c), d = ch(dests[i], 16 - 8 * c);
        // First step: the source laid over the destination with alpha p, unpremultiplied by ac.
        // The second step treats this colour as the destination of a dye mix with alpha g.
        const double covered = (s * p + d * ab * (1 - p)) / ac;
        const double cc = absorption(covered), gg = absorption(s);
        const double x = (ac * g * (cc + gg) + ac * (1 - g) * cc + g * (1 - ac) * gg) / af;
        ASSERT_NEAR(ch(out[i], 16 - 8 * c), density(x * 1024), 1.0)
            << "gelcover op " << op << std::hex << " d " << dests[i] << " s " << sources[i];
      }
    }
  }
}

TEST(AlphaCombine, EdgeCases) {
  // The tolerance applies to each of the four bytes, transparency included; 0 demands the exact
  // word.
  struct Case {
    FloatCombineProc proc;
    unsigned op;
    pixel_word d, s, want;
    int tolerance;
    const char* what;
  };
  const Case cases[] = {
      {RIP_fc_opacity_mask_flat_alpha, 65535, 0x00000000, 0x00FFFFFF, 0x00FFFFFF, 1, "opaque over opaque"},
      {RIP_fc_opacity_mask_flat_alpha, 65535, 0xFF000000, 0x00ABCDEF, 0x00ABCDEF, 1, "opaque over clear"},
      {RIP_fc_soft_light_mask_flat_alpha, 32768, 0xFF000000, 0x00ABCDEF, 0x7FABCDEF, 1,
       "soft light over clear"},
      {RIP_fc_soft_light_mask_flat_alpha, 65535, 0x00808080, 0x00000000, 0x00404040, 1,
       "black soft light darkens"},
      {RIP_fc_soft_light_mask_flat_alpha, 65535, 0x00808080, 0x00FFFFFF, 0x00B5B5B5, 1,
       "white soft light lightens"},
      {RIP_fc_rev_mask_flat_alpha, 65535, 0x00102030, 0x00ABCDEF, 0x00EFDFCF, 1, "rev inverts"},
      {RIP_fc_rev_mask_flat_alpha, 65535, 0xFF102030, 0x00ABCDEF, 0x00ABCDEF, 1, "rev over clear"},
      {RIP_fc_zb_mask_flat_alpha, 32768, 0x00FFFFFF, 0x00000000, 0x00FFFFFF, 1, "brighter destination stays"},
      {RIP_fc_zb_mask_flat_alpha, 32768, 0x00000000, 0x00FFFFFF, 0x007F7F7F, 1, "brighter source at half"},
      {RIP_fc_zb_mask_flat_alpha, 65535, 0x80FFFFFF, 0x00000000, 0x007F7F7F, 1,
       "brighter clearer destination"},
      {RIP_fc_saturation_mask_flat_alpha, 65535, 0x00FF0000, 0x00808080, 0x00FFFFFF, 0, "grey desaturates"},
      {RIP_fc_dye_mask_flat_alpha, 65535, 0x00FFFFFF, 0x00808080, 0x00808080, 1, "dye on white"},
      {RIP_fc_dye_mask_flat_alpha, 65535, 0xFF000000, 0xFF000000, 0xFFFFFFFF, 0,
       "dye of nothing: clear white"},
      {RIP_fc_gelcover_mask_flat_alpha, 65535, 0xFF000000, 0xFF000000, 0xFFFFFFFF, 0,
       "gel of nothing: clear white"},
      {RIP_fc_gelcover_mask_flat_alpha, 65535, 0x00123456, 0x00ABCDEF, 0x00ABCDEF, 1, "opaque gel covers"},
  };
  for (const Case& c : cases) {
    // The procedures take no opacity argument but read this shared setting, so it must be set
    // before the call. It keeps its value afterwards.
    IRIPCombine::float_combine_opacity = uint16_t(c.op);
    // The procedure writes its result over d, so the constant case is copied first.
    pixel_word d = c.d, s = c.s;
    c.proc(&d, &s, 1);
    for (int shift = 0; shift <= 24; shift += 8) {
      EXPECT_NEAR(ch(d, shift), ch(c.want, shift), c.tolerance) << c.what << std::hex << " got " << d;
    }
  }
}

TEST(AlphaCombine, ClearOverClearStaysClearInEveryFamily) {
  IRIPCombine::float_combine_opacity = 65535;
  for (int f = 0; f < kCompositeFamilyCount; ++f) {
    const FloatCombineProc proc = RIP_fc_alpha_member(CompositeFamily(f));
    // Families without an alpha procedure are passed over, and so is dissolve.
    if (proc == nullptr || f == kFamily_dissolve) continue;
    // Both pixels are fully clear but carry colours, and neither colour may survive into the
    // result.
    pixel_word d = 0xFF123456, s = 0xFFABCDEF;
    proc(&d, &s, 1);
    // The table mixes leave a clear pixel of whatever colour the tables give.
    if (f == kFamily_dye || f == kFamily_gelcover) d &= 0xFF000000;
    EXPECT_EQ(d, 0xFF000000u) << "family " << f;
  }
}

// The count is signed: zero and negative counts must both leave the destination untouched, so a
// loop that only stops on reaching exactly zero would fail with -5.
TEST(AlphaCombine, NothingForEmptyCounts) {
  pixel_word d = 0x12345678, s = 0;
  RIP_fc_screen_mask_flat_alpha(&d, &s, 0);
  RIP_fc_dye_mask_flat_alpha(&d, &s, -5);
  EXPECT_EQ(d, 0x12345678u);
}

}  // namespace
