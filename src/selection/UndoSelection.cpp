/*
 * Copies are gathered in a local queue and moved to the target only when the whole tree has been
 * copied, so a failure part way leaves the target untouched.
 */
#include "selection/UndoSelection.h"

#include <new>

#include "picture/records/Frisket.h"
#include "picture/hooks/UndoHooks.h"

namespace {

bool copy_into(queue const* from, queue* to) {
  for (queue const* q = from->next; q != from; q = q->next) {
    auto const* src = static_cast<frisket const*>(q);
    auto* copy = new (std::nothrow) frisket;
    if (!copy) return false;
    copy->flags = src->flags;
    copy->group = src->group;
    copy->feather_radius = src->feather_radius;
    // The outline's points belong to the path code; a copy keeps the path's shape flags only.
    copy->points = nullptr;
    // Linked before its members are copied, so that a failure deeper down still leaves it where
    // free_frisket_queue finds it.
    insqueue(to->prev, copy);
    if (!copy_into(&src->members, &copy->members)) return false;
  }
  return true;
}

}  // namespace

void free_frisket_queue(queue* q) {
  while (!emptyqueue(q)) {
    auto* f = static_cast<frisket*>(q->next);
    remqueue(f);
    // Members go first, because they are reached through the path that is deleted next.
    free_frisket_queue(&f->members);
    delete f;
  }
}

bool copy_frisket_queue(queue const* from, queue* to) {
  queue made;
  initqueue(&made);
  if (!copy_into(from, &made)) {
    free_frisket_queue(&made);
    return false;
  }
  while (!emptyqueue(&made)) {
    queue* f = made.next;
    remqueue(f);
    insqueue(to->prev, f);
  }
  return true;
}
