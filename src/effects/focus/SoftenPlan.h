// The levels of a soften, shared by the pixel and the float kernels so that both blur alike: whole
// [1 2 1] passes at spacings 1, 2, 4 ... and a last pass blended in by the fraction of a level the
// radius asks beyond them.
#pragma once

struct SoftenPlan {
  short passes = 0;
  float weight = 0;
};

// The plan for `radius` over a w x h rectangle; false when the rectangle is under 2 pixels high or
// wide or the radius is negative or not finite. A radius up to 1 gives no whole pass and weight 0.
bool make_soften_plan(float radius, long w, long h, SoftenPlan& plan);
