// One simulated bristle (or one strip across a knife blade): a chain of joints hanging from a root
// that moves with the brush. When the brush moves, the optimiser finds the joint angles of least
// energy (bending springs plus the drag of joints on the paper) that keep every joint on or above
// the paper (z >= 0). Knife dab types bend about other axes than bristles.
#pragma once

#include <memory>

#include "brushes/physics/Joint.h"
#include "brushes/physics/Sqp.h"

class CSpine : public CSqp, public CJoint {
 public:
  CSpine();
  ~CSpine() override;

  // Builds the root from the spine's place (x, y) on the brush and a chain of n joints whose bones
  // shorten towards the tip; the optimisation period follows the current variant's radius and boost.
  void Initialize(double radius, double x, double y, int n, double length, double normalisedLength,
                  double startAngle, double rigidity, double friction, long mediaKind);
  // Hangs the spine from brush point p (four values) under the brush transform M; optimises the
  // pose first when asked (and the counter allows).
  void Update(const double* p, const Transfo M, bool optimize);
  void UpdateJoints();
  // One optimisation when the counter allows: the optimiser's angles (reduced to one turn) are
  // taken in part, large changes damped.
  void Optimize();
  // The part of an angle change taken with step delta: all of a small one, less as it grows,
  // and a tenth from 0.9 delta on.
  static double DampedChange(double change, double delta);

  // Joint i's height above the paper, negated, in c[i]; the joints' current positions for x.
  void SpineConstraints(const double* x, double* c);
  void SpringEnergy(const double* x, double& e) const;
  void FrictionEnergy(const double* x, double& e) const;
  void SpineEnergy(const double* x, double& e) const;
  void ObjectiveFunction(double& f, double* c, const double* x) override;

  bool IsKnife() const;
  int JointCount() const { return jointCount_; }
  CJoint& Joint(int i) { return joints_[i]; }
  const CJoint& Joint(int i) const { return joints_[i]; }
  const double* Work() const { return work_.get(); }
  double TotalLength() const { return totalLength_; }
  double NormalizedLength() const { return normalizedLength_; }
  double FrictionCoefficient() const { return friction_; }
  int OptimizationPeriod() const { return period_; }
  int UpdateCounter() const { return counter_; }
  // The media's reset: the next optimising update runs the optimiser at once.
  void ResetCounter() { counter_ = 0; }
  const double* BrushPosition() const { return brushPosition_; }
  const Transfo& RootFrame() const { return rootFrame_; }

 private:
  // Joint i's angles for variables x; those that are not variables come from the joint.
  void AnglesFor(const double* x, int i, double out[3]) const;
  // Joint i's bend from its rest pose, from variables x or (x null) its own angles.
  double Bend(const double* x, int i) const;
  // The work array from the joint angles, and its damped write-back.
  void LoadWork();
  void TakeWork(double delta);

  double brushPosition_[4] = {0, 0, 0, 1};
  Transfo brushOrientation_;
  Transfo rootFrame_;
  double totalLength_ = 0;
  double normalizedLength_ = 0;
  int jointCount_ = 0;
  std::unique_ptr<CJoint[]> joints_;
  std::unique_ptr<double[]> work_;
  double friction_ = 0;
  long mediaKind_ = 5;
  int counter_ = 0;
  int period_ = 0;
};
