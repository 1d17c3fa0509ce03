/*
 * Keeps the document's current layer, the items' selected flags and the layer controls in step.
 * The deselect and redo functions change the selection, then have `flo_reset` reload the controls
 * from the current layer of `canvas::main_buffer`, or blank them when there is none. `flo_reset`
 * picks the values by the layer's kind and can rebuild the list as well. Entries of the hook
 * tables may be null, so each is tested before it is called.
 */
#include "picture/hooks/PaletteUpdates.h"
#include "picture/commands/LayerSelect.h"

#include "picture/model/Canvas.h"
#include "picture/commands/FloaterAttributes.h"
#include "picture/tree/Grouping.h"
#include "picture/commands/LayerAttributeOps.h"
#include "picture/commands/LayerBounds.h"
#include "picture/hooks/LayerControlHooks.h"
#include "picture/tree/LayerListOps.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/tree/LayerQueries.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Shape.h"
#include "picture/model/TextCruiser.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"

// While true, `flo_reset` stops after its first two hook calls, leaving the layer controls,
// `layer_selected_source` and the list as they were.
bool dont_flo_reset = false;
// The feather the control held before the last `load_feather`; zero after a full reset with no
// current layer.
std::int32_t old_feather = 0;
// In the same unit as the thumbnail size, since `init_flo_list` divides it by the height of a row.
short gnFloListHeight = 0;

namespace {

// The layer controls' update categories.
constexpr short kLayerControlCategories[] = {kUpdatePreserveTransparency, kUpdatePickUpColour,
                                             kUpdateDepthMethod, kUpdateCompositeMethod, kUpdateOpacity};

constexpr short kUndoTextEntryLabel = 309;
constexpr std::uint32_t kShapeCompositeShift = 20;

// Made before the program's own code runs, like every data source the interface binds.
[[maybe_unused]] Vonti::Tessary::Framework::DataSource<bool>& layer_selected = layer_selected_source();

// `members` is a ring headed by the group's own node, so the walk ends on coming back to it and an
// empty group does nothing. Containers are entered whether or not they are open or selected,
// unlike in `dai_group`.
void clear_selected_in(cruiser_group* g) {
  for (queue* q = g->members.next; q != &g->members; q = q->next) {
    auto* m = static_cast<cruiser*>(q);
    m->selected = false;
    if (is_container(m)) clear_selected_in(as_group(m));
  }
}

void enable_category(bool enable, short category) {
  if (auto f = picture_hooks().enable_disable_objects_in_updt_cat) f(enable, category, false);
}

void show_caution_icon() {
  if (auto f = layer_ops_hooks().display_brush_caution_icon) f();
}

void update_shape_controls(cruiser* item) {
  if (auto f = layer_control_hooks().update_shape_pb) f(item);
}

// The composite method of a layer, shown when the method is one the pop-up has.
void show_methods(short method, short depth) {
  if (SetAlgorithm(method)) palette_update_short(kUpdateCompositeMethod, method, false);
  if (SetDepthAlgorithm(depth)) palette_update_short(kUpdateDepthMethod, depth, false);
}

// Remembers the feather the control showed and shows `feather` instead.
void load_feather(std::int32_t feather) {
  // Must be read before the next call overwrites it, or the new value would be saved as the old
  // one.
  old_feather = floater_feather_value();
  set_floater_feather(feather);
}

// The layer controls show what the selected item carries.
void load_layer(cruiser* l) {
  // The first kind that matches decides, so the order of the tests matters. A group shows fixed
  // values instead of settings of its own.
  LayerKind const& kind = kind_of(l);
  if (kind.group) {
    show_methods(0, 0);
    floater_opacity() = 65535;
    palette_update_fixed(kUpdateOpacity, long(floater_opacity()), false);
    set_shape_linewidth(0);
    load_feather(0);
    clear_item_masking_state();
  } else if (kind.own_planes) {
    auto* pl = static_cast<layer*>(l);
    show_methods(pl->layer_composite_method, pl->depth_method);
    floater_opacity() = pl->opacity;
    palette_update_fixed(kUpdateOpacity, long(floater_opacity()), false);
    load_feather(pl->feather);
    // Preserve transparency does not apply to a media layer.
    if (!kind.real_picture) enable_category(false, kUpdatePreserveTransparency);
  } else if (kind.shape_item) {
    auto* s = static_cast<shape*>(l);
    // A shape keeps its composite method in bits 20 to 25 of `flags`. With flags 0x04500000 the
    // shift gives 0x45 and the mask leaves method 5; bit 26 belongs to something else and is
    // dropped.
    const auto method = short((l->flags >> kShapeCompositeShift) & 0x3F);
    SetCompositeMethod(method);
    SetAlgorithm(method);
    palette_update_short(kUpdateCompositeMethod, method, false);
    SetDepthAlgorithm(0);
    palette_update_short(kUpdateDepthMethod, 0, false);
    set_floater_opacity(s->fill_opacity);
    set_shape_linewidth(s->stroke_width);
    load_feather(0);
    clear_item_masking_state();
  } else if (kind.plugin_item) {
    auto* pl = static_cast<layer*>(l);
    set_floater_opacity(pl->opacity);
    show_methods(pl->layer_composite_method, pl->depth_method);
    load_feather(pl->feather);
  } else if (kind.text_item) {
    if (auto f = layer_control_hooks().update_text_state) f(l);
  }
}

}  // namespace

// The static inside the function is built on the first call, so callers from other files get a
// constructed source whatever the order of start-up. The reference lets `flo_reset` assign to the
// same object that is bound.
Vonti::Tessary::Framework::DataSource<bool>& layer_selected_source() {
  static Vonti::Tessary::Framework::DataSource<bool> source("layer-selected", false);
  return source;
}

void clear_all_selected(picture* p) {
  if (p) clear_selected_in(p);
}

// Returns whether any flag was cleared, which tells `deselect_all_items` if a refresh is due. A
// selected item is cleared but not entered, and a group is entered only through one of the two
// tests below, so flags deeper down can stay set; `clear_all_selected` reaches those too.
bool dai_group(cruiser_group* g) {
  bool changed = false;
  for (queue* q = g->members.next; q != &g->members; q = q->next) {
    auto* m = static_cast<cruiser*>(q);
    if (m->selected) {
      m->selected = false;
      changed = true;
    } else if ((kind_of(m).group && m->open) || (kind_of(m).real_picture && is_container(m))) {
      changed |= dai_group(as_group(m));
    }
  }
  return changed;
}

void deselect_all_items() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  bool changed = false;
  if (doc->current_layer) {
    selection_deselect_floater(doc, false);
    changed = true;
  }
  // `|=` does not short-circuit, so the tree is walked even when the current layer has already set
  // `changed`.
  changed |= dai_group(doc);
  if (changed) {
    host_mask_list_reset();
    flo_reset(true);
  }
}

void flo_deselect(canvas* doc) {
  // Comes before the deselection because it finds the text through `current_layer`, which must
  // still point at it.
  delete_empty_text_floater(doc);
  if (doc) deselect_all_floating_selections(doc);
  host_mask_list_reset();
  flo_reset(false);
}

void delete_empty_text_floater(canvas* doc) {
  if (!doc || !doc->current_layer || !kind_of(doc->current_layer).text_item) return;
  auto& hooks = layer_control_hooks();
  auto* text = static_cast<text_cruiser*>(doc->current_layer);
  // Without a `text_is_empty` hook the text counts as having content and is kept.
  if (!hooks.text_is_empty || !hooks.text_is_empty(text)) return;
  // When the last undo entry is the text entry itself, undoing it removes the empty item;
  // otherwise the item is deleted through the hook.
  if (check_last_undo(kUndoOperations, kUndoTextEntryLabel)) {
    // Looked up before the undo, while `text` can still be handed to the hook. With no hook the
    // document ends up with no current layer.
    cruiser* next = hooks.find_next_floater ? hooks.find_next_floater(doc, text) : nullptr;
    undo(true);
    set_floating_picture(doc, next);
  } else if (hooks.do_pixel_delete) {
    hooks.do_pixel_delete(doc, true, false);
  }
}

void redo_floating_picture() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  Rect bounds{0, 0, 0, 0};
  short count = 0;
  cruiser* first = nullptr;
  // The first selected item becomes the current layer; `bounds` and `count` are filled in by the
  // call but not used here.
  if (floating_picture_selection(&bounds, &count, &first) && first) {
    set_floating_picture(doc, first);
    flo_accomodate();
  } else {
    set_floating_picture(doc, nullptr);
  }
  host_mask_list_reset();
  flo_reset(true);
  host_menu_update();
}

void flo_accomodate() {
  if (auto f = layer_ops_hooks().flo_accomodate) f();
}

void init_flo_list() {
  auto& hooks = layer_control_hooks();
  const short thumbnail = hooks.floater_thumbnail_size ? hooks.floater_thumbnail_size() : 0;
  // The thumbnail size is never -6; a list without rows shows none.
  const long rows = thumbnail + 6 > 0 ? gnFloListHeight / (thumbnail + 6) : 0;
  canvas* doc = canvas::main_buffer;
  // Without a document the model empties: the rows of the one closed last go with it.
  if (!doc) {
    if (hooks.rebuild_layers_model) hooks.rebuild_layers_model();
    return;
  }
  const long n = number_of_floating_pictures(doc);
  const long s = doc->list_top;
  // Pulls the scroll position back when the view would run past the n + 1 lines of the list. With
  // 5 rows, 8 layers and a top of 6, 6 + 5 exceeds 9, so the top becomes 9 - 5 = 4. With 3 layers
  // the target is -1, which is held at 0. A top of 0 is left alone.
  if (s + rows > n + 1 && s > 0) {
    const long target = n + 1 - rows;
    if (target < 0) {
      doc->list_top = 0;
      host_update_void(kUpdateLayerList);
    } else if (target != s) {
      doc->list_top = std::uint16_t(target);
      host_update_void(kUpdateLayerList);
    }
  }
  if (hooks.rebuild_layers_model) hooks.rebuild_layers_model();
}

void init_item_list() {
  auto exists = layer_control_hooks().layer_list_exists;
  if (!exists || !exists()) return;
  // `flo_reset(true)` rebuilds the list too, but not while `dont_flo_reset` is set; this call does
  // so in either case.
  redo_flo_list();
  host_mask_list_reset();
  flo_reset(true);
  palette_update_bool(kUpdateLayerIndicators, display_item_marquee, false);
}

void flo_reset(bool rebuild_list) {
  auto& hooks = layer_control_hooks();
  if (hooks.update_underpainting_controls) hooks.update_underpainting_controls();
  if (hooks.update_autopainting_ui) hooks.update_autopainting_ui(false);
  if (dont_flo_reset) return;

  canvas* doc = canvas::main_buffer;
  cruiser* l = doc ? doc->current_layer : nullptr;
  const bool enable = l && !kind_of(l).text_item;
  // Must precede `load_layer`, which switches preserve transparency off again for a media layer. A
  // text item leaves these controls disabled, yet still counts as a selected layer in the line
  // below.
  for (short category : kLayerControlCategories) enable_category(enable, category);
  layer_selected_source() = l != nullptr;

  if (l) {
    palette_update_bool(kUpdateLock, (l->flags & kCruiserLocked) != 0, false);
    load_layer(l);
    update_shape_controls(l);
    palette_update_short(kUpdateItemMasking, get_item_mask_value(), false);
    if (rebuild_list) redo_flo_list();
    else if (auto f = picture_hooks().update_layer_corner_info) f(false);
    show_caution_icon();
    return;
  }
  SetAlgorithm(0);
  SetDepthAlgorithm(0);
  set_floater_opacity(65535);
  set_shape_linewidth(0);
  old_feather = 0;
  set_floater_feather(0);
  clear_item_masking_state();
  // Read after the masking state is cleared, so that the palette gets the cleared value.
  palette_update_short(kUpdateItemMasking, get_item_mask_value(), false);
  palette_update_short(kUpdateCompositeMethod, 0, false);
  palette_update_short(kUpdateDepthMethod, 0, false);
  palette_update_fixed(kUpdateOpacity, long(floater_opacity()), false);
  // With no current layer the read-out empties too, rather than keep the last selection's place.
  if (rebuild_list) redo_flo_list();
  else if (auto f = picture_hooks().update_layer_corner_info) f(false);
  show_caution_icon();
  // Passes null to the `update_shape_pb` hook, so whatever is installed there has to accept it as
  // meaning no layer.
  update_shape_controls(nullptr);
}
