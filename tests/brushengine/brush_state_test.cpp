// The brush state's scaled grain and opacity forms, the mixing routines and the engine start.

#include <gtest/gtest.h>

#include <cstring>

#include "DabTestSupport.h"
#include "TestHost.h"
#include "brushengine/BrushEngineInit.h"
#include "brushengine/core/BrushStateSetters.h"
#include "brushengine/core/MixRoutines.h"
#include "raster/RIP.h"

namespace {

constexpr int32_t kOne = 0x10000;

struct ScaledForms {
  int32_t value;
  uint16_t x16447, x516, x258, clamped, x257;
};

void ExpectForms(const ScaledForms& want, int32_t value, uint16_t x16447, uint16_t x516, uint16_t x258,
                 uint16_t clamped, uint16_t x257) {
  EXPECT_EQ(value, want.value);
  EXPECT_EQ(x16447, want.x16447);
  EXPECT_EQ(x516, want.x516);
  EXPECT_EQ(x258, want.x258);
  EXPECT_EQ(clamped, want.clamped);
  EXPECT_EQ(x257, want.x257);
}

TEST(BrushStateGrain, MapsIntoTheVariantsRangeAndScales) {
  struct Case {
    const char* name;
    int32_t g;
    float min_grain, max_grain;
    ScaledForms want;
  } cases[] = {
      {"whole grain", kOne, 0, 1, {0x10000, 16447, 516, 258, 65535, 257}},
      {"none", 0, 0, 1, {0, 0, 0, 0, 0, 0}},
      // 0.5 x 16447 = 8223.5 and 0.5 x 257 = 128.5 round up.
      {"half", kOne / 2, 0, 1, {0x8000, 8224, 258, 129, 32768, 129}},
      // m = 0.2 + 0.5 x 0.4 = 0.4: 26214.4 -> 26214; 0.4 x 16447 = 6578.8.
      {"inside a narrower range", kOne / 2, 0.2f, 0.6f, {26214, 6579, 206, 103, 26214, 103}},
      // 4.0 x 16447 = 65788 does not fit 16 bits: the form saturates rather than wrapping to 252.
      {"above 3.98 saturates", kOne, 0, 4, {4 * kOne, 65535, 2064, 1032, 65535, 1028}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestHost host;
    host.bdef.min_grain = c.min_grain;
    host.bdef.max_grain = c.max_grain;
    set_brush_state_grain(c.g);
    const BrushStateRec& s = host.bsr;
    ExpectForms(c.want, s.grain, s.grain_x16447, s.grain_x516, s.grain_x258, s.grain_clamped, s.grain_x257);
  }
}

TEST(BrushStateOpacity, KeepsTheFullValueAndScalesIt) {
  struct Case {
    const char* name;
    int32_t o;
    ScaledForms want;
  } cases[] = {
      {"whole", kOne, {kOne, 16447, 516, 258, 65535, 257}},
      // 0.25 x 16447 = 4111.75, x 258 = 64.5, x 257 = 64.25.
      {"quarter", kOne / 4, {kOne / 4, 4112, 129, 65, 16384, 64}},
      // Only the 16.16 form stops at 65535; the scaled forms come from the full value.
      {"double", 2 * kOne, {2 * kOne, 32894, 1032, 516, 65535, 514}},
      // Wrapped, 4.0 x 16447 would be 252: about 0.4 % instead of full opacity.
      {"four saturates", 4 * kOne, {4 * kOne, 65535, 2064, 1032, 65535, 1028}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestHost host;
    set_brush_state_opacity(c.o);
    const BrushStateRec& s = host.bsr;
    ExpectForms(c.want, s.opacity, s.opacity_x16447, s.opacity_x516, s.opacity_x258, s.opacity_clamped,
                s.opacity_x257);
  }
}

TEST(BrushState, StartsWithTheDocumentedValues) {
  BrushStateRec s;
  EXPECT_EQ(s.cur_color, 0u);
  EXPECT_EQ(s.bkg_color, 0x00FFFFFFu);
  EXPECT_EQ(s.paper_color, 0x00FFFFFFu);
  // The initial forms are those of grain and opacity 1.0.
  ExpectForms({kOne, 16447, 516, 258, 65535, 257}, s.grain, s.grain_x16447, s.grain_x516, s.grain_x258,
              s.grain_clamped, s.grain_x257);
  ExpectForms({kOne, 16447, 516, 258, 65535, 257}, s.opacity, s.opacity_x16447, s.opacity_x516,
              s.opacity_x258, s.opacity_clamped, s.opacity_x257);
  EXPECT_EQ(s.depth8, s.depth >> 8);
  EXPECT_EQ(s.smoothing8, s.smoothing >> 8);
  EXPECT_EQ(s.selection_mode, 1);
  EXPECT_EQ(s.wet_mode, 2);
  EXPECT_EQ(s.mask_step, 4);
}

TEST(BrushStateColours, SettersStoreAndAColourChangeStalesTheMixerWells) {
  TestHost host;
  set_brush_state_cur_color(0x00123456);
  set_brush_state_bkg_color(0x00ABCDEF);
  EXPECT_EQ(host.bsr.cur_color, 0x00123456u);
  EXPECT_EQ(host.bsr.bkg_color, 0x00ABCDEFu);

  brush_color_change();  // no mixer: nothing to call
  static int invalidations;
  invalidations = 0;
  host.functions.InvalidateMixerWells = [] { ++invalidations; };
  host.Install();
  brush_color_change();
  EXPECT_EQ(invalidations, 1);
}

TEST(LocalMix, ColourEndsAndDepthMix) {
  override_depth = false;
  const uint32_t a = 0x12345678, b = 0xFF9ABCDE;
  EXPECT_EQ(LocalMix(a, b, 255), 0x00345678u);
  EXPECT_EQ(LocalMix(a, b, 0), 0x009ABCDEu);
  // Per channel b + ((a - b) x 128 x 257 + 32768) / 65536, floored: 0x9A + floor(-102 x 0.50195 + 0.5).
  EXPECT_EQ((LocalMix(a, b, 128) >> 16) & 255, uint32_t(0x9A - 51));

  override_depth = true;
  struct Case {
    int32_t a, b;
    int f;
  } cases[] = {{1000, 0, 255}, {1000, 0, 0}, {-400, 600, 128}, {0, 70000, 64}};
  for (const Case& c : cases) {
    const int64_t weight = c.f * 257 / 4;
    const int64_t want = c.b + ((weight * (int64_t(c.a) - c.b) + 8192) >> 14);
    EXPECT_EQ(int32_t(LocalMix(uint32_t(c.a), uint32_t(c.b), c.f)), want) << c.a << " " << c.b << " " << c.f;
  }
  override_depth = false;
}

TEST(WatercolourMixes, DyeAndWaterAdd) {
  TestHost host;
  short absorption[256];
  for (int i = 0; i < 256; ++i) absorption[i] = short(i * 2);
  host.bsr.absorption_table = absorption;

  dyePixel dye;
  dye.Store(10, 20, 30);
  // Half an amount of 0x00FF8040: cyan += 510 / 2, magenta += 256 / 2, yellow += 128 / 2.
  dyePixel out = WCDyeAdd(0x00FF8040, dye, kOne / 2);
  EXPECT_EQ(out.GetCyan(), 10 + 255);
  EXPECT_EQ(out.GetMagenta(), 20 + 128);
  EXPECT_EQ(out.GetYellow(), 30 + 64);
  // A field that would pass 1023 stays at 1023.
  dye.Store(1000, 0, 0);
  EXPECT_EQ(WCDyeAdd(0x00FF0000, dye, kOne).GetCyan(), 1023);

  host.bdef.wetness = 2.0f;
  EXPECT_FLOAT_EQ(WCWaterAdd(0.5f, kOne / 4), 1.0f);
}

TEST(BrushEngineInit, WritesTheMinimalVariant) {
  DabHost host;
  OpenResourceFile resources(kProgramResources);
  host.application_rsrcid = resources.ref();
  host.bdef.dab_type = 7;
  host.bdef.stroke_type = 2;
  host.bdef.behavior_flags = 0xFFFF;
  host.bdef.version_number = 10;
  host.bdef.variant_name[0] = 3;
  host.bdef.radius = 30;
  ASSERT_TRUE(BrushEngine_brush_init(*RIP_instance()));
  EXPECT_EQ(brush_engine_rip(), RIP_instance());
  const BrushDefinition& d = host.bdef;
  EXPECT_EQ(d.version_number, 0);
  EXPECT_EQ(d.variant_name[0], 0);
  EXPECT_EQ(d.dab_type, 0);
  EXPECT_EQ(d.stroke_type, 0);
  EXPECT_EQ(d.behavior_flags, 0u);
  EXPECT_FLOAT_EQ(d.radius, 4.0f);
  EXPECT_FLOAT_EQ(d.min_radius_fraction, 1.0f);
  EXPECT_FLOAT_EQ(d.radius_log, 1.01f);
  EXPECT_FLOAT_EQ(d.thinness, 1.0f);
}

// A program started again in the same process starts the engine again: the state a stroke of the
// last program left (a blender's grain and opacity, which the rake's first dabs read) goes back to
// its start values, and the tables installed into the state stay.
TEST(BrushEngineInit, StartsTheBrushStateFromItsStartValuesKeepingItsTables) {
  DabHost host;
  OpenResourceFile resources(kProgramResources);
  host.application_rsrcid = resources.ref();
  short absorption[256] = {};
  unsigned char density[256] = {};
  uint32_t mask[256] = {};
  BrushStateRec& s = host.bsr;
  s.absorption_table = absorption;
  s.density_table = density;
  s.mask_table = mask;
  s.grain = 0x5800;
  s.grain_x16447 = 5654;
  s.opacity = 0;
  s.opacity_x16447 = s.opacity_x257 = 0;
  s.depth = 0x8000;
  s.depth8 = 128;
  s.selection_mode = 3;
  ASSERT_TRUE(BrushEngine_brush_init(*RIP_instance()));
  ExpectForms({0x10000, 16447, 516, 258, 65535, 257}, s.grain, s.grain_x16447, s.grain_x516, s.grain_x258,
              s.grain_clamped, s.grain_x257);
  ExpectForms({0x10000, 16447, 516, 258, 65535, 257}, s.opacity, s.opacity_x16447, s.opacity_x516,
              s.opacity_x258, s.opacity_clamped, s.opacity_x257);
  EXPECT_EQ(s.depth, 0x10000);
  EXPECT_EQ(s.depth8, 256);
  EXPECT_EQ(s.selection_mode, 1);
  EXPECT_EQ(s.absorption_table, absorption);
  EXPECT_EQ(s.density_table, density);
  EXPECT_EQ(s.mask_table, mask);
}

}  // namespace
