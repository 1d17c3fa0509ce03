// Choosing, for one point of a stroke, the dab out of the built set by size, angle and squeeze.
#pragma once

#include "brushengine/core/BrushTracking.h"
#include "brushengine/core/PenSet.h"

// The index of the set of squeeze step s, angle step a and radius step r.
constexpr int dab_index(int s, int a, int r, int n_ang_steps, int n_rad_steps) {
  return (s * n_ang_steps + a) * n_rad_steps + r;
}

// The dab for this point, or none: the point lays nothing when no dab set is built, when the
// angle follows the stroke direction and none is known yet, and for image-hose strokes (which
// lay images; their size goes to cur_radius).
aa_pen* evaluate_pen(BrushTrackingState* bts);
