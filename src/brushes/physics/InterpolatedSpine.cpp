/*
 * Poses many bristles as weighted sums of the joint positions of a few spines. Initialize shapes
 * each bristle at rest and looks up one weight per spine from its place on the brush; Update then
 * reuses those weights to blend the current spines and finally scales the tips about the centre
 * spine's. The spine array belongs to the caller, must outlive this object's use of it and must
 * end with the centre spine. A single bristle's own Update chains joint angles instead, which
 * gives the rest pose during set-up.
 */
#include "brushes/physics/InterpolatedSpine.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "brushengine/stores/BristlePoints.h"
#include "brushes/physics/Spine.h"
#include "brushes/physics/SpineChain.h"
#include "brushes/physics/SpineLength.h"
#include "brushes/physics/WeightsGrid.h"
#include "brushlibrary/BrushDabTypes.h"

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kNoOffset[4] = {0, 0, 0, 1};
// A flat bristle at or beyond the rim, where its cross-section has no value, is taken this far in.
constexpr double kInsideRim = 0.999;

bool HasSet(long mediaKind, uint32_t set) { return brush_dab_type_sets(int32_t(mediaKind)) & set; }

// The bristle's y on a flat brush: spread out towards the rim, rounded off past the inner part.
double FlatCrossSection(double px, double py, double R, double roundness) {
  // Roundness 0 puts inner at R while ax stops at 0.999 R, so the early return is taken and the
  // division by roundness below is not reached.
  const double inner = R * (1 - 0.3 * roundness);
  const double ax = std::fmin(std::fabs(px), kInsideRim * R);
  // The spread factor is 0.3 in the middle, 0.375 at 0.6 R and about 6.7 at the clamp; without the
  // clamp it would divide by zero at the rim.
  const double g = 0.3 / std::sqrt(1 - (ax / R) * (ax / R));
  if (ax <= inner) return py * g;
  // s grows from 0 at inner to just under 1 at the clamp, so the root stays real and the two parts
  // join without a jump. For R = 10 and roundness 1, inner is 7 and ax = 8.5 gives s = 0.5, a
  // factor of 0.87.
  const double s = (ax - inner) / (0.3 * R * roundness);
  return py * g * ((1 - roundness) + roundness * std::sqrt(1 - s * s));
}
}  // namespace

CInterpolatedSpine::CInterpolatedSpine() { CJoint::SetIdentity(rootFrame); }

void CInterpolatedSpine::Initialize(double radius, double px, double py, int n, double length,
                                    double normalisedLength, double startAngle, long kind) {
  x = px;
  y = py;
  totalLength = length;
  normalizedLength = normalisedLength;
  mediaKind = kind;
  const bool knife = HasSet(kind, kDabPaletteKnife);
  BuildSpineRoot(root, px, py, knife);
  jointCount = n > 0 ? n : 0;
  joints = std::make_unique<CJoint[]>(size_t(jointCount));
  BuildSpineChain(joints.get(), jointCount, radius, px, length, startAngle, knife, 0, false);
}

void CInterpolatedSpine::Update() {
  CJoint::GetTransfo(rootFrame, root.length, root.angle[0], root.angle[1], root.angle[2]);
  root.Update(kNoOffset, rootFrame);
  Transfo T, Ti;
  std::memcpy(T, rootFrame, sizeof T);
  // Each local transform is chained onto its parent's and the product becomes the next parent, so
  // the joints must be walked from root to tip.
  for (int i = 0; i < jointCount; ++i) {
    CJoint& j = joints[i];
    CJoint::GetTransfo(Ti, j.length, j.angle[0], j.angle[1], j.angle[2]);
    CJoint::MultTransfo(Ti, T);
    j.Update(kNoOffset, Ti);
    std::memcpy(T, Ti, sizeof T);
  }
}

bool CInterpolatedSpineTips::Initialize(int count, const TBristlePoint* points, double radius, double length,
                                        double fanness, double roundness, double profileAmount,
                                        int spineCount, int jointCount, CSpine* spines, long mediaKind,
                                        long profile) {
  // GetWeights fills a row of kSpines values, so any other spine count is refused before a field
  // changes.
  if (spineCount != CWeightsGrid::kSpines || count < 0) return false;
  spineCount_ = spineCount;
  spines_ = spines;
  mediaKind_ = mediaKind;
  bristleCount_ = count;
  profile_ = profile;
  bristles_ = std::make_unique<CInterpolatedSpine[]>(size_t(count));
  weights_ = std::make_unique<double[]>(size_t(count) * size_t(spineCount));

  // Takes out the sqrt 2 that CDeformableMedia::Initialize put into the radius, so t and the
  // weights are relative to the brush size.
  const double R = radius / std::numbers::sqrt2;
  const bool flat = HasSet(mediaKind, kDabFlat), knife = HasSet(mediaKind, kDabPaletteKnife);
  for (int k = 0; k < count; ++k) {
    const double px = points[k].offsetX, py = points[k].offsetY;
    const double y = flat ? FlatCrossSection(px, py, R, roundness) : py * roundness;
    double t, x;
    if (knife) {
      // Knife bristles are measured from px = -R, not from the middle: R = 10, px = -4 and y = 0
      // give x = 6 and t = 0.6. The sign of t survives for the start angle, while the length takes
      // its absolute value.
      const double xs = R + px;
      t = std::sqrt(xs * xs + y * y) / R;
      if (xs < 0) t = -t;
      x = px + R;
    } else {
      t = std::sqrt(px * px + y * y) / R;
      x = px;
    }
    const double factor = GetSpineNormalizedLength(profile, profileAmount, std::fabs(t), px / R);
    // A bristle at t = 0 starts at 90 degrees; fanness 0.5 and t = 0.6 bring it to 63.
    const double start = kPi / 2 - (kPi / 2) * fanness * t;
    bristles_[k].Initialize(radius, x, y, jointCount, length, factor, start, mediaKind);
    bristles_[k].Update();
  }

  for (int k = 0; k < count; ++k) {
    const CInterpolatedSpine& b = bristles_[k];
    double w[CWeightsGrid::kSpines];
    glbDeformableMedia().GetWeights(b.x / R, b.y / R, w);
    std::memcpy(weights_.get() + k * spineCount, w, sizeof w);
    if (b.jointCount > 0) std::memcpy(target_, b.joints[0].position, sizeof target_);
  }
  return true;
}

void CInterpolatedSpineTips::Update(int spineCount, CSpine* spines, double tipSpread) {
  // A row of weights has spineCount_ entries: fewer spines can be blended, but more would read
  // into the next bristle's row.
  if (spineCount <= 0 || spineCount > spineCount_ || !spines) return;
  const int spineJoints = spines[0].JointCount();
  for (int k = 0; k < bristleCount_; ++k) {
    CInterpolatedSpine& b = bristles_[k];
    const double* w = Weights(k);
    for (int c = 0; c < 4; ++c) {
      double sum = 0;
      for (int s = 0; s < spineCount; ++s) sum += w[s] * spines[s].position[c];
      b.root.position[c] = sum;
    }
    // The first spine's joint count stands for all of them, so the spines must share it. Joints a
    // bristle has beyond that count are not blended.
    const int joints = spineJoints < b.jointCount ? spineJoints : b.jointCount;
    for (int i = 0; i < joints; ++i)
      for (int c = 0; c < 4; ++c) {
        double sum = 0;
        for (int s = 0; s < spineCount; ++s) sum += w[s] * spines[s].Joint(i).position[c];
        b.joints[i].position[c] = sum;
      }
  }

  const CSpine& centre = spines[spineCount - 1];
  if (centre.JointCount() == 0) return;
  const double* tip = centre.Joint(centre.JointCount() - 1).position;
  for (int k = 0; k < bristleCount_; ++k) {
    CInterpolatedSpine& b = bristles_[k];
    if (b.jointCount == 0) continue;
    double* p = b.joints[b.jointCount - 1].position;
    // Spread 1 leaves the tip alone and 0 draws it onto the centre's: with the centre at 10, a tip
    // at 14 and spread 0.5 goes to 12. Height and the joints above the tip are unaffected.
    p[0] = tip[0] + (p[0] - tip[0]) * tipSpread;
    p[1] = tip[1] + (p[1] - tip[1]) * tipSpread;
  }
}

// Candidate weights are judged on the first joints' current positions, read through the spines_
// pointer kept since Initialize. A spine without joints counts as a point at the origin, so each
// of the spineCount_ slots holds a valid pointer.
void CInterpolatedSpineTips::ObjectiveFunction(double& f, double* c, const double* w) {
  const double* points[CWeightsGrid::kSpines] = {};
  const double* none = kNoOffset;
  for (int s = 0; s < spineCount_; ++s)
    points[s] = spines_ && spines_[s].JointCount() > 0 ? spines_[s].Joint(0).position : none;
  BlendObjective(spineCount_, points, target_, f, c, w);
}
