/*
 * Maps outline points, Bézier control points and child paths through the playback transform in
 * place, choosing rendered paths from a queue.
 */
#include "selection/paths/FrisketMapping.h"

#include <cstdint>
#include <cstring>

#include "picture/records/Frisket.h"
#include "scripting/Playback.h"
#include "selection/paths/FrisketQueues.h"

namespace {

// The record is a plain byte array, so the point is copied out and back instead of being accessed
// through a cast pointer that might be misaligned.
void mapStoredPoint(playback_state const* state, std::uint8_t* at) {
  std::int32_t point[2];
  std::memcpy(point, at, sizeof point);
  xform_fixed_pnt(state, point);
  std::memcpy(at, point, sizeof point);
}

}  // namespace

void xform_frisket(playback_state const* state, frisket* f) {
  if (!state || !f) return;
  bool const locked = temp_lock_frisket(f);
  // Runs to npoints inclusive: the closing copy of the first point must move too, or the outline
  // would no longer close.
  for (int i = 0; f->points && i <= f->npoints; ++i) xform_fixed_pnt(state, f->points + 2 * i);
  // The control points move with the outline, so that editing or recording the path afterwards
  // keeps it where it was drawn.
  for (int i = 0; f->bez && i < f->nbez; ++i) {
    std::uint8_t* record = f->bez + kBezierRecordBytes * std::size_t(i);
    for (std::size_t at : {kBezierAnchorAt, kBezierFirstControlAt, kBezierSecondControlAt})
      mapStoredPoint(state, record + at);
  }
  temp_unlock_frisket(f, locked);
  for (queue* e = f->holes.next; e != &f->holes; e = e->next) xform_frisket(state, static_cast<frisket*>(e));
}

void xform_frisket_queue(playback_state const* state, queue* q) {
  if (!state || !q) return;
  for (queue* e = q->next; e != q; e = e->next) {
    frisket* f = static_cast<frisket*>(e);
    // A rendered group is mapped whole by xform_frisket, so its members must not be entered again
    // or they would move twice. An unrendered group is searched for rendered members, and an
    // unrendered plain path stays put with its holes.
    if (f->flags & kFrisketRendered) xform_frisket(state, f);
    else if (f->group) xform_frisket_queue(state, &f->holes);
  }
}
