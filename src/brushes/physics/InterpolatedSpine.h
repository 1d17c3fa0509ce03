// The many bristles of a deformable bristle brush: each a joint chain with its own rest geometry
// whose joint positions are rebuilt after every brush update as a fixed blend of the five
// simulated spines, with weights from the grid by the bristle's place on the brush.
#pragma once

#include <memory>

#include "brushes/physics/Joint.h"
#include "brushes/physics/Sqp.h"

class CSpine;
struct TBristlePoint;

class CInterpolatedSpine {
 public:
  CInterpolatedSpine();
  virtual ~CInterpolatedSpine() = default;

  // Stores the place and lengths, then builds the root and chain as a simulated spine does, with
  // limp joints and no optimiser.
  void Initialize(double radius, double x, double y, int n, double length, double normalisedLength,
                  double startAngle, long mediaKind);
  // Hangs the chain from its root alone (no brush transform, no offset).
  void Update();

  CJoint root;
  Transfo rootFrame;
  double totalLength = 0;
  double normalizedLength = 0;  // the bristle's length-profile factor
  double x = 0, y = 0;          // the bristle's place on the brush, brush units
  int jointCount = 0;
  std::unique_ptr<CJoint[]> joints;
  long mediaKind = 5;
};

class CInterpolatedSpineTips : public CSqp {
 public:
  CInterpolatedSpineTips() = default;

  // One bristle per point (its offset is the rest place), squeezed by the roundness, fanned out
  // from the centre and shaped by the length profile; then each bristle's weights. False (nothing
  // built) unless there are five spines, the grid's count.
  bool Initialize(int count, const TBristlePoint* points, double radius, double length, double fanness,
                  double roundness, double profileAmount, int spineCount, int jointCount, CSpine* spines,
                  long mediaKind, long profile);
  // Blends every bristle's root and joints from the spines, then gathers the tips towards the
  // centre spine's tip by tipSpread (1 leaves them, 0 puts them all on it).
  void Update(int spineCount, CSpine* spines, double tipSpread);
  // The weights objective at the target, over the spines' first joints.
  void ObjectiveFunction(double& f, double* c, const double* w) override;

  int BristleCount() const { return bristleCount_; }
  CInterpolatedSpine& Bristle(int k) { return bristles_[k]; }
  const CInterpolatedSpine& Bristle(int k) const { return bristles_[k]; }
  const double* Weights(int k) const { return weights_.get() + k * spineCount_; }
  const double* Target() const { return target_; }

 private:
  int bristleCount_ = 0;
  std::unique_ptr<CInterpolatedSpine[]> bristles_;
  std::unique_ptr<double[]> weights_;
  int spineCount_ = 0;
  CSpine* spines_ = nullptr;
  double target_[4] = {0, 0, 0, 1};
  long mediaKind_ = 5;
  long profile_ = 1;
};
