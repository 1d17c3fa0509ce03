// Correct Colors' curves: composition into the tables, the unity test, the brightness and
// contrast curve, the spline through the handles against a spline solved another way, the hit
// test, the drag, the pencil and the black and white points.
#include <gtest/gtest.h>

#include <cmath>

#include "effect_document.h"
#include "effects/core/TransferTables.h"
#include "effects/tonal/CorrectionCurves.h"

namespace effecttest {
namespace {

// The curve state is global and holds pointers to the four records kept here, so SetUp connects
// them and TearDown drops them before the records die. The graph is 256 by 256 with its left edge
// at 20 and top at 10. Rows grow downwards, so At puts value 0 in row 265 and value 255 in row 10.
class CorrectionCurvesTest : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    ASSERT_TRUE(setup_transfer_tables());
    correction_curves() = CorrectionCurvesState{};
    // Away from the origin, so a formula that forgets the graph's place shows.
    correction_curves().cc_rect = Rect{10, 20, 266, 276};
    // The pointers must be in place before init_cc_file, which resets the records. Tests call it
    // again to return to identity curves between cases.
    for (int i = 0; i < 4; ++i) correction_curves().curves[size_t(i)] = &records[i];
    init_cc_file(doc);
  }
  void TearDown() override {
    correction_curves() = CorrectionCurvesState{};
    dispose_transfer_tables();
    EffectDocument::TearDown();
  }
  cc_rec& C(int i) { return records[i]; }
  // The graph point of (input, value).
  static Point At(int input, int value) { return Point{short(266 - 1 - value), short(20 + input)}; }

  cc_rec records[4];
};

TEST_F(CorrectionCurvesTest, ChannelCurvesActFirstAndTheMasterAfterThem) {
  // The curves are chosen so that the order of composition shows. For red at 100, channel first
  // gives 155 and then 165, while master first would give 110 and then 145. Blue keeps the
  // identity from SetUp.
  for (int i = 0; i < 256; ++i) {
    C(kCurveRed).curve[size_t(i)] = uint16_t(255 - i);
    C(kCurveGreen).curve[size_t(i)] = uint16_t(i / 2);
    C(kCurveMaster).curve[size_t(i)] = uint16_t(std::min(255, i + 10));
  }
  comp_screen_transfer();
  // At 245 red is 10 after its own curve and 20 after the master. At 0 the sum 265 exceeds the
  // range and stops at 255.
  for (int i : {0, 1, 100, 245, 255}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(transfer_table_red[i], std::min(255, 255 - i + 10));
    EXPECT_EQ(transfer_table_green[i], i / 2 + 10);
    EXPECT_EQ(transfer_table_blue[i], std::min(255, i + 10)) << "an identity channel gives the master";
    EXPECT_EQ(transfer_table_alpha[i], std::min(255, i + 10)) << "the mask byte sees the master alone";
  }
  test_unity_transfer();
  EXPECT_FALSE(unity_transfer);
}

TEST_F(CorrectionCurvesTest, NeutralSettingsAreTheIdentityAndTheUnityTestSaysSo) {
  struct Case {
    const char* name;
    void (*make)(cc_rec&);
    bool unity;
  } const cases[] = {
      {"brightness and contrast 50", [](cc_rec& c) { set_bc_curve(&c); }, true},
      {"advanced offsets 0", [](cc_rec&) { advanced_update(-1); }, true},
      {"brightness 51", [](cc_rec& c) { c.brightness = 51, set_bc_curve(&c); }, false},
      {"one handle at 1", [](cc_rec& c) { c.advanced[2] = 1, advanced_update(0); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    init_cc_file(doc);
    // Preset to the wrong answer, so a unity test that never writes its result fails.
    unity_transfer = !c.unity;
    c.make(C(kCurveRed));
    // The condition includes c.unity, so the identity is checked only for the neutral cases.
    for (int i = 0; c.unity && i < 256; ++i) ASSERT_EQ(C(kCurveRed).curve[size_t(i)], i) << i;
    test_unity_transfer();
    EXPECT_EQ(unity_transfer, c.unity);
  }
}

TEST_F(CorrectionCurvesTest, BrightnessAndContrastShapeTheCurve) {
  struct Case {
    short brightness, contrast;
    // Expected exponents for the curve. Setting 50 gives 1, and the two ends give exp(1.386),
    // about 4, or its inverse, about 1/4. Brightness works as a gamma, so 1/4 lifts the mid-tones
    // and 4 lowers them.
    double bri, con;
    int at32, at128, at224;  // -1 below, 0 equal, 1 above the identity
  } const cases[] = {
      {100, 50, std::exp(-1.386), 1.0, 1, 1, 1},  // mid-tones lifted
      {0, 50, std::exp(1.386), 1.0, -1, -1, -1},
      {50, 0, 1.0, std::exp(-1.386), 1, 0, -1},  // flattened towards mid-grey
      {50, 100, 1.0, std::exp(1.386), -1, 0, 1},
  };
  const auto side = [](int v, int i) { return v < i ? -1 : v > i ? 1 : 0; };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.brightness << "/" << c.contrast);
    cc_rec& m = C(kCurveMaster);
    // Both settings are written in every case, so neither carries over from the one before.
    m.brightness = uint16_t(c.brightness);
    m.contrast = c.contrast;
    set_bc_curve(&m);
    EXPECT_NEAR(correction_curves().bri, c.bri, 1e-9);
    EXPECT_NEAR(correction_curves().con, c.con, 1e-9);
    EXPECT_FLOAT_EQ(correction_curves().last_gamma, float(c.bri)) << "the master keeps its gamma";
    EXPECT_EQ(side(m.curve[32], 32), c.at32);
    // The contrast cases pivot near 128, where rounding may move the value by one. Only the
    // brightness cases must lie strictly to one side.
    if (c.at128 != 0) EXPECT_EQ(side(m.curve[128], 128), c.at128);
    else EXPECT_NEAR(m.curve[128], 128, 1) << "contrast turns about mid-grey";
    EXPECT_EQ(side(m.curve[224], 224), c.at224);
    EXPECT_EQ(m.curve[0], 0);
    EXPECT_EQ(m.curve[255], 255) << "the last step of 1/255 added 255 times stays within the curve";
    // fixed holds the same curve more finely, with 65536 as full scale. A value of 32768 means
    // 127.5, so 127 and 128 are both within the tolerance of 0.51.
    for (int i = 0; i < 256; ++i)
      ASSERT_NEAR(m.curve[size_t(i)], m.fixed[size_t(i)] * 255.0 / 65536, 0.51) << i;
  }
  // The last case left the master at brightness 50, so last_gamma is 1. Shaping red updates bri
  // but must not touch that value.
  C(kCurveRed).brightness = 100;
  set_bc_curve(&C(kCurveRed));
  EXPECT_NEAR(correction_curves().bri, std::exp(-1.386), 1e-9);
  EXPECT_FLOAT_EQ(correction_curves().last_gamma, 1.0f) << "the master's gamma, unchanged by a channel";
}

// The natural spline through (xk, yk) solved as a full linear system for the second derivatives.
double IndependentSpline(const double* x, const double* y, int n, double t) {
  // One row per knot, with an extra last column for the right-hand side.
  std::vector<std::vector<double>> a(size_t(n), std::vector<double>(size_t(n) + 1, 0.0));
  // The first and last rows read m = 0, since their right-hand side stays zero. That is the
  // natural end condition.
  a[0][0] = 1;
  a[size_t(n - 1)][size_t(n - 1)] = 1;
  // Each inner row makes the slope continuous across its knot. With knots 0.25 apart its
  // coefficients are 0.25, 1 and 0.25. The knots must rise strictly, or h0 or h1 would divide by
  // zero.
  for (int i = 1; i < n - 1; ++i) {
    const double h0 = x[i] - x[i - 1], h1 = x[i + 1] - x[i];
    a[size_t(i)][size_t(i - 1)] = h0;
    a[size_t(i)][size_t(i)] = 2 * (h0 + h1);
    a[size_t(i)][size_t(i + 1)] = h1;
    a[size_t(i)][size_t(n)] = 6 * ((y[i + 1] - y[i]) / h1 - (y[i] - y[i - 1]) / h0);
  }
  // Elimination needs no row swaps, because each inner diagonal, 2 * (h0 + h1), exceeds the sum of
  // its neighbours and so no pivot becomes zero.
  for (int c = 0; c < n; ++c)
    for (int r = c + 1; r < n; ++r) {
      const double f = a[size_t(r)][size_t(c)] / a[size_t(c)][size_t(c)];
      for (int k = c; k <= n; ++k) a[size_t(r)][size_t(k)] -= f * a[size_t(c)][size_t(k)];
    }
  std::vector<double> m(static_cast<size_t>(n));
  // Back substitution runs from the last row upwards, since each row needs the unknowns to its
  // right.
  for (int r = n - 1; r >= 0; --r) {
    double s = a[size_t(r)][size_t(n)];
    for (int k = r + 1; k < n; ++k) s -= a[size_t(r)][size_t(k)] * m[size_t(k)];
    m[size_t(r)] = s / a[size_t(r)][size_t(r)];
  }
  // The search stops at the last interval, so t = 1 is evaluated there and does not read past the
  // final knot.
  int i = 0;
  while (i < n - 2 && t > x[i + 1]) ++i;
  const double h = x[i + 1] - x[i], u = t - x[i], v = x[i + 1] - t;
  // The linear terms subtract what the cubic ones add at the knots. At t = x[i], u is 0 and v is
  // h, and the sum reduces to y[i].
  return m[size_t(i)] * v * v * v / (6 * h) + m[size_t(i + 1)] * u * u * u / (6 * h) +
         (y[i] / h - m[size_t(i)] * h / 6) * v + (y[i + 1] / h - m[size_t(i + 1)] * h / 6) * u;
}

TEST_F(CorrectionCurvesTest, HandleSplineMatchesANaturalSplineSolvedAnotherWay) {
  // Offsets are hundredths of full scale added to the diagonal, so 20 on the second handle moves
  // it from 0.25 to 0.45. The offsets of 100 and -100 drive the spline out of range to exercise
  // clamping.
  const std::array<int16_t, 5> offsets[] = {
      {0, 20, -30, 10, 0}, {-100, 0, 100, 0, -100}, {5, -5, 5, -5, 5}, {0, 0, 40, 0, 0}};
  for (const auto& o : offsets) {
    C(kCurveGreen).advanced = o;
    advanced_update(kCurveGreen);
    double x[5], y[5];
    for (int k = 0; k < 5; ++k) x[k] = k * 0.25, y[k] = x[k] + o[size_t(k)] / 100.0;
    for (int i = 0; i < 256; ++i) {
      const double v = IndependentSpline(x, y, 5, i / 255.0);
      const double scaled = v * 255 + 0.5;
      // Adding 0.5 before truncating rounds to nearest: 0.45 gives 115.25 and so 115. Values
      // outside 0 to 1 are clamped first.
      const int want = v < 0 ? 0 : v > 1 ? 255 : int(scaled);
      // Only a value on a rounding boundary may land either side of it.
      const int slack = std::abs(scaled - std::round(scaled)) < 1e-6 ? 1 : 0;
      ASSERT_NEAR(C(kCurveGreen).curve[size_t(i)], want, slack) << i;
    }
    for (int i = 0; i < 256; ++i) ASSERT_EQ(C(kCurveRed).curve[size_t(i)], i) << "other channels untouched";
  }
  // These handles lie on y = x + 1, so every column after 0 is above full scale. Column 0 sits
  // exactly on it and is left out of the check.
  C(kCurveBlue).advanced = {100, 100, 100, 100, 100};
  advanced_update(kCurveBlue);
  for (int i = 1; i < 256; ++i) ASSERT_EQ(C(kCurveBlue).curve[size_t(i)], 255) << i;
  EXPECT_EQ(C(kCurveBlue).fixed[200], 65536) << "clamped to full scale";
  EXPECT_EQ(transfer_table_blue[100], 255) << "the tables composed";
}

TEST_F(CorrectionCurvesTest, HitTestOfTheEditedCurveAndItsHandles) {
  for (int i = 0; i < 256; ++i) C(kCurveRed).curve[size_t(i)] = uint16_t(i);
  // pick_curve takes no channel and tests the curve that this mode selects.
  correction_curves().cc_color_mode = kCurveRed;
  struct Case {
    Point pt;
    bool handles;
    bool hit;
    // The column under the pointer, or the handle's index from 0 to 4 when handles are tested. The
    // cases fix the reach at two: value 102 hits the curve at 100 and 103 misses, while column -2
    // counts as 0 and -3 misses. Handle 2 is likewise hit at 130 and missed at 131.
    short result;
  } const cases[] = {
      {At(100, 100), false, true, 100}, {At(100, 102), false, true, 100}, {At(100, 98), false, true, 100},
      {At(100, 103), false, false, 0},  {At(-2, 0), false, true, 0},      {At(-3, 0), false, false, 0},
      {At(257, 255), false, true, 255}, {At(258, 255), false, false, 0},  {At(64, 64), true, true, 1},
      {At(130, 130), true, true, 2},    {At(131, 131), true, false, 0},   {At(254, 254), true, true, 4},
      {At(0, 0), true, true, 0},        {At(5, 260), false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pt.h << "," << c.pt.v << (c.handles ? " handles" : ""));
    // Compared only after a hit, so a miss may leave anything here.
    short result = -1;
    ASSERT_EQ(pick_curve(c.pt, &result, c.handles), c.hit);
    if (c.hit) {
      EXPECT_EQ(result, c.result);
    }
  }
  correction_curves().cc_color_mode = kCurveMaster;
  short result = -1;
  EXPECT_FALSE(pick_curve(At(64, 64), &result, true)) << "the master has no handles";
  EXPECT_TRUE(pick_curve(At(64, 64), &result, false));
}

TEST_F(CorrectionCurvesTest, DragBumpsTheColumnsWithinItsRadius) {
  CorrectionCurvesState& s = correction_curves();
  struct Case {
    short radius, column, rows_up;
    // The bump fades to nothing at its radius. Radius 10 at column 3 spans 0 to 13, but 13 itself
    // gets no lift, so the last change is at 12.
    short first, last;  // the columns that change
  } const cases[] = {
      {1, 100, 20, 100, 100},
      {10, 3, 20, 0, 12},
      {10, 250, 3, 243, 254},  // farther out the bump rounds away; 255 stays full
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "radius " << c.radius << " at " << c.column);
    init_cc_file(doc);
    s.moving_radius = c.radius;
    // Must come before distort_curve: it records the starting curve and sets the index range that
    // the drag is then given.
    save_moving_curve(kCurveRed, &C(kCurveRed), c.column);
    EXPECT_EQ(s.min_moving_index, std::max(0, c.column - c.radius));
    EXPECT_EQ(s.max_moving_index, std::min(255, c.column + c.radius));
    // The pointer goes rows_up above the curve. On an identity curve the value at a column equals
    // the column, so that is column + rows_up.
    const Point to = At(c.column, c.column + c.rows_up);
    distort_curve(drag_delta_for_row(to.v, uint16_t(c.column)), s.min_moving_index, s.max_moving_index, true);
    for (int i = 0; i < 256; ++i) {
      const bool changed = C(kCurveRed).curve[size_t(i)] != i;
      ASSERT_EQ(changed, i >= c.first && i <= c.last) << i;
    }
    EXPECT_EQ(C(kCurveRed).curve[size_t(c.column)], std::min(255, c.column + c.rows_up));
  }
  // Beyond full scale the precise value goes on while the curve saturates; back again recovers.
  init_cc_file(doc);
  s.moving_radius = 5;
  save_moving_curve(kCurveRed, &C(kCurveRed), 250);
  // Value 300 is row -35, above the graph's top row 10, and asks for a lift of 50.
  distort_curve(drag_delta_for_row(At(250, 300).v, 250), 245, 255, true);
  EXPECT_GT(C(kCurveRed).fixed[250], 65536);
  EXPECT_EQ(C(kCurveRed).curve[250], 255);
  EXPECT_EQ(transfer_table_red[250], 255);
  // A drag back to the starting row restores the identity, because each drag is worked out from
  // the saved curve and not from the previous result.
  distort_curve(drag_delta_for_row(At(250, 250).v, 250), 245, 255, true);
  for (int i = 245; i < 256; ++i) EXPECT_EQ(C(kCurveRed).curve[size_t(i)], i) << i;
}

TEST_F(CorrectionCurvesTest, PencilSetsColumnsAndDrawsSegments) {
  CorrectionCurvesState& s = correction_curves();
  s.cc_color_mode = kCurveGreen;
  cc_pencil_line(kCurveGreen, 40, 10, 40, 200);
  EXPECT_FALSE(s.freehandchanged) << "a segment within one column changes nothing";
  // Drawn from right to left, to show that the order of the end points does not matter.
  cc_pencil_line(kCurveGreen, 60, 100, 20, 0);
  EXPECT_TRUE(s.freehandchanged);
  // The slope is 100 / 40 = 2.5 and halves round up. Column 21 is 2.5, and (5 + 1) / 2 gives 3,
  // while column 22 is exactly 5.
  for (int x = 20; x <= 60; ++x) ASSERT_EQ(C(kCurveGreen).curve[size_t(x)], ((x - 20) * 5 + 1) / 2) << x;
  EXPECT_EQ(C(kCurveGreen).fixed[60], 100 * 65536 / 255);

  // Also forgets the last pencil point, so the next press has nothing to join to.
  init_cc_file(doc);
  EXPECT_FALSE(freehanddown(At(30, 90), 0x0200)) << "shift: no tracking";
  EXPECT_EQ(C(kCurveGreen).curve[30], 90) << "no previous point: a single column";
  EXPECT_EQ(C(kCurveGreen).curve[31], 31);
  EXPECT_EQ(transfer_table_green[30], 90);
  EXPECT_FALSE(unity_transfer);
  // A second shift press joins to the first, from (30, 90) to (50, 110), so the value rises by one
  // per column.
  EXPECT_FALSE(freehanddown(At(50, 110), 0x0200));
  for (int x = 30; x <= 50; ++x) ASSERT_EQ(C(kCurveGreen).curve[size_t(x)], 90 + (x - 30)) << x;
  // The point lies right of and above the graph. It is pinned to column 255 and value 255, which
  // are x 275 and row 10.
  EXPECT_TRUE(freehanddown(At(400, 300), 0)) << "plain: tracked";
  EXPECT_EQ(C(kCurveGreen).curve[255], 255) << "pinned into the graph";
  EXPECT_EQ(s.lastfreehandx, 20 + 255);
  EXPECT_EQ(s.lastfreehandy, 10);
}

TEST_F(CorrectionCurvesTest, BlackAndWhitePointsMeasuredAndTurnedIntoRamps) {
  struct Case {
    const char* name;
    uint32_t (*pixel)(int x, int y);
    // The ramp has 240 levels of ten pixels. Ten pixels of level 0 fall short of the threshold of
    // 12 and level 1 brings the count to 20, so black is 1. From the top, 239 is skipped in the
    // same way and white is 238, or 0xEE.
    uint32_t black, white;
  } const cases[] = {
      // 2400 pixels, threshold 12: the darkest and lightest dozen of each channel are ignored.
      {"a ramp", [](int x, int y) { return uint32_t((y * 60 + x) / 10) * 0x010101u; }, 0x010101, 0xEEEEEE},
      {"one level", [](int, int) { return 0x00804020u; }, 0x804020, 0x804020},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Put(x, y, c.pixel(x, y));
    ASSERT_TRUE(auto_black_white_set());
    EXPECT_EQ(correction_curves().black_point, c.black);
    EXPECT_EQ(correction_curves().white_point, c.white);
  }
  // Fewer than 200 pixels: the threshold stays 1, so an image of two levels keeps them apart.
  SelectRectangle(Rect{0, 0, 2, 5});
  // Five pixels of each level, ten in all. Pixels outside the selection still hold 0x804020 from
  // the last case and must not be counted.
  for (int x = 0; x < 5; ++x) Put(x, 0, 0x202020), Put(x, 1, 0xC0C0C0);
  ASSERT_TRUE(auto_black_white_set());
  EXPECT_EQ(correction_curves().black_point, 0x202020u);
  EXPECT_EQ(correction_curves().white_point, 0xC0C0C0u);

  // Each byte gives one channel its own ramp: red 0 to 255, green 16 to 240, blue 0 to 192.
  // Columns outside a ramp stay at 0 or 255. Blue at 96 is halfway, 127.5, and rounds to 128.
  correction_curves().black_point = 0x001000;
  correction_curves().white_point = 0xFFF0C0;
  draw_black_white_points();
  EXPECT_EQ(C(kCurveRed).curve[0], 0);
  EXPECT_EQ(C(kCurveRed).curve[128], 128) << "black 0, white 255: the identity ramp";
  EXPECT_EQ(C(kCurveGreen).curve[16], 0);
  EXPECT_EQ(C(kCurveGreen).curve[10], 0);
  EXPECT_EQ(C(kCurveGreen).curve[240], 255);
  EXPECT_EQ(C(kCurveBlue).curve[192], 255);
  EXPECT_EQ(C(kCurveBlue).curve[250], 255);
  EXPECT_EQ(C(kCurveBlue).curve[96], 128);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(C(kCurveMaster).curve[size_t(i)], i) << "the master untouched";
  EXPECT_EQ(transfer_table_green[250], 255);
  EXPECT_FALSE(unity_transfer);
}

TEST_F(CorrectionCurvesTest, SlidersAndSettingsConvertBothWays) {
  struct Case {
    int32_t slider;
    // The slider's 65536 is worth 50 settings either side of 50. The value -1311 gives 48.9998, so
    // 49 shows that the result is rounded and not cut off.
    short setting;
  } const cases[] = {{-65536, 0}, {0, 50}, {65536, 100}, {32768, 75}, {-32768, 25}, {655, 50}, {-1311, 49}};
  for (const Case& c : cases) EXPECT_EQ(slider_to_setting(c.slider), c.setting) << c.slider;
  // Only this direction is exact, since many slider positions share one setting.
  for (short f : {0, 25, 49, 50, 77, 100}) EXPECT_EQ(slider_to_setting(setting_to_slider(f)), f) << f;
  correction_curves().cc_color_mode = kCurveBlue;
  curveproc(65536, true);
  EXPECT_EQ(C(kCurveBlue).contrast, 100);
  EXPECT_LT(transfer_table_blue[32], 32);
  EXPECT_EQ(transfer_table_red[32], 32);
}

TEST_F(CorrectionCurvesTest, WithoutADocumentTheCurvesAreLeftAlone) {
  canvas::main_buffer = nullptr;
  // Differs from the identity value 5, so any reset made without a document would show.
  C(kCurveRed).curve[5] = 99;
  normal_transfer();
  advanced_update(-1);
  short r = 0;
  EXPECT_FALSE(pick_curve(At(5, 99), &r, false));
  EXPECT_EQ(C(kCurveRed).curve[5], 99);
  canvas::main_buffer = doc;
  // With the document back, the same kind of reset does take effect, so the calls above were held
  // back by its absence.
  reset_to_normal();
  EXPECT_EQ(C(kCurveRed).curve[5], 5);
  EXPECT_TRUE(unity_transfer);
}

}  // namespace
}  // namespace effecttest
