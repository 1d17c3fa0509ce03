// Gradients: the record checks, orders, colour mixing, the table and the scans over an area.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "colour/CurrentColors.h"
#include "materials/gradients/Gradient.h"
#include "materials/papers/PaperGrain.h"
#include "materials/gradients/RampScan.h"
#include "ScopedRestore.h"

namespace {

// Checks the gradient arithmetic from raw record bytes up to coloured rows of pixels. Many tests
// build a record with Points, and MakeCurrent passes it on as bytes, the form a library stores.
// After that the order of calls matters: test_update_ramp builds the colour table,
// set_ramp_fill_area names the area, rectextents or bitsetextents measures it, and ramp_scan
// colours a run of pixels from the table. All of this goes through shared globals, so the fixture
// saves them and clears the gradient before each test.
constexpr int32_t kQuarterTurn = 411776 / 4;

// Every case starts from no gradient and leaves the state as it found it.
class Gradients : public ::testing::Test {
 protected:
  ScopedRestore<GradientState> keepGradient{gradient_state};
  ScopedRestore<RampScanState> keepScan{ramp_scan_state};
  ScopedRestore<MaterialsState> keepMaterials{materials_state};
  ScopedRestore<ColourState> keepColours{colour_state};
  void SetUp() override { gradient_state = GradientState{}; }
};

// Positions are taken as given, neither sorted nor scaled, and each neighbouring pair gets the
// same transition. Type and angle keep their defaults, so a test that depends on them sets them
// itself.
GradientRecord Points(std::vector<std::pair<int32_t, uint32_t>> stops, uint16_t transitionFlags,
                      int16_t mix) {
  GradientRecord r;
  r.kind = kGradientPoints;
  for (auto [position, colour] : stops) r.points.push_back({0, position, colour, 0});
  for (size_t i = 0; i + 1 < stops.size(); ++i) r.transitions.push_back({transitionFlags, mix, 32768});
  r.count = int16_t(stops.size());
  return r;
}

// Leaves the table unbuilt: a caller that reads the table or scans has to call test_update_ramp
// next.
void MakeCurrent(const GradientRecord& r) { set_current_gradient(gradient_record_bytes(r), "test"); }

TEST_F(Gradients, DamagedRecordsAreRefusedWithAReason) {
  // All zero but for kind at offset 0 and count at offset 4, so a case can fail only by these or
  // by its size.
  auto bytes = [](int16_t kind, int16_t count, long size) {
    std::vector<uint8_t> b(size_t(size), 0);
    if (size >= 6) {
      std::memcpy(b.data(), &kind, 2);
      std::memcpy(b.data() + 4, &count, 2);
    }
    return b;
  };
  // Points need 24 bytes each plus 24: two take 72, and 24 * 24 + 23 = 599 is one byte short of
  // 600. The 25-point record has its full 624 bytes, so the count alone condemns it. In 44 bytes a
  // table of three fits and one of four does not.
  struct Case {
    std::vector<uint8_t> record;
    bool good;
    const char* what;
  } cases[] = {
      {bytes(1, -1, 40), true, "two colours"},
      {bytes(1, -1, 36), false, "two colours cut short"},
      {bytes(2, 3, 44), true, "a table of three"},
      {bytes(2, 0, 44), false, "a table of none"},
      {bytes(2, 4, 44), false, "a table longer than its record"},
      {bytes(3, 2, 72), true, "two points"},
      {bytes(3, 1, 72), false, "one point"},
      {bytes(3, 25, 24 * 25 + 24), false, "25 points"},
      {bytes(3, 24, 24 * 24 + 23), false, "24 points cut short"},
      {bytes(0, 2, 72), false, "kind 0"},
      {bytes(4, 2, 72), false, "kind 4"},
      {bytes(1, -1, 20), false, "shorter than the header"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(gradient_record_check(c.record.data(), long(c.record.size()), why), c.good) << c.what;
    EXPECT_EQ(why.empty(), c.good) << c.what << ": " << why;
  }
  // A refused record never becomes the current gradient's colours.
  std::vector<uint8_t> shortTable = bytes(2, 200, 40);
  set_current_gradient(shortTable, "damaged");
  test_update_ramp();
  EXPECT_EQ(ramp_table(), nullptr);
}

// Point positions from a file may be any 32-bit values: the widest pair still blends.
TEST_F(Gradients, PointsAtTheEndsOfTheRangeBlend) {
  // The positions lie 4294967295 apart, more than a signed 32-bit difference can hold. Entry
  // kRampSteps / 2 sits almost half way between them, so the grey comes near 0xFE / 2 = 0x7F.
  MakeCurrent(Points({{INT32_MIN, 0x000000}, {INT32_MAX, 0xFEFEFE}}, kTransitionStraight, kMixRgb));
  test_update_ramp();
  const uint32_t* table = ramp_table();
  ASSERT_NE(table, nullptr);
  const uint32_t middle = table[kRampSteps / 2] & 0xFF;
  EXPECT_GE(middle, 0x7Eu);
  EXPECT_LE(middle, 0x80u);
}

TEST_F(Gradients, OrdersMapTheFraction) {
  // Order 1 doubles the fraction up to the middle and is back at 0 at the end; order 2 restarts at
  // the middle. Orders 3 to 5 give 65535 less the result of orders 0 to 2, so where order 1 yields
  // 65536, order 4 yields -1.
  struct Case {
    int order;
    int32_t f, want;
  } cases[] = {
      {0, 0, 0},         {0, 40000, 40000}, {1, 16384, 32768}, {1, 32768, 65536},
      {1, 65536, 0},     {2, 32767, 65534}, {2, 32768, 0},     {2, 65536, 65536},
      {3, 0, 65535},     {3, 65535, 0},     {4, 0, 65535},     {4, 32768, -1},
      {4, 65536, 65535}, {5, 0, 65535},     {5, 32768, 65535}, {5, 65536, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(apply_ramp_order(c.f, c.order), c.want) << c.order << " at " << c.f;
}

TEST_F(Gradients, ShapingWithFlatSlopesIsTheSmoothStep) {
  for (int32_t t : {0, 1000, 16384, 32768, 50000, 65535, 65536}) {
    const double T = t / 65536.0;
    // At T = 0.25 the curve gives 0.1875 - 0.03125 = 0.15625, or 10240 instead of the straight
    // 16384.
    EXPECT_NEAR(shape_transition(t, 0, 0), 65536 * (3 * T * T - 2 * T * T * T), 2.0) << t;
  }
  // Slopes of 1.0 at both ends are the straight line.
  for (int32_t t : {0, 12345, 32768, 65536}) EXPECT_NEAR(shape_transition(t, 65536, 65536), t, 1) << t;
}

TEST_F(Gradients, ATwoColourGradientFollowsTheCurrentColours) {
  fore_rgb_color = 0xFF0000FF;
  back_rgb_color = 0xFFFF0000;
  init_global_ramp();
  test_update_ramp();
  ASSERT_NE(ramp_table(), nullptr);
  EXPECT_EQ(ramp_table()[0], 0xFF0000u) << "the secondary colour first";
  EXPECT_EQ(ramp_table()[kRampSteps], 0x0000FFu);
  EXPECT_EQ(ramp_table()[kRampTableSize - 1], 0x0000FFu) << "the end colour runs on";
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(sample_ramp), ramp_table())
      << "the brushes read the same table";
  fore_rgb_color = 0xFF00FF00;
  // The gradient is not chosen again here; test_update_ramp itself has to notice that the colour
  // changed.
  test_update_ramp();
  EXPECT_EQ(ramp_table()[kRampSteps], 0x00FF00u) << "a new primary colour rebuilds the table";
}

TEST_F(Gradients, PointsWithStraightRgbTransitionsBlendLinearly) {
  MakeCurrent(
      Points({{16384, 0x000000}, {49152, 0xFFFFFF}, {65536, 0x0000FF}}, kTransitionStraight, kMixRgb));
  struct Case {
    int32_t f;
    uint32_t want;
  } cases[] = {
      {0, 0x000000},      // before the first point: its colour
      {16384, 0x000000},  // on it
      {32768, 0x7F7F7F},  // half way to white
      {49152, 0xFFFFFF}, {57344, 0x7F7FFF}, {65536, 0x0000FF},
  };
  for (const Case& c : cases) {
    // Works from the definition, so no table is built first. 57344 is half way from white at 49152
    // to blue at 65536: red and green fall to 0x7F and blue stays 0xFF.
    const uint32_t got = orderless_new_ramp_from_frac(c.f);
    for (int shift : {0, 8, 16})
      EXPECT_NEAR(int(got >> shift & 255), int(c.want >> shift & 255), 1) << std::hex << c.f << " " << got;
  }
}

TEST_F(Gradients, HsvMixesGoRoundTheHueCircleTheWayAsked) {
  // Red to blue: a rising hue passes yellow, green and cyan; a falling one passes magenta.
  const uint32_t red = 0xFF0000, blue = 0x0000FF;
  // Red has hue 0 and blue 240 degrees. Half way up is 120, green; half way down is 300, magenta.
  const uint32_t rising = mix_hsv_colors(red, blue, 32768, false);
  const uint32_t falling = mix_hsv_colors(red, blue, 32768, true);
  EXPECT_GT(rising >> 8 & 255, 200u) << std::hex << rising << " should be green-ish";
  EXPECT_GT(falling & 255, 150u) << std::hex << falling << " should be magenta";
  EXPECT_GT(falling >> 16 & 255, 150u) << std::hex << falling;
  EXPECT_EQ(mix_hsv_colors(red, blue, 0, false), red);
}

TEST_F(Gradients, FracAtan2FollowsAtan2InEveryOctant) {
  ASSERT_TRUE(build_atan_table());
  for (int dy = -300; dy <= 300; dy += 37)
    for (int dx = -300; dx <= 300; dx += 41) {
      double want = std::atan2(double(dy), double(dx)) / (2 * M_PI) * 65536.0;
      if (want < 0) want += 65536;
      double got = frac_atan2(dy, dx);
      double diff = std::fabs(got - want);
      // Angles wrap at 65536, so the shorter way round counts: 65535 against 1 differs by 2, not
      // 65534.
      diff = std::min(diff, 65536 - diff);
      EXPECT_LE(diff, 4.0) << dy << ", " << dx;
    }
  // The steps of 37 and 41 from -300 never hit 0, so the axes, and the centre where no angle
  // exists, are checked here exactly.
  struct Axis {
    int dy, dx;
    uint16_t want;
  } axes[] = {{0, 5, 0}, {5, 0, 16384}, {0, -5, 32768}, {-5, 0, 49152}, {0, 0, 0}};
  for (const Axis& a : axes) EXPECT_EQ(frac_atan2(a.dy, a.dx), a.want) << a.dy << ", " << a.dx;
}

// A black-to-white definition of points, as the library's gradients are.
void MakeGreyRamp(int16_t type, int32_t angle) {
  GradientRecord r = Points({{0, 0x000000}, {65536, 0xFFFFFF}}, kTransitionStraight, kMixRgb);
  r.type = type;
  r.angle = angle;
  MakeCurrent(r);
  test_update_ramp();
}

TEST_F(Gradients, ALinearScanIsPinned) {
  MakeGreyRamp(kRampLinear, 0);
  set_ramp_fill_area(Rect{0, 0, 1, 256}, 0, 0);
  ASSERT_NE(rectextents(), 0);
  std::vector<uint32_t> row(256);
  ramp_scan(row.data(), 0, 0, 256);
  // Column x reads entry 16 x: grey 255 x / 256.
  const struct {
    int x;
    uint32_t want;
  } pinned[] = {{0, 0x000000},   {1, 0x010101},   {64, 0x404040},
                {128, 0x7F7F7F}, {192, 0xBFBFBF}, {255, 0xFEFEFE}};
  // Exact values fix the rounding as well: 63.75 at column 64 becomes 0x40, while 127.5 at column
  // 128 becomes 0x7F.
  for (const auto& p : pinned)
    EXPECT_EQ(row[size_t(p.x)], p.want) << p.x << ": " << std::hex << row[size_t(p.x)];
  // Starting inside the row reads the same colours.
  std::vector<uint32_t> tail(56);
  ramp_scan(tail.data(), 200, 0, 56);
  EXPECT_EQ(std::vector<uint32_t>(row.begin() + 200, row.end()), tail);
}

// A fill across the rows copies the row before; the copy must follow a new table, a new fill and
// a gradient that changes down the area.
TEST_F(Gradients, LinearRowsFollowTheTableTheFillAndTheAngle) {
  auto Fill = [](short rows, short width) {
    std::vector<std::vector<uint32_t>> out(size_t(rows), std::vector<uint32_t>(static_cast<size_t>(width)));
    for (short y = 0; y < rows; ++y) ramp_scan(out[size_t(y)].data(), 0, y, width);
    return out;
  };
  MakeGreyRamp(kRampLinear, 0);
  set_ramp_fill_area(Rect{0, 0, 3, 64}, 0, 0);
  ASSERT_NE(rectextents(), 0);
  const auto across = Fill(3, 64);
  EXPECT_EQ(across[1], across[0]);
  EXPECT_EQ(across[2], across[0]);
  EXPECT_EQ(across[0][32], 0x7F7F7Fu);

  // The same gradient reversed: the table is built anew in the same place.
  GradientRecord reversed = Points({{0, 0xFFFFFF}, {65536, 0x000000}}, kTransitionStraight, kMixRgb);
  MakeCurrent(reversed);
  // Points leaves the type at its default, so linear is set on the state directly.
  gradient_state.ramp_type_index = kRampLinear;
  test_update_ramp();
  EXPECT_EQ(Fill(1, 64)[0][0], 0xFFFFFFu) << "the new table, not the copied row";

  // A narrower fill stretches the gradient over its own width.
  const std::vector<uint32_t> wide = Fill(1, 64)[0];
  set_ramp_fill_area(Rect{0, 0, 3, 32}, 0, 0);
  ASSERT_NE(rectextents(), 0);
  const std::vector<uint32_t> narrow = Fill(1, 32)[0];
  EXPECT_EQ(narrow[0], wide[0]);
  EXPECT_EQ(narrow[16], wide[32]);

  // At 90 degrees each row has its own colour.
  gradient_state.ramp_angle = kQuarterTurn;
  set_ramp_fill_area(Rect{0, 0, 64, 4}, 0, 0);
  ASSERT_NE(rectextents(), 0);
  const auto down = Fill(64, 4);
  EXPECT_NE(down[0], down[40]);
}

TEST_F(Gradients, AnAreaWithoutLengthAlongTheGradientTakesTheFirstColour) {
  MakeGreyRamp(kRampLinear, kQuarterTurn);
  // One row of set bits at 90 degrees: every point projects to the same place.
  set_ramp_fill_area(Rect{10, 0, 11, 16}, 0, 10);
  const uint8_t bits[2] = {0xFF, 0xFF};
  ASSERT_NE(bitsetextents(bits, 2), 0);
  // The filler colour would show any pixel the scan left unwritten.
  std::vector<uint32_t> row(16, 0xDEADBEEF);
  ramp_scan(row.data(), 0, 10, 16);
  EXPECT_EQ(row, std::vector<uint32_t>(16, 0x000000));
}

TEST_F(Gradients, RadialAndCircularScansStartWhereTheyShould) {
  MakeGreyRamp(kRampRadial, 0);
  set_ramp_fill_area(Rect{5, 5, 5, 5}, 5, 5);  // a single point
  rectextents();
  uint32_t one = 0xDEADBEEF;
  ramp_scan(&one, 5, 5, 1);
  EXPECT_EQ(one, 0x000000u) << "a radial fill of a point is the first colour";

  set_ramp_fill_area(Rect{0, 0, 21, 21}, 10, 10);
  rectextents();
  uint32_t corner = 0;
  ramp_scan(&corner, 20, 20, 1);  // not quite the farthest corner (21, 21)
  // The pixel is 14.1 from the centre and the corner 15.6, about 0.91 of the way, or grey 231,
  // above 0xE0.
  EXPECT_GT(corner & 255, 0xE0u);

  MakeGreyRamp(kRampCircular, 0);
  set_ramp_fill_area(Rect{0, 0, 21, 21}, 10, 10);
  rectextents();
  uint32_t right = 0xDEADBEEF, below = 0;
  ramp_scan(&right, 15, 10, 1);
  ramp_scan(&below, 10, 15, 1);
  EXPECT_EQ(right, 0x000000u) << "angle 0 starts toward +x";
  // A quarter of the way along the ramp is 255 / 4 = 63.75, which the table holds as 0x40.
  EXPECT_EQ(below & 255, 0x40u) << "a quarter turn clockwise on screen";
}

// With the gradient cleared by SetUp the scan leaves the buffer as it was, and the getters still
// answer, with order 1 and type 0.
TEST_F(Gradients, NoGradientScansNothing) {
  std::vector<uint32_t> row(4, 7);
  ramp_scan(row.data(), 0, 0, 4);
  EXPECT_EQ(row, std::vector<uint32_t>(4, 7));
  EXPECT_EQ(get_global_ramp_grad_order(), 1);
  EXPECT_EQ(get_global_ramp_type(), 0);
}

}  // namespace
