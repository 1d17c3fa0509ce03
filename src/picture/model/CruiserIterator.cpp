#include "picture/model/CruiserIterator.h"

namespace {
constexpr int kDeepest = CruiserIterator::kLevels - 1;
}

void CruiserIterator::Start(queue* list, bool groups, bool from_front) {
  level = 0;
  lists[0] = list;
  cursor[0] = from_front ? list->next : list->prev;
  containers[0] = nullptr;
  in_closed = false;
  last_selected = false;
  closed_saved[0] = false;
  return_groups = groups;
}

void CruiserIterator::note_selected(cruiser* item) {
  if (in_closed) return;
  if (level == 0 || !kind_of(containers[level]).carries_members) last_selected = item->selected;
}

void CruiserIterator::enter(cruiser* item, bool from_front) {
  closed_saved[level] = in_closed;
  ++level;
  cruiser_group* g = as_group(item);
  containers[level] = g;
  lists[level] = &g->members;
  cursor[level] = from_front ? g->members.next : g->members.prev;
  if (is_closed_group(item)) in_closed = true;
}

// Leaves a finished list for the level above; false when the walk's own list is finished.
bool CruiserIterator::climb() {
  if (level == 0) return false;
  --level;
  in_closed = closed_saved[level];
  return true;
}

// The container is reached by the walk: too deep to enter, entered, or returned on entry.
// Answers the item to return, or none when the walk goes on.
cruiser* CruiserIterator::reach_container(cruiser* item, bool forward) {
  if (level == kDeepest) {
    // Too deep to enter: leave this subtree out and go on with the rest of the walk.
    if (kind_of(item).group) return nullptr;
    item->depth = kDeepest + 1;
    return item;
  }
  enter(item, forward);
  // A forward walk returns an item that carries members before them; a backward one after them.
  if (return_groups || (forward && kind_of(item).carries_members)) {
    item->depth = level;
    return item;
  }
  return nullptr;
}

cruiser* CruiserIterator::next_item() {
  for (;;) {
    queue* pos = cursor[level];
    if (pos == lists[level]) {
      if (!climb()) return nullptr;
      continue;
    }
    cruiser* item = static_cast<cruiser*>(pos);
    note_selected(item);
    cursor[level] = pos->next;
    if (!is_container(item)) {
      item->depth = short(level + 1);
      return item;
    }
    if (cruiser* reached = reach_container(item, true)) return reached;
  }
}

cruiser* CruiserIterator::prev_item() {
  for (;;) {
    queue* pos = cursor[level];
    if (pos == lists[level]) {
      if (!climb()) return nullptr;
      // The container just finished is the item after this level's cursor.
      cruiser* done = static_cast<cruiser*>(cursor[level]->next);
      if (kind_of(done).group) continue;
      done->depth = short(level + 1);
      return done;
    }
    cruiser* item = static_cast<cruiser*>(pos);
    note_selected(item);
    cursor[level] = pos->prev;
    if (!is_container(item)) return item;
    if (cruiser* reached = reach_container(item, false)) return reached;
  }
}

cruiser* CruiserIterator::prev_real_picture() {
  for (cruiser* item = prev_item();; item = prev_item()) {
    if (!item || kind_of(item).real_picture) return item;
  }
}

cruiser_group* CruiserIterator::find_enclosing_closed_group(cruiser_group* otherwise) const {
  for (int l = 1; l <= level; ++l) {
    cruiser_group* g = containers[l];
    if (is_closed_group(g)) return g;
  }
  return otherwise;
}

cruiser_group* CruiserIterator::find_enclosing_group(cruiser_group* otherwise) const {
  return level > 0 ? containers[1] : otherwise;
}
