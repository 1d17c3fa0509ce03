#include "picture/hooks/PaletteUpdates.h"
#include "picture/model/UndoRedo.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "picture/hooks/CanvasHooks.h"
#include "picture/model/Canvas.h"
#include "picture/hooks/DisplayChanges.h"
#include "picture/model/Annotations.h"
#include "picture/model/Cruiser.h"
#include "picture/model/CruiserIterator.h"
#include "picture/model/GroupBounds.h"
#include "picture/model/LayerMask.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Shape.h"
#include "picture/hooks/UndoHooks.h"
#include "picture/model/UndoSave.h"
#include "picture/model/UndoTokens.h"
#include "picture/records/Frisket.h"
#include "picture/records/UserMask.h"
#include "framework/DataSourceNames.h"
#include "raster/RIP.h"

Rect undo_redraw{0, 0, 0, 0};
bool do_pf_rerender = false;

namespace {

using Vonti::Tessary::Framework::DataSource;
namespace DataSourceNames = Vonti::Tessary::Framework::DataSourceNames;

constexpr Rect kEmptyAccumulator{32767, 32767, -32767, -32767};
constexpr short kBusyCursor = 4;
constexpr short kArrowCursor = -1;

// Menu texts of the pixel operations whose records are run again after their pixels.
constexpr short kMenuTextPasteRecords = 45;
constexpr short kMenuTextTrimRecords = 46;
// A batch that changes layer masks themselves: the masks stay with their layers.
constexpr short kMenuTextKeepMasks = 78;

bool is_paste_or_trim(undo_stack_entry const* f) {
  return f->menu_text_id == kMenuTextPasteRecords || f->menu_text_id == kMenuTextTrimRecords;
}

bool empty_rect(Rect const& r) { return r.bottom <= r.top || r.right <= r.left; }

void offset_rect(Rect& r, int dh, int dv) {
  r.left = short(r.left + dh);
  r.right = short(r.right + dh);
  r.top = short(r.top + dv);
  r.bottom = short(r.bottom + dv);
}

// Exchanges the contents of two list heads (either may be empty).
void swap_queues(queue* a, queue* b) {
  queue ta, tb;
  initqueue(&ta);
  initqueue(&tb);
  auto move_all = [](queue* from, queue* to) {
    while (!emptyqueue(from)) {
      queue* e = from->next;
      remqueue(e);
      insqueue(to->prev, e);
    }
  };
  move_all(a, &ta);
  move_all(b, &tb);
  move_all(&ta, b);
  move_all(&tb, a);
}

void move_after(cruiser* item, queue* where) {
  if (item->next) remqueue(item);
  insqueue(where, item);
}

void unlink_item(cruiser* item) {
  remqueue(item);
  item->next = item->prev = nullptr;
}

bool contains(cruiser_group* g, cruiser const* p) {
  for (queue* q = g->members.next; q != &g->members; q = q->next) {
    auto* m = static_cast<cruiser*>(q);
    if (m == p) return true;
    if (is_container(m) && contains(as_group(m), p)) return true;
  }
  return false;
}

void recompute_if_group(cruiser* g) {
  if (g && kind_of(g).group) compute_group_rect(as_group(g));
}

void redo_floating_picture() { host_flo_reset(false); }

// Moves an item and, for a group, its members.
void add_delta_group(cruiser* item, int dh, int dv) {
  // Shapes and texts are drawn from their own geometry: it moves, and their bounds follow it.
  if (kind_of(item).vector && undo_hooks().shape_trans_fixed) {
    undo_hooks().shape_trans_fixed(item, dh * 65536, dv * 65536);
    return;
  }
  item->origin_h = short(item->origin_h + dh);
  item->origin_v = short(item->origin_v + dv);
  offset_rect(item->bounds, dh, dv);
  if (is_container(item))
    for (queue* q = as_group(item)->members.next; q != &as_group(item)->members; q = q->next)
      add_delta_group(static_cast<cruiser*>(q), dh, dv);
}

// The planes of a picture and the frame's copies of them, in one order.
struct PlanePair {
  picture_database& live;
  picture_database& saved;
  bool on;
};

std::vector<PlanePair> pixel_pairs(undo_stack_entry* f, picture* p) {
  if (f->mask_owner) return {{f->mask_owner->database, f->ud, true}};
  return {{p->color_db, f->ud, true},
          {p->mask_db, f->uwd, f->has_uwd != 0},
          {p->depth_db, f->udd, f->has_udd != 0},
          {p->wet_db, f->ufd, f->has_ufd != 0},
          {p->marker_wet_db, f->utd, f->has_utd != 0}};
}

// Whether a layer's frame still has its layer in the document: a layer taken out of the tree and
// disposed without its steps leaves them pointing at freed memory, which only undo would reach.
bool target_in_document(undo_stack_entry const* f) {
  if (!f->is_floating) return true;
  if (!f->document) return false;
  CruiserIterator it(&f->document->members, true, true);
  for (cruiser* c = it.next_item(); c; c = it.next_item())
    if (static_cast<cruiser const*>(c) == static_cast<cruiser const*>(f->target)) return true;
  return false;
}

// The frame's tiles still match the live ones one to one (a layer's may not once its size changed).
bool tiles_match(undo_stack_entry const* f) {
  if (!target_in_document(f)) return false;
  picture const* p = f->target;
  return !f->is_floating || (p->height == f->saved_height && p->width == f->saved_width);
}

// Marks a frame as being worked on while tiles are loaded for it: a tile written out to make room
// may find the temp file full, and the raster engine then asks for the oldest frame to go.
class BusyFrame {
 public:
  explicit BusyFrame(undo_stack_entry* f) : frame_(f), was_(f->busy) { f->busy = 1; }
  ~BusyFrame() { frame_->busy = was_; }
  BusyFrame(BusyFrame const&) = delete;
  BusyFrame& operator=(BusyFrame const&) = delete;

 private:
  undo_stack_entry* frame_;
  uint8_t was_;
};

void swap_tiles(undo_stack_entry* f, picture* p, bool packed) {
  BusyFrame const busy(f);  // patched positions load the live tiles
  for (PlanePair& pp : pixel_pairs(f, p))
    if (pp.on && pp.live.valid() && pp.saved.valid()) pp.live->SwapTileArrays(pp.saved, packed, undo_redraw);
}

void swap_databases(undo_stack_entry* f, picture* p) {
  for (PlanePair& pp : pixel_pairs(f, p)) {
    if (!pp.on) continue;
    std::swap(pp.live, pp.saved);
    pp.live.SetOwner(p);
    pp.saved.SetOwner(f->document);
  }
}

void reverse_floating_pixels(undo_stack_entry* f) {
  picture* l = f->target;
  if (l->height == f->saved_height && l->width == f->saved_width) {
    undo_redraw = kEmptyAccumulator;
    swap_tiles(f, l, f->mask_owner != nullptr);
    offset_rect(undo_redraw, l->origin_h, l->origin_v);
  } else {
    // The layer changed size: its planes no longer match the saved tiles one to one.
    swap_databases(f, l);
    std::swap(l->height, f->saved_height);
    std::swap(l->width, f->saved_width);
    std::swap(l->content_top, f->saved_extent_v);
    std::swap(l->content_left, f->saved_extent_h);
  }
  std::swap(l->origin_h, f->saved_offset_h);
  std::swap(l->origin_v, f->saved_offset_v);
  std::swap(l->bounds, f->saved_bounds);
  recompute_if_group(undo_outermost_enclosing_group(f->document, l));
}

void reverse_document_pixels(undo_stack_entry* f) {
  canvas* doc = f->document;
  if (Rect* rubber = undo_hooks().rubber_band_rect ? undo_hooks().rubber_band_rect() : nullptr)
    std::swap(*rubber, f->saved_rubber_rect);
  undo_redraw = kEmptyAccumulator;
  picture* p = f->target;
  if (f->selection_saved && f->mask_owner) {
    swap_tiles(f, p, true);
  } else {
    swap_tiles(f, p, false);
    if (f->selection_saved && !f->mask_owner && !f->is_floating && f->friskets_filled)
      undo_friskets(f, true, false);
  }
  if (p != doc) offset_rect(undo_redraw, p->origin_h, p->origin_v);
}

void swap_selection_state(undo_stack_entry* f) {
  canvas* doc = f->document;
  uint8_t* flags[6] = {&doc->selection_active,       &doc->selection_rendered,
                       &doc->mask_selection,         &doc->rectangle_selection,
                       &doc->selection_marquee_flag, &doc->selection_limits_drawing};
  for (int i = 0; i < 6; ++i) std::swap(*flags[i], f->saved_selection_flags[i]);
  std::swap(doc->selection_bounds, f->saved_selection_state_bounds);
}

void reverse_pixels(undo_stack_entry* f) {
  canvas* doc = f->document;
  if (f->swaps_selection_state) swap_selection_state(f);
  if (!empty_rect(f->saved_selection_rect)) std::swap(f->saved_selection_rect, doc->selection_rect);
  if (!empty_rect(f->saved_frisket_bounds)) std::swap(f->saved_frisket_bounds, doc->selection_bounds);
  if (!f->target) return;
  if (f->is_floating && !f->painted_layer) reverse_floating_pixels(f);
  else reverse_document_pixels(f);
}

// Kinds 3 and 6: the added layer leaves the document and the frame keeps it.
void take_added_layer(undo_stack_entry* f) {
  canvas* doc = f->document;
  auto* l = static_cast<cruiser*>(f->layer_b);
  if (!l) return;
  cruiser_group* g = undo_outermost_enclosing_group(doc, l);
  f->layer_b = l->prev;
  unlink_item(l);
  f->layer_a = l;
  f->kind = f->kind == kUndoFloated ? kUndoDropped : kUndoLayerRemoved;
  recompute_if_group(g);
  set_floating_picture(doc, g);
  redo_floating_picture();
}

// Kinds 4 and 7: the kept layer goes back where it stood.
void restore_removed_layer(undo_stack_entry* f) {
  canvas* doc = f->document;
  cruiser* l = f->layer_a;
  if (!l || !f->layer_b) return;
  insqueue(f->layer_b, l);
  set_floating_picture(doc, l);
  f->kind = f->kind == kUndoDropped ? kUndoFloated : kUndoLayerAdded;
  f->layer_b = l;
  f->layer_a = nullptr;
  recompute_if_group(undo_outermost_enclosing_group(doc, l));
  redo_floating_picture();
}

void reverse_move(undo_stack_entry* f) {
  cruiser* l = f->layer_a;
  if (!l || !f->layer_b) return;
  cruiser_group* g = undo_outermost_enclosing_group(f->document, l);
  queue* before = l->prev;
  move_after(l, f->layer_b);
  recompute_if_group(g);
  f->layer_b = before;
  redo_floating_picture();
}

void reverse_replace(undo_stack_entry* f) {
  canvas* doc = f->document;
  cruiser* out = f->layer_a;
  auto* in = static_cast<cruiser*>(f->layer_b);
  if (!out || !in) return;
  cruiser_group* g = undo_outermost_enclosing_group(doc, in);
  queue* where = in->prev;
  unlink_item(in);
  insqueue(where, out);
  if (doc->current_layer == in) set_floating_picture(doc, out);
  f->layer_b = out;
  f->layer_a = in;
  recompute_if_group(g);
  redo_floating_picture();
}

template <typename Each>
void each_membership(undo_stack_entry* f, bool reverse, Each each) {
  std::vector<undo_membership*> recs;
  for (queue* q = f->membership.next; q != &f->membership; q = q->next)
    recs.push_back(static_cast<undo_membership*>(q));
  if (reverse) std::reverse(recs.begin(), recs.end());
  for (undo_membership* r : recs) each(r);
}

void deselect_layers(canvas* doc) {
  for (queue* q = doc->members.next; q != &doc->members; q = q->next)
    static_cast<cruiser*>(q)->selected = false;
}

// The group leaves the tree and its members go back to where they stood before grouping; answers
// the place the group stood.
queue* take_members_out(undo_stack_entry* f, cruiser* group) {
  deselect_layers(f->document);
  queue* place = group->prev;
  unlink_item(group);
  each_membership(f, false, [](undo_membership* r) {
    queue* inside = r->item->prev;
    move_after(r->item, r->predecessor);
    r->item->selected = true;
    r->predecessor = inside;
  });
  redo_floating_picture();
  return place;
}

// The members go back into the group and the group after `place`.
void put_members_back(undo_stack_entry* f, cruiser* group, queue* place) {
  deselect_layers(f->document);
  each_membership(f, true, [](undo_membership* r) {
    queue* outside = r->item->prev;
    move_after(r->item, r->predecessor);
    r->item->selected = false;
    r->predecessor = outside;
  });
  insqueue(place, group);
  recompute_if_group(group);
  redo_floating_picture();
}

// Kind 13 undone: the group's members go back to where they stood before grouping.
void ungroup_again(undo_stack_entry* f) {
  if (!f->layer_a) return;
  f->layer_b = take_members_out(f, f->layer_a);
  f->kind = kUndoUngroup;
}

// Kind 12 undone: the members go back into the group and the group where it stood.
void regroup(undo_stack_entry* f) {
  if (!f->layer_a || !f->layer_b) return;
  put_members_back(f, f->layer_a, f->layer_b);
  f->kind = kUndoGroup;
}

// A grouping inside an operation: undone after the operation's later steps, redone before them.
void reverse_grouping(undo_stack_entry* f) {
  if (!f->grouping) return;
  if (!f->grouping_undone) f->grouping_place = take_members_out(f, f->grouping);
  else if (f->grouping_place) put_members_back(f, f->grouping, f->grouping_place);
  f->grouping_undone = !f->grouping_undone;
}

void make_current(undo_stack_entry* f, cruiser* l) {
  set_floating_picture(f->document, l);
  redo_floating_picture();
}

// Kind 10 undone: the dropped layers come back from the frame.
void lift_dropped(undo_stack_entry* f) {
  deselect_layers(f->document);
  each_membership(f, false, [](undo_membership* r) {
    move_after(r->item, r->predecessor);
    r->item->selected = false;
    r->predecessor = nullptr;
  });
  f->kind = kUndoDropUndone;
  make_current(f, static_cast<cruiser*>(f->layer_b));
}

void drop_again(undo_stack_entry* f) {
  deselect_layers(f->document);
  each_membership(f, true, [f](undo_membership* r) {
    r->predecessor = r->item->prev;
    move_after(r->item, f->held_layers.prev);
  });
  f->kind = kUndoDropMany;
  redo_floating_picture();
}

// Kind 11: each record pairs a layer the frame holds (item) with the layer standing in its place
// (predecessor); the two change places and the record pairs them the other way round.
void swap_replaced_pairs(undo_stack_entry* f) {
  canvas* doc = f->document;
  each_membership(f, false, [doc, f](undo_membership* r) {
    cruiser* incoming = r->item;
    auto* outgoing = static_cast<cruiser*>(r->predecessor);
    if (!incoming || !outgoing || !outgoing->next) return;
    move_after(incoming, outgoing->prev);
    move_after(outgoing, f->held_layers.prev);
    if (doc->current_layer == outgoing) set_floating_picture(doc, incoming);
    r->item = outgoing;
    r->predecessor = incoming;
  });
  if (f->target && f->target != doc) recompute_if_group(f->target);
  make_current(f, f->target == doc ? nullptr : f->target);
}

namespace {

void set_paths_feather(queue* friskets, int32_t radius) {
  for (queue* q = friskets->next; q && q != friskets; q = q->next) {
    auto* f = static_cast<frisket*>(q);
    f->feather_radius = radius;
    if (f->group) set_paths_feather(&f->holes, radius);
  }
}

}  // namespace

void reverse_layer_attributes(undo_stack_entry* f) {
  // The document's own feather (its paths took the radius with it): the document is no layer.
  if (f->kind == kUndoFeather && f->layer_b && f->layer_b == static_cast<queue*>(f->document)) {
    canvas* doc = f->document;
    std::swap(doc->feather, f->saved_long);
    set_paths_feather(&doc->friskets, doc->feather);
    if (auto rerender = undo_hooks().rerender_friskets) rerender(doc);
    return;
  }
  auto* l = static_cast<cruiser*>(f->layer_b);
  if (!l) return;
  auto* pl = kind_of(l).own_planes ? static_cast<layer*>(l) : nullptr;
  switch (f->kind) {
    case kUndoLayerOptions: {
      f->saved_height = short(-f->saved_height);
      f->saved_width = short(-f->saved_width);
      add_delta_group(l, f->saved_width, f->saved_height);
      std::swap(l->name, f->saved_name);
      // An empty saved note stands for a layer that had none yet: undoing empties the note again.
      if (f->saved_note) std::swap(l->note, f->saved_note);
      if (pl) {
        uint8_t a = pl->use_mask ? 1 : 0, b = pl->mask_inverted ? 1 : 0;
        pl->use_mask = f->saved_mask_flags[0];
        pl->mask_inverted = f->saved_mask_flags[1];
        f->saved_mask_flags[0] = a;
        f->saved_mask_flags[1] = b;
        // The document keeps a copy of its current layer's two flags.
        if (f->document->current_layer == l) {
          f->document->current_use_mask = pl->use_mask;
          f->document->current_mask_inverted = pl->mask_inverted;
        }
      }
      recompute_if_group(l);
      recompute_if_group(undo_outermost_enclosing_group(f->document, l));
      break;
    }
    case kUndoLayerMaskFlags:
      if (pl) {
        uint16_t a = pl->use_mask ? 1 : 0, b = pl->mask_inverted ? 1 : 0;
        pl->use_mask = uint8_t(f->saved_value_1 != 0);
        pl->mask_inverted = uint8_t(f->saved_value_2 != 0);
        f->saved_value_1 = a;
        f->saved_value_2 = b;
        // The masking pop-up shows the current layer's mode, which is this layer's when it is current.
        if (f->document && f->document->current_layer == pl)
          palette_update_short(kUpdateItemMasking, protect_mode(pl->use_mask != 0, pl->mask_inverted != 0),
                               false);
      }
      break;
    case kUndoOpacity:
      if (pl) std::swap(pl->opacity, f->saved_value_1);
      break;
    case kUndoFeather:
      if (pl) std::swap(pl->feather, f->saved_long);
      break;
    case kUndoCompositeMethod:
      if (pl) {
        short method = pl->layer_composite_method, depth = pl->depth_method;
        pl->layer_composite_method = short(f->saved_value_1);
        pl->depth_method = short(f->saved_value_2);
        f->saved_value_1 = uint16_t(method);
        f->saved_value_2 = uint16_t(depth);
      }
      break;
    default:
      break;
  }
}

void swap_reference(undo_record* r) {
  if (!r->item || !kind_of(r->item).real_picture) return;
  auto* l = static_cast<layer*>(r->item);
  std::swap(l->reference_transform, r->ref);
  std::swap(l->retain_mask, r->ref_flag);
  std::swap(l->interpolation, r->ref_interpolation);
  if (undo_hooks().redo_reference) undo_hooks().redo_reference(l);
}

// A plug-in layer's picture, exchanged like a floating pixel frame: the undone tiles when its
// size stayed, else the whole planes with the size.
void swap_plugin_picture(undo_stack_entry* f, undo_record* r) {
  picture* p = r->pict;
  if (!p) return;
  PlanePair pairs[] = {{p->color_db, r->colour, r->has_colour},
                       {p->wet_db, r->wet, r->has_wet},
                       {p->depth_db, r->depth, r->has_depth}};
  for (PlanePair& pp : pairs) {
    if (!pp.on) continue;
    if (r->resized) {
      std::swap(pp.live, pp.saved);
      pp.live.SetOwner(p);
      pp.saved.SetOwner(f->document);
    } else if (pp.live.valid() && pp.saved.valid()) {
      Rect ignored = kEmptyAccumulator;
      pp.live->SwapTileArrays(pp.saved, false, ignored);
    }
  }
  if (r->resized) {
    std::swap(p->height, r->height);
    std::swap(p->width, r->width);
    std::swap(p->content_top, r->extent_v);
    std::swap(p->content_left, r->extent_h);
  }
  std::swap(p->origin_h, r->offset_h);
  std::swap(p->origin_v, r->offset_v);
  std::swap(p->bounds, r->bounds);
  recompute_if_group(undo_outermost_enclosing_group(f->document, p));
}

// Shapes take back their outlines; the point count and bounds are exchanged here and the shape
// stands at its bounds.
void swap_shape_outlines(undo_stack_entry* f, bool undoing) {
  std::vector<undo_shape_data*> recs;
  for (queue* q = f->shape_data_swaps.next; q != &f->shape_data_swaps; q = q->next)
    recs.push_back(static_cast<undo_shape_data*>(q));
  if (undoing) std::reverse(recs.begin(), recs.end());
  for (undo_shape_data* r : recs) {
    cruiser* c = r->shape;
    if (!c) continue;
    if (undo_hooks().swap_shape_data) undo_hooks().swap_shape_data(r);
    if (kind_of(c).shape_item) {
      auto* s = static_cast<shape*>(c);
      std::swap(s->point_count, r->point_count);
      if (r->outline) {
        bool const open = s->is_open_path();
        s->flags = r->open ? s->flags | kShapeOpen : s->flags & ~kShapeOpen;
        r->open = open;
        std::swap(s->points, r->outline->points);
        std::swap(s->fixed_bounds, r->outline->fixed_bounds);
      }
    }
    std::swap(c->bounds, r->bounds);
    c->origin_h = c->bounds.left;
    c->origin_v = c->bounds.top;
  }
}

void record_pass(undo_stack_entry* f, bool undoing) {
  swap_shape_outlines(f, undoing);
  std::vector<undo_record*> recs;
  for (queue* q = f->records.next; q != &f->records; q = q->next)
    recs.push_back(static_cast<undo_record*>(q));
  if (undoing) std::reverse(recs.begin(), recs.end());
  int sign = undoing ? -1 : 1;
  for (undo_record* r : recs) {
    switch (r->rec_kind) {
      case kRecInsert:
        r->pred = r->item->prev;
        unlink_item(r->item);
        r->rec_kind = kRecDelete;
        break;
      case kRecDelete:
        if (r->pred) insqueue(r->pred, r->item);
        r->pred = nullptr;
        r->rec_kind = kRecInsert;
        break;
      case kRecMove: {
        queue* before = r->item->prev;
        move_after(r->item, r->pred);
        r->pred = before;
        break;
      }
      case kRecTrans:
        add_delta_group(r->item, sign * r->dh, sign * r->dv);
        break;
      case kRecGroupBounds:
        recompute_if_group(r->item);
        break;
      case kRecTransFixed:
        if (undo_hooks().shape_trans_fixed)
          undo_hooks().shape_trans_fixed(r->item, sign * r->dh, sign * r->dv);
        break;
      case kRecRefTransform:
        swap_reference(r);
        break;
      case kRecPluginPicture:
        swap_plugin_picture(f, r);
        break;
      case kRecPluginPrivate:
        if (auto* pl = static_cast<cruiser_plugin*>(r->item); pl && kind_of(pl).plugin_item) {
          std::swap(pl->pack_data, r->private_data);
          if (r->plugin_rerender) do_pf_rerender = true;
          if (r->private_undo && undo_hooks().pf_private_undo) undo_hooks().pf_private_undo(r, !undoing);
        }
        break;
      case kRecTextInsert:
      case kRecTextDelete:
      case kRecTextParameters:
      case kRecTextCurveParameters:
        if (undo_hooks().text_record) undo_hooks().text_record(r, undoing);
        break;
      default:
        break;
    }
  }
  canvas* doc = f->document;
  auto* previous = static_cast<cruiser*>(f->layer_b);
  // The current layer's mask goes with the layer made current, except for a mask-only batch.
  if (previous && doc->current_layer && f->menu_text_id != kMenuTextKeepMasks)
    std::swap(previous->layer_mask, doc->current_layer->layer_mask);
  // A text layer being edited keeps its selection of items.
  if (!doc->current_layer || !kind_of(doc->current_layer).text_item) deselect_layers(doc);
  f->layer_b = doc->current_layer;
  set_floating_picture(doc, previous);
  recompute_if_group(previous);
  if (f->kind == kUndoOperations) f->kind = kUndoOperationsUndone;
  else if (f->kind == kUndoOperationsUndone) f->kind = kUndoOperations;
  host_mask_list_reset();
  host_flo_reset(true);
  if (f->friskets_filled) undo_friskets(f, f->selection_saved != 0, true);
}

// The record pass of a frame that is not an operations frame: it alternates between undoing (the
// records last to first) and redoing (first to last) and keeps the frame's kind.
void records_of_other_kind(undo_stack_entry* f) {
  short kind = f->kind;
  record_pass(f, !f->records_undone);
  f->records_undone = !f->records_undone;
  f->kind = kind;
}

void reverse_geometry(undo_stack_entry* f) {
  for (queue* q = f->data_swaps.next; q != &f->data_swaps; q = q->next) {
    auto* s = static_cast<picture_data_swap*>(q);
    s->dh = short(-s->dh);
    s->dv = short(-s->dv);
    if (s->mask) {
      std::swap(s->mask->database, s->colour);
    } else if (picture* p = s->pict) {
      std::swap(p->height, s->height);
      std::swap(p->width, s->width);
      std::swap(p->bounds, s->bounds);
      std::swap(p->origin_h, s->offset_h);
      std::swap(p->origin_v, s->offset_v);
      std::swap(p->color_db, s->colour);
      std::swap(p->depth_db, s->depth);
      std::swap(p->wet_db, s->wet);
      std::swap(p->mask_db, s->second);
      if (s->wet_state) std::swap(p->digital_wet, s->wet_state);
      if (s->keeps_guides && s->is_document) {
        auto* doc = static_cast<canvas*>(p);
        std::swap(doc->golden_grid, s->golden);
        std::swap(doc->layout_grid, s->layout);
      }
      if (s->keeps_view && s->is_document) {
        auto* doc = static_cast<canvas*>(p);
        std::swap(doc->picture_center[0], s->view_centre[0]);
        std::swap(doc->picture_center[1], s->view_centre[1]);
        if (canvas_hooks().zoom_window) canvas_hooks().zoom_window(doc, doc->zoom);
      }
      if (s->keeps_labels) {
        std::vector<std::uint8_t> now = pack_annotations(p);
        free_annotations(p);
        unpack_annotations(p, s->labels.data(), s->labels.size());
        s->labels = std::move(now);
      }
      if (s->keeps_mosaic && s->is_document && undo_hooks().swap_mosaic_chunk)
        undo_hooks().swap_mosaic_chunk(static_cast<canvas*>(p), s->mosaic);
      if (s->keeps_content) {
        std::swap(p->content_left, s->content_left);
        std::swap(p->content_top, s->content_top);
        std::swap(p->floating, s->floating);
      }
      // The margins (already reversed) move what lives in the picture's coordinates back.
      if (f->kind == kUndoCanvasSize && undo_hooks().canvas_size_picture_translate)
        undo_hooks().canvas_size_picture_translate(p, s->dh, s->dv, s->is_document);
    }
    if (s->is_document && undo_hooks().update_grid_controls) undo_hooks().update_grid_controls(true);
  }
  // Once for the whole frame: the records belong to the frame, not to one picture.
  if (!emptyqueue(&f->records)) records_of_other_kind(f);
  host_update_void(kUpdateDocumentGeometry);
}

Rect union_rect_of(Rect a, Rect const& b) {
  if (empty_rect(a)) return b;
  if (empty_rect(b)) return a;
  return Rect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
              std::max(a.right, b.right)};
}

// Kinds 24 and 25: laid tiles leave their mosaic and erased ones come back, each to its place.
void reverse_mosaic_tiles(undo_stack_entry* f) {
  auto& host = undo_hooks();
  std::vector<undo_mosaic_tile*> recs;
  for (queue* q = f->mosaic_tiles.next; q != &f->mosaic_tiles; q = q->next)
    recs.push_back(static_cast<undo_mosaic_tile*>(q));
  bool lay_again = f->kind == kUndoMosaicErased;
  if (lay_again) std::reverse(recs.begin(), recs.end());
  Rect redraw{0, 0, 0, 0};
  for (undo_mosaic_tile* r : recs) {
    if (lay_again) {
      insqueue(r->predecessor, r->tile);
    } else {
      r->predecessor = r->tile->prev;
      remqueue(r->tile);
      r->tile->next = r->tile->prev = nullptr;
    }
    if (host.mosaic_tile_bounds) redraw = union_rect_of(redraw, host.mosaic_tile_bounds(r->tile));
  }
  f->kind = lay_again ? kUndoMosaicLaid : kUndoMosaicErased;
  if (host.rerender_mosaic_rect) host.rerender_mosaic_rect(f->target, redraw);
}

// Kind 26: each tile takes back the colours it had, the last record first.
void reverse_mosaic_colours(undo_stack_entry* f) {
  auto& host = undo_hooks();
  Rect redraw{0, 0, 0, 0};
  for (queue* q = f->mosaic_colours.prev; q != &f->mosaic_colours; q = q->prev) {
    auto* r = static_cast<undo_mosaic_colour*>(q);
    if (host.swap_mosaic_colours) host.swap_mosaic_colours(r->tile, r->attributes);
    if (host.mosaic_tile_bounds) redraw = union_rect_of(redraw, host.mosaic_tile_bounds(r->tile));
  }
  if (host.rerender_mosaic_rect) host.rerender_mosaic_rect(f->target, redraw);
}

// Kind 28: the document's background, which is the mosaic's grout.
void reverse_grout(undo_stack_entry* f) {
  uint32_t live = f->document->paper_color;
  f->document->paper_color = uint32_t(f->saved_long);
  f->saved_long = int32_t(live);
  if (undo_hooks().rerender_mosaic) undo_hooks().rerender_mosaic(f->target);
}

// Kind 32: the shapes take back their attributes, the newest record first.
void reverse_shape_attributes(undo_stack_entry* f) {
  for (queue* q = f->shape_attr_swaps.prev; q != &f->shape_attr_swaps; q = q->prev) {
    auto* r = static_cast<undo_shape_attr*>(q);
    if (!r->shape) continue;
    if (undo_hooks().swap_shape_attributes) undo_hooks().swap_shape_attributes(r);
    if (kind_of(r->shape).shape_item && shape_renderer_hooks().bounds)
      shape_renderer_hooks().bounds(static_cast<shape*>(r->shape));
  }
  host_mask_list_reset();
  host_flo_reset(true);
}

// An operations frame that changed shapes' flags or colours as well as their points: the
// attribute records are exchanged too, newest first when undoing and oldest first when redoing.
void swap_operation_attributes(undo_stack_entry* f, bool undoing) {
  auto swap = undo_hooks().swap_shape_attributes;
  if (!swap || emptyqueue(&f->shape_attr_swaps)) return;
  queue* const head = &f->shape_attr_swaps;
  for (queue* q = undoing ? head->prev : head->next; q != head; q = undoing ? q->prev : q->next) {
    auto* r = static_cast<undo_shape_attr*>(q);
    if (r->shape) swap(r);
  }
}

// Kinds 14 and 15: each membership record pairs a wrapping group (item) with the layer it wraps
// (predecessor). Undoing a wrap puts the layer where the group stood and keeps the group; redoing
// puts the group back where the layer stands, with the layer inside. Each time the layer current
// before the reversal is kept for the next one.
void reverse_wrap(undo_stack_entry* f) {
  canvas* doc = f->document;
  cruiser* remembered = doc->current_layer;
  bool unwrapping = f->kind == kUndoWrap;
  each_membership(f, !unwrapping, [f, unwrapping](undo_membership* r) {
    cruiser* group = r->item;
    auto* wrapped = static_cast<cruiser*>(r->predecessor);
    if (!group || !wrapped || !is_container(group)) return;
    if (unwrapping) {
      if (!group->next) return;
      move_after(wrapped, group->prev);
      move_after(group, f->held_layers.prev);
    } else {
      if (!wrapped->next) return;
      move_after(group, wrapped->prev);
      move_after(wrapped, as_group(group)->members.prev);
      recompute_if_group(group);
    }
  });
  // The frame names the layer to make current in `layer_a` (a group is not a picture).
  set_floating_picture(doc, f->layer_a);
  f->layer_a = remembered;
  redo_floating_picture();
  f->kind = unwrapping ? kUndoUnwrap : kUndoWrap;
}

// Exchanges the layer's pixels with the copy the frame keeps; false without one.
bool SwapLayerPixels(undo_stack_entry* f) {
  auto* p = static_cast<picture*>(f->layer_a);
  IPictureDatabase* live = p ? static_cast<IPictureDatabase*>(p->color_db) : nullptr;
  IPictureDatabase* saved = f->saved_layer_pixels;
  if (!live || !saved) return false;
  int w = std::max(live->GetXTiles(), saved->GetXTiles()) * kTileSide;
  int h = std::max(live->GetYTiles(), saved->GetYTiles()) * kTileSide;
  std::vector<uint32_t> a(static_cast<size_t>(w)), b(static_cast<size_t>(w));
  for (int v = 0; v < h; ++v) {
    live->pb_get(v, 0, w, a.data());
    saved->pb_get(v, 0, w, b.data());
    live->pb_put(v, 0, w, b.data());
    saved->pb_put(v, 0, w, a.data());
  }
  return true;
}

void reverse_mask_kinds(undo_stack_entry* f) {
  switch (f->kind) {
    case kUndoMaskAdded: {
      auto* m = static_cast<user_mask*>(f->mask_link);
      if (!m) return;
      f->mask_link = m->prev;
      remqueue(m);
      m->next = m->prev = nullptr;
      f->removed_mask = m;
      f->kind = kUndoMaskRemoved;
      break;
    }
    case kUndoMaskRemoved:
      if (!f->removed_mask || !f->mask_link) return;
      insqueue(f->mask_link, f->removed_mask);
      f->mask_link = f->removed_mask;
      f->removed_mask = nullptr;
      f->kind = kUndoMaskAdded;
      break;
    case kUndoMaskAttributes: {
      user_mask* m = f->attr_mask;
      if (!m) return;
      std::swap(m->opacity, f->attr_word);
      std::swap(m->color, f->attr_long);
      std::swap(m->name, f->attr_name);
      // A channel's sense is its bytes: turning it over inverts them.
      if (m->viewMasked != f->attr_flag) {
        std::swap(m->viewMasked, f->attr_flag);
        if (m->database.valid()) m->database->invert_mask_database(f->document->height, f->document->width);
      }
      break;
    }
    case kUndoLayerMaskAdded:
    case kUndoLayerMaskRemoved:
      if (!f->layer_a) return;
      std::swap(f->layer_a->layer_mask, f->detached_layer_mask);
      f->kind = f->kind == kUndoLayerMaskAdded ? kUndoLayerMaskRemoved : kUndoLayerMaskAdded;
      break;
    case kUndoLayerMaskFromTrans:
      // The mask made from transparency goes back into the pixels and the frame keeps it. A frame
      // with the pixels as they were gives them back exactly.
      if (!f->layer_a) return;
      if (!SwapLayerPixels(f) && undo_hooks().apply_layer_mask) undo_hooks().apply_layer_mask(f->layer_a);
      std::swap(f->layer_a->layer_mask, f->detached_layer_mask);
      f->kind = kUndoLayerMaskFromTransUndone;
      break;
    case kUndoLayerMaskFromTransUndone:
      if (!f->layer_a) return;
      if (SwapLayerPixels(f)) {
        std::swap(f->layer_a->layer_mask, f->detached_layer_mask);
      } else if (undo_hooks().new_layer_mask_from_trans) {
        // The pixels carry the mask again: a fresh one is made from them and the kept one goes.
        dispose_layer_mask(f->detached_layer_mask);
        f->detached_layer_mask = nullptr;
        undo_hooks().new_layer_mask_from_trans(f->layer_a);
      } else {
        std::swap(f->layer_a->layer_mask, f->detached_layer_mask);
      }
      f->kind = kUndoLayerMaskFromTrans;
      break;
    case kUndoLayerMaskApplied: {
      auto* p = static_cast<picture*>(f->layer_a);
      if (!p) return;
      std::swap(p->layer_mask, f->detached_layer_mask);
      if (SwapLayerPixels(f)) f->document->changed = true;
      break;
    }
    default:
      return;
  }
  host_mask_list_reset();
  host_flo_reset(true);
}

void redraw_after(undo_stack_entry* f) {
  canvas* doc = f->document;
  picture* target = f->target;
  if (!doc) return;
  // A liquid-ink layer's visible image is drawn from the ink planes the step took back.
  if (target && target != doc && kind_of(target).medium == LayerMedium::kLiquidInk) {
    Rect r = undo_redraw;
    offset_rect(r, -target->origin_h, -target->origin_v);
    host_redraw_media_layer(target, &r);
  }
  // A step may swap whole stores or layers in and out: the kept display starts afresh.
  note_display_change(doc, nullptr);
  auto& host = undo_hooks();
  if (do_pf_rerender && host.pf_render && doc->current_layer) {
    Rect r = undo_redraw;
    offset_rect(r, -doc->current_layer->origin_h, -doc->current_layer->origin_v);
    host.pf_render(doc->current_layer, r);
  } else if (target == doc) {
    inval_picture_rect(doc, &undo_redraw);
  } else if (auto inval_back = canvas_hooks().inval_back) {
    inval_back(doc, &undo_redraw, target, true, true);  // the area behind the layer
  }
}

void after_step(undo_stack_entry* f) {
  canvas* doc = f->document;
  auto& host = undo_hooks();
  redraw_after(f);
  doc->changed = true;
  if (host.inval_marquee_bits) host.inval_marquee_bits(doc);
  host_menu_update();
}

void clone_source_update(canvas* doc) {
  doc->InvalidateEmbeddedCloneSource();
  if (undo_hooks().clone_source_changed) undo_hooks().clone_source_changed(doc);
  host_update_void(kUpdateCloneSource);
}

void final_updates() {
  // The steps may have changed the layers and their settings: the layer controls and the list
  // show the document as they left it.
  host_flo_reset(true);
  update_undo_redo_state();
  if (undo_hooks().update_cut_copy_paste_state) undo_hooks().update_cut_copy_paste_state();
}

}  // namespace

cruiser_group* undo_outermost_enclosing_group(cruiser_group* root, cruiser const* p) {
  if (!root || !p) return nullptr;
  for (queue* q = root->members.next; q != &root->members; q = q->next) {
    auto* m = static_cast<cruiser*>(q);
    if (is_container(m) && contains(as_group(m), p)) return as_group(m);
  }
  return nullptr;
}

void undo_friskets(undo_stack_entry* f, bool keep_display, bool /*swap_display_flags*/) {
  picture* p = f->target;
  if (!p) return;
  // Paths taken away were drawn into the mask as well: the mask is drawn again from what is left.
  bool const had_paths = !emptyqueue(&p->friskets);
  swap_queues(&f->saved_friskets, &p->friskets);
  f->friskets_filled = true;
  auto& host = undo_hooks();
  if ((had_paths || !emptyqueue(&p->friskets)) && !keep_display && host.rerender_friskets)
    host.rerender_friskets(p);
  if (host.fri_reset) host.fri_reset(true);
}

void undo_redo_inner(undo_stack_entry* f) {
  if (!f || !f->document) return;
  host_set_cursor(kBusyCursor);
  if (undo_frame_has_ud(f)) {
    // The kinds that keep pixels exchange them first, then do what is their own.
    reverse_pixels(f);
    if (f->kind == kUndoPixels && is_paste_or_trim(f) && !emptyqueue(&f->records)) {
      records_of_other_kind(f);
    } else if (f->kind == kUndoFloated) take_added_layer(f);
    else if (f->kind == kUndoDropped) restore_removed_layer(f);
    else if (f->kind == kUndoDropMany) lift_dropped(f);
    else if (f->kind == kUndoDropUndone) drop_again(f);
    host_set_cursor(kArrowCursor);
    return;
  }
  switch (f->kind) {
    case kUndoSelection:
      // A deselect keeps the mask: its frame brings the selection's flags back with the paths.
      if (f->swaps_selection_state) swap_selection_state(f);
      undo_friskets(f, false, true);
      if (!empty_rect(f->saved_selection_rect))
        std::swap(f->saved_selection_rect, f->document->selection_rect);
      if (undo_hooks().redo_fri_list) undo_hooks().redo_fri_list();
      break;
    case kUndoLayerAdded:
      take_added_layer(f);
      break;
    case kUndoLayerRemoved:
      restore_removed_layer(f);
      break;
    case kUndoLayerMoved:
      reverse_move(f);
      break;
    case kUndoReplaced:
      reverse_replace(f);
      break;
    case kUndoGroup:
      ungroup_again(f);
      break;
    case kUndoPairs:
      swap_replaced_pairs(f);
      break;
    case kUndoUngroup:
      regroup(f);
      break;
    case kUndoLayerOptions:
    case kUndoLayerMaskFlags:
    case kUndoOpacity:
    case kUndoFeather:
    case kUndoCompositeMethod:
      reverse_layer_attributes(f);
      break;
    case kUndoCanvasSize:
    case kUndoRotate:
    case kUndoFlip:
    case kUndoResize:
      reverse_geometry(f);
      if (f->kind == kUndoResize) {
        double r = f->document->resolution;
        f->document->resolution = float(f->saved_resolution);
        f->saved_resolution = r;
      }
      break;
    case kUndoResolution: {
      double r = f->document->resolution;
      f->document->resolution = float(f->saved_resolution);
      f->saved_resolution = r;
      host_update_void(kUpdateDocumentGeometry);
      break;
    }
    case kUndoOperations:
      swap_operation_attributes(f, true);
      record_pass(f, true);
      reverse_grouping(f);
      break;
    case kUndoOperationsUndone:
      reverse_grouping(f);
      record_pass(f, false);
      swap_operation_attributes(f, false);
      break;
    case kUndoMosaicLaid:
    case kUndoMosaicErased:
      reverse_mosaic_tiles(f);
      break;
    case kUndoWrap:
    case kUndoUnwrap:
      reverse_wrap(f);
      break;
    case kUndoMosaicColours:
      reverse_mosaic_colours(f);
      break;
    case kUndoGrout:
      reverse_grout(f);
      break;
    case kUndoShapeAttributes:
      reverse_shape_attributes(f);
      break;
    case kUndoLayerMaskFromTrans:
    case kUndoLayerMaskFromTransUndone:
    case kUndoMaskAdded:
    case kUndoMaskRemoved:
    case kUndoMaskAttributes:
    case kUndoLayerMaskAdded:
    case kUndoLayerMaskRemoved:
    case kUndoLayerMaskApplied:
      reverse_mask_kinds(f);
      break;
    default:
      break;  // kinds never made, and kinds whose subsystems keep their own state
  }
  host_set_cursor(kArrowCursor);
}

int compact_undo_frame(undo_stack_entry* f, bool undoing) {
  // Only a finished step: one being built, or still sharing tiles with the live planes, may yet
  // change, and a patch keeps the changes made so far alone.
  if (!f || f->busy || f->alias_tiles || f->kind != kUndoPixels || !f->target || !tiles_match(f)) return 0;
  BusyFrame const busy(f);
  int freed = 0;
  for (PlanePair& pp : pixel_pairs(f, f->target))
    if (pp.on && pp.live.valid() && pp.saved.valid()) freed += pp.saved->compact_undo_tiles(pp.live, undoing);
  return freed;
}

void undo(bool discard) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  if (undo_hooks().reset_underpainting) undo_hooks().reset_underpainting();
  done_with_undo();
  if (emptyqueue(&doc->undo_list)) return;
  do_pf_rerender = false;
  int32_t group = top_undo_frame(doc)->meta_group;
  int given_up = 0;
  while (undo_stack_entry* f = top_undo_frame(doc)) {
    if (undo_hooks().text_undo_hook) undo_hooks().text_undo_hook(f, false);
    undo_redraw = Rect{0, 0, doc->height, doc->width};
    // Kept for redo, the frame needs only what the step changed.
    if (!discard) given_up += compact_undo_frame(f, true);
    undo_redo_inner(f);
    remqueue(f);
    f->next = f->prev = nullptr;
    if (discard) {
      dispose_undo_redo_stack_entry(f);
    } else {
      after_step(f);
      rec_undo();
      insqueue(&doc->redo_list, f);
      if (undo_hooks().undo_paste_enables) undo_hooks().undo_paste_enables();
    }
    clone_source_update(doc);
    undo_stack_entry* next = top_undo_frame(doc);
    if (group == 0 || !next || next->meta_group != group) break;
  }
  // Undoing paints nothing new: the tiles the frames gave up would only wait for the next step.
  if (given_up > 0) RIP_release_unused_tiles();
  final_updates();
}

void redo() {
  canvas* doc = canvas::main_buffer;
  if (!doc || emptyqueue(&doc->redo_list)) return;
  do_pf_rerender = false;
  int32_t group = top_redo_frame(doc)->meta_group;
  while (undo_stack_entry* f = top_redo_frame(doc)) {
    remqueue(f);
    insqueue(&doc->undo_list, f);
    if (undo_hooks().text_undo_hook) undo_hooks().text_undo_hook(f, true);
    undo_redraw = Rect{0, 0, doc->height, doc->width};
    undo_redo_inner(f);
    after_step(f);
    if (undo_hooks().undo_paste_enables) undo_hooks().undo_paste_enables();
    rec_redo();
    clone_source_update(doc);
    undo_stack_entry* next = top_redo_frame(doc);
    if (group == 0 || !next || next->meta_group != group) break;
  }
  final_updates();
}

Vonti::Tessary::Framework::DataSource<bool>& enable_undo_source() {
  static DataSource<bool> source(DataSourceNames::kEnableUndoSource, false);
  return source;
}

Vonti::Tessary::Framework::DataSource<bool>& enable_redo_source() {
  static DataSource<bool> source(DataSourceNames::kEnableRedoSource, false);
  return source;
}

void update_undo_redo_state() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  enable_undo_source() = !emptyqueue(&doc->undo_list);
  enable_redo_source() = !emptyqueue(&doc->redo_list);
}

void* get_undo_checkpoint() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return nullptr;
  if (undo_stack_entry* f = top_undo_frame(doc)) return f;
  return doc;
}

bool revert_to_undo_checkpoint(void* cp) {
  canvas* doc = canvas::main_buffer;
  if (!cp || !doc) return false;
  done_with_undo();
  queue* stop = &doc->undo_list;
  if (cp != doc) {
    stop = nullptr;
    for (queue* q = doc->undo_list.next; q != &doc->undo_list; q = q->next)
      if (q == cp) stop = q;
    if (!stop) return false;
  }
  bool reversed = false;
  while (doc->undo_list.next != stop) {
    auto* f = static_cast<undo_stack_entry*>(doc->undo_list.next);
    undo_redo_inner(f);
    remqueue(f);
    f->next = f->prev = nullptr;
    dispose_undo_redo_stack_entry(f);
    reversed = true;
  }
  if (!reversed) return false;
  Rect whole{0, 0, doc->height, doc->width};
  inval_picture_rect(doc, &whole);
  if (undo_hooks().draw_picture) undo_hooks().draw_picture(doc);
  return true;
}
