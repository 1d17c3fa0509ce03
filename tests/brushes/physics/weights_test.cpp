/*
 * Checks the table of spine weights and the bristles that are blended from it. The table has 20 x
 * 20 cells over the square from -1 to 1, with five weights each: four for the ring spines and the
 * last for the centre spine. GetWeights interpolates between cells, and CInterpolatedSpineTips
 * looks up the weights of each bristle once in Initialize, then blends the simulated spines with
 * them in Update. The order of the ring spines must therefore be the same in the table and in the
 * spines passed in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "brushes/physics/FastTrig.h"
#include "brushes/physics/WeightsGrid.h"
#include "ScopedRestore.h"
#include "brushengine/stores/BristlePoints.h"
#include "brushes/physics/InterpolatedSpine.h"
#include "brushes/physics/Spine.h"
#include "brushlibrary/BrushVariables.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr long kRound = 5, kFlat = 6, kKnife = 7;
const Transfo kIdentity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

std::vector<double> CellWeights(int i, int j) {
  // One step in i skips 20 cells of five weights, hence 100. Cell (i, j) belongs to the point (i /
  // 10 - 1, j / 10 - 1), so cell (0, 10) starts at 50 and stands for (-1, 0).
  const double* w = glbDeformableMedia().m_dWeights + i * 100 + j * 5;
  return std::vector<double>(w, w + 5);
}

std::vector<double> Lookup(double x, double y) {
  std::vector<double> w(5);
  glbDeformableMedia().GetWeights(x, y, w.data());
  return w;
}

void ExpectNear(const std::vector<double>& got, const std::vector<double>& want, double tolerance,
                const std::string& what) {
  // The sizes must match before want is indexed. A failed ASSERT only leaves this helper, and the
  // calling test goes on.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t s = 0; s < got.size(); ++s) EXPECT_NEAR(got[s], want[s], tolerance) << what << " spine " << s;
}

struct WeightsFixture : ::testing::Test {};

TEST_F(WeightsFixture, TellingCells) {
  struct Case {
    int i, j;
    std::vector<double> weights;
    double tolerance;
  };
  // Cell (0, 10) lies midway between the first two ring spines, so these share the same large
  // weight. The two far spines get small negative weights, so a weight is not bound to the range
  // from 0 to 1.
  const Case cases[] = {
      {10, 10, {0, 0, 0, 0, 1}, 1e-12},
      // The exact minimum at a reference point is that point alone, 0.003 from the listed cell.
      {0, 0, {0.9972, 0.0014, 0.0005, -0.0003, 0.0012}, 0.003},
      {0, 10, {0.4642, 0.4642, -0.0358, -0.0358, 0.1433}, 0.001},
      {5, 5, {0.5166, 0.0666, 0.0166, 0.0666, 0.3335}, 0.001},
      {19, 19, {0.0143, 0.0168, 0.9144, 0.0168, 0.0376}, 0.001},
  };
  for (const Case& c : cases)
    ExpectNear(CellWeights(c.i, c.j), c.weights, c.tolerance,
               "cell " + std::to_string(c.i) + "," + std::to_string(c.j));

  // Every cell sums to 1 and places the blend of the reference points at its own point.
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j) {
      // ObjectiveFunction receives only the weights and reads the point from target, so target has
      // to be set first. It belongs to the shared table object and keeps its last value after the
      // test.
      glbDeformableMedia().target[0] = i / 10.0 - 1;
      glbDeformableMedia().target[1] = j / 10.0 - 1;
      double f = 0, c[2] = {};
      glbDeformableMedia().ObjectiveFunction(f, c, CellWeights(i, j).data());
      ASSERT_NEAR(c[0], 0, 1e-12) << i << "," << j;
      ASSERT_NEAR(c[1], 0, 1e-20) << i << "," << j;
    }
}

TEST_F(WeightsFixture, LookupInterpolatesAndClampsAtTheBorder) {
  ExpectNear(Lookup(0, 0), CellWeights(10, 10), 1e-12, "centre");
  // (1, 0): i = 20 clamps to 19 with fx = 1.
  ExpectNear(Lookup(1, 0), CellWeights(19, 10), 1e-12, "right rim");
  // Both coordinates are clamped on their own, so a point far outside gets the weights of the
  // corner cell.
  ExpectNear(Lookup(5, 7), CellWeights(19, 19), 1e-12, "far outside");
  // x = -0.95 lies at (-0.95 + 1) x 10 = 0.5, midway between cells 0 and 1, so the expected
  // weights are their plain average.
  std::vector<double> half(5);
  for (int s = 0; s < 5; ++s) half[s] = (CellWeights(0, 0)[s] + CellWeights(1, 0)[s]) / 2;
  ExpectNear(Lookup(-0.95, -1), half, 1e-12, "half way along x");
  const std::vector<double> nowhere = Lookup(NAN, 0);  // no table index: no read outside it
  EXPECT_TRUE(std::isnan(nowhere[0]));
}

// Five simulated spines as the media lay them out: four on a ring, then the centre.
struct Spines {
  explicit Spines(double radius, long kind = kRound) {
    // The same order as in the table: the first spine stands at (-1, -1), where cell (0, 0) gives
    // nearly all the weight to index 0.
    const double ring[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    // Dividing by the square root of 2 puts the corners at a distance of radius from the centre:
    // 16 gives 11.31 along each axis.
    const double r = radius / std::numbers::sqrt2;
    for (int s = 0; s < 4; ++s)
      spines[s].Initialize(radius, ring[s][0] * r, ring[s][1] * r, 3, 10, 1, 1.3, 0, 0, kind);
    spines[4].Initialize(radius, 0, 0, 3, 10, 1, kPi / 2, 0, 0, kind);
    const double p[4] = {20, 30, 12, 1};
    // Passing false skips the optimiser, so the spines stay unbent and give fixed positions to
    // compare with.
    for (CSpine& s : spines) s.Update(p, kIdentity, false);
  }
  CSpine spines[5];
};

struct TipsFixture : WeightsFixture {
  TipsFixture() {
    bdef.radius = 16;
    bdef.boost = 0;
  }
  // Bristles at the given offsets; radius 16, so R = 16 / sqrt 2.
  bool Build(std::vector<std::pair<float, float>> offsets, long kind = kRound, double roundness = 1) {
    // Starting from fresh points clears what an earlier Build left, since some tests call Build
    // several times on the same tips.
    points.assign(offsets.size(), TBristlePoint{});
    for (size_t k = 0; k < offsets.size(); ++k) {
      points[k].offsetX = offsets[k].first;
      points[k].offsetY = offsets[k].second;
    }
    return tips.Initialize(int(points.size()), points.data(), 16, 10, 0.5, roundness, 0.5, 5, 3,
                           spines.spines, kind, 1);
  }
  ScopedRestore<BrushDefinition> keep{bdef};
  // Bristle places are divided by R to reach the table's range from -1 to 1.
  const double R = 16 / std::numbers::sqrt2;
  Spines spines{16};
  std::vector<TBristlePoint> points;
  CInterpolatedSpineTips tips;
};

TEST_F(TipsFixture, ACentreBristleFollowsTheCentreSpine) {
  ASSERT_TRUE(Build({{0, 0}}));
  // A reference into tips, so the checks after Update see the new joint positions.
  const CInterpolatedSpine& b = tips.Bristle(0);
  EXPECT_NEAR(b.joints[0].angle[0], kPi / 2, 1e-12);  // t = 0: no fan
  EXPECT_EQ(b.normalizedLength, 1);                   // Cusp at t = 0
  ExpectNear(std::vector<double>(tips.Weights(0), tips.Weights(0) + 5), CellWeights(10, 10), 1e-12,
             "weights");
  // With weights 0, 0, 0, 0, 1 the blend reduces to the centre spine, so every joint must land on
  // it.
  tips.Update(5, spines.spines, 1);
  const CSpine& centre = spines.spines[4];
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(b.root.position[c], centre.position[c], 1e-9);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(b.joints[i].position[c], centre.Joint(i).position[c], 1e-9) << i;
  }
}

TEST_F(TipsFixture, PlacesAndWeightsByKindAndRoundness) {
  const float r = float(16 / std::numbers::sqrt2);
  struct Case {
    const char* name;
    long kind;
    double roundness;
    float px, py;
    double x, y;  // the bristle's stored place
  };
  // Roundness scales y alone: 4 x 0.1 gives 0.4, and the weights are then looked up at the
  // squeezed place.
  const Case cases[] = {
      {"round rim (R, 0)", kRound, 1, r, 0, r, 0},
      {"roundness 1 keeps y", kRound, 1, 0, 4, 0, 4},
      {"roundness 0.1 squeezes y", kRound, 0.1, 0, 4, 0, 0.4},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Build({{c.px, c.py}}, c.kind, c.roundness)) << c.name;
    const CInterpolatedSpine& b = tips.Bristle(0);
    EXPECT_NEAR(b.x, c.x, 1e-5) << c.name;
    EXPECT_NEAR(b.y, c.y, 1e-5) << c.name;
    ExpectNear(std::vector<double>(tips.Weights(0), tips.Weights(0) + 5), Lookup(b.x / R, b.y / R), 1e-12,
               c.name);
  }
  ASSERT_TRUE(Build({{r, 0}}));
  ExpectNear(std::vector<double>(tips.Weights(0), tips.Weights(0) + 5), CellWeights(19, 10), 1e-6,
             "rim cell");

  // A knife's bristles sit from the blade's edge: x = px + R, and t is negative left of it.
  ASSERT_TRUE(Build({{-r / 2, 0}, {-1.5f * r, 0}}, kKnife));
  // -r/2 + R gives r/2, and -1.5r + R gives -r/2. Offsets are stored as float, hence the wider
  // tolerance.
  EXPECT_NEAR(tips.Bristle(0).x, r / 2, 1e-5);
  EXPECT_NEAR(tips.Bristle(1).x, -r / 2, 1e-5);
  // |t| = 0.5 on both sides: the Cusp factor 0.5 u^2 + 0.5 with u = 0.5.
  EXPECT_NEAR(tips.Bristle(0).normalizedLength, 0.5 * 0.25 + 0.5, 1e-6);
  // The profile uses the size of t, so a bristle left of the edge is as long as its mirror image:
  // 0.625.
  EXPECT_NEAR(tips.Bristle(1).normalizedLength, 0.5 * 0.25 + 0.5, 1e-6);
}

TEST_F(TipsFixture, AFlatBristleAtTheRimIsTakenJustInside) {
  const float r = float(16 / std::numbers::sqrt2);
  // The spread divides by sqrt(1 - (px / R)^2). At px = r that root is about 0, and at -1.2 r its
  // argument is 1 - 1.44 = -0.44, so without the limit y would be infinite or not a number.
  ASSERT_TRUE(Build({{r, 1}, {-1.2f * r, 1}, {0.5f * r, 1}}, kFlat, 0.5));
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(std::isfinite(tips.Bristle(k).y)) << k;
  // Inside the inner part the cross-section spreads y by 0.3 / sqrt(1 - (px / R)^2).
  EXPECT_NEAR(tips.Bristle(2).y, 0.3 / std::sqrt(0.75), 1e-5);
}

TEST_F(TipsFixture, TipSpreadGathersTheTips) {
  ASSERT_TRUE(Build({{3, 2}, {-4, 1}, {0, -5}}));
  tips.Update(5, spines.spines, 1);
  std::vector<double> spread;
  // Copied by value, because the next Update overwrites the joints.
  for (int k = 0; k < 3; ++k) spread.push_back(tips.Bristle(k).joints[2].position[0]);
  tips.Update(5, spines.spines, 0);
  const double* centreTip = spines.spines[4].Joint(2).position;
  for (int k = 0; k < 3; ++k) {
    const double* tip = tips.Bristle(k).joints[2].position;
    // A spread of 0 puts the tips exactly on the centre tip, so no tolerance is needed. Only x and
    // y are compared, not the height.
    EXPECT_EQ(tip[0], centreTip[0]) << k;
    EXPECT_EQ(tip[1], centreTip[1]) << k;
  }
  // Shows that the tips were apart at a spread of 1, without which the checks above would prove
  // nothing.
  EXPECT_NE(spread[0], centreTip[0]);
}

TEST_F(TipsFixture, OnlyFiveSpinesAreWeighted) {
  points.assign(2, TBristlePoint{});
  // The points are valid and only the count of 4 spines is refused. A refused Initialize leaves no
  // bristles, so the Update below has nothing to loop over.
  EXPECT_FALSE(tips.Initialize(2, points.data(), 16, 10, 0.5, 1, 0.5, 4, 3, spines.spines, kRound, 1));
  EXPECT_EQ(tips.BristleCount(), 0);
  tips.Update(4, spines.spines, 1);  // nothing built, nothing read
}

}  // namespace
