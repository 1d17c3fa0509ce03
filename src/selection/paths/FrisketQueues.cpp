/*
 * Frees, deep-copies and locks trees of selection paths, where a path's children hang in its own
 * circular queue `holes`. Copying and freeing recurse through that queue, so a group and an
 * ordinary path with holes take the same route, and work on a queue is built on the work for one
 * path. The copiers that fill a fresh queue collect into a private list and hand it over only when
 * it is complete. The flattening copier appends straight to the caller's queue instead.
 */
#include "selection/paths/FrisketQueues.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "picture/records/Frisket.h"
#include "raster/RIP.h"
#include "selection/SelectionState.h"

namespace {

constexpr unsigned long long kCopySlack = 60000;

void* take(std::size_t bytes) {
  return selection_state.frisket_memory ? selection_state.frisket_memory(bytes) : std::malloc(bytes);
}

// One allocation, retried once after asking the raster engine for room.
void* take_with_retry(std::size_t bytes) {
  void* p = take(bytes);
  if (p) return p;
  RIP_memory_prep(kCopySlack);
  return take(bytes);
}

frisket* as_frisket(queue* q) { return static_cast<frisket*>(q); }

// Takes from the head and inserts at the tail, which keeps the order. Relinking is needed because
// the first and last elements point at the old queue head.
void move_all(queue* from, queue* to) {
  while (!emptyqueue(from)) {
    queue* e = from->next;
    remqueue(e);
    insqueue(to->prev, e);
  }
}

// Copies every path of `from` (those `keep` accepts) into a fresh queue moved to `to` at the end;
// on failure `to` is left empty.
template <class Keep>
bool copy_queue(queue* to, queue* from, Keep keep) {
  // Whatever `to` held is dropped without being freed, so it must be empty or uninitialised on
  // entry, and must not be `from`.
  initqueue(to);
  queue made;
  initqueue(&made);
  for (queue* q = from->next; q != from; q = q->next) {
    if (!keep(as_frisket(q))) continue;
    frisket* copy = copyfrisket(as_frisket(q));
    if (!copy) {
      free_frisket_queue(&made);
      return false;
    }
    insqueue(made.prev, copy);
  }
  move_all(&made, to);
  return true;
}

void set_lock(frisket* f, bool locked) {
  if (locked) f->flags |= kFrisketLocked;
  else f->flags &= ~kFrisketLocked;
  for (queue* q = f->holes.next; q != &f->holes; q = q->next) set_lock(as_frisket(q), locked);
}

}  // namespace

void freefrisket(frisket* f) {
  if (!f) return;
  free_frisket_queue(&f->holes);
  delete f;
}

void free_frisket_queue(queue* q) {
  // A zeroed head that was never initialised has no `next` and counts as empty.
  if (!q || !q->next) return;
  while (!emptyqueue(q)) {
    queue* e = q->next;
    remqueue(e);
    freefrisket(as_frisket(e));
  }
}

frisket* copyfrisket(frisket* from) {
  if (!from) return nullptr;
  auto* copy = new (std::nothrow) frisket;
  if (!copy) return nullptr;
  copy->flags = from->flags & ~kFrisketLocked;
  copy->npoints = from->npoints;
  copy->bounds = from->bounds;
  copy->nbez = from->nbez;
  copy->group = from->group;
  copy->feather_radius = from->feather_radius;
  copy->grouplevel = from->grouplevel;
  copy->opacity = from->opacity;
  copy->open = from->open;
  std::memcpy(copy->name, from->name, sizeof copy->name);
  if (!from->group) {
    // An outline stores one point more than `npoints`, the closing one, at 8 bytes each: 4 points
    // take 40 bytes.
    std::size_t const point_bytes =
        from->npoints > 0 && from->points ? 8 * (std::size_t(from->npoints) + 1) : 0;
    std::size_t const bezier_bytes =
        from->nbez > 0 && from->bez ? kBezierRecordBytes * std::size_t(from->nbez) : 0;
    RIP_memory_prep(point_bytes + bezier_bytes + kCopySlack);
    // Without points the copy still gets room for one, so a copied ordinary path never has a null
    // `points`.
    std::size_t const store = point_bytes ? point_bytes : 8;
    copy->points = static_cast<int32_t*>(take_with_retry(store));
    if (!copy->points) {
      delete copy;
      return nullptr;
    }
    if (point_bytes) {
      std::memcpy(copy->points, from->points, point_bytes);
    } else {
      copy->npoints = 0;
      if (from->points) std::memcpy(copy->points, from->points, 8);
      else std::memset(copy->points, 0, 8);
    }
    copy->nbez = 0;
    if (bezier_bytes) {
      copy->bez = static_cast<uint8_t*>(take_with_retry(bezier_bytes));
      if (!copy->bez) {
        delete copy;
        return nullptr;
      }
      std::memcpy(copy->bez, from->bez, bezier_bytes);
      copy->nbez = from->nbez;
    }
  }
  for (queue* q = from->holes.next; q != &from->holes; q = q->next) {
    frisket* child = copyfrisket(as_frisket(q));
    if (!child) {
      // From here on the copy may own children, so it needs freefrisket; the plain deletes above
      // run while `holes` is still empty.
      freefrisket(copy);
      return nullptr;
    }
    insqueue(copy->holes.prev, child);
  }
  return copy;
}

bool copy_frisket_queue(queue* to, queue* from) {
  return copy_queue(to, from, [](frisket*) { return true; });
}

bool are_rendered_friskets_in(frisket* f) {
  if (!f) return false;
  // An ordinary path answers from its own flag, without looking at its holes; a group's own flag
  // is ignored, and an empty group gives false.
  if (!f->group) return (f->flags & kFrisketRendered) != 0;
  for (queue* q = f->holes.next; q != &f->holes; q = q->next)
    if (are_rendered_friskets_in(as_frisket(q))) return true;
  return false;
}

bool copy_rendered_frisket_queue(queue* to, queue* from) {
  return copy_queue(to, from, are_rendered_friskets_in);
}

// The arguments run from source to destination, the reverse of copy_frisket_queue. `to` has to be
// initialised and must not be `from`: copies keep the rendered bit, so the walk would go on
// finding the ones it had just appended.
bool copy_rendered_friskets(queue* from, queue* to) {
  for (queue* q = from->next; q != from; q = q->next) {
    frisket* f = as_frisket(q);
    if (f->group) {
      if (!copy_rendered_friskets(&f->holes, to)) return false;
      continue;
    }
    if (!(f->flags & kFrisketRendered)) continue;
    frisket* copy = copyfrisket(f);
    if (!copy) return false;
    copy->flags &= ~kFrisketSelected;
    insqueue(to->prev, copy);
  }
  return true;
}

void lock_frisket(frisket* f) {
  if (f) set_lock(f, true);
}
void unlock_frisket(frisket* f) {
  if (f) set_lock(f, false);
}
void lock_frisket_queue(queue* q) {
  for (queue* e = q->next; e != q; e = e->next) lock_frisket(as_frisket(e));
}
void unlock_frisket_queue(queue* q) {
  for (queue* e = q->next; e != q; e = e->next) unlock_frisket(as_frisket(e));
}

bool temp_lock_frisket(frisket* f) {
  // The result is meant for temp_unlock_frisket: a nested pair that found the path locked gets
  // false and leaves the outer lock in place.
  if (!f || (f->flags & kFrisketLocked)) return false;
  lock_frisket(f);
  return true;
}
void temp_unlock_frisket(frisket* f, bool locked_here) {
  if (locked_here) unlock_frisket(f);
}
bool temp_lock_frisket_queue(queue* q) {
  bool last = false;
  for (queue* e = q->next; e != q; e = e->next) last = temp_lock_frisket(as_frisket(e));
  return last;
}
void temp_unlock_frisket_queue(queue* q, bool locked_here) {
  if (locked_here) unlock_frisket_queue(q);
}
