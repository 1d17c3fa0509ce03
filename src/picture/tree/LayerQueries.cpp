/*
 * Answers questions about the layers list by walking it with callbacks that return kGoOn or kStop
 * and pass results through the user pointer. A walk leaves its row, containing group and outermost
 * group behind as shared state, so flo_list_traverse_init has to come first and the state must be
 * read right after the walk. The plain walk visits shown rows, while the deep one also enters
 * closed groups. Questions about a single group recurse over its member ring and need no walk
 * state.
 */
#include "picture/tree/LayerQueries.h"

#include "picture/model/GroupBounds.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/tree/LayerWalks.h"
#include "picture/model/Picture.h"
#include "picture/records/RectOps.h"

namespace {

constexpr short kGoOn = 1;
constexpr short kStop = 0;

template <typename T>
T& as(void* user) {
  return *static_cast<T*>(user);
}

// A rectangle that starts with the first one united into it.
struct RectUnion {
  Rect r{0, 0, 0, 0};
  // Keeps the initial zero rectangle out of the union, so the result is built from added
  // rectangles alone.
  bool begun = false;
  void add(Rect const& more) {
    r = begun ? union_rect(r, more) : more;
    begun = true;
  }
};

// Whether any member of the group, at any depth, answers `test`; or whether all of them do.
template <typename Test>
bool any_member(cruiser_group* g, Test test) {
  for (queue* q = g->members.next; q != &g->members; q = q->next) {
    auto* m = static_cast<cruiser*>(q);
    // A container is tested itself before its members, so a locked group inside the group counts
    // even when its own members are unlocked.
    if (test(m)) return true;
    if (is_container(m) && any_member(as_group(m), test)) return true;
  }
  return false;
}

// Members that are groups are looked through; every other member must answer `test`.
template <typename Test>
bool all_members(cruiser_group* g, Test test) {
  for (queue* q = g->members.next; q != &g->members; q = q->next) {
    auto* m = static_cast<cruiser*>(q);
    if (kind_of(m).group) {
      if (!all_members(as_group(m), test)) return false;
    } else if (!test(m)) {
      return false;
    }
  }
  return true;
}

bool is_shape(cruiser const* c) { return kind_of(c).shape_item; }
bool is_plugin(cruiser const* c) { return kind_of(c).plugin_item; }
bool is_real(cruiser const* c) { return kind_of(c).real_picture; }
bool is_locked(cruiser const* c) { return (c->flags & kCruiserLocked) != 0; }

// Adds one selected item to the totals. The "only" flags start true and are just cleared, and the
// "has" flags start false and are just set, so a later item cannot undo what an earlier one
// established.
void add_to_stats(SelectionStats& s, RectUnion& rect, cruiser* item) {
  ++s.selected;
  LayerKind const& kind = kind_of(item);
  if (kind.own_planes) {
    ++s.pictures;
    s.shapes_only = s.plugin_layers_only = false;
    s.has_pictures = true;
  } else if (kind.shape_item) {
    ++s.shapes;
    s.pictures_only = s.plugin_layers_only = false;
    s.has_shapes = true;
    auto compound = layer_ops_hooks().shape_is_compound;
    if (compound && compound(item)) ++s.compounds;
  } else if (kind.plugin_item) {
    s.pictures_only = s.shapes_only = false;
    s.has_plugin_layers = true;
  } else if (kind.text_item) {
    ++s.texts;
  } else if (kind.group) {
    cruiser_group* g = as_group(item);
    ++s.groups;
    if (any_member(g, is_shape)) s.has_shapes = true;
    if (any_member(g, is_real)) s.has_pictures = true;
    if (any_member(g, is_plugin)) s.has_plugin_layers = true;
    // all_members is true for an empty group, so the "has" flag is needed as well. A group of two
    // shapes leaves shapes_only alone and clears the other two, while groups goes up by 1 and
    // shapes does not change.
    if (!(all_members(g, is_shape) && s.has_shapes)) s.shapes_only = false;
    if (!(all_members(g, is_real) && s.has_pictures)) s.pictures_only = false;
    if (!(all_members(g, is_plugin) && s.has_plugin_layers)) s.plugin_layers_only = false;
    if (any_member(g, is_locked)) s.all_writable = false;
    if (g->open) s.has_open_group = true;
  }
  rect.add(on_screen_rect(item));
  if (is_locked(item)) s.all_writable = false;
}

}  // namespace

bool layer_list_shown() {
  if (auto f = layer_ops_hooks().has_current_edit_area) return f();
  return canvas::main_buffer != nullptr;
}

Rect on_screen_rect(cruiser* item) {
  Rect r{0, 0, 0, 0};
  if (auto f = layer_ops_hooks().selection_inval_rect) f(item, &r);
  else compute_item_rect(item, &r);
  return r;
}

short number_of_floating_pictures(cruiser_group* p) {
  if (!p) return 0;
  flo_list_traverse_init();
  // With no callback nothing stops the walk early, so the row number it ends on is the count.
  flo_list_traverse(p, nullptr, 1, nullptr);
  return flo_list_traverse_term();
}

short get_floating_picture_index(cruiser* item) {
  flo_list_traverse_init();
  // Stopping at the item leaves the walk's row number at the item's own row.
  flo_list_traverse(
      canvas::main_buffer,
      [](cruiser_group*, cruiser* c, short, short, void* user) { return c == user ? kStop : kGoOn; }, 1,
      item);
  return flo_list_traverse_term();
}

cruiser* get_indexed_floating_picture(short index) {
  struct Search {
    short index;
    // Starts as the document, which is therefore the answer when no row matches the index.
    cruiser* result;
  } search{index, canvas::main_buffer};
  flo_list_traverse_init();
  flo_list_traverse(
      canvas::main_buffer,
      [](cruiser_group*, cruiser* c, short i, short, void* user) {
        auto& s = as<Search>(user);
        if (i != s.index) return kGoOn;
        s.result = c;
        return kStop;
      },
      1, &search);
  return search.result;
}

namespace {
// Walks the current document to the item; false when the list does not show it.
bool walk_to(cruiser* item) {
  flo_list_traverse_init();
  flo_list_traverse(
      canvas::main_buffer,
      [](cruiser_group*, cruiser* c, short, short, void* user) { return c == user ? kStop : kGoOn; }, 1,
      item);
  // Stopping at the item shows up as an aborted walk; a walk that ran to its end did not meet the
  // item.
  return flo_list_traverse_aborted();
}
}  // namespace

cruiser_group* containing_group_of(cruiser* item) {
  // Called for the state it leaves behind, which has to be read before another walk replaces it.
  walk_to(item);
  return flo_list_traverse_containing_pic();
}

cruiser* outermost_enclosing_group(cruiser* item) {
  walk_to(item);
  return flo_list_traverse_outermost_pic();
}

bool floating_picture_selection(Rect* bounds, short* count, cruiser** first) {
  if (!layer_list_shown()) return false;
  struct Selection {
    RectUnion rect;
    short number = 0;
    cruiser* first = nullptr;
  } sel;
  flo_list_traverse_init();
  flo_list_traverse(
      canvas::main_buffer,
      [](cruiser_group*, cruiser* c, short, short, void* user) {
        auto& s = as<Selection>(user);
        if (!c->selected) return kGoOn;
        ++s.number;
        // Rows come from the top down, so the first selected one met is the top-most.
        if (!s.first) s.first = c;
        s.rect.add(on_screen_rect(c));
        return kGoOn;
      },
      1, &sel);
  if (count) *count = sel.number;
  if (sel.number == 0) return false;
  if (bounds) *bounds = sel.rect.r;
  if (first) *first = sel.first;
  return true;
}

bool floating_selection_stats(SelectionStats* out) {
  if (!layer_list_shown()) return false;
  struct Gather {
    SelectionStats stats;
    RectUnion rect;
  } g;
  flo_list_traverse_init();
  flo_list_traverse_deep(
      canvas::main_buffer,
      [](cruiser_group*, cruiser* c, short, short, void* user) {
        auto& s = as<Gather>(user);
        if (c->selected) add_to_stats(s.stats, s.rect, c);
        return kGoOn;
      },
      1, &g);
  bool const any = g.stats.selected > 0;
  if (any) g.stats.bounds = g.rect.r;
  else if (out) g.stats.bounds = out->bounds;
  if (out) *out = g.stats;
  return any;
}

bool GetAllLayersUnlocked() {
  bool all_writable = true;
  flo_list_traverse_init();
  flo_list_traverse_deep(
      canvas::main_buffer,
      [](cruiser_group*, cruiser* c, short, short, void* user) {
        // Looking through the members as well catches a lock inside a group whose own flag is
        // clear.
        if (is_locked(c) || (kind_of(c).group && any_member(as_group(c), is_locked))) as<bool>(user) = false;
        return kGoOn;
      },
      1, &all_writable);
  return all_writable;
}

cruiser* get_lowest_selected_floater(cruiser_group* p, cruiser* fallback) {
  SelectionStats s;
  floating_selection_stats(&s);
  if (s.pictures == 1 && s.groups == 0 && !s.has_shapes && !s.has_plugin_layers) return fallback;
  short highest = 0;
  flo_list_traverse_init();
  flo_list_traverse_deep(
      p,
      [](cruiser_group*, cruiser* c, short, short, void* user) {
        if (!c->selected) return kGoOn;
        short const index = get_floating_picture_index(c);
        short& h = as<short>(user);
        // Row numbers grow downwards, so the largest one is the lowest item: with rows 2 and 5
        // selected, row 5 is answered. The numbers are those of the current document, whichever
        // group is being walked.
        if (index > h) h = index;
        return kGoOn;
      },
      1, &highest);
  return get_indexed_floating_picture(highest);
}

cruiser* find_layer(cruiser_group* p, short kind, Point const* where) {
  // Layers of pixels, and shapes (hit at `where` when given).
  LayerKind const& wanted = layer_kind(static_cast<unsigned short>(kind));
  if (!wanted.own_planes && !wanted.shape_item) return nullptr;
  struct Find {
    short kind;
    Point const* where;
    cruiser* result = nullptr;
  } find{kind, where};
  flo_list_traverse_init();
  flo_list_traverse(
      p,
      [](cruiser_group*, cruiser* c, short, short, void* user) {
        auto& f = as<Find>(user);
        if (c->kind != f.kind) return kGoOn;
        if (kind_of(c).shape_item && f.where) {
          auto hit = layer_ops_hooks().shape_hit_at;
          // Without the hook no shape counts as hit, and the walk goes on to the end. A hit may be
          // a sub-shape, so the answer need not be the row being visited.
          cruiser* found = hit ? hit(c, *f.where) : nullptr;
          if (!found) return kGoOn;
          f.result = found;
          return kStop;
        }
        f.result = c;
        return kStop;
      },
      1, &find);
  return find.result;
}

mask_entry* get_floater_layer_mask(canvas* doc) {
  if (!doc) return nullptr;
  // The null test lets a list whose links are not set count as empty.
  for (queue* q = doc->mask_list.next; q && q != &doc->mask_list; q = q->next) {
    auto* entry = static_cast<mask_entry*>(q);
    if (entry->type == kMaskLayer) return entry;
  }
  return nullptr;
}
