#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "brushes/physics/FastTrig.h"
#include "brushes/physics/WeightsGrid.h"
#include "ScopedRestore.h"
#include "brushes/physics/Spine.h"
#include "brushes/physics/SpineLength.h"
#include "brushlibrary/BrushVariables.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kPeriod = CFastTrigLUT::kPeriod;
constexpr long kRound = 5, kKnife = 7;
const Transfo kIdentity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

struct SpineFixture : ::testing::Test {
  SpineFixture() {
    bdef.radius = 10;
    bdef.boost = 0;
  }
  ScopedRestore<BrushDefinition> keep{bdef};
};

TEST_F(SpineFixture, TableEntriesOfTheWorkedAngles) {
  struct Case {
    const char* name;
    double angle;
    int entry;
  };
  const Case cases[] = {
      {"0", 0, 0},
      {"2 pi is below the period", 2 * kPi, 65534},
      {"-pi/2 gains one period", -kPi / 2, 49151},
      {"infinity", INFINITY, 0},
      {"-infinity", -INFINITY, 0},
      {"NaN", NAN, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(glbFastTrig().Index(c.angle), c.entry) << c.name;
  EXPECT_EQ(glbFastTrig().cosLUT(0), 1.0);
  EXPECT_EQ(glbFastTrig().cosLUT(2 * kPi), std::cos(65534 * kPeriod / 65535));
  EXPECT_EQ(glbFastTrig().sinLUT(-kPi / 2), std::sin(49151 * kPeriod / 65535));
  EXPECT_EQ(glbFastTrig().cosLUT(NAN), 1.0);

  // A wild trial angle is reduced at once into the table (one period a step took hours).
  for (double wild : {1e12, -1e12, 1e300, -3.5e15}) {
    const int i = glbFastTrig().Index(wild);
    ASSERT_GE(i, 0) << wild;
    ASSERT_LT(i, CFastTrigLUT::kEntries) << wild;
  }
  double reduced = std::fmod(1e12, kPeriod);
  EXPECT_EQ(glbFastTrig().Index(1e12), int(reduced * CFastTrigLUT::kScale));
  // A few turns out still steps one period at a time.
  const double turns = 3 * kPeriod + 0.1;
  reduced = ((turns - kPeriod) - kPeriod) - kPeriod;
  EXPECT_EQ(glbFastTrig().Index(turns), int(reduced * CFastTrigLUT::kScale));
}

TEST_F(SpineFixture, FineReadsFollowTheLibraryBetweenEntries) {
  for (double a = -7; a < 14; a += 0.0123457) {
    ASSERT_NEAR(glbFastTrig().cosFine(a), std::cos(a), 1e-12) << a;
    ASSERT_NEAR(glbFastTrig().sinFine(a), std::sin(a), 1e-12) << a;
  }
  EXPECT_NEAR(glbFastTrig().cosFine(2 * kPi), 1.0, 1e-12);
}

// T = Tz(d) Rx Ry Rz with row vectors, computed here from the library functions.
void Reference(double T[4][4], double d, double ax, double ay, double az) {
  const double cx = std::cos(ax), sx = std::sin(ax), cy = std::cos(ay), sy = std::sin(ay);
  const double cz = std::cos(az), sz = std::sin(az);
  const double m[4][4][4] = {
      {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, d, 1}},
      {{1, 0, 0, 0}, {0, cx, sx, 0}, {0, -sx, cx, 0}, {0, 0, 0, 1}},
      {{cy, 0, -sy, 0}, {0, 1, 0, 0}, {sy, 0, cy, 0}, {0, 0, 0, 1}},
      {{cz, sz, 0, 0}, {-sz, cz, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
  };
  double acc[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  for (const auto& f : m) {
    double next[4][4] = {};
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k) next[i][j] += acc[i][k] * f[k][j];
    std::copy(&next[0][0], &next[0][0] + 16, &acc[0][0]);
  }
  std::copy(&acc[0][0], &acc[0][0] + 16, &T[0][0]);
}

TEST_F(SpineFixture, JointTransformIsTranslateThenRotateXYZ) {
  const double cases[][4] = {{2, 0, 0, 0}, {1, kPi / 2, 0, 0}, {3, 0.3, -1.1, 2.5}, {-2, 4, 0.7, -0.2}};
  for (const auto& c : cases) {
    Transfo T;
    double R[4][4];
    CJoint::GetTransfo(T, c[0], c[1], c[2], c[3]);
    Reference(R, c[0], c[1], c[2], c[3]);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        EXPECT_NEAR(T[i][j], R[i][j], 1e-12) << c[0] << " " << c[1] << " " << i << j;
  }
  // A joint moves to T's translation plus the offset; the old place becomes the previous one.
  CJoint j;
  Transfo T;
  CJoint::GetTransfo(T, 2, 0, 0, 0);
  const double offset[4] = {1, 1, 1, 1};
  j.Update(offset, T);
  j.Update(offset, T);
  EXPECT_EQ(std::vector<double>(j.position, j.position + 4), (std::vector<double>{1, 1, 3, 1}));
  EXPECT_EQ(std::vector<double>(j.previous, j.previous + 4), (std::vector<double>{1, 1, 3, 1}));
  const double v[3] = {3, 4, 12};
  EXPECT_EQ(CJoint::Norm(3, v), 13);
}

TEST_F(SpineFixture, RootsByPlaceAndKind) {
  struct Case {
    const char* name;
    long kind;
    double x, y;
    double length, ax, ay, az, firstStart;
  };
  const double start = 1.2;
  const Case cases[] = {
      {"bristle at the centre", kRound, 0, 0, 0, kPi / 2, 0, 0, start},
      {"bristle on the right", kRound, 2, 0, 2, kPi / 2, 0, 0, start},
      {"bristle up left", kRound, -1, 1, std::sqrt(2.0), kPi / 2, 0, 3 * kPi / 4, start},
      {"knife on the right", kKnife, 3, 4, 5, 3 * kPi / 4, kPi / 4, -kPi / 2, kPi / 4},
      {"knife on the left mirrors", kKnife, -3, 4, -5, kPi / 4, kPi / 4, -kPi / 2, 3 * kPi / 4},
  };
  for (const Case& c : cases) {
    CSpine s;
    s.Initialize(10, c.x, c.y, 3, 12, 1, start, 0, 0, c.kind);
    EXPECT_NEAR(s.length, c.length, 1e-12) << c.name;
    EXPECT_NEAR(s.angle[0], c.ax, 1e-12) << c.name;
    EXPECT_NEAR(s.angle[1], c.ay, 1e-12) << c.name;
    EXPECT_NEAR(s.angle[2], c.az, 1e-12) << c.name;
    EXPECT_NEAR(s.Joint(0).angle[0], c.firstStart, 1e-12) << c.name;
    EXPECT_EQ(s.Joint(1).angle[0], 0) << c.name;
  }
}

TEST_F(SpineFixture, ChainLengthsStiffnessAndProblem) {
  struct Case {
    const char* name;
    long kind;
    double x, rigidity;
    double bones[3], stiffness[3];
  };
  const Case cases[] = {
      // S = 6: bones of 3/6, 2/6 and 1/6 of the length; rigidity 0 gives 10 k / n.
      {"bristle, limp", kRound, 0, 0, {6, 4, 2}, {10, 20.0 / 3, 10.0 / 3}},
      {"bristle, rigid", kRound, 0, 1, {6, 4, 2}, {10, 4.0 / 3, 2.0 / 15}},
      // The knife's bones taper by |trunc(x)| / radius = 2 / 10.
      {"knife at 2.7", kKnife, 2.7, 0, {4.8, 3.2, 1.6}, {10, 20.0 / 3, 10.0 / 3}},
  };
  for (const Case& c : cases) {
    CSpine s;
    s.Initialize(10, c.x, 0, 3, 12, 0.8, 1, c.rigidity, 0.5, c.kind);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(s.Joint(i).length, c.bones[i], 1e-12) << c.name << " " << i;
      EXPECT_NEAR(s.Joint(i).stiffness, c.stiffness[i], 1e-12) << c.name << " " << i;
      EXPECT_EQ(s.Joint(i).rest[0], s.Joint(i).angle[0]) << c.name;
    }
    EXPECT_DOUBLE_EQ(s.FrictionCoefficient(), 0.0375) << c.name;
    EXPECT_EQ(s.TotalLength(), 12) << c.name;
    EXPECT_EQ(s.NormalizedLength(), 0.8) << c.name;
    EXPECT_EQ(s.VariableCount(), 6u) << c.name;
    EXPECT_EQ(s.ConstraintCount(), 3u) << c.name;
    for (int v = 0; v < 6; ++v) EXPECT_EQ(s.Work()[v], 0) << c.name;
  }
}

TEST_F(SpineFixture, OptimisationPeriodAndCounter) {
  struct Case {
    float radius, boost;
    int period;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Damaged variants first: the counter below goes on from the last case's period of 5.
  const Case cases[] = {{10, nan, 25}, {nan, 0.5f, 15}, {10, 3, 5},     {10, -2, 25},
                        {10, 0, 25},   {100, 1, 20},    {30, 0.5f, 18}, {10, 1, 5}};
  for (const Case& c : cases) {
    bdef.radius = c.radius;
    bdef.boost = c.boost;
    CSpine s;
    s.Initialize(c.radius, 0, 0, 2, 10, 1, kPi / 2, 0, 0, kRound);
    EXPECT_EQ(s.OptimizationPeriod(), c.period) << c.radius << " " << c.boost;
  }

  // Period 5: the optimiser runs on the first optimising update, then every sixth; updates that
  // do not optimise leave the counter.
  CSpine s;
  s.Initialize(10, 0, 0, 2, 10, 1, kPi / 2, 0, 0, kRound);
  const double high[4] = {0, 0, 100, 1};
  std::vector<int> counters;
  for (int k = 0; k < 7; ++k) {
    s.Update(high, kIdentity, true);
    counters.push_back(s.UpdateCounter());
  }
  s.Update(high, kIdentity, false);
  counters.push_back(s.UpdateCounter());
  EXPECT_EQ(counters, (std::vector<int>{1, 2, 3, 4, 5, 0, 1, 1}));
  s.ResetCounter();
  EXPECT_EQ(s.UpdateCounter(), 0);
}

TEST_F(SpineFixture, LargeAngleChangesAreDamped) {
  const double delta = 0.2;
  struct Case {
    double change, taken;
  };
  const Case cases[] = {{2 * delta, 0.1 * 2 * delta},
                        {0.5 * delta, 0.5 * 0.5 * delta},
                        {0.9 * delta, 0.1 * 0.9 * delta},
                        {-2 * delta, -0.1 * 2 * delta},
                        {0, 0}};
  for (const Case& c : cases) EXPECT_NEAR(CSpine::DampedChange(c.change, delta), c.taken, 1e-15) << c.change;
}

TEST_F(SpineFixture, SpringEnergyOfABend) {
  CSpine bristle;
  bristle.Initialize(10, 0, 0, 2, 10, 1, kPi / 2, 0, 0, kRound);
  // Variables: angles about x of joints 0 and 1, joint 0's about z, joint 1's about y.
  double x[4] = {kPi / 2, 0, 0, 0};
  double e = -1;
  bristle.SpringEnergy(x, e);
  EXPECT_NEAR(e, 0, 1e-12);
  x[0] += 0.3;  // joint 0, stiffness 10: 1/2 10 0.3^2
  x[3] = 0.4;   // joint 1, stiffness 5: its bend acos(cos 0 cos 0.4) = 0.4
  bristle.SpringEnergy(x, e);
  EXPECT_NEAR(e, 0.5 * 10 * 0.09 + 0.5 * 5 * 0.16, 1e-9);

  CSpine knife;
  knife.Initialize(10, 1, 0, 2, 10, 1, 0, 0, 0, kKnife);
  // Joint 0 bends about z, joint 1 about y; the other variables are not read.
  const double k[4] = {-0.2, 0.1, 9, 9};
  knife.SpringEnergy(k, e);
  EXPECT_NEAR(e, 0.5 * 10 * 0.04 + 0.5 * 5 * 0.01, 1e-12);
}

TEST_F(SpineFixture, FrictionOnlyWhereAJointTouchedThePaper) {
  CSpine s;
  s.Initialize(10, 0, 0, 2, 10, 1, kPi / 2, 0, 0.75, kRound);  // coefficient (0.75 + 0.25) 0.05
  CJoint& root_side = s.Joint(0);
  CJoint& tip = s.Joint(1);
  tip.angle[0] = tip.rest[0] + 0.5;  // bent by 0.5: B = 0.5 / pi x 5
  const double p[4] = {0, 0, 0, 1};
  s.Update(p, kIdentity, false);  // the brush orientation: its z axis is D
  // The joint above it lay 2 back along x (across D); the tip slid 1 along y.
  root_side.previous[0] = 2, root_side.previous[1] = 0, root_side.previous[2] = 0;
  tip.previous[0] = 0, tip.previous[1] = 0, tip.previous[2] = 0;
  tip.position[0] = 0, tip.position[1] = 1, tip.position[2] = 0;
  double e = -1;
  s.FrictionEnergy(nullptr, e);
  EXPECT_NEAR(e, 1 * (0.5 / kPi * 5) * 1 * 0.05 * 1, 1e-12);

  tip.previous[2] = 0.01;  // not touching
  s.FrictionEnergy(nullptr, e);
  EXPECT_EQ(e, 0);
}

TEST_F(SpineFixture, APressedBristleBendsOffThePaper) {
  bdef.boost = 1;
  // A bristle fanned out a little, hung low enough that its rigid tip would go under the paper.
  const double p[4] = {0, 0, 9, 1};
  CSpine rigid, bending;
  for (CSpine* s : {&rigid, &bending}) s->Initialize(10, 3, 0, 3, 10, 1, kPi / 2 - 0.4, 0, 0.5, kRound);
  rigid.Update(p, kIdentity, false);
  ASSERT_LT(rigid.Joint(2).position[2], 0);
  bending.Update(p, kIdentity, true);
  EXPECT_GT(bending.Joint(2).position[2], rigid.Joint(2).position[2] + 0.01);
  EXPECT_NE(bending.Joint(0).angle[0], rigid.Joint(0).angle[0]);
  // The constraints read the same heights, negated, for the angles the spine holds.
  double x[6] = {bending.Joint(0).angle[0], bending.Joint(1).angle[0], bending.Joint(2).angle[0],
                 bending.Joint(0).angle[2], bending.Joint(1).angle[1], bending.Joint(2).angle[1]};
  double c[3];
  bending.SpineConstraints(x, c);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(c[i], -bending.Joint(i).position[2], 1e-9);
}

TEST(SpineLength, Profiles) {
  struct Case {
    long profile;
    double at0, at1, atHalf;  // t = 0, t = 1, t = 0.5 (amount 0.5 throughout)
  };
  const double rake0 = std::sin(10 * kPi);
  const Case cases[] = {
      {1, 1, 0.5, 0.625},
      {2, 1, 0.5, 0.75},
      {3, 1, 0.5, 0.75},
      {4, 1, 0.5, 0.875},
      {7, 1, 0.5, 1},
      {8, rake0, 0, std::sin(5 * kPi) * 0.75},
      {9, rake0, 0, std::sin(5 * kPi)},
      {5, 1, 1, 1},
      {6, 1, 1, 1},
      {10, 1, 1, 1},
      {13, 1, 1, 1},
      {0, 1, 1, 1},
      {-3, 1, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(GetSpineNormalizedLength(c.profile, 0.5, 0, 99), c.at0, 1e-12) << c.profile;
    EXPECT_NEAR(GetSpineNormalizedLength(c.profile, 0.5, 1, 99), c.at1, 1e-12) << c.profile;
    EXPECT_NEAR(GetSpineNormalizedLength(c.profile, 0.5, 0.5, 99), c.atHalf, 1e-12) << c.profile;
  }
  // SoftRound falls only in the last quarter: u = 0.1 gives 0.5 (1 - 0.36) + 0.5.
  EXPECT_NEAR(GetSpineNormalizedLength(7, 0.5, 0.9, 0), 0.82, 1e-12);
}

}  // namespace
