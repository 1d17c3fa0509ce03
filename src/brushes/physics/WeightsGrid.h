// The weights by which a bristle at a point of the brush blends the five simulated spines (four
// on a ring at the corners of [-1, 1]^2, then the centre one): a 20 x 20 grid over that square,
// each cell the five weights of least sum w_s^2 |p_s - q|^2 that sum to 1 and place sum w_s p_s at
// the cell's point q, read bilinearly.
#pragma once

#include "brushes/physics/Sqp.h"

class CWeightsGrid : public CSqp {
 public:
  static constexpr int kSpines = 5;
  static constexpr int kHalfResolution = 10;
  static constexpr int kCells = 2 * kHalfResolution;
  // Fills the table.
  CWeightsGrid();

  // The five weights for (x, y); outside [-1, 1) the border cells extrapolate.
  void GetWeights(double x, double y, double* out) const;
  // f = sum w_s^2 |p_s - target|^2; c[0] = sum w_s - 1; c[1] = |sum w_s p_s - target|^2.
  void ObjectiveFunction(double& f, double* c, const double* w) override;
  // Fills the table; false when a cell's system cannot be solved (the table is then all 0).
  bool FastInitialize();
  bool IsFilled() const { return filled_; }

  double target[4] = {0, 0, 0, 1};
  double spinePoints[kSpines][4];
  // Cell (i, j) is the point (i / 10 - 1, j / 10 - 1); its weights stand at i x 100 + j x 5 + spine.
  double m_dWeights[kCells * kCells * kSpines] = {};

 private:
  int spineCount_ = kSpines;
  int halfResolution_ = kHalfResolution;
  bool filled_ = false;

  double Weight(int i, int j, int s) const { return m_dWeights[i * kCells * kSpines + j * kSpines + s]; }
};

// The one grid, built at its first use.
CWeightsGrid& glbDeformableMedia();

// The weights objective over count points (x, y, z each) and a target.
void BlendObjective(int count, const double* const* points, const double* target, double& f, double* c,
                    const double* w);
