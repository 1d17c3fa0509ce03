/*
 * Runs the public walks through one recursive function that follows each member list from its tail
 * to its head, counting items as it passes them. The shown-rows and deep walks share one state
 * record, so init has to run before each and the results be read before the next init. The second
 * walk keeps a separate record and can run inside the first.
 */
#include "picture/tree/LayerWalks.h"

namespace {

struct WalkState {
  short index = 0;
  bool aborted = false;
  cruiser_group* containing = nullptr;
  cruiser* outermost = nullptr;
};

WalkState first_walk;
WalkState second_walk;

enum class Entry { kShownRows, kEveryContainer };

bool enters(cruiser const* item, Entry entry) {
  if (!is_container(item)) return false;
  return entry == Entry::kEveryContainer || !is_closed_group(item);
}

// Calls a visitor so that walks it runs leave `state` as it was.
template <typename Call>
short visit_preserving(WalkState& state, Call call) {
  // The whole record is copied because a visitor's own init would reset it in the middle of the
  // enclosing walk.
  WalkState const saved = state;
  short const answer = call();
  state = saved;
  return answer;
}

void walk(WalkState& state, cruiser_group* group, flo_list_visitor visitor, flo_list_visitor_2 visitor_2,
          short depth, void* user, Entry entry, bool keep_results) {
  if (!group) return;
  queue* const head = &group->members;
  for (queue* q = head->prev; q != head;) {
    // Taken first, so that the visitor may unlink the item it is given.
    queue* const below = q->prev;
    auto* item = static_cast<cruiser*>(q);
    item->depth = depth;
    if (visitor || visitor_2) {
      short const index = state.index;
      short const go_on = visit_preserving(state, [&] {
        return visitor ? visitor(group, item, index, depth, user) : visitor_2(group, item, index, depth);
      });
      if (go_on == 0) {
        // Stopping before the increment leaves the index on this item. With open group G above X,
        // and C above B inside G, the indexes are G 0, C 1, B 2, X 3; a stop at B leaves 2.
        state.aborted = true;
        if (keep_results) state.containing = group;
        return;
      }
    }
    ++state.index;
    // The item is read again after its visitor ran, so even an unlinked one must still exist here.
    if (enters(item, entry)) {
      walk(state, as_group(item), visitor, visitor_2, short(depth + 1), user, entry, keep_results);
      if (state.aborted) {
        // Top-level members are recognised by depth 1, so the caller has to start the walk there.
        if (keep_results && depth == 1) state.outermost = item;
        return;
      }
    }
    q = below;
  }
}

}  // namespace

void flo_list_traverse_init() { first_walk = WalkState{}; }

void flo_list_traverse(cruiser_group* group, flo_list_visitor visitor, short depth, void* user) {
  walk(first_walk, group, visitor, nullptr, depth, user, Entry::kShownRows, true);
}

void flo_list_traverse_deep(cruiser_group* group, flo_list_visitor visitor, short depth, void* user) {
  walk(first_walk, group, visitor, nullptr, depth, user, Entry::kEveryContainer, true);
}

short flo_list_traverse_term() { return first_walk.index; }
cruiser_group* flo_list_traverse_containing_pic() { return first_walk.containing; }
cruiser* flo_list_traverse_outermost_pic() { return first_walk.outermost; }
bool flo_list_traverse_aborted() { return first_walk.aborted; }

void flo_list_trav_2_init() { second_walk = WalkState{}; }

void flo_list_trav_2(cruiser_group* group, flo_list_visitor_2 visitor, short depth) {
  walk(second_walk, group, nullptr, visitor, depth, nullptr, Entry::kEveryContainer, false);
}

short flo_list_trav_2_term() { return second_walk.index; }
bool flo_list_trav_2_aborted() { return second_walk.aborted; }
