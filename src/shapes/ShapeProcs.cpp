/*
 * Walks a shape's records or flattened curves and hands each one to the caller's procedures. Both
 * public walks run proc_edgequeue on the shape's own outline and then recurse into the sub-shapes:
 * process_shape stops at a result when asked, process_shape_select combines the answers by fill
 * rule. What stopped an outline is left in three globals that the next outline walk resets, so a
 * caller must read them before walking again.
 */
#include "shapes/ShapeProcs.h"

#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "shapes/ShapeBezier.h"

shape* return_shape = nullptr;
uint16_t return_cpoint = 0xffff;
int32_t return_t = 0;

namespace {

constexpr uint16_t kNoPoint = 0xffff;

struct outline_walk {
  shape* s;
  shape_procs* procs;
  bool window;  // outline points in the edit area's window coordinates

  void place(int32_t const* in, int32_t* out) const {
    if (window) {
      // Copied because the conversion is handed a non-const array, while `in` may be the shape's
      // own record.
      int32_t p[2] = {in[0], in[1]};
      procs->canvas->_picture_fixed_to_window_fixed(p, out);
    } else {
      out[0] = in[0], out[1] = in[1];
    }
  }
};

bool has_segment(control_point const& c) { return (c.flags & kSegmentKindMask) == kSegmentBezier; }

// The shape's own outline: its control points, or the points of its flattened segments.
short proc_edgequeue(shape* s, shape_procs* procs) {
  // Cleared before the early return below, so a shape without points does not leave the previous
  // walk's result standing.
  return_t = 0;
  return_cpoint = kNoPoint;
  return_shape = nullptr;
  // Points not yet made (or fewer than the count) give nothing to walk.
  if (!s->has_points()) return 0;
  int const n = s->point_count;
  short const mode = procs->mode;
  bool const stop = (mode & kProcsStopOnResult) != 0;
  bool const point_mode = (mode & kProcsOutlinePoints) != 0;
  bool const open = s->is_open_path();
  outline_walk const w{s, procs,
                       !(mode & kProcsDocumentPoints) && procs->canvas && procs->canvas->GetEditArea()};
  // Each way out from here on must pass `took` to unlock_shape, as `stopped` and the normal end
  // do.
  bool const took = lock_shape(s);
  // This pointer is held for the whole walk: procedures may edit records in place but must not
  // resize the shape's points.
  control_point* rec = s->points.data();

  auto stopped = [&](short r, uint16_t cpoint) {
    return_cpoint = cpoint;
    return_shape = s;
    unlock_shape(s, took);
    return r;
  };

  if (point_mode && procs->fp) {
    int32_t point[3] = {0, 0, 0};
    w.place(rec[0].anchor, point);
    if (short r = procs->fp(point, &rec[0]); stop && r) return stopped(r, 0);
  } else if (procs->first) {
    procs->first(s, &rec[0]);
  }

  for (int i = 0; i < n; ++i) {
    // The first record's predecessor wraps round to the last: with 4 points, record 0 gets the
    // incoming wing of record 3.
    control_point& prev = rec[i == 0 ? n - 1 : i - 1];
    control_point& c = rec[i];
    if ((mode & kProcsControlPoints) && procs->cp) {
      int32_t* incoming = open && i == 0 ? nullptr : prev.wing2;
      // A stop by cp names the shape but no record; fp and np stops give the record's index.
      if (short r = procs->cp(&c, incoming, c.anchor, c.wing1); stop && r) return stopped(r, kNoPoint);
    } else if (point_mode && procs->np && has_segment(c)) {
      int32_t p[4][2];
      w.place(c.anchor, p[0]);
      w.place(c.wing1, p[1]);
      w.place(c.wing2, p[2]);
      // For the last counted record this is rec[n], the extra record past the count, which
      // supplies the end of a closed outline's final segment.
      w.place(rec[i + 1].anchor, p[3]);
      // The result lies in the shared bezarray and bezcount, which the loop reads again after each
      // np call, so np must not flatten another curve.
      bezeval_t(p[0], p[1], p[2], p[3], procs->flatness);
      for (int k = 1; k < bezcount; ++k) {
        int32_t point[3] = {bezarray[k].x, bezarray[k].y, bezarray[k].t};
        if (short r = procs->np(point, &c); stop && r) {
          return_t = point[2];
          return stopped(r, uint16_t(i));
        }
      }
    }
  }

  // The last anchor of an open outline (the one without a segment of its own).
  if (open && (mode & kProcsEndAtLastAnchor) && point_mode && procs->np) {
    int32_t point[3] = {0, 0, kFixedOne};
    w.place(rec[n - 1].anchor, point);
    // The result is ignored: this repeated anchor cannot stop the walk.
    procs->np(point, &rec[n - 1]);
  }

  // Released before `last` runs, so `last` must not count on this lock.
  unlock_shape(s, took);
  if (!procs->last) return 0;
  short const r = procs->last(s);
  if (!stop || !r) return 0;
  return_cpoint = kNoPoint;
  return_shape = s;
  return r;
}

}  // namespace

void std_shape_procs(shape_procs* procs, short mode) {
  *procs = shape_procs{};
  procs->mode = mode;
  procs->flatness = kFixedOne;
  procs->canvas = canvas::main_buffer;
}

// When the shape's own outline stops the walk the answer is 1, or 0 with kProcsInvert. The early
// returns, including the one for kProcsNoSubshapes, skip `done`, so `start` must not set up
// anything that only `done` releases.
short process_shape(shape* s, shape_procs* procs) {
  short const inv = (procs->mode & kProcsInvert) ? 1 : 0;
  bool const stop = (procs->mode & kProcsStopOnResult) != 0;
  if (procs->start) procs->start(s);
  if (proc_edgequeue(s, procs) && stop) return short(1 - inv);
  if (procs->mode & kProcsNoSubshapes) return inv;
  for (queue* q = s->subshapes.next; q != &s->subshapes; q = q->next) {
    auto* sub = static_cast<shape*>(q);
    if (process_shape(sub, procs) && stop) return short(1 - inv);
    if (procs->up) procs->up(sub, s);
  }
  if (procs->done) procs->done(s);
  return inv;
}

short process_shape_select(shape* s, shape_procs* procs) {
  short const inv = (procs->mode & kProcsInvert) ? 1 : 0;
  bool const even_odd = s->even_odd();
  if (procs->start) procs->start(s);
  short const walked = proc_edgequeue(s, procs);
  // Needs kProcsStopOnResult: without it proc_edgequeue answers 0 whatever `last` found, and each
  // outline would count as missed.
  short const r0 = short(inv ^ (walked ? 1 : 0));
  if (walked && !s->has_subshapes() && (procs->mode & kProcsStopOnResult)) return short(1 - inv);
  if (procs->mode & kProcsNoSubshapes) return r0;
  short running = r0;
  bool hole = false, sub_hit = false, inside_sub = false;
  for (queue* q = s->subshapes.next; q != &s->subshapes; q = q->next) {
    auto* sub = static_cast<shape*>(q);
    if (process_shape_select(sub, procs)) {
      if (r0) {
        // Both rules toggle here. For a point inside the outline, one sub-shape holding it gives 0
        // under even-odd and a second gives 1 again; under the other rule `hole` likewise returns
        // to false after two.
        if (even_odd) running = short(running ^ 1);
        else hole = !hole;
        sub_hit = true;
      } else {
        inside_sub = true;
        if (even_odd) running = short(running ^ 1);
      }
    }
    if (procs->up) procs->up(sub, s);
  }
  if (procs->done) procs->done(s);
  if (even_odd) return running;
  if (hole && sub_hit) return 0;
  // inside_sub is set only when the outline itself missed, so here a sub-shape turns a miss into a
  // hit.
  return inside_sub ? 1 : r0;
}
