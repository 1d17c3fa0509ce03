// The bristle simulation of a deformable brush at radius 16, boost 0.5: five spines of three
// joints (four on a ring, one at the centre) hung from a brush that moves along x and presses
// up and down, and 300 interpolated bristles blended from them. Items are stroke points.
// BM_SpinesAtEveryPoint runs the optimiser at every point (the counter reset each time);
// BM_SpinesByPeriod lets the counter choose, as strokes do.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "brushengine/stores/BristlePoints.h"
#include "brushes/physics/FastTrig.h"
#include "brushes/physics/InterpolatedSpine.h"
#include "brushes/physics/Spine.h"
#include "brushes/physics/WeightsGrid.h"
#include "brushlibrary/BrushVariables.h"

namespace {

constexpr double kRadius = 16;
constexpr int kPoints = 1000, kBristles = 300;
const Transfo kIdentity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

struct Head {
  Head() {
    glbFastTrig();
    glbDeformableMedia().IsFilled();  // the weights grid, built before anything is timed
    bdef.radius = float(kRadius);
    bdef.boost = 0.5f;
    const double ring[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    const double r = kRadius / std::numbers::sqrt2;
    for (int s = 0; s < 4; ++s)
      spines[s].Initialize(kRadius, ring[s][0] * r, ring[s][1] * r, 3, 10, 1, 1.3, 0, 0.5, 5);
    spines[4].Initialize(kRadius, 0, 0, 3, 10, 1, std::numbers::pi / 2, 0, 0.5, 5);
    // A sunflower layout over the disc.
    points.resize(kBristles);
    for (int k = 0; k < kBristles; ++k) {
      const double a = k * 2.399963, d = r * std::sqrt((k + 0.5) / kBristles);
      points[k].offsetX = float(d * std::cos(a));
      points[k].offsetY = float(d * std::sin(a));
    }
    tips.Initialize(kBristles, points.data(), kRadius, 10, 0.5, 1, 0.5, 5, 3, spines, 5, 1);
  }
  void Step(int i, bool everyPoint) {
    const double p[4] = {i * 0.5, 0, 9 - 3 * std::sin(i * 0.05), 1};
    for (CSpine& s : spines) {
      if (everyPoint) s.ResetCounter();
      s.Update(p, kIdentity, true);
    }
  }
  CSpine spines[5];
  std::vector<TBristlePoint> points;
  CInterpolatedSpineTips tips;
};

void RunSpines(benchmark::State& state, bool everyPoint) {
  Head head;
  for (auto _ : state)
    for (int i = 0; i < kPoints; ++i) head.Step(i, everyPoint);
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_SpinesAtEveryPoint(benchmark::State& state) { RunSpines(state, true); }
void BM_SpinesByPeriod(benchmark::State& state) { RunSpines(state, false); }

void BM_BlendThreeHundredBristles(benchmark::State& state) {
  Head head;
  head.Step(0, true);
  for (auto _ : state)
    for (int i = 0; i < kPoints; ++i) head.tips.Update(5, head.spines, 0.8);
  state.SetItemsProcessed(state.iterations() * kPoints);
}

}  // namespace

BENCHMARK(BM_SpinesAtEveryPoint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpinesByPeriod)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlendThreeHundredBristles)->Unit(benchmark::kMillisecond);
