/*
 * Checks arithmetic that the brushes share: blending a paint pixel into a canvas pixel, looking up
 * gradient and pattern colours, turning tracking points into floats, finding wrap-around aliases
 * and running the paint well. Much of this code reads its settings from host state instead of
 * arguments, so a test first writes to the BrushObjectsHost members and then calls the function.
 * Tests that replace a host function call host.Install() afterwards. The replacements are lambdas
 * without captures, so they hand back what they saw through globals or statics.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BrushObjectsHost.h"
#include "brushengine/ColourJitter.h"
#include "picture/model/Canvas.h"

namespace {

struct MixFixture : ::testing::Test {
  BrushObjectsHost host;
};

// An amount of 65536 is full paint, and the result keeps the destination's top byte, 0x40. At half
// paint in mode 1 red is (255 + 16) / 2 = 135.5, rounded to 0x88. In mode 2 red moves by 64/255 of
// the difference: 16 + 239 * 64 / 255 is about 76, or 0x4C. Mode 3 uses 191/255 and gives 195, or
// 0xC3.
TEST_F(MixFixture, NewBrushMixByModeAndAmount) {
  const CPixel src{0x00FF8000}, dst{0x40102030};
  struct Case {
    uint8_t mode;
    long amount;
    uint32_t expected;
  };
  // Mode 2 weights by the top byte 0x40, mode 3 by 255 - 0x40.
  const Case cases[] = {
      {1, 65536, 0x40FF8000}, {1, 0, 0x40102030},     {1, 32768, 0x40885018},
      {2, 65536, 0x404C3824}, {3, 65536, 0x40C3680C}, {3, 0, 0x40102030},
  };
  for (const Case& c : cases) {
    host.bsr.mix_mode = c.mode;
    EXPECT_EQ(NewBrushMix(src, dst, c.amount).v, c.expected) << int(c.mode) << " " << c.amount;
  }
}

TEST_F(MixFixture, NewBrushMixOnATransparencyLayer) {
  host.bsr.layer_alpha_write = 1;
  const CPixel dst{0xFF000000};  // fully transparent
  // Coverage 0 leaves the pixel as it was.
  EXPECT_EQ(NewBrushMix(CPixel{0x00FF0000}, dst, 0).v, dst.v);
  // Full paint makes it opaque in the source colour.
  EXPECT_EQ(NewBrushMix(CPixel{0x00FF0000}, dst, 65536).v, 0x00FF0000u);
}

// In depth drawing v holds one number from 0 to 65535 instead of colour bytes. The largest product
// here, 65535 * 65535, does not fit a signed 32-bit integer, so the mix needs wider arithmetic
// before it clamps.
TEST_F(MixFixture, NewBrushMixDepthStaysInRangeWithoutOverflow) {
  host.bsr.depth_drawing = 1;
  host.bdef.dab_type = 5;
  host.bsr.depth_mix_weight = 1;
  host.bsr.depth_mix_factor = 0xFFFF;
  host.bsr.depth8 = 0;
  // Amount 0 keeps the destination whatever else is set.
  EXPECT_EQ(NewBrushMix(CPixel{65535}, CPixel{100}, 0).v, 100u);
  // Half range and more: in 32 bits the change flipped sign; here it moves toward the source,
  // clamped to the depth range.
  EXPECT_EQ(NewBrushMix(CPixel{65535}, CPixel{0}, 65536).v, 65535u);
  EXPECT_EQ(NewBrushMix(CPixel{0}, CPixel{65535}, 65536).v, 0u);
  // In range: a small factor moves by a fraction of the difference.
  host.bsr.depth_mix_factor = 128;  // one half
  // The factor counts in 256ths: 200 + (1200 - 200) * 128 / 256 = 700.
  EXPECT_EQ(NewBrushMix(CPixel{1200}, CPixel{200}, 65536).v, 700u);
  // The depth amount adds, or digs when subtracting.
  host.bsr.depth_mix_weight = 0;
  host.bsr.depth8 = 256;
  // The weight is 0, so the source depth of 0 has no pull and depth8 alone moves the value: 1000 +
  // 256 = 1256. With the mask set below, the same 256 is taken off and leaves 744.
  EXPECT_EQ(NewBrushMix(CPixel{0}, CPixel{1000}, 32768).v, 1256u);
  host.bsr.z_drawing_mask = 8;
  EXPECT_EQ(NewBrushMix(CPixel{0}, CPixel{1000}, 32768).v, 744u);
  // Digging deeper than the 100 that is there stops at 0 instead of wrapping round.
  EXPECT_EQ(NewBrushMix(CPixel{0}, CPixel{100}, 65536).v, 0u);
  // Any amount stays inside 0..65535.
  host.bsr.z_drawing_mask = 0;
  host.bsr.depth8 = 0xFFFF;
  host.bsr.depth_mix_weight = 1;
  host.bsr.depth_mix_factor = 0xFFFF;
  // v is unsigned, so a result that slipped below zero would show up as a huge number. The one
  // upper bound therefore covers both ends of the range.
  for (long amount : {1L, 40000L, 65536L})
    for (uint32_t s : {0u, 65535u})
      for (uint32_t d : {0u, 32768u, 65535u}) EXPECT_LE(NewBrushMix(CPixel{s}, CPixel{d}, amount).v, 65535u);
}

TEST_F(MixFixture, NewBrushMaskMix) {
  EXPECT_EQ(NewBrushMaskMix(255, 0, 65536), 255);
  EXPECT_EQ(NewBrushMaskMix(255, 0, 0), 0);
  // Half way from the destination 200 to the source 0.
  EXPECT_EQ(NewBrushMaskMix(0, 200, 32768), 100);
}

TEST_F(MixFixture, GradientLookupIndexesTheRamp) {
  EXPECT_EQ(GradientLookup(0.5f).v, 0u);  // no ramp
  static gradient_ramp ramp;
  // Each entry holds its index plus 1, so that entry 0 can be told from the 0 that is answered
  // when there is no ramp. The lookup scales by 4096, so 0.5 reads entry 2048, and positions
  // outside 0 to 1 are held to the end entries.
  for (int i = 0; i <= 4096; ++i) ramp.colors[i] = uint32_t(i) + 1;
  host.ramp = &ramp;
  EXPECT_EQ(GradientLookup(-0.1f).v, 1u);
  EXPECT_EQ(GradientLookup(0.5f).v, 2048u + 1);
  EXPECT_EQ(GradientLookup(1.0f).v, 4096u + 1);
  EXPECT_EQ(GradientLookup(2.0f).v, 4096u + 1);
}

long sampled_x = 0, sampled_y = 0;

TEST_F(MixFixture, PatternLookupSamplesTheSourceOrAnswersTheBrushColour) {
  // CBrushInit comes first because it creates the host.globals object that the next line writes
  // to.
  ASSERT_TRUE(CBrushInit());
  host.globals->color = CPixel{0x00336699};
  // No clone source chosen yet.
  EXPECT_EQ(PatternLookup(0.5f, 0.5f).v, 0x00336699u);
  EXPECT_EQ(PatternLookup(0.5f, 0.5f, 1.0f).v, 0x00336699u);
  host.functions.pb_get_tmap_alpha = [](picture*, long x, long y) {
    sampled_x = x, sampled_y = y;
    return uint32_t(0x00ABCDEF);
  };
  host.Install();
  picture source;
  source.width = 200, source.height = 100;
  host.clone_source = &source;
  // The first argument runs down the picture and the second across it. On a 200 by 100 source,
  // 0.25 gives y = 25 and 0.5 gives x = 100, both passed on in 16.16 fixed point.
  EXPECT_EQ(PatternLookup(0.25f, 0.5f).v, 0x00ABCDEFu);
  EXPECT_EQ(sampled_x, 100L << 16);
  EXPECT_EQ(sampled_y, 25L << 16);
}

// A colour procedure that answers by message: it says it is active, declines HSV so that it is
// handed RGB, and otherwise flips the low byte in place. That turns 0x33 into 0xCC.
bool Variability(BrushCMPMessage m, BrushTrackingState*, uint32_t* c) {
  if (m == kCMPIsActive) return true;
  if (m == kCMPWantsHSV) return false;
  *c ^= 0x000000FF;
  return true;
}

TEST_F(MixFixture, GetRandomColorUsesTheColourModifyProcedure) {
  EXPECT_EQ(GetRandomColor(CPixel{0x00112233}).v, 0x00112233u);
  host.colormodifyproc = as_brush_proc(Variability);
  EXPECT_EQ(GetRandomColor(CPixel{0x00112233}).v, 0x001122CCu);
}

TEST(ConvertTrackingState, ScalesAndWrapsByThePageRotation) {
  BrushObjectsHost host;
  // All fields are fixed point with 65536 as one, but the angles differ in scale: a tilt of one is
  // a quarter turn, while a bearing or rotation of one is a full turn. So a bearing of 1 << 14 is
  // pi / 2 and a rotation of 1 << 15 is pi.
  BrushSavePnt p{};
  p.x = 10 << 16, p.y = 3 << 15, p.pressure = 1 << 15, p.tilt = 1 << 16, p.bearing = 1 << 14,
  p.wheel = 1 << 16, p.rotation = 1 << 15;
  BrushTrackingState s{&p, 0, 0, 0};
  CStrokeData d;
  CBrush::ConvertTrackingState(nullptr, &d);  // a null state leaves the record alone
  EXPECT_EQ(d.x, 0.0f);
  CBrush::ConvertTrackingState(&s, &d);
  EXPECT_FLOAT_EQ(d.x, 10);
  EXPECT_FLOAT_EQ(d.y, 1.5f);
  EXPECT_FLOAT_EQ(d.pressure, 0.5f);
  EXPECT_FLOAT_EQ(d.pressureCubed, 0.125f);
  EXPECT_FLOAT_EQ(d.tilt, float(M_PI / 2));
  EXPECT_FLOAT_EQ(d.bearing, float(M_PI / 2));
  EXPECT_FLOAT_EQ(d.rotation, float(M_PI));
  EXPECT_FLOAT_EQ(d.wheel, 1);

  canvas doc;
  host.main_drawing_buffer = &doc;
  doc.rotation = 0;  // no rotation: nothing wrapped
  p.bearing = -(1 << 14);
  CBrush::ConvertTrackingState(&s, &d);
  EXPECT_FLOAT_EQ(d.bearing, float(-M_PI / 2));
  // A rotation larger than the bearing wraps to bearing - rotation + 2 pi.
  p.bearing = 1 << 14;                  // pi / 2
  doc.rotation = int32_t(2.0 * 65536);  // 2 radians
  CBrush::ConvertTrackingState(&s, &d);
  // pi / 2 - 2 is about -0.43, so a full turn is added and gives about 5.85. The rotation, pi - 2,
  // is still positive and gets no such turn.
  EXPECT_NEAR(d.bearing, M_PI / 2 - 2 + 2 * M_PI, 1e-5);
  EXPECT_NEAR(d.rotation, M_PI - 2, 1e-5);
}

// NextWrapAroundAlias moves x and y in place and counts in index, so a caller has to pass the same
// three variables back until it answers false.
TEST(WrapAroundAliases, EveryModeVisitsItsEightAliasesAndComesBack) {
  const float W = 100, H = 50, S = 7;
  // The offsets after each call, per mode.
  const float expected[3][8][2] = {
      {{W, 0}, {W, H}, {0, H}, {-W, H}, {-W, 0}, {-W, -H}, {0, -H}, {W, -H}},
      {{W, 0}, {W + S, H}, {S, H}, {S - W, H}, {-W, 0}, {-W - S, -H}, {-S, -H}, {W - S, -H}},
      {{0, H}, {W, H + S}, {W, S}, {W, S - H}, {0, -H}, {-W, -H - S}, {-W, -S}, {-W, H - S}},
  };
  picture p;
  p.width = short(W), p.height = short(H), p.wrap_shift = short(S);
  short index = 0;
  float x = 12, y = 34;
  EXPECT_FALSE(CBrush::NextWrapAroundAlias(index, x, y, &p));  // wrap-around off
  EXPECT_EQ(index, 0);
  p.wrap_enabled = 1;
  for (short mode = 1; mode <= 3; ++mode) {
    SCOPED_TRACE(mode);
    p.wrap_mode = mode;
    index = 0, x = 12, y = 34;
    // Starts at 1 for the dab at the original place, which makes nine with the eight aliases.
    int painted = 1;
    for (int i = 0; i < 8; ++i) {
      ASSERT_TRUE(CBrush::NextWrapAroundAlias(index, x, y, &p));
      ++painted;
      EXPECT_EQ(index, i + 1);
      EXPECT_FLOAT_EQ(x - 12, expected[mode - 1][i][0]) << i;
      EXPECT_FLOAT_EQ(y - 34, expected[mode - 1][i][1]) << i;
    }
    // The ninth call answers false, puts x and y back where they began and leaves index at 8.
    EXPECT_FALSE(CBrush::NextWrapAroundAlias(index, x, y, &p));
    EXPECT_EQ(painted, 9);
    EXPECT_EQ(index, 8);
    EXPECT_FLOAT_EQ(x, 12);
    EXPECT_FLOAT_EQ(y, 34);
  }
}

}  // namespace

namespace {

uint32_t Sample(picture*, long, long) { return 0x00404040; }

TEST_F(MixFixture, PaintWellAtFullAndNoResaturationAndNoBleed) {
  int sampled = 0;
  // Static so that the lambda can use it without a capture. It is pointed at this run's sampled
  // before any call.
  static int* counter;
  counter = &sampled;
  host.functions.pb_get_cubic_tmap_alpha = [](picture* p, long x, long y) {
    ++*counter;
    return Sample(p, x, y);
  };
  host.Install();
  CBrushGlobals g;
  RecordingBrush b(0, &g);
  picture target;
  b.BindPicture(&target);
  BrushSavePnt p{};
  p.x = 5 << 16, p.y = 6 << 16;
  const CPixel charge{0x00FF0000};
  host.bdef.resat = 1;
  EXPECT_EQ(b.WellStrokeInitialize(&p, charge, false, false).v, charge.v);
  EXPECT_EQ(sampled, 0);  // full resaturation takes no sample
  host.bdef.resat = 0;
  EXPECT_EQ(b.WellStrokeInitialize(&p, charge, false, false).v, 0x00404040u);
  EXPECT_EQ(sampled, 1);
  // The clone sample without a source chosen: the brush's own colour.
  EXPECT_EQ(b.WellStrokeInitialize(&p, charge, true, false).v, charge.v);

  BrushTrackingState s{&p, 0, 0, 0};
  // At full strength the charge wins over the other pixel, and with bleed at 0 the black or blue
  // underneath likewise leaves no trace in it.
  EXPECT_EQ(CBrush::WellPreprocess(charge, CPixel{0x00000000}, 1.0f, &s).v, charge.v);
  host.bdef.bleed = 0;
  EXPECT_EQ(CBrush::WellPostprocess(charge, CPixel{0x000000FF}, &s).v, charge.v);
}

}  // namespace
