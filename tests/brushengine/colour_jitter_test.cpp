// Colour and location jitter: each procedure against its formula evaluated here from the same
// random draws, and the installer's choice for each variant setting.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "TestHost.h"
#include "brushengine/ColourJitter.h"
#include "raster/RandomStreams.h"

// The tests fill in just the colour of each entry, as that is the value a pick has to return.
struct set_color {  // the layout the engine reads (the host checks it against the colour library's)
  int16_t order;
  uint32_t color;
  uint32_t alt_color;
  int32_t name_offset;
  int32_t variability[3];
};

namespace {

// One in 16.16 fixed point, the scale of the random draws, pressure, positions and radius here.
constexpr int32_t kOne = 0x10000;

// The context slots this Part uses beyond the shared test host's, and a fixed random stream.
struct JitterFixture : ::testing::Test {
  // The context receives addresses of fixture members, so a test changes what the engine sees by
  // assigning to the member, and reads back what the installer wrote the same way. The globals it
  // may alter are saved first and restored by the destructor.
  JitterFixture() : saved_seed(rnd_seed()), saved_loc(locmodifyproc), saved_update(updateproc) {
    host.context.colormodifyproc = &colormodifyproc;
    host.context.standard_colormodifyproc = &standard_colormodifyproc;
    host.context.back_rgb_color = &back_rgb_color;
    host.context.color_set_handle = &color_set_handle;
    host.context.n_colors_in_set = &n_colors_in_set;
    host.functions.Tessary_draw_picture = DrawPicture;
    host.Install();
    // This draw has to come before the fixed seed, or the first use would replace 4242 with a
    // clock value and the run would not repeat.
    FixRand();  // the generator seeds itself from the clock on its first use
    rnd_seed() = 4242;
    point.pressure = kOne;
    bts.point = &point;
  }
  ~JitterFixture() override {
    rnd_seed() = saved_seed;
    locmodifyproc = saved_loc;
    updateproc = saved_update;
  }
  // An empty body is enough: the installer test checks that this address reaches updateproc.
  static void DrawPicture(canvas*, Rect*, void*) {}

  // The next n random draws, with the stream put back.
  std::vector<int64_t> Peek(int n) {
    // Lets a test predict a procedure's result from the draws it is about to make. The count and
    // order asked for must match what the procedure spends.
    const int32_t seed = rnd_seed();
    std::vector<int64_t> r;
    for (int i = 0; i < n; ++i) r.push_back(FixRand());
    rnd_seed() = seed;
    return r;
  }

  TestHost host;
  BrushProc colormodifyproc = nullptr, standard_colormodifyproc = nullptr;
  uint32_t back_rgb_color = 0;
  set_color* set_entries = nullptr;
  set_color** color_set_handle = nullptr;
  short n_colors_in_set = 0;
  BrushSavePnt point;
  BrushTrackingState bts;
  int32_t saved_seed;
  LocModifyProc saved_loc;
  PictureUpdateProc saved_update;
};

// Rounds to the nearest fixed-point step: 0.1 becomes 6554.
int32_t J(double x) { return int32_t(std::lround(x * kOne)); }
// Maps a draw to a shift between -jitter and +jitter: 0 gives the full negative shift, 0x8000
// gives none. The products need 64 bits, since kOne times kOne is already 2^32.
int64_t Moved(int64_t channel, int64_t r, double jitter) {
  return channel + (2 * r - kOne) * J(jitter) / kOne;
}
// Clamps to 0..1 and rounds to a byte, so 0x8000 becomes 128 and anything above kOne becomes 255.
uint32_t Pack255(int64_t f) { return uint32_t((std::clamp<int64_t>(f, 0, kOne) * 255 + kOne / 2) >> 16); }
// The division truncates: byte 250 becomes 64250.
int64_t Fraction(uint32_t byte) { return int64_t(byte) * kOne / 255; }

TEST_F(JitterFixture, HsvHueWrapsAndTheOthersStayInRange) {
  host.bdef.h_jitter = 0.1f;
  host.bdef.s_jitter = 0.5f;
  host.bdef.v_jitter = 0.5f;
  bool wrapped = false;
  for (int i = 0; i < 400; ++i) {
    const uint32_t in = 250u << 24 | 240u << 16 | 10u << 8 | 0x5A;  // hue 0.98, nearly full saturation, dark
    const auto r = Peek(3);
    // Hue is a circle, so it wraps where the other channels clamp. From 64250 the shift reaches
    // about 6554 either way; a result of 70000 wraps to 4464.
    int64_t h = Moved(Fraction(250), r[0], 0.1);
    if (h < 0) h += kOne;
    if (h > kOne) h -= kOne;
    // Hue is scaled by 256 and masked, so a value that rounds up to a full turn becomes 0, the
    // same hue. Saturation and value use the 255 scale.
    const uint32_t hue = uint32_t((h * 256 + kOne / 2) >> 16) & 255;
    const uint32_t want = hue << 24 | Pack255(Moved(Fraction(240), r[1], 0.5)) << 16 |
                          Pack255(Moved(Fraction(10), r[2], 0.5)) << 8 | 0x5A;
    uint32_t colour = in;
    ASSERT_TRUE(jitter_hsvcolor(kCMPModify, &bts, &colour));
    ASSERT_EQ(colour, want) << std::hex << i;
    // Without a wrap the hue byte can't fall below 225, so a value under 20 proves that one
    // happened.
    wrapped |= hue < 20;
  }
  EXPECT_TRUE(wrapped) << "a hue near 1.0 carries over to a small value";
  EXPECT_TRUE(jitter_hsvcolor(kCMPWantsHSV, &bts, nullptr));
  EXPECT_TRUE(jitter_hsvcolor(kCMPIsActive, &bts, nullptr));
}

TEST_F(JitterFixture, RgbJittersEachChannelByItsAmount) {
  host.bdef.h_jitter = 0.2f;  // red
  host.bdef.v_jitter = 1.0f;  // blue
  for (int i = 0; i < 200; ++i) {
    // Two draws for three channels: green has no jitter set here, spends no draw and keeps 0x33.
    // The top byte 0xFF comes back as zero.
    const auto r = Peek(2);
    const uint32_t want = Pack255(Moved(Fraction(0x80), r[0], 0.2)) << 16 | 0x33u << 8 |
                          Pack255(Moved(Fraction(0xF0), r[1], 1.0));
    uint32_t colour = 0xFF8033F0;
    ASSERT_TRUE(jitter_rgbcolor(kCMPModify, &bts, &colour));
    ASSERT_EQ(colour, want) << i;
  }
  EXPECT_FALSE(jitter_rgbcolor(kCMPWantsHSV, &bts, nullptr));
}

TEST_F(JitterFixture, NoJitterChangesNothing) {
  const int32_t seed = rnd_seed();
  uint32_t colour = 0x00123456;
  EXPECT_FALSE(jitter_hsvcolor(kCMPIsActive, &bts, &colour));
  EXPECT_FALSE(jitter_hsvcolor(kCMPModify, &bts, &colour));
  EXPECT_FALSE(jitter_rgbcolor(kCMPIsActive, &bts, &colour));
  EXPECT_FALSE(jitter_rgbcolor(kCMPModify, &bts, &colour));
  EXPECT_EQ(colour, 0x00123456u);
  long pos[2] = {5 * kOne, 6 * kOne};
  // A radius of ten pixels gives the position room to move, so its staying put can't be explained
  // by a zero radius.
  host.cur_radius = 10 * kOne;
  jitter_location(pos, &bts);
  EXPECT_EQ(pos[0], 5 * kOne);
  EXPECT_EQ(pos[1], 6 * kOne);
  EXPECT_EQ(rnd_seed(), seed) << "no draw is spent";
}

TEST_F(JitterFixture, ColorSetPicksAnEntryOrDeclines) {
  uint32_t colour = 0x00ABCDEF;
  // The procedure reports itself active even with no set loaded; it is the modify call that
  // declines and leaves the colour alone.
  EXPECT_TRUE(jitter_color_set(kCMPIsActive, &bts, &colour));
  EXPECT_FALSE(jitter_color_set(kCMPModify, &bts, &colour)) << "no colour set";
  set_color entries[3] = {{0, 0x00FF0000, 0, 0, {}}, {0, 0x0000FF00, 0, 0, {}}, {0, 0x000000FF, 0, 0, {}}};
  set_color* pointer = entries;
  color_set_handle = &pointer;
  // The count is held apart from the handle, so a valid handle with a count of zero must also be
  // refused.
  n_colors_in_set = 0;
  EXPECT_FALSE(jitter_color_set(kCMPModify, &bts, &colour)) << "an empty set";
  EXPECT_EQ(colour, 0x00ABCDEFu);
  n_colors_in_set = 3;
  for (int i = 0; i < 50; ++i) {
    const int64_t r = Peek(1)[0];
    ASSERT_TRUE(jitter_color_set(kCMPModify, &bts, &colour));
    // Splits the range of a draw into three equal parts: 40000 * 3 / 65536 gives entry 1.
    ASSERT_EQ(colour, entries[r * 3 / kOne].color);
  }
  // The entries live on this test's stack, while the fixture that holds the handle outlasts them.
  color_set_handle = nullptr;
}

// Stands in for a gradient and returns its position shifted down by 8, so the colour shows which
// position was looked up.
uint32_t Ramp(int32_t t) { return uint32_t(t >> 8); }

TEST_F(JitterFixture, GradientLooksUpTheRandomPosition) {
  // The hook is a global, so it is saved here and put back at the end.
  auto saved = gradient_lookup_hook;
  gradient_lookup_hook = nullptr;
  uint32_t colour = 0x00ABCDEF;
  EXPECT_TRUE(jitter_gradient(kCMPIsActive, &bts, &colour));
  EXPECT_FALSE(jitter_gradient(kCMPModify, &bts, &colour)) << "no gradient to look in";
  EXPECT_EQ(colour, 0x00ABCDEFu);
  gradient_lookup_hook = Ramp;
  const int64_t r = Peek(1)[0];
  EXPECT_TRUE(jitter_gradient(kCMPModify, &bts, &colour));
  EXPECT_EQ(colour, uint32_t(r >> 8));
  gradient_lookup_hook = saved;
}

// Pressure blends from the back colour at 0 to the incoming colour at kOne. The top bytes, 0xFF
// and 0xAA, are dropped from the result. With no animator the procedure declines and the colour
// keeps its value.
TEST_F(JitterFixture, GradationRunsFromBackToFore) {
  back_rgb_color = 0xFF102030;
  host.bdef.graduation_animator = kAnimatorPressure;
  struct Case {
    int32_t pressure;
    uint32_t want;
  } cases[] = {
      {kOne, 0x00F0C080},
      {0, 0x00102030},
      {kOne / 2, 0x00807058},  // 0x10 + round(0xE0 / 2), 0x20 + 0x50, 0x30 + round(0x50 / 2)
  };
  for (const Case& c : cases) {
    point.pressure = c.pressure;
    uint32_t colour = 0xAAF0C080;
    ASSERT_TRUE(gradation_color(kCMPModify, &bts, &colour));
    EXPECT_EQ(colour, c.want) << c.pressure;
  }
  host.bdef.graduation_animator = kAnimatorNone;
  uint32_t colour = 0x00F0C080;
  EXPECT_FALSE(gradation_color(kCMPIsActive, &bts, &colour));
  EXPECT_FALSE(gradation_color(kCMPModify, &bts, &colour));
  EXPECT_EQ(colour, 0x00F0C080u);
}

TEST_F(JitterFixture, LocationMovesUpToOneRadiusInEveryDirection) {
  host.bdef.jitter = 1.0f;
  host.bdef.jitter_animator = kAnimatorNone;
  host.cur_radius = 10 * kOne;
  int quadrants[4] = {};
  for (int i = 0; i < 400; ++i) {
    // The first draw sets the angle, the second the distance. 411776 is about 6.2832 in fixed
    // point, a full turn in radians, and a second draw of 0x8000 gives five of the ten pixels.
    const auto r = Peek(2);
    const double angle = double(r[0] * 411776 / kOne) / kOne;
    const int64_t d = r[1] * kOne / kOne * (10 * kOne) / kOne;
    long pos[2] = {100 * kOne, 100 * kOne};
    jitter_location(pos, &bts);
    const double dx = (pos[0] - 100.0 * kOne) / kOne, dy = (pos[1] - 100.0 * kOne) / kOne;
    ASSERT_NEAR(dx, std::cos(angle) * d / kOne, 0.01);
    ASSERT_NEAR(dy, std::sin(angle) * d / kOne, 0.01);
    ASSERT_LE(std::hypot(dx, dy), 10.0 + 1e-3);
    // Bit 0 is set for a move left and bit 1 for a negative dy, so (-3, 4) counts in slot 1.
    // Distance is even over ten pixels, so about 360 of the 400 moves pass the one-pixel limit,
    // some 90 for each quadrant against the required 50.
    if (std::hypot(dx, dy) > 1) ++quadrants[(dx < 0) + 2 * (dy < 0)];
  }
  for (int q : quadrants) EXPECT_GT(q, 50);
}

TEST_F(JitterFixture, InstallerChoosesBySettings) {
  const BrushProc hsv = as_brush_proc(jitter_hsvcolor), rgb = as_brush_proc(jitter_rgbcolor),
                  gradient = as_brush_proc(jitter_gradient), set = as_brush_proc(jitter_color_set),
                  gradation = as_brush_proc(gradation_color);
  // The standard slot takes the procedure chosen by type even when its jitter is zero. The active
  // slot drops a quiet one, and then holds gradation if an animator is set or null if not. An
  // unknown type chooses nothing new, so what was in the slot before decides the outcome.
  struct Case {
    const char* name;
    int16_t type;
    float h_jitter, jitter;
    int8_t animator;
    BrushProc before, want, want_standard;
    LocModifyProc want_location;
  } cases[] = {
      {"hsv", 0, 0.1f, 0, kAnimatorNone, nullptr, hsv, hsv, nullptr},
      {"quiet rgb, no gradation", 1, 0, 0, kAnimatorNone, nullptr, nullptr, rgb, nullptr},
      {"quiet rgb with gradation", 1, 0, 0, kAnimatorPressure, nullptr, gradation, rgb, nullptr},
      {"gradient", 2, 0, 0, kAnimatorNone, nullptr, gradient, gradient, nullptr},
      {"colour set", 3, 0, 0.5f, kAnimatorNone, nullptr, set, set, jitter_location},
      {"unknown type keeps the last", 9, 0, 0, kAnimatorNone, set, set, set, nullptr},
      {"unknown type with none", 9, 0, 0, kAnimatorPressure, nullptr, gradation, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.bdef.color_variability_type = c.type;
    host.bdef.h_jitter = c.h_jitter;
    host.bdef.jitter = c.jitter;
    host.bdef.graduation_animator = c.animator;
    colormodifyproc = c.before;
    // Cleared so that a match below has to come from this call and not from the previous row.
    standard_colormodifyproc = nullptr;
    updateproc = nullptr;
    set_standard_store_level_procs();
    EXPECT_EQ(colormodifyproc, c.want);
    EXPECT_EQ(standard_colormodifyproc, c.want_standard);
    // This slot is not reset between rows: the row after the colour set expects null, so the
    // installer itself must clear jitter_location when jitter is zero.
    EXPECT_EQ(locmodifyproc, c.want_location);
    EXPECT_EQ(updateproc, DrawPicture);
  }
}

}  // namespace
