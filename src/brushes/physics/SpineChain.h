// The rest geometry of a joint chain, shared by the simulated spines and the interpolated bristles:
// the root from the chain's place (x, y) on the brush, and bones that shorten towards the tip.
#pragma once

#include "brushes/physics/Joint.h"

// Knife chains hang from the blade's edge, bristle chains from the point (x, y). The root's rest
// angles are left as they were.
void BuildSpineRoot(CJoint& root, double x, double y, bool knife);

// n joints: bone i is length (n - i) / S with S = n (n + 1) / 2, tapered across a knife blade; the
// first joint starts at startAngle about x (a knife's at pi/4 or 3 pi/4 by side). The stiffness
// falls from 10 at the root with the rigidity; stiff false makes every joint limp (0).
void BuildSpineChain(CJoint* joints, int n, double radius, double x, double length, double startAngle,
                     bool knife, double rigidity, bool stiff);
