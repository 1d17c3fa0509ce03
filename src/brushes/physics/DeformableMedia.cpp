/*
 * Turns pen samples into the pose of a few simulated spines and, through them, of many bristles.
 * Initialize lays the spines out, hangs them at the origin and builds the bristles over them;
 * Reset and Update work on the arrays it leaves. Each Update moves the handle, places the points a
 * and b relative to it, optimises the spines and lastly blends the bristles from them, so every
 * stage reads the finished result of the one before. The getters report the pose the latest step
 * left.
 */
#include "brushes/physics/DeformableMedia.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "brushes/physics/FastTrig.h"
#include "brushes/physics/SpineLength.h"
#include "brushlibrary/BrushDabTypes.h"
#include "brushlibrary/BrushVariables.h"

namespace {
constexpr double kPi = std::numbers::pi;

// The translation sits in row 3 of a transform, so this gives where the frame's origin lands once
// moved by pos; the rotation rows play no part.
void Translation(const Transfo T, const double* pos, double* out) {
  for (int c = 0; c < 3; ++c) out[c] = T[3][c] + pos[c];
  out[3] = 1;
}
}  // namespace

CDeformableMedia::CDeformableMedia() = default;
CDeformableMedia::~CDeformableMedia() = default;

bool CDeformableMedia::IsKnife() const { return brush_dab_type_sets(int32_t(mediaKind_)) & kDabPaletteKnife; }

void CDeformableMedia::Initialize(void*, void*, int bristleCount, TBristlePoint* points, double size,
                                  double fanness, double roundness, double profileAmount, double lengthFactor,
                                  double rigidity, double friction, int spineCount, int jointCount,
                                  long mediaKind, long profile) {
  handle_ = CJoint{};
  mediaKind_ = mediaKind;
  profile_ = profile;
  // CInterpolatedSpineTips::Initialize divides by the same sqrt 2 to get the brush size back, so
  // the two have to change together.
  radius_ = size * std::numbers::sqrt2;
  fanness_ = fanness;
  roundness_ = roundness;
  profileAmount_ = profileAmount;
  lengthFactor_ = lengthFactor;
  rigidity_ = rigidity;
  friction_ = friction;
  bristleLength_ = size * lengthFactor;
  // The builders read the profile, fanness, rigidity and friction fields, and IsKnife reads
  // mediaKind_, so all of these must be stored by now.
  if (IsKnife()) InitializePaletteKnife(radius_, bristleLength_, spineCount, jointCount);
  else InitializeBristleBrush(radius_, bristleLength_, spineCount, jointCount);

  Transfo identity;
  GetTransfo(identity, 0, 0, 0, 0);
  HangSpines(identity);

  bristles_ = std::make_unique<CInterpolatedSpineTips>();
  // The bristles keep the raw spines_ pointer, so a new spine array needs new bristles too.
  if (bristleCount > 0 && points)
    bristles_->Initialize(bristleCount, points, radius_, bristleLength_, fanness, roundness, profileAmount,
                          spineCount_, jointCount, spines_.get(), mediaKind, profile);
}

void CDeformableMedia::InitializeBristleBrush(double radius, double length, int spineCount, int jointCount) {
  const int n = std::max(spineCount, 0);
  spineCount_ = n;
  spines_ = std::make_unique<CSpine[]>(size_t(n));
  if (n == 0) return;
  const CFastTrigLUT& trig = glbFastTrig();
  // The last slot belongs to the centre, which leaves n - 1 for the ring: n = 9 gives steps of 45
  // degrees, the first spine at 45 and the eighth at a full turn. With n = 1 only the centre spine
  // is built.
  const double step = n > 1 ? 2 * kPi / (n - 1) : 0;
  // Fanness 0 starts the ring at pi / 2, the same angle as the centre spine; fanness 1 starts it
  // at 0.
  const double start = (1 - fanness_) * kPi / 2;
  const double rim = GetSpineNormalizedLength(profile_, profileAmount_, 1, 0);
  for (int i = 0; i + 1 < n; ++i) {
    const double theta = (i + 1) * step;
    spines_[i].Initialize(radius, radius * trig.cosLUT(theta), radius * trig.sinLUT(theta), jointCount,
                          length, rim, start, rigidity_, friction_, mediaKind_);
  }
  // The centre must stay in the last slot: CInterpolatedSpineTips::Update scales the bristle tips
  // about spines[spineCount - 1].
  const double centre = GetSpineNormalizedLength(profile_, profileAmount_, 0, 0);
  spines_[n - 1].Initialize(radius, 0, 0, jointCount, length, centre, kPi / 2, rigidity_, friction_,
                            mediaKind_);
}

void CDeformableMedia::InitializePaletteKnife(double radius, double length, int spineCount, int jointCount) {
  const int n = std::max(spineCount, 0);
  spineCount_ = n;
  spines_ = std::make_unique<CSpine[]>(size_t(n));
  for (int i = 0; i < n; ++i) {
    // A single spine stands at the blade's middle.
    const double x = n > 1 ? -radius + i * 2 * radius / (n - 1) : 0;
    const double u = radius != 0 ? x / radius : 0;
    // Truncation turns |u| into 0 anywhere short of the blade's ends, so the inner spines share
    // the length of the middle one and only |u| = 1 gets the rim's.
    const double factor = GetSpineNormalizedLength(profile_, profileAmount_, std::trunc(std::fabs(u)), 0);
    // With fanness 0.5 the start angle runs from 135 degrees at u = -1 through 90 in the middle to
    // 45 at u = 1.
    const double start = kPi / 2 - (kPi / 2) * fanness_ * u;
    spines_[i].Initialize(radius, x, 0, jointCount, length, factor, start, rigidity_, friction_, mediaKind_);
  }
}

void CDeformableMedia::GetTransfo(Transfo T, double d, double bearing, double tilt, double rotation) {
  const CFastTrigLUT& trig = glbFastTrig();
  // The bearing shares the lean out between two axes. At bearing 0, phi is a quarter turn, so tilt
  // 0.5 gives beta = 45 degrees and alpha about 0; at bearing 0.25 the same tilt gives alpha = -45
  // degrees and beta about 0.
  const double phi = 2 * kPi * bearing + kPi / 2;
  const double alpha = trig.cosLUT(phi) * (kPi / 2) * tilt;
  const double beta = tilt * trig.sinLUT(phi) * (kPi / 2);
  const double gamma = 2 * kPi * rotation;
  // Tz(d) Rz(gamma), then the tilt Rx(alpha) Ry(beta).
  CJoint::GetTransfo(T, d, 0, 0, gamma);
  Transfo lean;
  CJoint::GetTransfo(lean, 0, alpha, beta, 0);
  CJoint::MultTransfo(T, lean);
}

void CDeformableMedia::HangSpines(const Transfo M) {
  for (int i = 0; i < spineCount_; ++i) spines_[i].Update(handle_.position, M, false);
}

// The bristles are not blended here; they keep their last pose until the next Update.
void CDeformableMedia::Reset() {
  handle_ = CJoint{};
  Transfo identity;
  GetTransfo(identity, 0, 0, 0, 0);
  HangSpines(identity);
  for (int i = 0; i < spineCount_; ++i) spines_[i].ResetCounter();
}

// A gap of half a turn or more is crossed through the 0/1 seam: o = 0.9, v = 0.2, k = 0.5 heads
// for 1.2, reaches 1.05 and wraps to 0.05. One wrap is enough only while o and v lie in 0..1 and k
// does not exceed 1.
double CDeformableMedia::EaseTurn(double o, double v, double k) {
  if (std::fabs(v - o) < 0.5) return o + k * (v - o);
  double r = o <= v ? o + ((v - 1) - o) * k : o + (v - (o - 1)) * k;
  if (r > 1) r -= 1;
  else if (r < 0) r += 1;
  return r;
}

void CDeformableMedia::Update(double* pos, double bearing, double tilt, double rotation, double tipSpread,
                              bool immediate) {
  double* angles = handle_.angle;
  if (immediate) {
    angles[0] = bearing, angles[1] = tilt, angles[2] = rotation;
  } else {
    // Boost 0 closes 1 percent of the gap per step and boost 1 closes 10; the constant keeps the
    // angles moving even without boost.
    const double k = bdef.boost * 0.09 + 0.01;
    angles[0] = EaseTurn(angles[0], bearing, k);
    angles[1] = EaseTurn(angles[1], tilt, k);
    angles[2] = EaseTurn(angles[2], rotation, k);
  }
  Transfo M;
  GetTransfo(M, 0, angles[0], angles[1], angles[2]);

  if (IsKnife()) {
    // A trial pass without optimising shows how far the first joints reach below zero. Since
    // lowest starts at 0 the pen is raised or left alone: a joint at z = -3 adds 3 to pos[2], in
    // the caller's own array.
    for (int i = 0; i < spineCount_; ++i) spines_[i].Update(pos, M, false);
    double lowest = 0;
    for (int i = 0; i < spineCount_; ++i)
      if (spines_[i].JointCount() > 0) lowest = std::min(lowest, spines_[i].Joint(0).position[2]);
    pos[2] -= lowest;
  }

  std::memcpy(handle_.previous, handle_.position, sizeof handle_.previous);
  for (int c = 0; c < 3; ++c) handle_.position[c] = pos[c];

  std::memcpy(previousA_, a_, sizeof a_);
  std::memcpy(previousB_, b_, sizeof b_);
  Transfo T;
  // Point a lies half a bristle length along the leaning axis, and a bristle brush's b two lengths
  // along it. M was built with distance 0, so the spines still hang from the handle itself.
  GetTransfo(T, bristleLength_ / 2, angles[0], angles[1], angles[2]);
  Translation(T, pos, a_);
  if (IsKnife()) {
    Transfo blade;
    // A knife's b bends off the axis: 1.5 lengths, turned by an eighth of a turn, are chained onto
    // T, which already holds the half length to a.
    CJoint::GetTransfo(blade, 1.5 * bristleLength_, kPi / 4, 0, 0);
    CJoint::MultTransfo(blade, T);
    Translation(blade, pos, b_);
  } else {
    GetTransfo(T, 2 * bristleLength_, angles[0], angles[1], angles[2]);
    Translation(T, pos, b_);
  }

  // This optimising pass needs the final handle position, after any knife lift, and has to come
  // before the bristles, which blend its joints.
  for (int i = 0; i < spineCount_; ++i) spines_[i].Update(handle_.position, M, true);
  if (bristles_ && bristles_->BristleCount() > 0) bristles_->Update(spineCount_, spines_.get(), tipSpread);
}

// A spine without joints reports its root. The out array must hold four doubles.
void CDeformableMedia::GetSpineTipPos(int i, double* out) const {
  const CSpine& s = spines_[i];
  const double* p = s.JointCount() > 0 ? s.Joint(s.JointCount() - 1).position : s.position;
  std::memcpy(out, p, 4 * sizeof(double));
}

// Requires k below BristleCount(), as bristles_ is used without a check.
void CDeformableMedia::GetInterpolatedSpineTipPos(int k, double* out) const {
  const CInterpolatedSpine& b = bristles_->Bristle(k);
  const double* p = b.jointCount > 0 ? b.joints[b.jointCount - 1].position : b.root.position;
  std::memcpy(out, p, 4 * sizeof(double));
}

double CDeformableMedia::GetInterpolatedSpineProfile(int k) const {
  return bristles_->Bristle(k).normalizedLength;
}

void CDeformableMedia::GetCenterSpineTrans(double& dx, double& dy) const {
  dx = dy = 0;
  const int count = BristleCount();
  if (count == 0 || spineCount_ == 0) return;
  const int last = spines_[spineCount_ - 1].JointCount() - 1;
  double sx = 0, sy = 0;
  int n = 0;
  for (int k = 0; k < count; ++k) {
    const CInterpolatedSpine& b = bristles_->Bristle(k);
    // The joint index comes from the centre spine. A bristle too short to have that joint is left
    // out of both sum and count; a centre without joints makes last -1, so n stays 0 and the
    // offset (0, 0).
    if (last < 0 || last >= b.jointCount) continue;
    sx += b.joints[last].position[0];
    sy += b.joints[last].position[1];
    ++n;
  }
  if (n == 0) return;
  dx = sx / n - handle_.position[0];
  dy = sy / n - handle_.position[1];
}
