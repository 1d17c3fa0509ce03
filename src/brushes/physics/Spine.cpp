/*
 * Simulates one bristle or knife strip as a chain of joints under a moving brush. Update places
 * the root, walks the chain to get the joint positions, and on request lets the inherited
 * optimiser look for angles of lower energy before walking the chain again. The optimiser sees the
 * angles as a flat array, which LoadWork, TakeWork, AnglesFor and Bend must all index in the same
 * way. It calls back into ObjectiveFunction, which moves the joint positions to each trial pose.
 */
#include "brushes/physics/Spine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "brushes/physics/FastTrig.h"
#include "brushes/physics/SpineChain.h"
#include "brushlibrary/BrushDabTypes.h"
#include "brushlibrary/BrushVariables.h"

namespace {
constexpr double kPi = std::numbers::pi;
// A joint lower than this before the move was touching the paper, and drags.
constexpr double kContactHeight = 0.01;
// The optimiser's problem: iterations and tolerance.
constexpr unsigned long kSpineIterations = 20;
constexpr double kSpineTolerance = 0.0001;

void CopyTransfo(Transfo to, const Transfo from) { std::memcpy(to, from, sizeof(Transfo)); }
}  // namespace

CSpine::CSpine() {
  SetIdentity(brushOrientation_);
  SetIdentity(rootFrame_);
}

CSpine::~CSpine() = default;

bool CSpine::IsKnife() const { return brush_dab_type_sets(int32_t(mediaKind_)) & kDabPaletteKnife; }

void CSpine::Initialize(double radius, double x, double y, int n, double length, double normalisedLength,
                        double startAngle, double rigidity, double friction, long mediaKind) {
  mediaKind_ = mediaKind;
  const bool knife = IsKnife();
  BuildSpineRoot(*this, x, y, knife);
  totalLength_ = length;
  normalizedLength_ = normalisedLength;
  jointCount_ = std::max(n, 0);
  joints_ = std::make_unique<CJoint[]>(size_t(jointCount_));
  // Two variables per joint; a knife uses only the first half.
  work_ = std::make_unique<double[]>(size_t(2 * jointCount_));  // zero-filled
  BuildSpineChain(joints_.get(), jointCount_, radius, x, length, startAngle, knife, rigidity, true);

  // The offset keeps some drag at friction 0: 0 gives 0.0125 and 1 gives 0.0625.
  friction_ = (friction + 0.25) * 0.05;
  // No equalities, and one inequality per joint: its height above the paper.
  CSqp::Initialize(2 * jointCount_, 0, jointCount_, kSpineIterations, kSpineTolerance);

  // Wide brushes optimise less often; boost shortens the period towards a fifth of the radius.
  const float r = bdef.radius, b = bdef.boost;
  const float high = r < 25 ? 25.0f : r;
  const float low = std::max(5.0f, r / 5);
  // Radius 100 gives 100 at boost 0, 60 at 0.5 and 20 at 1; radius 10 is held to the range 25 to
  // 5.
  period_ = int(high + (low - high) * b);
  counter_ = 0;
}

void CSpine::Update(const double* p, const Transfo M, bool optimize) {
  std::memcpy(brushPosition_, p, sizeof brushPosition_);
  CopyTransfo(brushOrientation_, M);
  GetTransfo(rootFrame_, CJoint::length, angle[0], angle[1], angle[2]);
  MultTransfo(rootFrame_, M);
  CJoint::Update(p, rootFrame_);
  // This first walk moves the pose left by the last update into previous, which the friction term
  // needs to measure the drag. The second walk, after the optimiser, applies the angles it
  // changed.
  UpdateJoints();
  if (optimize) {
    Optimize();
    UpdateJoints();
  }
}

void CSpine::UpdateJoints() {
  Transfo T, Ti;
  CopyTransfo(T, rootFrame_);
  for (int i = 0; i < jointCount_; ++i) {
    CJoint& j = joints_[i];
    GetTransfo(Ti, j.length, j.angle[0], j.angle[1], j.angle[2]);
    // Ti becomes the local transform followed by the parent's. These frames leave out the brush
    // point, which is added to each position separately and so does not pile up along the chain.
    MultTransfo(Ti, T);
    j.Update(brushPosition_, Ti);
    CopyTransfo(T, Ti);
  }
}

void CSpine::LoadWork() {
  const int n = jointCount_;
  if (IsKnife()) {
    for (int i = 0; i < n; ++i) work_[i] = i == 0 ? joints_[0].angle[2] : joints_[i].angle[1];
    return;
  }
  // For three joints the layout is the x angles in 0 to 2, joint 0's z angle in 3, and the y
  // angles of joints 1 and 2 in 4 and 5.
  for (int i = 0; i < n; ++i) work_[i] = joints_[i].angle[0];
  if (n > 0) work_[n] = joints_[0].angle[2];
  for (int i = 1; i < n; ++i) work_[n + i] = joints_[i].angle[1];
}

void CSpine::TakeWork(double delta) {
  const int n = jointCount_;
  auto take = [delta](double v, double& a) { a += DampedChange(std::fmod(v, 2 * kPi) - a, delta); };
  if (IsKnife()) {
    for (int i = 0; i < n; ++i) take(work_[i], i == 0 ? joints_[0].angle[2] : joints_[i].angle[1]);
    return;
  }
  for (int i = 0; i < n; ++i) take(work_[i], joints_[i].angle[0]);
  if (n > 0) take(work_[n], joints_[0].angle[2]);
  for (int i = 1; i < n; ++i) take(work_[n + i], joints_[i].angle[1]);
}

double CSpine::DampedChange(double change, double delta) {
  // With delta 0.1 a change of 0.05 is halved to 0.025, while 0.2 hits the floor of a tenth and
  // gives 0.02. delta must not be 0.
  return std::max(0.1, 1 - std::fabs(change) / delta) * change;
}

void CSpine::Optimize() {
  const double delta = bdef.boost * kPi / 32 + kPi / 32;
  LoadWork();
  // A failed solve leaves the joint angles alone, but the counter still advances. It runs from 0
  // to period_ inclusive, so one call in period_ + 1 solves.
  if (counter_ == 0 && Sqp(work_.get())) TakeWork(delta);
  counter_ = counter_ == period_ ? 0 : counter_ + 1;
}

void CSpine::AnglesFor(const double* x, int i, double out[3]) const {
  const int n = jointCount_;
  const CJoint& j = joints_[i];
  out[0] = j.angle[0];
  out[1] = j.angle[1];
  out[2] = j.angle[2];
  if (IsKnife()) {
    if (i == 0) out[2] = x[0];
    else out[1] = x[i];
  } else {
    out[0] = x[i];
    if (i == 0) out[2] = x[n];
    else out[1] = x[n + i];
  }
}

double CSpine::Bend(const double* x, int i) const {
  const int n = jointCount_;
  const CJoint& j = joints_[i];
  if (IsKnife()) {
    if (i == 0) return (x ? x[0] : j.angle[2]) - j.rest[2];
    return (x ? x[i] : j.angle[1]) - j.rest[1];
  }
  const double ax = x ? x[i] : j.angle[0];
  // Joint 0 turns about z, the others about y.
  const int axis = i == 0 ? 2 : 1;
  const double second = x ? (i == 0 ? x[n] : x[n + i]) : j.angle[axis];
  const CFastTrigLUT& trig = glbFastTrig();
  // Joins the two turns into one bend angle: when one deviation is 0, the result is the size of
  // the other.
  return std::acos(trig.cosFine(ax - j.rest[0]) * trig.cosFine(second - j.rest[axis]));
}

void CSpine::SpineConstraints(const double* x, double* c) {
  Transfo T, Ti;
  CopyTransfo(T, rootFrame_);
  for (int i = 0; i < jointCount_; ++i) {
    CJoint& j = joints_[i];
    double a[3];
    AnglesFor(x, i, a);
    GetTransfo(Ti, j.length, a[0], a[1], a[2]);
    MultTransfo(Ti, T);
    // Positive means below the paper: a joint at height -0.2 gives 0.2, a violated constraint.
    c[i] = -(Ti[3][2] + brushPosition_[2]);
    // previous is left alone, so position minus previous is the drag of the trial pose.
    for (int k = 0; k < 3; ++k) j.position[k] = Ti[3][k] + brushPosition_[k];
    CopyTransfo(T, Ti);
  }
}

void CSpine::SpringEnergy(const double* x, double& e) const {
  e = 0;
  for (int i = 0; i < jointCount_; ++i) {
    const double theta = Bend(x, i);
    e += 0.5 * joints_[i].stiffness * theta * theta;
  }
}

void CSpine::FrictionEnergy(const double* /*x*/, double& e) const {
  e = 0;
  double bendSum = 0;
  const double* D = brushOrientation_[2];
  for (int i = 1; i < jointCount_; ++i) {
    const CJoint& j = joints_[i];
    // Uses the joint's own angles, not the trial ones, so this factor stays fixed during a solve.
    // It is summed before the contact test, so lifted joints still add to the load of those nearer
    // the tip.
    bendSum += Bend(nullptr, i) / kPi * j.stiffness;
    if (j.previous[2] >= kContactHeight) continue;
    double v[3], u[3];
    for (int k = 0; k < 3; ++k) {
      v[k] = j.position[k] - j.previous[k];
      u[k] = joints_[i - 1].previous[k] - j.previous[k];
    }
    double along = 1;
    const double uLength = Norm(3, u);
    // A bone this short has no dependable direction; u then stays unscaled and along stays 1.
    if (uLength > 0.001) {
      for (double& uk : u) uk /= uLength;
      along = 1 - (D[0] * u[0] + D[1] * u[1] + D[2] * u[2]);
    }
    // The square root is the horizontal share of the bone's direction: 1 for a bone lying flat, 0
    // for an upright one.
    e += std::sqrt(u[0] * u[0] + u[1] * u[1]) * bendSum * along * friction_ * Norm(3, v);
  }
}

void CSpine::SpineEnergy(const double* x, double& e) const {
  double spring = 0, friction = 0;
  SpringEnergy(x, spring);
  FrictionEnergy(x, friction);
  e = spring + friction;
}

void CSpine::ObjectiveFunction(double& f, double* c, const double* x) {
  // Must come first: the friction energy reads the joint positions that this call writes.
  SpineConstraints(x, c);
  SpineEnergy(x, f);
}
