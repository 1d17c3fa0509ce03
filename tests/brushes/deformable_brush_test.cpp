// The deformable mix-ins on their own: set-up and its rebuild test, the pen height, the pressure
// ramp, contact and splay, when the bristle brush is asked to paint, and the bitmap brush's point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "brushengine/core/BrushTracking.h"
#include "brushes/BristleBrush.h"
#include "brushes/DeformableBrush.h"
#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/BrushVariables.h"

namespace {

constexpr double kOne = 65536;
constexpr long kRound = 5, kKnife = 7;

BrushSavePnt Point(double x, double y, double pressure, double tilt = 0, double bearing = 0) {
  BrushSavePnt p;
  p.x = int32_t(std::lround(x * kOne));
  p.y = int32_t(std::lround(y * kOne));
  p.pressure = int32_t(std::lround(pressure * kOne));
  p.tilt = int32_t(std::lround(tilt * kOne));
  p.bearing = int32_t(std::lround(bearing * kOne));
  return p;
}

// A bristle brush that records when it is asked to paint and how hard its bristles touch then.
struct RecordingBristles : CDeformableBristleBrush {
  using CDeformableBrush::pointCounter;
  using CDeformableBrush::RampFactor;
  using CDeformableBrush::rampLength;

  struct Call {
    char kind;  // 'F' first point, 'N' next point
    float maxContact;
    int32_t pressure;  // the painted point's
  };
  void PaintFirstPoint(BrushTrackingState*, BrushTrackingState* cur) override { Record('F', cur); }
  void PaintNextPoint(BrushTrackingState*, BrushTrackingState* cur, bool, CRect&) override {
    Record('N', cur);
  }
  void Record(char kind, BrushTrackingState* cur) {
    float most = 0;
    for (int k = 0; k < speckles->bristleCount; ++k) most = std::max(most, speckles->bristles[k].contact);
    calls.push_back({kind, most, cur && cur->point ? cur->point->pressure : -1});
  }
  std::string Kinds() const {
    std::string s;
    for (const Call& c : calls) s += c.kind;
    return s;
  }
  TSpeckleDef* speckles = nullptr;
  std::vector<Call> calls;
};

struct Setting {
  long kind = kRound;
  double fanness = 0.5, roundness = 0.5, profileAmount = 0.5, length = 1.5, rigidity = 0.2, friction = 0.8,
         heightMin = 0;
};

struct DeformableFixture : ::testing::Test {
  DeformableFixture() {
    bdef = BrushDefinition{};
    bdef.radius = 8;
    bdef.boost = 1;
    bdef.min_radius_fraction = 1;
    bdef.radius_animator = kAnimatorNone;
    // A few bristles over the disc.
    speckles.bristleCount = 7;
    speckles.bristles.reset(new TBristlePoint[7]);
    for (int k = 0; k < 7; ++k) {
      const double a = k * 2.399963, d = 7 * std::sqrt((k + 0.5) / 7);
      speckles.bristles[k].offsetX = float(d * std::cos(a));
      speckles.bristles[k].offsetY = float(d * std::sin(a));
    }
    brush.speckles = &speckles;
  }
  void SetUp(RecordingBristles& b, const Setting& s) {
    b.InitializeDeformableMedia(speckles, s.kind, 1, s.fanness, s.roundness, s.profileAmount, s.length,
                                s.rigidity, s.friction, s.heightMin);
  }
  // A stroke of n points along x at row 40 and the given pressure, after its first point.
  void Drag(RecordingBristles& b, int n, double pressure, double step = 1.5, double tilt = 0) {
    for (int i = 1; i <= n; ++i) {
      prev = cur;
      cur = Point(60 + step * i, 40, pressure, tilt);
      b.DeformableMediaNextPoint(speckles, &ps, &cs, false, dirty);
    }
  }
  void Start(RecordingBristles& b, double pressure, double tilt = 0) {
    cur = prev = Point(60, 40, pressure, tilt);
    b.DeformableMediaFirstPoint(speckles, &cs);
  }

  ScopedRestore<BrushDefinition> keep{bdef};
  TSpeckleDef speckles;
  RecordingBristles brush;
  BrushSavePnt prev, cur;
  BrushTrackingState ps{&prev}, cs{&cur};
  CRect dirty;
};

TEST(DeformableContact, FallsFromTheFullPressureAtThePaperToNoneAQuarterUp) {
  const double L = 12;
  struct Case {
    const char* name;
    double height, profile, pressure, expected;
  };
  const Case cases[] = {
      {"at the paper", 0, 1, 0.8, 0.8},
      {"an eighth up: half", L / 8, 1, 0.8, 0.4},
      {"a quarter up: none", L / 4, 1, 0.8, 0},
      {"higher: none", L, 1, 0.8, 0},
      {"below the paper counts as on it", -3, 1, 1, 1},
      {"a short bristle, hard", 0, 0.5, 1, 0.6},
      {"a short bristle, light, lifts off", 0, 0.5, 0.3, 0},
      {"no pressure", 0, 1, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(deformable_contact(c.height, c.profile, L, c.pressure), c.expected, 1e-9) << c.name;

  const double spread[][2] = {{0, 0}, {0.25, 0.125}, {0.5, 0.5}, {0.75, 0.875}, {1, 1}};
  for (const auto& s : spread) EXPECT_NEAR(deformable_spread(s[0]), s[1], 1e-12) << s[0];
}

TEST_F(DeformableFixture, TheHeightSettingGivesThePressedHeightAndTheLift) {
  const double cases[][3] = {{0, 0.35, 0.75}, {1, 1.0, 0.1}, {0.5, 0.675, 0.425}};
  for (const auto& c : cases) {
    RecordingBristles b;
    Setting s;
    s.heightMin = c[0];
    SetUp(b, s);
    ASSERT_TRUE(b.HasDeformableMedia());
    EXPECT_DOUBLE_EQ(b.PressedHeight(), c[1]) << c[0];
    EXPECT_NEAR(b.LiftRange(), c[2], 1e-12) << c[0];
    EXPECT_EQ(b.Media()->BristleCount(), 7);
    EXPECT_DOUBLE_EQ(b.Media()->BristleLength(), 8 * 1.5);
  }
}

TEST_F(DeformableFixture, OnlyAChangedSettingRebuildsTheMedia) {
  struct Case {
    const char* name;
    void (*change)(Setting&);
    bool rebuilds;
  };
  const Case cases[] = {
      {"the same settings", [](Setting&) {}, false},
      {"friction", [](Setting& s) { s.friction = 0.7; }, true},
      {"fanness", [](Setting& s) { s.fanness = 0.4; }, true},
      {"height", [](Setting& s) { s.heightMin = 0.1; }, true},
      {"dab type", [](Setting& s) { s.kind = kKnife; }, true},
  };
  for (const Case& c : cases) {
    RecordingBristles b;
    Setting s;
    SetUp(b, s);
    double pos[4] = {50, -20, 10, 1};
    b.Media()->Update(pos, 0, 0, 0, 1, true);
    c.change(s);
    SetUp(b, s);
    // The simulation state tells whether the media were kept.
    EXPECT_EQ(b.Media()->Handle().position[0], c.rebuilds ? 0 : 50) << c.name;
  }
}

TEST_F(DeformableFixture, ThePenHeightFollowsThePressureAndAKnifeRestsOnThePaper) {
  struct Case {
    const char* name;
    long kind;
    bool pen;
    double pressure, height;  // in bristle lengths
  };
  const Case cases[] = {
      {"full pressure", kRound, true, 1, 0.35},  {"no pressure", kRound, true, 0, 1.1},
      {"half", kRound, true, 0.5, 0.35 + 0.375}, {"lifted", kRound, false, 0, 1.1},
      {"a knife", kKnife, true, 0.5, 0},         {"a knife at no pressure", kKnife, true, 0, 0},
  };
  for (const Case& c : cases) {
    RecordingBristles b;
    Setting s;
    s.kind = c.kind;
    SetUp(b, s);
    BrushSavePnt p = Point(30, 20, c.pressure);
    p.rotation = int32_t(0.25 * kOne);
    BrushTrackingState ts{&p};
    const CDeformableBrush::PenStep step = b.PenFor(c.pen ? &ts : nullptr, 2, 3);
    EXPECT_NEAR(step.position[2], c.height * 12, 1e-9) << c.name;
    EXPECT_EQ(step.position[0], c.pen ? 28 : -2) << c.name;
    EXPECT_EQ(step.position[1], c.pen ? -23 : -3) << c.name;
    // The ring sits an eighth of a turn round from the pen's rotation.
    EXPECT_EQ(step.rotation, c.pen ? 0.375 : 0.125) << c.name;
  }

  // The knife is lifted by the media so that its blade rests on the paper.
  RecordingBristles knife;
  knife.speckles = &speckles;
  Setting s;
  s.kind = kKnife;
  SetUp(knife, s);
  Start(knife, 1, 0.3);
  Drag(knife, 3, 1, 1.5, 0.3);
  EXPECT_GE(knife.Media()->Handle().position[2], 0);
  for (int i = 0; i < knife.Media()->SpineCount(); ++i)
    EXPECT_GE(knife.Media()->Spine(i).Joint(0).position[2], -1e-9) << i;
}

TEST_F(DeformableFixture, PressureRampsInOverTheFirstPoints) {
  struct Case {
    float boost;
    int ramp, counter;
    double factor;
  };
  const Case cases[] = {
      {0, 50, 10, 0.04},
      {0, 50, 50, 1},
      {0, 50, 60, 1},
      {1, 10, 5, 0.25},
      {0.5, 30, 0, 0},
      // A boost beyond its range, or not a number, ramps as the nearest end.
      {3, 10, 5, 0.25},
      {-1, 50, 10, 0.04},
      {NAN, 50, 10, 0.04},
  };
  for (const Case& c : cases) {
    bdef.boost = c.boost;
    RecordingBristles b;
    b.speckles = &speckles;
    SetUp(b, Setting{});
    Start(b, 1);
    EXPECT_EQ(b.rampLength, c.ramp) << c.boost;
    b.pointCounter = c.counter;
    EXPECT_DOUBLE_EQ(b.RampFactor(), c.factor) << c.boost << " " << c.counter;
  }

  // In a stroke: no bristle touches harder than the ramped pressure.
  bdef.boost = 0;
  RecordingBristles b;
  b.speckles = &speckles;
  SetUp(b, Setting{});
  Start(b, 1);
  Drag(b, 10, 1);
  ASSERT_EQ(b.PointCounter(), 10);
  Drag(b, 1, 1);
  ASSERT_FALSE(b.calls.empty());
  EXPECT_LE(b.calls.back().maxContact, 0.04f + 1e-6f);
}

TEST_F(DeformableFixture, PaintingStartsOnePointLate) {
  SetUp(brush, Setting{});
  Start(brush, 0.7);
  EXPECT_EQ(cur.pressure, 0);  // the caller's first point is lifted
  EXPECT_EQ(brush.Kinds(), "");
  const char* expected[] = {"", "F", "FN", "FNN"};
  for (const char* e : expected) {
    const int before = brush.PointCounter();
    Drag(brush, 1, 0.7);
    EXPECT_EQ(brush.Kinds(), e);
    EXPECT_EQ(brush.PointCounter(), before + 1);
  }
  brush.DeformableMediaEndStroke(speckles, dirty);
  EXPECT_EQ(brush.Kinds(), "FNN");  // a stroke that moved paints nothing more at its end
  // The bristles were placed near the pen, in picture coordinates.
  for (int k = 0; k < speckles.bristleCount; ++k) {
    EXPECT_NEAR(speckles.bristles[k].x, 60 + 4 * 1.5, 8 + 12) << k;
    EXPECT_NEAR(speckles.bristles[k].y, 40, 8 + 12) << k;
  }
}

TEST_F(DeformableFixture, AClickWithoutMovementPaintsAtTheSavedPressure) {
  bdef.boost = 0;
  SetUp(brush, Setting{});
  Start(brush, 0.9);
  EXPECT_EQ(cur.pressure, 0);
  brush.DeformableMediaEndStroke(speckles, dirty);
  ASSERT_EQ(brush.Kinds(), "FN");
  // The first point with the counter at 0 touches with nothing; the next at the saved pressure.
  EXPECT_EQ(brush.calls[0].maxContact, 0);
  EXPECT_EQ(brush.calls[0].pressure, int32_t(std::lround(0.9 * kOne)));
  EXPECT_GT(brush.calls[1].maxContact, 0);
  EXPECT_LE(brush.calls[1].maxContact, 0.9f + 1e-6f);
  EXPECT_EQ(brush.PointCounter(), 50);
  // The saved copy is gone: ending again paints nothing more.
  brush.DeformableMediaEndStroke(speckles, dirty);
  EXPECT_EQ(brush.Kinds(), "FN");
}

TEST_F(DeformableFixture, PushingAgainstTheHandleSplaysTheBristlesUpToTheLimit) {
  Setting s;
  s.rigidity = 0.5;
  s.friction = 0.4;
  const double limit = (1 - 0.5) * 0.4;
  SetUp(brush, s);
  // Tilted towards +x: dragging towards -x pushes the bristles.
  Start(brush, 0.8, 0.5);
  Drag(brush, 40, 0.8, -6, 0.5);
  EXPECT_NEAR(brush.Splay(), limit, 1e-12);
  Drag(brush, 60, 0.8, 6, 0.5);
  EXPECT_EQ(brush.Splay(), 0);
  EXPECT_TRUE(std::isfinite(brush.CenterOffsetX()) && std::isfinite(brush.CenterOffsetY()));
}

TEST_F(DeformableFixture, ABitmapBrushPointMovesToTheSpineTip) {
  CDeformableBitmapBrush b;
  b.InitializeDeformableMedia(kRound, 1, 0.5, 0.5, 0.5, 1.5, 0.2, 0.8, 0);
  ASSERT_TRUE(b.HasDeformableMedia());
  ASSERT_EQ(b.Media()->SpineCount(), 1);
  for (int i = 0; i < 5; ++i) {
    BrushSavePnt p = Point(100 + 2 * i, 70, 1);
    BrushTrackingState ts{&p};
    b.UpdateDeformableMedia(&ts, i == 0);
    double tip[4];
    b.Media()->GetSpineTipPos(0, tip);
    EXPECT_EQ(p.x, int32_t(tip[0] * kOne + 0.5)) << i;
    EXPECT_EQ(p.y, int32_t(-tip[1] * kOne + 0.5)) << i;
    EXPECT_NEAR(p.x / kOne, 100 + 2 * i, 12) << i;
  }
  b.UpdateDeformableMedia(nullptr, false);  // lifted: nothing to move
  b.TerminateDeformableMedia();
  EXPECT_FALSE(b.HasDeformableMedia());
  b.UpdateDeformableMedia(nullptr, false);
}

}  // namespace
