/*
 * Walks a tree of items without recursion, keeping for each level the list, the cursor in it, its
 * container and the closed state to restore. Start sets up the top level and must come first, with
 * a direction that suits the calls after it: from the front for next_item, from the back for
 * prev_item. The lists are circular, and reaching a list's head means that level is finished. The
 * walk also writes depths into items it returns.
 */
#include "picture/CruiserIterator.h"

namespace {
constexpr int kDeepest = CruiserIterator::kLevels - 1;
}

// `list` is the head, not an item. In an empty list it points to itself, so the first step returns
// null.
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
  // Members of an image layer, and everything inside a closed group, leave last_selected as it
  // was, so it keeps telling the state of the item that holds them.
  if (level == 0 || containers[level]->kind != kCruiserImageLayer) last_selected = item->selected;
}

void CruiserIterator::enter(cruiser* item, bool from_front) {
  // Saved under the parent's level, before the level goes up, because leaving restores it from
  // there.
  closed_saved[level] = in_closed;
  ++level;
  cruiser_group* g = as_group(item);
  containers[level] = g;
  lists[level] = &g->members;
  cursor[level] = from_front ? g->members.next : g->members.prev;
  // Only ever set here, never cleared, so an open group inside a closed one still counts as
  // closed.
  if (item->kind == kCruiserGroup && !item->open) in_closed = true;
}

cruiser* CruiserIterator::next_item() {
  for (;;) {
    queue* pos = cursor[level];
    if (pos == lists[level]) {
      if (level == 0) return nullptr;
      --level;
      in_closed = closed_saved[level];
      continue;
    }
    cruiser* item = static_cast<cruiser*>(pos);
    note_selected(item);
    // Moved on before the item is entered or returned, so coming back to this level continues with
    // its next sibling.
    cursor[level] = pos->next;
    if (is_container(item)) {
      if (level == kDeepest) {
        // Too deep to enter: leave this subtree out and go on with the rest of the walk.
        if (item->kind == kCruiserGroup) continue;
        item->depth = kDeepest + 1;
        return item;
      }
      enter(item, true);
      // Image layers are returned even when groups are not wanted. The level has already gone up,
      // so a top-level container gets depth 1, like a top-level leaf.
      if (return_groups || item->kind == kCruiserImageLayer) {
        item->depth = level;
        return item;
      }
      continue;
    }
    item->depth = short(level + 1);
    return item;
  }
}

cruiser* CruiserIterator::prev_item() {
  for (;;) {
    queue* pos = cursor[level];
    if (pos == lists[level]) {
      if (level == 0) return nullptr;
      --level;
      in_closed = closed_saved[level];
      // The container just finished is the item after this level's cursor.
      cruiser* done = static_cast<cruiser*>(cursor[level]->next);
      if (done->kind == kCruiserGroup) continue;
      done->depth = short(level + 1);
      // Walking backwards, a layer comes after its members.
      return done;
    }
    cruiser* item = static_cast<cruiser*>(pos);
    note_selected(item);
    cursor[level] = pos->prev;
    if (is_container(item)) {
      if (level == kDeepest) {
        if (item->kind == kCruiserGroup) continue;
        item->depth = kDeepest + 1;
        return item;
      }
      enter(item, false);
      if (return_groups) {
        item->depth = level;
        return item;
      }
      continue;
    }
    return item;
  }
}

cruiser* CruiserIterator::prev_real_picture() {
  for (cruiser* item = prev_item();; item = prev_item()) {
    if (!item || item->kind == kCruiserImageLayer) return item;
  }
}

cruiser_group* CruiserIterator::find_enclosing_closed_group(cruiser_group* otherwise) const {
  // Goes from the outside in, so the outermost closed group wins. A container just entered and
  // returned counts as its own encloser. Level 0 has no container.
  for (int l = 1; l <= level; ++l) {
    cruiser_group* g = containers[l];
    if (g->kind == kCruiserGroup && !g->open) return g;
  }
  return otherwise;
}

cruiser_group* CruiserIterator::find_enclosing_group(cruiser_group* otherwise) const {
  return level > 0 ? containers[1] : otherwise;
}
