/*
 * Drives a CDeformableMedia through short strokes and checks the handle, the spines and the
 * bristles that follow it. EaseTurn and GetTransfo are static and are tested alone, while the
 * other tests build the media with Build and then feed pen positions to Update. Bearings and
 * rotations count in whole turns, so 0.25 is a quarter turn. The last argument of Update is true
 * on the first call of a stroke, which places the handle outright, and false afterwards, when its
 * angles ease.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ScopedRestore.h"
#include "brushengine/stores/BristlePoints.h"
#include "brushes/physics/DeformableMedia.h"
#include "brushes/physics/WeightsGrid.h"
#include "brushlibrary/BrushVariables.h"

namespace {

constexpr long kRound = 5, kKnife = 7;

struct MediaFixture : ::testing::Test {
  MediaFixture() {
    bdef.radius = 10;
    bdef.boost = 1;
  }
  // Size 10, five spines of three joints, the given bristles.
  void Build(CDeformableMedia& m, long kind, std::vector<TBristlePoint>* points = nullptr) {
    // Without points the count is 0 and the pointer null, which gives media with spines but no
    // bristles. The bristle length comes out as 15, that is 1.5 times the size of 10.
    m.Initialize(nullptr, nullptr, points ? int(points->size()) : 0, points ? points->data() : nullptr, 10,
                 0.5, 0.5, 0.5, 1.5, 0.3, 0.5, 5, 3, kind, 1);
  }
  // A member is built before the constructor body runs, so keep sees bdef before the two
  // assignments above change it.
  ScopedRestore<BrushDefinition> keep{bdef};
};

TEST_F(MediaFixture, TurnsEaseTheShortWayRound) {
  struct Case {
    const char* name;
    double from, to, k, expected;
  };
  // A target half a turn or more away is shifted by a whole turn. From 0.99 to 0.45 the difference
  // is -0.54, so the target counts as 1.45: 0.99 + 0.1 x 0.46 = 1.036, which wraps to 0.036. From
  // 0.75 to 0.25 it is exactly one half and still goes up, to 0.75 + 0.5 x 0.5 = 1.0, which is not
  // folded to 0.
  const Case cases[] = {
      {"across 0 upwards wraps", 0.99, 0.45, 0.1, 0.036},
      {"a difference below one half goes straight", 0.99, 0.5, 0.1, 0.941},
      {"the short way down", 0.02, 0.9, 0.1, 0.008},
      {"across 0 downwards wraps", 0.005, 0.9, 0.1, 0.9945},
      {"exactly 1 stays", 0.75, 0.25, 0.5, 1.0},
      {"exactly 0 stays", 0.25, 0.75, 0.5, 0.0},
      {"k 0.01", 0.2, 0.6, 0.01, 0.204},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(CDeformableMedia::EaseTurn(c.from, c.to, c.k), c.expected, 1e-12) << c.name;
}

TEST_F(MediaFixture, TheHandleAnglesFollowThePenByBoost) {
  struct Case {
    float boost;
    double bearing, expected;
  };
  // Boost sets the easing step: 1 takes a tenth of the remaining turn, 0 a hundredth. From 0.99
  // towards 0.5 that is 0.049 or 0.0049.
  const Case cases[] = {{1, 0.45, 0.036}, {1, 0.5, 0.941}, {0, 0.5, 0.99 - 0.0049}};
  for (const Case& c : cases) {
    bdef.boost = c.boost;
    CDeformableMedia m;
    Build(m, kRound);
    double pos[4] = {0, 0, 12, 1};
    m.Update(pos, 0.99, 0.2, 0.3, 1, true);
    // Compared exactly, because the first update takes the bearing over without easing.
    EXPECT_EQ(m.Handle().angle[0], 0.99);
    m.Update(pos, c.bearing, 0.2, 0.3, 1, false);
    EXPECT_NEAR(m.Handle().angle[0], c.expected, 1e-12) << c.boost << " " << c.bearing;
    EXPECT_NEAR(m.Handle().angle[1], 0.2, 1e-12);
  }
}

TEST_F(MediaFixture, TheHandleLeansTowardsTheBearing) {
  struct Case {
    const char* name;
    double bearing, tilt, rotation, axis[3];
  };
  // A tilt of 1 lays the handle flat and one half leans it by 45 degrees. The bearing then picks
  // the direction of the lean, so 0.25 turns it from +x to +y.
  const Case cases[] = {
      {"upright", 0, 0, 0, {0, 0, 1}},
      {"upright, turned", 0.3, 0, 0.25, {0, 0, 1}},
      {"tilt 1 at bearing 0", 0, 1, 0, {1, 0, 0}},
      {"tilt 1 at a quarter turn", 0.25, 1, 0, {0, 1, 0}},
      {"tilt 1 at a half turn", 0.5, 1, 0, {-1, 0, 0}},
      {"the rotation does not move the axis", 0, 1, 0.4, {1, 0, 0}},
      {"tilt one half", 0, 0.5, 0, {std::sqrt(0.5), 0, std::sqrt(0.5)}},
  };
  for (const Case& c : cases) {
    Transfo T;
    CDeformableMedia::GetTransfo(T, 2, c.bearing, c.tilt, c.rotation);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(T[2][i], c.axis[i], 1e-3) << c.name << " " << i;
      // The translation is the axis times the distance 2, so an error in the axis doubles and the
      // tolerance doubles with it.
      EXPECT_NEAR(T[3][i], 2 * c.axis[i], 2e-3) << c.name << " translation " << i;
    }
  }
  // The rotation turns the frame about z before the lean.
  Transfo T;
  CDeformableMedia::GetTransfo(T, 0, 0, 0, 0.25);
  EXPECT_NEAR(T[0][0], 0, 1e-9);
  EXPECT_NEAR(T[0][1], 1, 1e-9);
}

TEST_F(MediaFixture, RingSpinesStandAroundTheCentreSpine) {
  CDeformableMedia m;
  Build(m, kRound);
  const double r = m.Radius();
  EXPECT_NEAR(r, 10 * std::sqrt(2.0), 1e-12);
  EXPECT_DOUBLE_EQ(m.BristleLength(), 15);
  ASSERT_EQ(m.SpineCount(), 5);
  // Placed at pi/2, pi, 3 pi/2 and 2 pi: the roots a quarter turn apart, in that order.
  const double roots[5][2] = {{r, 0}, {0, r}, {-r, 0}, {0, -r}, {0, 0}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(m.Spine(i).position[0], roots[i][0], 1e-3 * r) << i;
    EXPECT_NEAR(m.Spine(i).position[1], roots[i][1], 1e-3 * r) << i;
    EXPECT_NEAR(m.Spine(i).position[2], 0, 1e-9) << i;
  }
}

TEST_F(MediaFixture, KnifeSpinesStandInARowAndRestOnThePaper) {
  CDeformableMedia m;
  Build(m, kKnife);
  ASSERT_TRUE(m.IsKnife());
  ASSERT_EQ(m.SpineCount(), 5);
  const double r = m.Radius();
  // x = -r, -r/2, 0, r/2, r: the roots at those distances, the two ends mirrored.
  const double distance[5] = {r, r / 2, 0, r / 2, r};
  for (int i = 0; i < 5; ++i) {
    const double* p = m.Spine(i).position;
    EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), distance[i], 1e-6) << i;
  }
  // The distances above carry no sign, so the opposite sides need their own check.
  EXPECT_NEAR(m.Spine(0).position[0], -m.Spine(4).position[0], 1e-6);
  EXPECT_NEAR(m.Spine(1).position[0], -m.Spine(3).position[0], 1e-6);

  // Held at the paper (height 0), tilted and turned: the media lift the blade onto the paper.
  for (int step = 0; step < 20; ++step) {
    // The height is put back to 0 on each step because Update writes the lifted height into pos.
    // The handle must then hold that same height.
    double pos[4] = {step * 1.5, -step * 0.5, 0, 1};
    m.Update(pos, 0.1 * step, 0.4, 0.05 * step, 1, step == 0);
    EXPECT_GE(pos[2], 0) << step;
    EXPECT_EQ(m.Handle().position[2], pos[2]) << step;
    for (int i = 0; i < 5; ++i) EXPECT_GE(m.Spine(i).Joint(0).position[2], -1e-9) << step << " " << i;
  }
  // No bristles: no centre offset.
  double dx = 1, dy = 1;
  m.GetCenterSpineTrans(dx, dy);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
}

TEST_F(MediaFixture, BristlesFollowTheHandleAndResetPutsItBack) {
  std::vector<TBristlePoint> points(40);
  for (size_t k = 0; k < points.size(); ++k) {
    // The square root spaces the bristles evenly by area. The distances run from about 1.0 to 8.9,
    // so no bristle lies outside the size of 10.
    const double a = double(k) * 2.399963, d = 9 * std::sqrt((double(k) + 0.5) / double(points.size()));
    points[k].offsetX = float(d * std::cos(a));
    points[k].offsetY = float(d * std::sin(a));
  }
  CDeformableMedia m;
  Build(m, kRound, &points);
  ASSERT_EQ(m.BristleCount(), 40);
  double dx = 1, dy = 1;
  for (int step = 0; step < 30; ++step) {
    // At a height of 7.5 the brush is held lower than its bristles are long, so they have to bend.
    double pos[4] = {100 + step * 2.0, -50, 15 * 0.5, 1};
    m.Update(pos, 0, 0, 0, 1, step == 0);
    m.GetCenterSpineTrans(dx, dy);
    ASSERT_TRUE(std::isfinite(dx) && std::isfinite(dy)) << step;
    // The footprint stays under the brush: within its radius plus the bristle length.
    ASSERT_LT(std::hypot(dx, dy), m.Radius() + m.BristleLength()) << step;
  }
  // The last step is 29, which gives 100 + 58 = 158, and the step before it gives 156.
  EXPECT_EQ(m.Handle().position[0], 158);
  EXPECT_EQ(m.Handle().previous[0], 156);
  double tip[4];
  for (int k = 0; k < m.BristleCount(); ++k) {
    m.GetInterpolatedSpineTipPos(k, tip);
    EXPECT_NEAR(tip[0], 158, m.Radius() + m.BristleLength()) << k;
    EXPECT_GT(m.GetInterpolatedSpineProfile(k), 0) << k;
  }
  m.GetSpineTipPos(4, tip);
  // The centre spine has no offset from the handle, so its tip gets the bristle length alone as
  // its bound, without the radius.
  EXPECT_NEAR(tip[0], 158, m.BristleLength());
  // Point A at half the bristle length up the (upright) handle, B at twice it.
  EXPECT_NEAR(m.PointA()[2], 7.5 + 7.5, 1e-3);
  EXPECT_NEAR(m.PointB()[2], 7.5 + 30, 1e-3);

  // After Reset the handle and the spines are back at the origin and the optimiser counters start
  // again from 0.
  m.Reset();
  EXPECT_EQ(m.Handle().position[0], 0);
  EXPECT_EQ(m.Handle().angle[0], 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(m.Spine(i).UpdateCounter(), 0) << i;
  EXPECT_NEAR(m.Spine(4).position[0], 0, 1e-9);
}

}  // namespace
