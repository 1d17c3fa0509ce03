/*
 * Turns the animated size, angle and tilt of a stroke point into step numbers and looks up one dab
 * in the set held through glbTessary. An axis with a single step keeps step 0 and skips its
 * expression. Along with the dab, the shared matrix backwards is refreshed, which the rake's
 * spacing reads afterwards.
 */
#include "brushengine/PenEvaluation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "brushengine/Animation.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/core/PointSmoother.h"
#include "brushlibrary/BrushDefinition.h"

namespace {

short Steps(short* n) { return n && *n > 0 ? *n : 1; }

// round(f x (n - 1)) for a 16.16 fraction, within 0..n - 1.
int Step(int32_t f, int n) { return std::clamp(int(std::lround(f / 65536.0 * (n - 1))), 0, n - 1); }

}  // namespace

aa_pen* evaluate_pen(BrushTrackingState* bts) {
  const BrushDefinition& d = *glbTessary.bdef;
  const int nr = Steps(glbTessary.n_rad_steps), na = Steps(glbTessary.n_ang_steps),
            ns = Steps(glbTessary.n_squeeze_steps);
  const bool hose = d.stroke_type == kStrokeImageHose;

  int r = 0;
  if (hose) {
    // With radius 10, min_radius_fraction 0.2 and f 0.5, the size is 10 x (0.2 + 0.8 x 0.5) = 6,
    // stored as 393216.
    const double f = variant_expression(kControllerSize, kAngleAlignment, bts) / 65536.0;
    if (glbTessary.cur_radius)
      *glbTessary.cur_radius =
          int32_t(std::lround(d.radius * (d.min_radius_fraction + (1 - d.min_radius_fraction) * f) * 65536));
  } else if (nr > 1) {
    r = Step(variant_expression(kControllerSize, kAngleAlignment, bts), nr);
  }

  int a = 0;
  if (na > 1) {
    if (d.angle_animator == kAnimatorAngle && bts->dir_x == 0 && bts->dir_y == 0) return nullptr;
    a = Step(variant_expression(kControllerAngle, kAngleViewRelative, bts), na);
  }

  int s = 0;
  if (ns > 1) {
    const double t = thePointSmoother.GetSmoothPointParam(bts->point->tilt / 65536.0);
    const double m = d.profile == kProfilePencil ? MapTiltToPencilBehavior(t) : MapTiltToHardMediaBehavior(t);
    // This truncates where Step rounds: with 5 steps, m = 0.9 gives 3, and step 4 needs m = 1.
    s = std::clamp(int((ns - 1) * m), 0, ns - 1);
  }

  if (hose) {
    std::memcpy(backwards, pdef_backwards, sizeof backwards);
    return nullptr;
  }

  // A build that failed or was cancelled leaves no set: nothing to lay.
  aa_pen** set = glbTessary.pen_vector ? *glbTessary.pen_vector : nullptr;
  const int index = dab_index(s, a, r, na, nr);
  // A missing count reads as 0, which rejects every index.
  const short count = glbTessary.nvector ? *glbTessary.nvector : 0;
  if (!set || index >= count) return nullptr;
  aa_pen* dab = set[index];
  if (dab && na > 1) std::memcpy(backwards, dab->backward, sizeof backwards);
  return dab;
}
