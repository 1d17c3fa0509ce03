// The random-stroke engine: the working stroke made from the template (no spread, capped
// pressure, turned and stretched), a recorded stroke longer than the buffers, and the pace of a
// run on the tick clock with its cancel.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ScopedRestore.h"
#include "autopaint/AutoPainting.h"
#include "autopaint/AutoPaintingHooks.h"
#include "base/Clock.h"
#include "raster/RandomStreams.h"

namespace {

// Feeds recorded points to the AutoPainting singleton as a template, has it generate working
// strokes and compares the results in 16.16 fixed point, where 65536 is 1.0. The singleton, its
// hooks and the random seeds outlive a test, so the fixture resets or restores them around each
// case. The pacing case swaps in a fake clock that its cancel hook moves on, so the number of
// polls measures the wait without real time passing.
constexpr std::int32_t kOne = 65536;

class AutoPaintingEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    autopainting_hooks() = AutoPaintingHooks{};
    // Marked here and again after the reset, so the cases hold whether or not the reset clears the
    // marks.
    autopainting_style_state().autoPaintingRead = true;
    autopainting_style_state().smartStrokesRead = true;
    ap().ResetForTests();
    autopainting_style_state().autoPaintingRead = true;
    autopainting_style_state().smartStrokesRead = true;
  }
  void TearDown() override {
    autopainting_hooks() = AutoPaintingHooks{};
    ap().ResetForTests();
  }
  static AutoPainting& ap() { return AutoPainting::instance(); }
  // These members are built before SetUp and destroyed after TearDown, so they capture the values
  // from before the test's own changes.
  ScopedRestore<AutoPaintingHooks> hooks_{autopainting_hooks()};
  ScopedRestore<std::int32_t> seed_{rnd_seed()};
  ScopedRestore<std::int32_t> engineSeed_{eng_rnd_seed()};
};

// Ticks and tilt get odd non-zero values so that a field lost in the copy shows up.
BrushSavePnt Point(std::int32_t x, std::int32_t y, std::int32_t pressure) {
  BrushSavePnt p;
  p.x = x;
  p.y = y;
  p.pressure = pressure;
  p.ticks = 77;
  p.tilt = 5;
  return p;
}

TEST_F(AutoPaintingEngine, WithoutSpreadEveryStrokeHasTheConfiguredPressureLengthAndAngle) {
  struct Row {
    const char* what;
    std::int32_t pressure, length, rotation;
    BrushSavePnt in;
    std::int32_t x, y, pressed;  // expected, within one unit for x and y
  };
  // Pi / 2 in fixed point: 1.570796 * 65536 rounds to 102944.
  const std::int32_t halfPi = 102944;
  // Pressure is a product: 2.0 * 0.75 would be 1.5 and is held at 1.0. Length scales both
  // coordinates, and a positive quarter turn takes (10, 0) to (0, -10).
  const Row rows[] = {
      {"identity", kOne, kOne, 0, Point(10 * kOne, 4 * kOne, kOne / 2), 10 * kOne, 4 * kOne, kOne / 2},
      {"half length", kOne, kOne / 2, 0, Point(10 * kOne, -4 * kOne, kOne), 5 * kOne, -2 * kOne, kOne},
      {"quarter turn", kOne, kOne, halfPi, Point(10 * kOne, 0, kOne), 0, -10 * kOne, kOne},
      {"pressure capped at 1.0", 2 * kOne, kOne, 0, Point(kOne, kOne, 3 * kOne / 4), kOne, kOne, kOne},
      {"light", kOne / 4, kOne, 0, Point(kOne, kOne, kOne), kOne, kOne, kOne / 4},
  };
  for (const Row& r : rows) {
    AutoPaintingSettings& s = ap().GetSettings();
    // All three random switches are on, but a spread of zero must leave the configured values
    // exact.
    s.randomness = 0;
    s.randomPressure = s.randomLength = s.randomRotation = true;
    s.pressure = r.pressure;
    s.length = r.length;
    s.rotation = r.rotation;
    ASSERT_EQ(ap().LoadTemplate(&r.in, 1), 1);
    // Each stroke must start from the template again: at half length, working on its own output
    // would give 5, then 2.5, then 1.25.
    for (int again = 0; again < 3; ++again) {
      ap().generateNextStroke();
      const BrushSavePnt& out = ap().WorkingPoints()[0];
      EXPECT_NEAR(out.x, r.x, 2) << r.what;
      EXPECT_NEAR(out.y, r.y, 2) << r.what;
      EXPECT_EQ(out.pressure, r.pressed) << r.what;
      EXPECT_EQ(out.ticks, 77) << "other fields are copied";
      EXPECT_EQ(out.tilt, 5);
    }
  }
}

TEST_F(AutoPaintingEngine, SpreadStaysWithinItsRange) {
  AutoPaintingSettings& s = ap().GetSettings();
  s.randomness = kOne / 2;
  s.randomPressure = s.randomLength = s.randomRotation = false;
  s.randomLength = true;
  s.length = kOne;
  s.rotation = 0;
  s.pressure = kOne;
  const BrushSavePnt in = Point(100 * kOne, 0, kOne / 2);
  ap().LoadTemplate(&in, 1);
  // Fixed seeds make the 400 draws the same on each run.
  rnd_seed() = 4321;
  eng_rnd_seed() = 4321;
  double least = 1e9, most = 0;
  for (int i = 0; i < 400; ++i) {
    ap().generateNextStroke();
    const double x = ap().WorkingPoints()[0].x / double(kOne);
    least = std::min(least, x);
    most = std::max(most, x);
    EXPECT_EQ(ap().WorkingPoints()[0].pressure, kOne / 2) << "pressure is not randomised";
  }
  // Length 1.0 with randomness 0.5 gives factors from 0.5 to 1.5, so an x of 100 lands between 50
  // and 150.
  EXPECT_GE(least, 50.0 - 0.01);
  EXPECT_LT(most, 150.0);
  EXPECT_GT(most - least, 80.0) << "the lengths spread over the range";
}

TEST_F(AutoPaintingEngine, ALongRecordedStrokeKeepsItsFirstPoints) {
  std::vector<BrushSavePnt> points(1500);
  for (int i = 0; i < 1500; ++i) points[std::size_t(i)] = Point(i, 0, kOne);
  EXPECT_EQ(ap().LoadTemplate(points.data(), 1500), AutoPainting::kStrokeRoom);
  EXPECT_EQ(ap().PointCount(), 1200);
  // Each x is the point's index, so 1199 in the last place shows that the tail was cut and not the
  // head.
  EXPECT_EQ(ap().WorkingPoints()[1199].x, 1199);
  EXPECT_EQ(ap().LoadTemplate(points.data(), -4), 0);
  EXPECT_EQ(ap().LoadTemplate(nullptr, 10), 0);
}

// Each cancel poll moves the fake clock on by one tick.
struct Pacing {
  platform::FakeClock clock;
  int polls = 0;
  int cancelAt = -1;
};
// The cancel hook captures nothing and finds the current row's state through this pointer.
Pacing*& pacing() {
  static Pacing* p = nullptr;
  return p;
}

TEST_F(AutoPaintingEngine, SpeedPacesEachStrokeOnTheTickClock) {
  struct Row {
    const char* what;
    std::int32_t speed;
    int cancelAt;
    bool result;
    int polls;  // ticks waited
  };
  // The wait is (1 - speed) * 30 ticks of a sixtieth of a second: speed 0.5 waits 15.
  const Row rows[] = {
      {"speed 1: no wait", kOne, -1, true, 0},
      {"speed 0: half a second", 0, -1, true, 30},
      {"speed 0.5: a quarter", kOne / 2, -1, true, 15},
      {"cancelled while waiting", 0, 10, false, 10},
  };
  for (const Row& r : rows) {
    Pacing p;
    p.clock.advance(1000);
    p.cancelAt = r.cancelAt;
    pacing() = &p;
    // Declared after p, so the override ends before the clock it points to is destroyed.
    platform::ClockOverride use(p.clock);
    autopainting_hooks().test_cancel = [] {
      Pacing& q = *pacing();
      ++q.polls;
      // The cancelling poll is counted but does not move the clock.
      if (q.polls == q.cancelAt) return true;
      // 1000 / 60 is 16 in whole numbers; the added 1 makes each step slightly longer than a tick,
      // which is why the count below may differ by one.
      q.clock.advance(1000 / 60 + 1);
      return false;
    };
    ap().GetSettings().speed = r.speed;
    EXPECT_EQ(ap().YeldToSpeedSettings(), r.result) << r.what;
    EXPECT_NEAR(p.polls, r.polls, 1) << r.what;
    pacing() = nullptr;
  }
}

}  // namespace
