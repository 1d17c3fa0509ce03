/*
 * Applies opacity, feather, stroke width, fill, masking, name, position and path restoration to
 * layers, and keeps the palette controls in step with them. A command typically updates its
 * control value, saves the old state in an undo frame if it keeps one, changes the layer, and then
 * invalidates it and marks the document changed. Variables shared in this code hold the masking
 * pop-up's state and the fill value read by the per-layer callback. Some commands record their
 * script step themselves and others leave that to the caller, so check this before adding a
 * recording call.
 */
#include "picture/hooks/PaletteUpdates.h"
#include "picture/commands/FloaterAttributes.h"

#include <algorithm>

#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/records/Frisket.h"
#include "picture/commands/LayerAttributeOps.h"
#include "picture/hooks/LayerControlHooks.h"
#include "picture/commands/LayerSelect.h"
#include "picture/tree/LayerVisitors.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "scripting/Recorders.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"

namespace {

// Undo menu texts: the tokens of the commands.
constexpr short kFeatherMenuText = 97;
constexpr short kOpacityMenuText = 98;
constexpr short kMaskingMenuText = 99;
constexpr short kRestoreFrisketMenuText = 101;
constexpr short kShapeFillMenuText = 210;
// Stop alerts.
constexpr short kAlertFeatherNeedsPaths = 348;
constexpr short kAlertNoPathToRestore = 359;
constexpr int kArrowCursor = -1;

bool local_item_protect = false;
bool local_item_inverted = false;
// The pop-up item counts from 1 while the masking mode counts from 0, so item = mode + 1
// throughout.
short local_item_mode = 1;
// Hands the new fill state to change_fill_proc, since the walk over the selected layers passes its
// callback nothing but the item.
bool is_fill_on = false;

// Made before the program's own code runs, like every data source the interface binds.
[[maybe_unused]] FloaterOpacity& opacity_at_start = floater_opacity();

// Layers of pixels and plug-in layers carry the masking and opacity of a layer.
bool has_item_masking(cruiser const* item) { return kind_of(item).own_planes || kind_of(item).plugin_item; }

std::uint16_t clamp_opacity(long value) {
  // Clamping comes before the narrowing cast, which would otherwise wrap: 70000 becomes 65535
  // instead of 4464.
  return static_cast<std::uint16_t>(std::clamp<long>(value, 0, 65535));
}

// Moves an item and, for a container, its members.
void move_item(cruiser* item, short dh, short dv) {
  item->origin_h = short(item->origin_h + dh);
  item->origin_v = short(item->origin_v + dv);
  item->bounds.left = short(item->bounds.left + dh);
  item->bounds.right = short(item->bounds.right + dh);
  item->bounds.top = short(item->bounds.top + dv);
  item->bounds.bottom = short(item->bounds.bottom + dv);
  // Members that are containers recurse in turn, so the whole subtree shifts by the same offset
  // and keeps its inner arrangement.
  if (is_container(item)) {
    queue* head = &as_group(item)->members;
    for (queue* q = head->next; q != head; q = q->next) move_item(static_cast<cruiser*>(q), dh, dv);
  }
}

void redisplay(cruiser* item) { host_inval_floating_selection(canvas::main_buffer, item); }

void mark_changed() {
  if (canvas* doc = canvas::main_buffer) doc->changed = true;
}

// Clears the layer's rendered paths over `r` and renders its path list again within its frisket
// rectangle, feathered where a path's radius is above 0.
void rerender_paths(picture* p, Rect r) {
  // Each hook may be unset, and its step is then skipped.
  auto& h = frisket_hooks();
  if (h.clear_friskets) h.clear_friskets(p, &r, false);
  // The renderer gets a copy of the rectangle, so anything it writes there does not reach the
  // layer's selection_bounds.
  Rect frisket_rect = p->selection_bounds;
  if (h.render_frisket_queue) h.render_frisket_queue(p, &p->friskets, &frisket_rect);
}

// The end of a path rendering: the arrow again, the selection rendered from paths.
void paths_rendered(picture* p) {
  host_set_cursor(kArrowCursor);
  p->selection_rendered = 1;
  // new_feather_value refuses a layer that has this set, so clearing it is what allows a feather
  // change afterwards.
  p->mask_selection = 0;
  redisplay(p);
}

}  // namespace

FloaterOpacity::FloaterOpacity() { source_.registerForChangeNotifications(this, true); }

FloaterOpacity& FloaterOpacity::operator=(long const& value) {
  // Writing the source notifies this same object. The flag keeps a value set by code from being
  // handled as if the user had moved the control.
  suppress_ = true;
  source_ = value;
  suppress_ = false;
  return *this;
}

void FloaterOpacity::onSourceChanged(Vonti::Tessary::Framework::IDataSource const*) {
  if (!suppress_) opacity_floating_respond_proc();
}

FloaterOpacity& floater_opacity() {
  // Built on the first call, so code that runs during static initialisation also gets a finished
  // object.
  static FloaterOpacity opacity;
  return opacity;
}

void new_opacity_value(cruiser* item, long value) {
  if (!item) return;
  if (long(floater_opacity()) != value) set_floater_opacity(std::int32_t(value));
  if (kind_of(item).shape_item) {
    // A shape takes the control's value, which was brought up to date above, and only its fill
    // opacity changes. No undo frame is opened for it here.
    static_cast<shape*>(item)->fill_opacity = clamp_opacity(long(floater_opacity()));
  } else if (has_item_masking(item)) {
    auto* l = static_cast<layer*>(item);
    canvas* doc = canvas::main_buffer;
    // If no frame can be opened, the opacity still changes, only without an undo step.
    if (doc && init_other_undo(doc, kUndoOpacity, kOpacityMenuText, false)) {
      undo_stack_entry* frame = top_undo_frame(doc);
      frame->layer_b = item;
      frame->saved_value_1 = l->opacity;
    }
    // Below 0 (no control gives it) counts as fully transparent.
    l->opacity = clamp_opacity(value);
  }
  redisplay(item);
  mark_changed();
}

void set_queue_feather(queue* friskets, long feather) {
  if (!friskets) return;
  for (queue* q = friskets->next; q && q != friskets; q = q->next) {
    auto* f = static_cast<frisket*>(q);
    f->feather_radius = std::int32_t(feather);
    // Paths nested in a group hang on its holes queue, so the radius is passed down to every
    // depth.
    if (f->group) set_queue_feather(&f->holes, feather);
  }
}

void new_feather_value(picture* layer, long feather, bool record_undo) {
  if (!layer) return;
  // Feathering works by rendering paths again, so it needs at least one path and a selection that
  // is not held as a mask. On refusal the control goes back to old_feather.
  if (layer->mask_selection || emptyqueue(&layer->friskets)) {
    host_stop_alert(kAlertFeatherNeedsPaths);
    set_floater_feather(old_feather);
    return;
  }
  if (record_undo) {
    canvas* doc = canvas::main_buffer;
    // Unlike an opacity change, a feather change is given up when its undo frame cannot be opened.
    if (!doc || !init_other_undo(doc, kUndoFeather, kFeatherMenuText, false)) {
      host_stop_alert(kAlertUndoPlaneCopy);
      set_floater_feather(old_feather);
      return;
    }
    undo_stack_entry* frame = top_undo_frame(doc);
    frame->layer_b = layer;
    // The old value has to be saved before the assignment below overwrites it.
    frame->saved_long = layer->feather;
  }
  layer->feathered = 1;
  layer->feather = std::int32_t(feather);
  // Each path needs its new radius before the paths are rendered again, because the rendering
  // reads it from the path.
  set_queue_feather(&layer->friskets, feather);
  // The rectangle is in the layer's own coordinates, in the order top, left, bottom, right: a
  // layer 200 wide and 100 high gives 0, 0, 100, 200.
  rerender_paths(layer, Rect{0, 0, layer->height, layer->width});
  paths_rendered(layer);
  mark_changed();
}

void new_linewidth_value(cruiser* item, long width) {
  if (!item) return;
  if (shape_linewidth_value() != width) set_shape_linewidth(std::int32_t(width));
  if (kind_of(item).shape_item) {
    auto* s = static_cast<shape*>(item);
    // The shape is invalidated with its old bounds here and with the new ones at the end. Without
    // this first call, narrowing a stroke could leave its outer edge on screen.
    host_floater_inval(s);
    s->stroke_width = shape_linewidth_value();
    // The stroked flag follows the width, so a width of 0 turns the stroke off and a later
    // positive width turns it on again.
    if (s->stroke_width > 0) s->flags |= kCruiserStroked;
    else s->flags &= ~kCruiserStroked;
    shape_bounds(s);
  }
  redisplay(item);
  mark_changed();
}

void set_shape_fill(shape* s, bool on) {
  if (!s) return;
  if (on) s->flags |= kCruiserFilled;
  else s->flags &= ~kCruiserFilled;
}

void change_fill_proc(cruiser* item) {
  if (!item || !kind_of(item).shape_item) return;
  host_floater_inval(item);
  // The swap record is added while the shape still has its old flags, so this has to stay ahead of
  // set_shape_fill.
  add_shape_attr_swap(item);
  set_shape_fill(static_cast<shape*>(item), is_fill_on);
  if (canvas* doc = canvas::main_buffer) redisplay(doc->current_layer);
}

void shape_fill_changeproc(short, bool on) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !doc->current_layer) return;
  // One frame is opened for the whole selection, before the walk, so the shapes' changes belong to
  // a single undo step.
  init_other_undo(doc, kUndoShapeAttributes, kShapeFillMenuText, false);
  // Must be set before the walk below, whose callback reads it.
  is_fill_on = on;
  for_all_selected_floaters(change_fill_proc);
  palette_update_bool(kUpdateShapeFill, on, false);
  doc->changed = true;
  rec_shape_fill(on);
  host_menu_update();
}

void rec_shape_fill(bool on) {
  token_header const header{kTokenShapeFill, 0, kTokenHeaderSize + 2};
  token_put(&header, sizeof header, kValueHeader);
  std::int16_t const value = on ? 1 : 0;
  token_put(&value, 2, kValueShorts);
}

// Mode 0 gives off, 1 gives on and inverted, and 2 gives on and not inverted. A mode outside 0 to
// 2 leaves both outputs as they were.
void mode_to_bools(short mode, bool* on, bool* inverted) {
  if (mode < 0 || mode > 2) return;
  *on = mode != 0;
  *inverted = mode == 1;
}

// Besides returning the mode, this copies the current layer's flags into the pop-up state. Without
// a layer that can carry masking it returns 0 and leaves that state untouched.
short get_item_mask_value() {
  canvas* doc = canvas::main_buffer;
  cruiser* l = doc ? doc->current_layer : nullptr;
  if (!l || !has_item_masking(l)) return 0;
  auto* pl = static_cast<layer*>(l);
  local_item_protect = pl->use_mask != 0;
  local_item_inverted = pl->mask_inverted != 0;
  const short mode = protect_mode(local_item_protect, local_item_inverted);
  local_item_mode = short(mode + 1);
  return mode;
}

// Takes the pop-up item, so 2 means mode 1: masking on and inverted. It opens no undo frame and
// records nothing, unlike external_set_item_mask, which takes the mode itself.
void item_popup_changed(layer* l, short item) {
  local_item_mode = item;
  mode_to_bools(short(item - 1), &local_item_protect, &local_item_inverted);
  if (l && has_item_masking(l)) {
    l->use_mask = local_item_protect ? 1 : 0;
    l->mask_inverted = local_item_inverted ? 1 : 0;
  }
  // The palette gets the mode read back from the current layer, which also resets the local state
  // to what that layer really holds.
  palette_update_short(kUpdateItemMasking, get_item_mask_value(), false);
  if (l) redisplay(l);
  mark_changed();
}

void external_set_item_mask(short mode) {
  local_item_mode = short(mode + 1);
  canvas* doc = canvas::main_buffer;
  cruiser* current = doc ? doc->current_layer : nullptr;
  if (!current || !has_item_masking(current)) return;
  mode_to_bools(mode, &local_item_protect, &local_item_inverted);
  auto* l = static_cast<layer*>(current);
  // The flags change even when no frame can be opened; only the undo step is then absent.
  if (init_other_undo(doc, kUndoLayerMaskFlags, kMaskingMenuText, false)) {
    undo_stack_entry* frame = top_undo_frame(doc);
    frame->layer_b = l;
    frame->saved_value_1 = l->use_mask ? 1 : 0;
    frame->saved_value_2 = l->mask_inverted ? 1 : 0;
    frame->saved_mask_flags[0] = frame->saved_mask_flags[1] = 1;
  }
  l->use_mask = local_item_protect ? 1 : 0;
  l->mask_inverted = local_item_inverted ? 1 : 0;
  redisplay(l);
  doc->changed = true;
  // The script stores the pop-up item, not the mode, matching the range of 1 to 3 that the token
  // handler accepts.
  rec_floatwin_masking(true, local_item_mode);
}

void rec_floatwin_masking(bool item, short value) {
  token_header const header{kTokenFloatingItemMasking, std::uint16_t(item ? 1 : 0), kTokenHeaderSize + 2};
  token_put(&header, sizeof header, kValueHeader);
  std::int16_t const v = value;
  token_put(&v, 2, kValueShorts);
}

void clear_item_masking_state() {
  local_item_protect = false;
  local_item_inverted = false;
  local_item_mode = 1;
}

short item_masking_popup_item() { return local_item_mode; }

// The offsets arrive vertical first, while move_item takes the horizontal one first; keep this in
// mind when passing them on.
void change_float_item(cruiser* item, TKVStringUTF8 const& name, short dv, short dh, short method) {
  if (!item) return;
  item->name = name;
  const bool pixels = kind_of(item).own_planes;
  // The kind is tested first because only items with their own planes are cast to a layer here;
  // for others the method is ignored.
  const bool method_changed = pixels && static_cast<layer*>(item)->layer_composite_method != method;
  if (dv != 0 || dh != 0 || method_changed) {
    // Redisplaying before and after the move covers both the old place and the new one. A change
    // of name alone skips this block.
    redisplay(item);
    move_item(item, dh, dv);
    redisplay(item);
    if (method_changed) static_cast<layer*>(item)->layer_composite_method = method;
  }
  host_update_void(kUpdateLayerList);
  mark_changed();
}

void change_float_item(cruiser* item, unsigned char const* name, short dv, short dh, short method) {
  // The null check is needed here as well, since a null name makes the next line read the item's
  // current one.
  if (!item) return;
  change_float_item(item, name ? TKVStringUTF8(name) : item->name, dv, dh, method);
}

bool find_restore_frisket_queue(queue* friskets) {
  if (!friskets) return false;
  for (queue* q = friskets->next; q && q != friskets; q = q->next) {
    auto* f = static_cast<frisket*>(q);
    // A group is judged only by the paths inside it; its own selected flag is not looked at.
    if (f->group) {
      if (find_restore_frisket_queue(&f->holes)) return true;
    } else if (!(f->flags & kFrisketRepresentative) && (f->flags & kFrisketSelected)) {
      return true;
    }
  }
  return false;
}

void restore_frisket(picture* layer) {
  if (!layer) return;
  // This check comes before anything is saved, so a refusal leaves neither an undo step nor a
  // changed layer.
  if (!find_restore_frisket_queue(&layer->friskets)) {
    host_stop_alert(kAlertNoPathToRestore);
    return;
  }
  auto& controls = layer_control_hooks();
  if (controls.clear_aborted) controls.clear_aborted();
  canvas* doc = canvas::main_buffer;
  // The whole layer: its bounds are in the document's coordinates, the saver counts in the layer's.
  if (doc) {
    save_floating_for_undo_inner(doc, layer, nullptr, true, kRestoreFrisketMenuText);
    save_frisket_undo(doc);
  }
  auto& h = frisket_hooks();
  // The representative paths are deleted first, so that the rendering after it works from the
  // remaining paths.
  if (h.delete_all_representatives) h.delete_all_representatives(layer);
  if (h.rerender_all_friskets) h.rerender_all_friskets(layer);
  layer->mask_selection = 0;
  rerender_paths(layer, layer->bounds);
  paths_rendered(layer);
  // Closes the undo step started above, and so runs only if there was a document to save into.
  if (doc) done_with_undo();
}

void rec_floatwin_restore_frisket() { rec_token(kTokenFloatingRestoreFrisket); }
