// The draw-point processor: which points of a stroke reach the driver, and when.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/BrushVariables.h"
#include "docwindow/brushtool/DrawPointProcessor.h"

using Vonti::Tessary::Tools::DrawPointProcessor;
using Vonti::Tessary::Tools::DrawPointSink;

namespace {

struct Call {
  bool first;
  BrushSavePnt point;
};
std::vector<Call> calls;

constexpr int32_t kOne = 0x10000;

int32_t fx(double pixels) { return int32_t(std::lround(pixels * 65536.0)); }

BrushSavePnt pnt(double x, double y, int32_t pressure = kOne / 2) {
  BrushSavePnt p;
  p.x = fx(x);
  p.y = fx(y);
  p.pressure = pressure;
  p.tilt = kOne / 4;
  p.bearing = kOne / 8;
  p.wheel = kOne;
  p.rotation = kOne / 3;
  return p;
}

double px(int32_t fixed) { return fixed / 65536.0; }

class DrawPointProcessorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    saved_sink = proc.GetSink();
    proc.SetSink({[](BrushSavePnt* p) {
                    calls.push_back({true, *p});
                  },
                  [](BrushSavePnt* p) {
                    calls.push_back({false, *p});
                  }});
    proc.Clear();
    saved_radius = bdef.radius;
    saved_boost = bdef.boost;
    SetBrush(10, 1);
  }
  void TearDown() override {
    proc.Clear();
    proc.SetSink(saved_sink);
    bdef.radius = saved_radius;
    bdef.boost = saved_boost;
  }
  static void SetBrush(float radius, float boost) {
    bdef.radius = radius;
    bdef.boost = boost;
  }
  // Queues a stroke: the first point, then the rest.
  void Stroke(std::vector<BrushSavePnt> points) {
    proc.QueueFirst(&points[0]);
    for (size_t i = 1; i < points.size(); ++i) proc.QueueNext(&points[i]);
  }

  DrawPointProcessor& proc = DrawPointProcessor::Instance();
  DrawPointSink saved_sink{};
  float saved_radius = 0, saved_boost = 0;
};

// A straight stroke at constant tablet values reaches the driver as its first point, then a point
// whenever the run would reach further than L x sqrt(boost) from its first undrawn point, and its
// last point only when flushed.
TEST_F(DrawPointProcessorTest, StraightStrokeIsThinnedToTheBrushReach) {
  struct Case {
    float radius, boost;
    double reach;   // L x sqrt(boost) in pixels
    double step;    // pixels between samples
    double dx, dy;  // the stroke's direction
  };
  Case const cases[] = {
      {8, 1, 25, 1, 1, 0},     // radius below 25 counts as 25
      {50, 1, 50, 1, 0, 1},    //
      {400, 1, 100, 2, 1, 0},  // radius above 100 counts as 100
      {50, 4, 100, 3, 0.6, 0.8}, {30, 0.25, 15, 0.5, -0.8, 0.6},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(testing::Message() << "radius " << c.radius << " boost " << c.boost << " step " << c.step);
    SetBrush(c.radius, c.boost);
    calls.clear();
    std::vector<BrushSavePnt> stroke;
    for (int i = 0; i <= 400; ++i) stroke.push_back(pnt(100 + i * c.step * c.dx, 100 + i * c.step * c.dy));
    Stroke(stroke);
    size_t const before_flush = calls.size();
    proc.DrawRemaining();

    ASSERT_GE(calls.size(), 3u);
    EXPECT_TRUE(calls.front().first);
    EXPECT_EQ(calls.front().point.x, stroke.front().x);
    for (size_t i = 1; i < calls.size(); ++i) EXPECT_FALSE(calls[i].first);
    EXPECT_EQ(before_flush + 1, calls.size()) << "the last point waits for the flush";
    EXPECT_EQ(calls.back().point.x, stroke.back().x);
    EXPECT_EQ(calls.back().point.y, stroke.back().y);
    // Between drawn points: never beyond the reach plus the one sample after the last drawn point,
    // never short of the reach but for the flushed end.
    for (size_t i = 1; i + 1 < calls.size(); ++i) {
      double const gap = std::hypot(px(calls[i].point.x - calls[i - 1].point.x),
                                    px(calls[i].point.y - calls[i - 1].point.y));
      EXPECT_LE(gap, c.reach + c.step + 1e-3) << "call " << i;
      EXPECT_GT(gap, c.reach - 1e-3) << "call " << i;
    }
    proc.DrawRemaining();
    EXPECT_EQ(before_flush + 1, calls.size()) << "a second flush draws nothing";
  }
}

TEST_F(DrawPointProcessorTest, TabletValuesWithinTwoPercentContinueARun) {
  // 1.0 in the last drawn point: 1.02 x 65536 = 66846.7 and 0.98 x 65536 = 64225.3.
  struct Case {
    int32_t last, now;
    bool continues;
  };
  Case const cases[] = {
      {kOne, kOne, true},  {kOne, 66846, true},  {kOne, 66847, false},
      {kOne, 64226, true}, {kOne, 64225, false}, {0, 0, true},
      {0, 1, false},       {1000, 0, false},     {kOne, kOne * 2, false},
  };
  int32_t BrushSavePnt::*const fields[] = {&BrushSavePnt::pressure, &BrushSavePnt::tilt,
                                           &BrushSavePnt::bearing, &BrushSavePnt::wheel,
                                           &BrushSavePnt::rotation};
  for (auto field : fields) {
    for (Case const& c : cases) {
      BrushSavePnt last = pnt(0, 0), p = pnt(1, 0);
      last.*field = c.last;
      p.*field = c.now;
      EXPECT_EQ(DrawPointProcessor::CheckTabletParams(last, p), c.continues)
          << "field at " << (&(p.*field) - &p.x) << ": " << c.last << " -> " << c.now;
    }
  }
  // x, y and ticks are not tablet values.
  BrushSavePnt last = pnt(0, 0), p = pnt(50, -3);
  p.ticks = last.ticks + 100;
  EXPECT_TRUE(DrawPointProcessor::CheckTabletParams(last, p));
}

TEST_F(DrawPointProcessorTest, APressureChangeDrawsTheHeldPointAtOnce) {
  std::vector<BrushSavePnt> stroke;
  for (int i = 0; i <= 5; ++i) stroke.push_back(pnt(i, 0, kOne));
  Stroke(stroke);
  ASSERT_EQ(calls.size(), 1u);
  BrushSavePnt harder = pnt(6, 0, kOne * 103 / 100);
  proc.QueueNext(&harder);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].point.x, fx(5)) << "the held point, not the new one";
  EXPECT_TRUE(proc.IsPending()) << "the new point starts the next run";
  proc.DrawRemaining();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[2].point.x, fx(6));
  EXPECT_EQ(calls[2].point.pressure, harder.pressure);
}

TEST_F(DrawPointProcessorTest, ZeroPressureIsContinuedOnlyByZeroPressure) {
  BrushSavePnt first = pnt(0, 0, 0), still = pnt(1, 0, 0), touch = pnt(2, 0, 1);
  proc.QueueFirst(&first);
  proc.QueueNext(&still);
  EXPECT_EQ(calls.size(), 1u) << "exactly zero continues the run";
  proc.QueueNext(&touch);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].point.x, still.x);

  calls.clear();
  BrushSavePnt again = pnt(0, 5, 0), pressed = pnt(1, 5, 1);
  proc.QueueFirst(&again);
  calls.clear();  // the flushed run and the first point
  proc.QueueNext(&pressed);
  ASSERT_EQ(calls.size(), 1u) << "nothing held: the point goes straight on";
  EXPECT_EQ(calls[0].point.pressure, 1);
  EXPECT_FALSE(proc.IsPending());
}

TEST_F(DrawPointProcessorTest, CheckLineLimitsTheTurnAndTheReach) {
  // last (0, 0), a (10, 0); b one step of `length` pixels on from a at `angle` radians.
  struct Case {
    float radius, boost;
    double angle, length;
    bool continues;
  };
  Case const cases[] = {
      {10, 1, 0, 10, true},       {10, 1, 0.0318, 10, true},   {10, 1, 0.0319, 10, false},
      {10, 1, -0.0318, 10, true}, {10, 1, -0.0319, 10, false}, {10, 1, 3.14159, 1, false},
      {10, 1, 0, 25, true},       {10, 1, 0, 25.01, false},    {200, 1, 0, 100, true},
      {200, 1, 0, 100.01, false}, {40, 2.25, 0, 60, true},     {40, 2.25, 0, 60.1, false},
      {60, 0, 0, 0.01, false},
  };
  for (Case const& c : cases) {
    SetBrush(c.radius, c.boost);
    BrushSavePnt const last = pnt(0, 0), a = pnt(10, 0);
    BrushSavePnt const b = pnt(10 + c.length * std::cos(c.angle), c.length * std::sin(c.angle));
    EXPECT_EQ(DrawPointProcessor::CheckLine(last, a, b), c.continues)
        << "radius " << c.radius << " boost " << c.boost << " angle " << c.angle << " length " << c.length;
  }
}

// A run goes on only while neither its first undrawn point nor its newest point sees the stroke
// turn: a gentle bend can pass one test and fail the other.
TEST_F(DrawPointProcessorTest, ARunBreaksWhenItTurnsAtItsStartOrAtItsNewestPoint) {
  struct Step {
    double x, y;
  };
  struct Case {
    char const* name;
    std::vector<Step> after_first;  // queued after a first point at (0, 0)
    bool breaks;                    // the last step draws the point held before it
  };
  Case const cases[] = {
      {"straight on", {{1, 0}, {11, 0}, {21, 0}}, false},
      {"turns at the newest point only", {{1, 0}, {2, 0}, {10, 0}, {20, 0.5}}, true},
      {"turns from the run's start only", {{1, 0}, {11, 0.3}, {21, 0.75}}, true},
      {"bends within both limits", {{1, 0}, {11, 0.3}, {21, 0.6}}, false},
  };
  for (Case const& c : cases) {
    calls.clear();
    BrushSavePnt first = pnt(0, 0);
    proc.QueueFirst(&first);
    for (Step const& step : c.after_first) {
      BrushSavePnt p = pnt(step.x, step.y);
      proc.QueueNext(&p);
    }
    ASSERT_EQ(calls.size(), c.breaks ? 2u : 1u) << c.name;
    if (c.breaks) {
      Step const& held = c.after_first[c.after_first.size() - 2];
      EXPECT_EQ(calls[1].point.x, fx(held.x)) << c.name;
      EXPECT_EQ(calls[1].point.y, fx(held.y)) << c.name;
    }
    proc.Clear();
  }
}

TEST_F(DrawPointProcessorTest, ACornerDrawsTheCornerPoint) {
  std::vector<BrushSavePnt> stroke;
  for (int i = 0; i <= 10; ++i) stroke.push_back(pnt(i, 0));
  for (int i = 1; i <= 10; ++i) stroke.push_back(pnt(10, i));
  Stroke(stroke);
  proc.DrawRemaining();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1].point.x, fx(10));
  EXPECT_EQ(calls[1].point.y, 0);
  EXPECT_EQ(calls[2].point.y, fx(10));
}

TEST_F(DrawPointProcessorTest, ClearDropsTheHeldPointAndQueueFirstFlushesIt) {
  std::vector<BrushSavePnt> stroke{pnt(0, 0), pnt(1, 0), pnt(2, 0)};
  Stroke(stroke);
  proc.Clear();
  proc.DrawRemaining();
  EXPECT_EQ(calls.size(), 1u);

  calls.clear();
  Stroke(stroke);
  BrushSavePnt next_stroke = pnt(50, 50);
  proc.QueueFirst(&next_stroke);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_FALSE(calls[1].first);
  EXPECT_EQ(calls[1].point.x, fx(2));
  EXPECT_TRUE(calls[2].first);
  EXPECT_EQ(calls[2].point.x, fx(50));
}

}  // namespace
