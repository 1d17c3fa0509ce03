/*
 * Runs a caller's function over the items of a group and answers questions about selection and
 * enclosing groups. fasf_group follows what the list shows: it takes a closed group as one item
 * and passes through an open one. fafg_group ignores selection and open state and reaches members
 * at any depth. The enclosing-group searches instead step an iterator to the item and read the
 * level where it stands.
 */
#include "picture/tree/LayerVisitors.h"

#include "picture/model/CruiserIterator.h"
#include "picture/model/Picture.h"

namespace {
// Walks `root` backwards with groups until `item` comes; false when it never does.
bool walk_to(CruiserIterator& it, cruiser_group* root, cruiser* item) {
  it.Start(&root->members, true, false);
  for (cruiser* c = it.prev_item(); c; c = it.prev_item()) {
    if (c == item) return true;
  }
  return false;
}

// Calls `f` for each member in list order, taking the successor first so that `f` may unlink
// the member it is given.
template <typename F>
void each_member(cruiser_group* group, F f) {
  queue* head = &group->members;
  for (queue* q = head->next; q != head;) {
    // Just the member handed over may be unlinked. The successor is already held, so removing that
    // one would break the loop.
    queue* following = q->next;
    f(static_cast<cruiser*>(q));
    q = following;
  }
}
}  // namespace

cruiser* real_find_enclosing_group(cruiser_group* root, cruiser* item) {
  if (!root || !item) return nullptr;
  CruiserIterator it;
  if (!walk_to(it, root, item)) return nullptr;
  // A top-level item answers itself: a shape or a text item is no group to be cast to one.
  cruiser_group* top = it.find_enclosing_group(nullptr);
  return top ? static_cast<cruiser*>(top) : item;
}

cruiser_group* find_tightest_enclosing_group(cruiser_group* root, cruiser* item) {
  if (!root || !item) return nullptr;
  CruiserIterator it;
  if (!walk_to(it, root, item)) return nullptr;
  // A shape in top-level group G is met at level 1, where container_at(1) is G. G itself also
  // comes up at level 1, as its own container, and stepping back to 0 answers the root.
  int lvl = it.current_level();
  // A container comes back on entry, when the walk already stands in its own list.
  if (lvl > 0 && it.container_at(lvl) == item) --lvl;
  return lvl == 0 ? root : it.container_at(lvl);
}

void fasf_group(cruiser_group* group, cruiser_proc f, bool all) {
  if (!group) return;
  each_member(group, [&](cruiser* member) {
    if (!is_container(member) || is_closed_group(member)) {
      if (member->selected || all) f(member);
    } else if (kind_of(member).carries_members && member->selected) {
      // The item must still exist when f returns, because its members are read next. They then
      // count as chosen whether or not they are selected.
      f(member);
      fasf_group(as_group(member), f, true);
    } else {
      fasf_group(as_group(member), f, all);
    }
  });
}

void for_all_selected_floaters(cruiser_proc f) { fasf_group(canvas::main_buffer, f, false); }
void for_all_selected_shapes(cruiser_proc f) { fasf_group(canvas::main_buffer, f, false); }
void for_all_floaters(cruiser_proc f) { fasf_group(canvas::main_buffer, f, true); }

void fafg_group(cruiser_group* group, cruiser_proc f, bool with_groups) {
  if (!group) return;
  each_member(group, [&](cruiser* member) {
    if (!is_container(member)) {
      f(member);
      return;
    }
    if (kind_of(member).carries_members || with_groups) f(member);
    fafg_group(as_group(member), f, with_groups);
  });
}

void for_all_floaters_in_group(cruiser_group* group, cruiser_proc f) { fafg_group(group, f, false); }
void for_all_floaters_including_group(cruiser_group* group, cruiser_proc f) { fafg_group(group, f, true); }

short count_selected_floaters(cruiser_group* group) {
  if (!group) return 0;
  short count = 0;
  each_member(group, [&](cruiser* member) {
    if (member->selected) ++count;
    // An open, selected group with two selected members counts 3; the same group closed counts 1.
    if (is_container(member) && !is_closed_group(member)) {
      count = short(count + count_selected_floaters(as_group(member)));
    }
  });
  return count;
}

bool asf_are_real_pictures(cruiser_group* group) {
  if (!group) return true;
  for (queue* q = group->members.next; q != &group->members; q = q->next) {
    cruiser* member = static_cast<cruiser*>(q);
    LayerKind const& kind = kind_of(member);
    // An open group is judged by its members, whatever its own selection. With nothing selected
    // the answer is true.
    if (kind.group && member->open) {
      if (!asf_are_real_pictures(as_group(member))) return false;
      continue;
    }
    if (!member->selected) continue;
    if (kind.real_picture) continue;
    if (kind.group && is_group_of_all_real_pictures(member)) continue;
    return false;
  }
  return true;
}

bool are_floating_selections(cruiser_group* root) {
  if (!root) return false;
  for (queue* q = root->members.next; q != &root->members; q = q->next) {
    cruiser* item = static_cast<cruiser*>(q);
    if (item->selected) return true;
    // Closed groups are searched too, so this can be true where count_selected_floaters gives 0.
    if (is_container(item) && are_floating_selections(as_group(item))) return true;
  }
  return false;
}

bool is_group_of_all_real_pictures(cruiser* item) {
  if (!item || !kind_of(item).group) return false;
  cruiser_group* g = as_group(item);
  for (queue* q = g->members.next; q != &g->members; q = q->next) {
    cruiser* member = static_cast<cruiser*>(q);
    if (kind_of(member).real_picture) continue;
    // A member that is neither an image layer nor a group answers false here and fails the whole
    // group, while an empty group passes.
    if (!is_group_of_all_real_pictures(member)) return false;
  }
  return true;
}
