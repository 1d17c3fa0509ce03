// The simulated head of a deformable brush: a handle that follows the pen (position, bearing, tilt,
// rotation, the angles smoothed), spines hanging from it (a ring around a centre spine for a
// bristle brush, a row along the blade for a palette knife, one for a bitmap brush) and the
// interpolated bristles blended from them.
#pragma once

#include <memory>

#include "brushes/physics/InterpolatedSpine.h"
#include "brushes/physics/Joint.h"
#include "brushes/physics/Spine.h"

struct TBristlePoint;

class CDeformableMedia {
 public:
  CDeformableMedia();
  ~CDeformableMedia();
  CDeformableMedia(const CDeformableMedia&) = delete;
  CDeformableMedia& operator=(const CDeformableMedia&) = delete;

  // Builds the spines (by the dab type's layout) hanging at rest from the origin, then the
  // bristles over them. The two untyped pointers are not read.
  void Initialize(void*, void*, int bristleCount, TBristlePoint* points, double size, double fanness,
                  double roundness, double profileAmount, double lengthFactor, double rigidity,
                  double friction, int spineCount, int jointCount, long mediaKind, long profile);
  // Ring spines at (i + 1) 2 pi / (n - 1), the centre spine last.
  void InitializeBristleBrush(double radius, double length, int spineCount, int jointCount);
  // Spines in a row from -radius to +radius along x.
  void InitializePaletteKnife(double radius, double length, int spineCount, int jointCount);

  // T = Tz(d) Rz(2 pi rotation) Rx(alpha) Ry(beta): the handle leans by tilt quarter turns towards
  // the bearing (angles in turns).
  static void GetTransfo(Transfo T, double d, double bearing, double tilt, double rotation);

  // Back at rest at the origin, the spines' optimisers due at once: a stroke's start.
  void Reset();
  // One step to pen position pos (four values; a knife's height is raised so the blade rests on
  // the paper). Immediate takes the pen's angles as they are, otherwise they are eased in.
  void Update(double* pos, double bearing, double tilt, double rotation, double tipSpread, bool immediate);

  void GetSpineTipPos(int i, double* out) const;
  void GetInterpolatedSpineTipPos(int k, double* out) const;
  double GetInterpolatedSpineProfile(int k) const;
  // The bristles' mean tip offset from the media's position; (0, 0) without bristles.
  void GetCenterSpineTrans(double& dx, double& dy) const;

  // Eases a fraction of a turn o towards v by k, the short way round.
  static double EaseTurn(double o, double v, double k);
  bool IsKnife() const;

  const CJoint& Handle() const { return handle_; }
  const double* PointA() const { return a_; }
  const double* PointB() const { return b_; }
  double Radius() const { return radius_; }
  double BristleLength() const { return bristleLength_; }
  double Rigidity() const { return rigidity_; }
  double Friction() const { return friction_; }
  int SpineCount() const { return spineCount_; }
  CSpine& Spine(int i) { return spines_[i]; }
  const CSpine& Spine(int i) const { return spines_[i]; }
  int BristleCount() const { return bristles_ ? bristles_->BristleCount() : 0; }
  long MediaKind() const { return mediaKind_; }

 private:
  // Every spine hung at the handle's position under transform M, without optimising.
  void HangSpines(const Transfo M);

  CJoint handle_;
  double a_[4] = {0, 0, 0, 1}, b_[4] = {0, 0, 0, 1};
  double previousA_[4] = {0, 0, 0, 1}, previousB_[4] = {0, 0, 0, 1};
  double radius_ = 0;
  double bristleLength_ = 0;
  int spineCount_ = 0;
  std::unique_ptr<CSpine[]> spines_;
  std::unique_ptr<CInterpolatedSpineTips> bristles_;
  long mediaKind_ = 5;
  long profile_ = 1;
  double fanness_ = 0;
  double roundness_ = 0;
  double profileAmount_ = 0;
  double lengthFactor_ = 0;
  double rigidity_ = 0;
  double friction_ = 0;
};
