#include "selection/SelectionCommands.h"
#include "selection/paths/FrisketLists.h"

#include "picture/hooks/ToolTrackingHooks.h"
#include "picture/model/Picture.h"
#include "picture/records/Frisket.h"

int32_t feather_radius = 0;

namespace {

// The update category of the feather control.
constexpr short kFeatherCategory = 268;

// One walk's counters; each kind of walk has its own, so a walk of one kind may run inside a
// callback of the other.
struct WalkState {
  int16_t visits = 0;
  bool aborted = false;
  frisket* outermost = nullptr;
};
WalkState display_walk;
WalkState all_groups_walk;

frisket* as_frisket(queue* q) { return static_cast<frisket*>(q); }

// Walks `head` from its tail; false when a callback stopped the walk.
bool walk(queue* head, fri_list_proc proc, int16_t level, WalkState& state, bool closed_groups_too) {
  for (queue* q = head->prev; q != head;) {
    frisket* f = as_frisket(q);
    q = q->prev;  // the callback may unlink f
    f->grouplevel = level;
    if (proc && !proc(f, state.visits, level)) {
      state.aborted = true;
      return false;
    }
    ++state.visits;
    if (f->group && (f->open || closed_groups_too) &&
        !walk(&f->holes, proc, int16_t(level + 1), state, closed_groups_too)) {
      if (level == 1 && !closed_groups_too) state.outermost = f;
      return false;
    }
  }
  return true;
}

int16_t clear_selected(frisket* f, int16_t, int16_t) {
  f->flags &= uint16_t(~kFrisketSelected);
  return 1;
}

int16_t clear_rendered(frisket* f, int16_t, int16_t) {
  f->flags &= uint16_t(~kFrisketRendered);
  return 1;
}

frisket* sought = nullptr;
int16_t stop_at_sought(frisket* f, int16_t, int16_t) { return f == sought ? 0 : 1; }

int16_t take_feather(frisket* f, int16_t, int16_t) {
  if (f->group || !(f->flags & kFrisketSelected)) return 1;
  feather_radius = f->feather_radius;
  if (auto show = tool_tracking_hooks().update_fixed_dispatcher) show(kFeatherCategory, feather_radius);
  return 0;
}

// Both walks with the same callback, each from the start.
void walk_both(picture* p, fri_list_proc proc) {
  fri_list_traverse_init();
  fri_list_traverse(p, proc, 1);
  fri_list_trav_2_init();
  fri_list_trav_2(p, proc, 1);
}

}  // namespace

void fri_list_traverse_init() { display_walk = WalkState{}; }

void fri_list_traverse(picture* p, fri_list_proc proc, int16_t level) {
  if (p && !display_walk.aborted) walk(&p->friskets, proc, level, display_walk, false);
}

int16_t fri_list_traverse_term() { return display_walk.visits; }

frisket* fri_list_traverse_outermost_fri() { return display_walk.outermost; }

void fri_list_trav_2_init() { all_groups_walk = WalkState{}; }

void fri_list_trav_2(picture* p, fri_list_proc proc, int16_t level) {
  if (p && !all_groups_walk.aborted) walk(&p->friskets, proc, level, all_groups_walk, true);
}

int16_t fri_list_trav_2_term() { return all_groups_walk.visits; }

int16_t number_of_friskets() {
  if (!canvas::main_buffer) return 0;
  fri_list_traverse_init();
  fri_list_traverse(canvas::main_buffer, nullptr, 1);
  return fri_list_traverse_term();
}

void fri_deselect_all_friskets() {
  if (canvas::main_buffer) walk_both(canvas::main_buffer, clear_selected);
}

void fri_derender_all_friskets(picture* p) {
  if (p) walk_both(p, clear_rendered);
}

frisket* fri_outermost_enclosing_group(frisket* f) {
  if (!canvas::main_buffer || !f) return nullptr;
  sought = f;
  fri_list_traverse_init();
  fri_list_traverse(canvas::main_buffer, stop_at_sought, 1);
  sought = nullptr;
  return fri_list_traverse_outermost_fri();
}

void reset_feather() {
  feather_radius = 0;
  if (!canvas::main_buffer) return;
  fri_list_traverse_init();
  fri_list_traverse(canvas::main_buffer, take_feather, 1);
}

bool redo_fri_list(canvas* doc) {
  if (!doc || !emptyqueue(&doc->friskets) || doc->mask_selection) return false;
  // Nothing describes a selection any more: painting is no longer limited, the marquee goes, and
  // no rectangle is left selected.
  canvas* const current = canvas::main_buffer;
  canvas::main_buffer = doc;
  external_set_pencil(0);
  canvas::main_buffer = current;
  set_marquee_state(doc, false);
  doc->rectangle_selection = 0;
  return true;
}
