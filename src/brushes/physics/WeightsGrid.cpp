/*
 * Builds a table of spine weights once and then answers blend queries from it by interpolation.
 * The constructor copies the reference points and calls FastInitialize, which has SolveCell solve
 * one 8 x 8 linear system per cell; GetWeights only reads the result. The table comes from the
 * constant reference points, so later writes to spinePoints or target change what
 * ObjectiveFunction computes but leave the table as it is.
 */
#include "brushes/physics/WeightsGrid.h"

#include <algorithm>
#include <cmath>

#include "brushes/physics/Matrix.h"

namespace {
constexpr double kReferencePoints[CWeightsGrid::kSpines][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}, {0, 0}};

// The cell's weights exactly: the least-squares problem with its three linear constraints is the
// KKT system [2D A^T; A 0] [w; nu] = [0; 1, qx, qy], D the squared distances.
bool SolveCell(double qx, double qy, double* w) {
  constexpr uint32_t kS = CWeightsGrid::kSpines, kOrder = kS + 3;
  matrix K(kOrder, kOrder), b(kOrder, 1), solution(0, 0);
  K.Zero();
  b.Zero();
  for (uint32_t s = 0; s < kS; ++s) {
    const double dx = kReferencePoints[s][0] - qx, dy = kReferencePoints[s][1] - qy;
    // The 2 comes from differentiating w_s^2 D_s. At the cell for (0, 0) the centre spine's entry
    // is 0, so weight on it costs nothing and the solution is 0, 0, 0, 0, 1.
    K(s, s) = 2 * (dx * dx + dy * dy);
    const double row[3] = {1, kReferencePoints[s][0], kReferencePoints[s][1]};
    for (uint32_t r = 0; r < 3; ++r) K(s, kS + r) = K(kS + r, s) = row[r];
  }
  b(kS, 0) = 1;
  b(kS + 1, 0) = qx;
  b(kS + 2, 0) = qy;
  if (!SolveSystem(K, b, solution)) return false;
  // The last three unknowns are the constraints' multipliers and are dropped.
  for (uint32_t s = 0; s < kS; ++s) w[s] = solution(s, 0);
  return true;
}
}  // namespace

CWeightsGrid::CWeightsGrid() {
  for (int s = 0; s < kSpines; ++s) {
    spinePoints[s][0] = kReferencePoints[s][0];
    spinePoints[s][1] = kReferencePoints[s][1];
    spinePoints[s][2] = 0;
    spinePoints[s][3] = 1;
  }
  filled_ = FastInitialize();
}

CWeightsGrid& glbDeformableMedia() {
  static CWeightsGrid grid;
  return grid;
}

bool CWeightsGrid::FastInitialize() {
  for (int i = 0; i < kCells; ++i)
    for (int j = 0; j < kCells; ++j) {
      double w[kSpines];
      if (!SolveCell(double(i) / halfResolution_ - 1, double(j) / halfResolution_ - 1, w)) {
        // A failure wipes the cells already solved too, so a partly filled table is never read.
        std::fill(std::begin(m_dWeights), std::end(m_dWeights), 0.0);
        return false;
      }
      std::copy(w, w + kSpines, m_dWeights + i * kCells * kSpines + j * kSpines);
    }
  return true;
}

void CWeightsGrid::GetWeights(double x, double y, double* out) const {
  const int top = kCells - 1;
  // x = 0.25 gives gx = 12.5: cell 12, fraction 0.5.
  const double gx = (1 + x) * halfResolution_, gy = (1 + y) * halfResolution_;
  // Clamped before the conversion, so that a far or non-finite point stays in the table.
  const int i = int(std::fmin(std::fmax(std::floor(gx), 0.0), double(top)));
  const int j = int(std::fmin(std::fmax(std::floor(gy), 0.0), double(top)));
  // In the last cell i1 equals i, so the two factors add up to 1 and its weights hold unchanged up
  // to the edge.
  const int i1 = std::min(i + 1, top), j1 = std::min(j + 1, top);
  const double fx = gx - i, fy = gy - j;
  for (int s = 0; s < spineCount_; ++s)
    out[s] = (1 - fx) * (1 - fy) * Weight(i, j, s) + (1 - fx) * fy * Weight(i, j1, s) +
             fx * fy * Weight(i1, j1, s) + fx * (1 - fy) * Weight(i1, j, s);
}

void CWeightsGrid::ObjectiveFunction(double& f, double* c, const double* w) {
  const double* points[kSpines];
  for (int s = 0; s < spineCount_; ++s) points[s] = spinePoints[s];
  BlendObjective(spineCount_, points, target, f, c, w);
}

void BlendObjective(int count, const double* const* points, const double* target, double& f, double* c,
                    const double* w) {
  f = 0;
  double sum = 0, blend[3] = {0, 0, 0};
  for (int s = 0; s < count; ++s) {
    double d2 = 0;
    for (int k = 0; k < 3; ++k) {
      const double d = points[s][k] - target[k];
      d2 += d * d;
      blend[k] += w[s] * points[s][k];
    }
    f += w[s] * w[s] * d2;
    sum += w[s];
  }
  // Five weights of 0.2 with the target at the centre give c = 0, 0 and f = 4 x 0.04 x 2 = 0.32.
  c[0] = sum - 1;
  c[1] = 0;
  for (int k = 0; k < 3; ++k) c[1] += (blend[k] - target[k]) * (blend[k] - target[k]);
}
