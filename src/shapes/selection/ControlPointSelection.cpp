/*
 * Keeps the control-point selection as flag bits on the points and derives the selected state of
 * shapes and groups from them. A pick begins with shape_pickstart, which fixes set or toggle mode
 * and clears the affected flags; the point-level picks then change bits and mark what they
 * touched. Afterwards control_point_shape_selection_scan carries the result up to the items,
 * refreshes menus and floating picture on a change, and records a script step. The toggle mode and
 * the count of selected points are single shared values, not kept per document.
 */
#include "shapes/selection/ControlPointSelection.h"

#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/SelectionPathHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/Shape.h"
#include "picture/tree/LayerQueries.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/hooks/SelectionShapeHooks.h"
#include "shapes/ShapeMemory.h"
#include "shapes/selection/ShapeWalks.h"

namespace {

constexpr uint32_t kPointPicked = kAnchorSelected | kWingsShown;

// Calls `fn` on the shape and each member of a compound shape.
template <typename Fn>
bool AnyOfShape(shape const* s, Fn const& fn) {
  if (!s) return false;
  if (fn(*s)) return true;
  for (queue const* q = s->subshapes.next; q && q != &s->subshapes; q = q->next)
    if (AnyOfShape(static_cast<shape const*>(q), fn)) return true;
  return false;
}
template <typename Fn>
void EachShape(shape* s, Fn const& fn) {
  if (!s) return;
  fn(*s);
  for (queue* q = s->subshapes.next; q && q != &s->subshapes; q = q->next)
    EachShape(static_cast<shape*>(q), fn);
}

// Redraws the shapes of an item with their wings.
void InvalItem(cruiser* item);

bool IsShape(cruiser const* c) { return c && kind_of(c).shape_item; }
bool IsGroup(cruiser const* c) { return c && kind_of(c).group; }

// Every shape in the item (the item itself, or a group's at every depth).
template <typename Fn>
void EachShapeIn(cruiser* item, Fn const& fn) {
  if (IsShape(item)) {
    EachShape(static_cast<shape*>(item), fn);
    return;
  }
  if (!IsGroup(item)) return;
  auto* g = static_cast<cruiser_group*>(item);
  for (queue* q = g->members.next; q && q != &g->members; q = q->next)
    EachShapeIn(static_cast<cruiser*>(q), fn);
}

// Runs over the whole point array, closing copy included, so callers need no rewrite_closing_copy.
// A bit given in both masks ends up set.
void SetBits(shape& s, uint32_t set, uint32_t clear) {
  for (control_point& p : s.points) p.flags = (p.flags & ~clear) | set;
}

bool HasPicked(shape const& s) {
  for (control_point const& p : s.points)
    if (p.flags & kPointPicked) return true;
  return false;
}

// Sets the selected flag of every item of the list at every depth; true when one changed.
bool ScanList(cruiser_group* g) {
  bool changed = false;
  for (queue* q = g->members.next; q && q != &g->members; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    bool picked = false;
    if (IsShape(item)) {
      picked = any_selected_cpts_in(static_cast<shape*>(item));
    } else if (IsGroup(item)) {
      changed |= ScanList(static_cast<cruiser_group*>(item));
      // Asked of the points and not of the members' selected flags, so the answer doesn't depend
      // on what the recursion has just set.
      picked = any_selected_cpts_in_group(static_cast<cruiser_group*>(item));
    }
    // An item that is neither shape nor group has no points to pick and ends up unselected.
    if (item->selected != picked) {
      item->selected = picked;
      changed = true;
    }
  }
  return changed;
}

void InvalItem(cruiser* item) {
  if (IsShape(item)) shape_inval_with_wings(static_cast<shape*>(item));
  else if (IsGroup(item))
    each_shape_in_list(static_cast<cruiser_group*>(item), [](shape* s) { shape_inval_with_wings(s); });
}

}  // namespace

bool any_selected_cpts_in(shape const* s) { return AnyOfShape(s, HasPicked); }

bool any_selected_cpts_in_group(cruiser_group const* g) {
  if (!g) return false;
  for (queue const* q = g->members.next; q && q != &g->members; q = q->next) {
    auto const* item = static_cast<cruiser const*>(q);
    if (IsShape(item) && any_selected_cpts_in(static_cast<shape const*>(item))) return true;
    if (IsGroup(item) && any_selected_cpts_in_group(static_cast<cruiser_group const*>(item))) return true;
  }
  return false;
}

// Searches for an unselected anchor and negates the answer, so a null shape or one without points
// counts as fully selected.
bool all_points_selected(shape const* s) {
  return !AnyOfShape(s, [](shape const& one) {
    for (control_point const& p : one.points)
      if (!(p.flags & kAnchorSelected)) return true;
    return false;
  });
}

// Changes bits only: nothing is redrawn, and the items keep their selected state until a scan.
void clear_all_selected_bits(cruiser_group* g) {
  if (!g) return;  // the document's own list, which is no group item: its members one by one
  for (queue* q = g->members.next; q && q != &g->members; q = q->next)
    EachShapeIn(static_cast<cruiser*>(q), [](shape& s) { SetBits(s, 0, kPointPicked); });
}

void select_all_control_points_of(cruiser* item) {
  EachShapeIn(item, [](shape& s) { SetBits(s, kAnchorSelected, kWingsShown); });
  InvalItem(item);
}

void deselect_all_control_points_of(cruiser* item) {
  EachShapeIn(item, [](shape& s) { SetBits(s, 0, kPointPicked); });
  InvalItem(item);
}

SelectedPointCount& selected_point_count() {
  static SelectedPointCount count;
  return count;
}

// Adds to the shared count, so the caller sets that to zero first. Four points are kept and the
// count stops at 5, which means more than four: with seven selected, cps_count is 5 and the first
// four are stored.
void control_point_shape_scan(shape* s) {
  SelectedPointCount& c = selected_point_count();
  each_outline(s, [&](shape& one) {
    if (!one.has_points()) return;
    for (short i = 0; i < one.point_count && c.cps_count < 5; ++i) {
      if (!(one.points[size_t(i)].flags & kAnchorSelected)) continue;
      if (c.cps_count < 4) {
        c.cps_shape[c.cps_count] = &one;
        c.cps_index[c.cps_count] = i;
      }
      ++c.cps_count;
    }
  });
}

bool control_point_scan(cruiser_group* g) {
  if (!g) {
    shape_log("ShapeSel: Big Problem!");
    return false;
  }
  each_shape_in_list(g, [](shape* s) { control_point_shape_scan(s); });
  return true;
}

// Looks at anchors alone; a shape with nothing but wings shown passes any_selected_cpts_in and not
// this.
bool shape_contains_selected_curves(shape const* s) {
  return AnyOfShape(s, [](shape const& one) {
    for (control_point const& p : one.points)
      if (p.flags & kAnchorSelected) return true;
    return false;
  });
}

bool shape_contains_affected_curves(shape const* s) {
  return AnyOfShape(s, [](shape const& one) {
    for (control_point const& p : one.points)
      if (p.flags & kSegmentAffected) return true;
    return false;
  });
}

namespace {
// A click or marquee toggles (Shift held) rather than sets.
bool& pick_shift() {
  static bool toggles = false;
  return toggles;
}

void Toggle(control_point* cp, uint32_t bit) {
  if (pick_shift()) cp->flags ^= bit;
  else cp->flags |= bit;
  // Marked even when the bit was already set or has just been turned off, so a redraw that follows
  // these flags reaches deselected points too.
  cp->flags |= kSegmentAffected;
}
}  // namespace

bool pick_toggles() { return pick_shift(); }

void shape_pickstart(bool shift, bool keep, canvas* doc) {
  pick_shift() = shift;
  if (!shift && !keep) deselect_all_control_points(doc);
  // Old affected flags go whatever shift and keep say, so that after the pick only what it touched
  // is marked.
  each_shape_in_list(
      doc, [](shape* s) { each_outline(s, [](shape& one) { SetBits(one, 0, kSegmentAffected); }); });
}

// Record 0 has a copy at the end of the array that is not updated here; a caller that may pick it
// runs rewrite_closing_copy afterwards, as selshape does.
void selcpt(control_point* cp) {
  if (cp) Toggle(cp, kAnchorSelected);
}

void selcurve(control_point* cp) {
  if (cp) Toggle(cp, kWingsShown);
}

void selshape(shape* s) {
  each_outline(s, [](shape& one) {
    if (!one.has_points()) return;
    // In toggle mode each anchor flips on its own: of four anchors with two selected, the other
    // two end up selected.
    for (short i = 0; i < one.point_count; ++i) selcpt(&one.points[size_t(i)]);
    rewrite_closing_copy(&one);
  });
}

// The array holds point_count + 1 records: with four anchors, record 4 repeats record 0, flags
// included. Only this outline is handled, not the members of a compound shape.
void rewrite_closing_copy(shape* s) {
  if (s && s->has_points()) s->points[size_t(s->point_count)] = s->points[0];
}

void select_all_control_points(canvas* doc) {
  if (!doc) return;
  each_shape_in_list(doc, [](shape* s) {
    each_outline(s, [](shape& one) { SetBits(one, kAnchorSelected, kWingsShown); });
    s->selected = true;
    shape_inval_with_wings(s);
  });
  // The groups that hold them follow their shapes.
  ScanList(doc);
}

void deselect_all_control_points(canvas* doc) {
  if (!doc) return;
  each_shape_in_list(doc, [](shape* s) {
    // Asked before the clear, since afterwards no shape would have picked points and nothing would
    // be redrawn.
    if (any_selected_cpts_in(s)) shape_inval_with_wings(s);
    each_outline(s, [](shape& one) { SetBits(one, 0, kPointPicked); });
  });
}

// Tools 14 and 32 select directly by themselves, the other listed ones only while the Command key
// is down: 5 gives true with it and false without.
bool using_direct_select_tool(short tool, bool command_key) {
  switch (tool) {
    case 14:
    case 32:
      return true;
    case 5:
    case 9:
    case 10:
    case 11:
    case 12:
    case 15:
    case 16:
    case 17:
    case 18:
      return command_key;
    default:
      return false;
  }
}

bool control_point_shape_selection_scan(canvas* doc) {
  bool changed = false;
  if (doc) {
    changed = ScanList(doc);
    if (changed) {
      cruiser* first = nullptr;
      short count = 0;
      Rect bounds{};
      // The floating picture follows the selection; without a first item it is set to null, so a
      // deselected item doesn't stay behind as the floating one.
      if (floating_picture_selection(&bounds, &count, &first) && first) set_floating_picture(doc, first);
      else set_floating_picture(doc, nullptr);
      host_menu_update();
      host_mask_list_reset();
      host_flo_reset(false);
    }
  }
  // Recorded even when nothing changed or there is no document.
  rec_control_point_scan();
  return changed;
}

void rec_control_point_scan() {
  const token_header header{uint16_t(kTokenControlPointScan), 0, sizeof(token_header)};
  token_put(&header, sizeof header, kValueHeader);
}

bool proc_control_point_scan(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenControlPointScan, proc_control_point_scan);
      return true;
    case kHandlerParseText: {
      if (!assure_eol(text)) return false;
      const token_header bare{uint16_t(kTokenControlPointScan), 0, sizeof(token_header)};
      token_put_inner(channel, &bare, sizeof bare, kValueHeader);
      return true;
    }
    case kHandlerPrintText:
      if (header && header->length != sizeof(token_header)) return false;
      script_output("control_point_scan\n");
      return true;
    case kHandlerPlayBack:
      if (header && header->length != sizeof(token_header)) return false;
      control_point_shape_selection_scan(canvas::main_buffer);
      return true;
    default:
      return true;
  }
}

std::span<const script_handler> control_point_script_handlers() {
  // Static, so the returned span stays valid after the call.
  static constexpr script_handler kHandlers[] = {proc_control_point_scan};
  return kHandlers;
}

void select_all_points_command(canvas* doc) {
  select_all_control_points(doc);
  control_point_shape_selection_scan(doc);
}

void install_control_point_selection() {
  // Select-all goes to the command, which also scans and records; the two path hooks get functions
  // that change bits and redraw one item, leaving selected states to a later scan.
  selection_shape_hooks().select_all_control_points = select_all_points_command;
  selection_path_hooks().select_all_control_points_in = select_all_control_points_of;
  selection_path_hooks().deselect_all_control_points_in = deselect_all_control_points_of;
}
