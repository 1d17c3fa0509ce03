// Moving, scaling, turning and skewing selection paths: one point function applied to every point
// of a path (outline, control-point records, holes and members), the parameters each point function
// reads, the per-path transforms the path adjuster drives, and the queue operations the picture
// commands call when a picture or layer moves, turns or resizes with its paths. All values 16.16;
// every product is truncated toward zero on its own.
#pragma once

#include <cstdint>

#include "base/Bounds.h"

struct queue;
struct frisket;

// The parameters of the picture rotation (ro_pt); they keep their values after it.
struct FrisketTransform {
  int32_t oldcenter_x = 0, oldcenter_y = 0;
  int32_t center_x = 0, center_y = 0;
  int32_t xx = 65536, xy = 0, yx = 0, yy = 65536;
};
extern FrisketTransform frisket_transform;

// The parameters of the other point functions, set by the caller before the walk runs.
struct FrisketPointParams {
  int32_t trans_delta[2] = {0, 0};               // te_point
  int32_t rot_anchor[2] = {0, 0};                // re_point
  int32_t rot_matrix[4] = {65536, 0, 0, 65536};  // a, b, c, d
  int32_t mag_anchor[2] = {0, 0};                // me_point, me_point_constrained
  bool mag_x_apply = true, mag_y_apply = true;
  int32_t mag_x_factor = 65536, mag_y_factor = 65536;
  int32_t skew_anchor[2] = {0, 0};  // sk_point
  bool skew_x_apply = true;
  int32_t skew_x_factor = 0, skew_y_factor = 0;
  int32_t oldcenter[2] = {0, 0}, newcenter[2] = {0, 0};  // sf_point
  int32_t x_factor = 65536, y_factor = 65536;
};
// The one set of the process (a transform finishes before the next one sets them).
FrisketPointParams& frisket_point_params();

// Changes one point (x, y) in place.
using frisket_point_fn = void (*)(int32_t* p);
void te_point(int32_t* p);
void re_point(int32_t* p);
void me_point(int32_t* p);
void me_point_constrained(int32_t* p);
void sk_point(int32_t* p);
void sf_point(int32_t* p);
void ro_pt(int32_t* p);

// `fn` on every point of `f`: a group's members; else the npoints + 1 outline points (none when
// npoints is 0), the three points of every control record, then the holes.
void process_frisket(frisket* f, frisket_point_fn fn);

// For the selection-set walk: each drops the representative flag, transforms, recomputes the
// bounds and answers none so that the selected flag stays.
frisket* trans_frisket(frisket* f);
frisket* rotate_frisket2(frisket* f);
frisket* magnify_frisket(frisket* f);
frisket* magnify_frisket_constrained(frisket* f);
frisket* skew_frisket(frisket* f);

// Moves the path by a 16.16 vector (x first); the stored bounds move with it, the flags stay.
void translate_frisket(frisket* f, int32_t const* delta);
// The picture rotation on one path; its bounds are left to the caller.
void rotate_frisket(frisket* f);

// Moves the rendered paths of the queue (groups through their members, their bounds recomputed
// from those); unrendered plain paths stay where they are.
void translate_frisket_queue(queue* q, int32_t dx, int32_t dy);
// Moves every path of the queue, rendered or not (the picture's content moved under all of them);
// groups' bounds follow their members.
void offset_frisket_queue(queue* q, int32_t dx, int32_t dy);
// Every point of every path turned with `frisket_transform`.
void rotate_frisket_queue(queue* q);
// Every point moved to new centre + (p - old centre) x factor per axis; bounds recomputed.
void scale_frisket_queue(queue* q, int32_t const* old_center, int32_t sx, int32_t sy,
                         int32_t const* new_center);
// The union of the bounds of the rendered paths (groups from their members); empty for none.
void compute_frisket_queue_bounds(queue* q, Bounds* out);
