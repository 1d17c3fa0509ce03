// Free Transform, Commit Transform and setting a reference layer's transform.
#include "picture/commands/LayerBounds.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/UndoSave.h"
#include "picture/records/DigitalWet.h"
#include "picture/tree/LayerDuplicate.h"
#include "picture/tree/LayerNaming.h"
#include "selection/floaters/FloaterSelection.h"
#include "selection/hooks/SelectionViewHooks.h"
#include "transform/ReferenceMapping.h"
#include "transform_layers/PlaceHooks.h"
#include "transform_layers/ReferenceLayers.h"
#include "transform_layers/TransformTokens.h"

namespace {

layer* image_layer(cruiser* item) {
  if (!item || !kind_of(item).real_picture) return nullptr;
  return dynamic_cast<layer*>(item);
}

// The current layer when it is a floating reference layer.
layer* current_reference(canvas* doc) {
  layer* l = doc ? image_layer(doc->current_layer) : nullptr;
  return l && l->floating && l->reference_kind != 0 ? l : nullptr;
}

// The new reference layer becomes current under the layer adjuster, which shows its handles.
constexpr short kLayerAdjusterTool = 2;

void finish(canvas* doc, layer* l) {
  set_floating_picture(doc, l);
  view_set_tool(kLayerAdjusterTool);
  host_floater_inval(l);
}

void refresh_controls() {
  host_mask_list_reset();
  host_flo_reset(true);
  host_menu_update();
}

}  // namespace

bool can_free_transform(canvas* doc) {
  layer* l = doc ? image_layer(doc->current_layer) : nullptr;
  return l && l->reference_kind == 0;
}

bool can_commit_transform(canvas* doc) { return current_reference(doc) != nullptr; }

layer* floater_to_reference() {
  canvas* doc = canvas::main_buffer;
  if (!can_free_transform(doc)) return nullptr;
  auto* old = static_cast<layer*>(doc->current_layer);
  if (old->digital_wet && !old->digital_wet->AllDry()) old->digital_wet->DryInto(old);
  recompute_mask_bounds(old, false);
  ref_trans const t = identity_ref_trans(old->bounds.left * 65536, old->bounds.top * 65536);
  // Made before anything changes: when it cannot be, the document stays as it was.
  layer* made = create_reference(old, &t, old->use_mask != 0, false);
  if (!made) {
    host_stop_alert(kAlertOutOfMemory);
    return nullptr;
  }
  init_operations_undo(kMenuTextFreeTransform);
  ++old->ref_count;  // the undo record's hold on the layer
  queue* predecessor = old->prev;
  add_undo_delete(old, doc);
  old->selected = false;
  insqueue(predecessor, made);
  add_undo_insert(made, doc);
  made->name = old->name;
  made->layer_composite_method = old->layer_composite_method;
  made->depth_method = old->depth_method;
  made->opacity = old->opacity;
  made->feathered = old->feathered;
  made->feather = old->feather;
  finish(doc, made);
  rec_free_transform();
  refresh_controls();
  return made;
}

layer* place_image_reference(canvas* doc, picture* source, unsigned char const* path) {
  if (!doc || !source || source->width < 1 || source->height < 1) return nullptr;
  // The picture's own top left goes to the place that centres it.
  if (source->bounds.right <= source->bounds.left || source->bounds.bottom <= source->bounds.top)
    source->bounds = Rect{0, 0, source->height, source->width};
  const int left = (doc->width - source->width) / 2, top = (doc->height - source->height) / 2;
  ref_trans t = identity_ref_trans(source->bounds.left * 65536, source->bounds.top * 65536);
  t.dest_x = left * 65536;
  t.dest_y = top * 65536;
  return place_reference(doc, source, path, &t, false, false);
}

layer* place_reference(canvas* doc, picture* source, unsigned char const* path, ref_trans const* t,
                       bool retain_mask, bool make_pyramid) {
  if (!doc || !source || !t || source->width < 1 || source->height < 1) return nullptr;
  if (source->bounds.right <= source->bounds.left || source->bounds.bottom <= source->bounds.top)
    source->bounds = Rect{0, 0, source->height, source->width};
  layer* made = create_reference(source, t, retain_mask, make_pyramid);
  if (!made) {
    host_stop_alert(kAlertOutOfMemory);
    return nullptr;
  }
  made->opacity = 65535;
  init_operations_undo(kTokenPlace);
  if (doc->current_layer) deselect_floater(doc, false);
  insqueue(doc->members.prev, made);
  add_undo_insert(made, doc);
  done_with_undo();
  name_this_layer(made);
  select_floater(doc, made, false, false, true);
  finish(doc, made);
  rec_place(path, t, retain_mask, make_pyramid);
  refresh_controls();
  return made;
}

bool playback_place(unsigned char const* path, ref_trans const* t, bool retain_mask, bool make_pyramid) {
  canvas* doc = canvas::main_buffer;
  auto const read = place_hooks().read_placed_file;
  if (!doc || !path || !read) return false;
  picture* source = read(path);
  if (!source) return false;
  // The picture read is the layer's from now on; unplaced, it goes.
  if (place_reference(doc, source, path, t, retain_mask, make_pyramid)) return true;
  dispose_picture(source);
  return false;
}

layer* reference_to_floater(cruiser* item) {
  canvas* doc = canvas::main_buffer;
  layer* l = image_layer(item);
  if (!doc || !l || !l->floating || l->reference_kind == 0) return nullptr;
  Rect bounds = l->bounds;
  auto* copy = static_cast<layer*>(duplicate_cruiser(l, &bounds));
  if (!copy) {
    host_stop_alert(kAlertOutOfMemory);
    return nullptr;
  }
  copy->flags = l->flags;
  init_operations_undo(kMenuTextCommitTransform);
  insqueue(l->prev, copy);
  add_undo_insert(copy, doc);
  add_undo_delete(l, doc);
  host_floater_inval(l);
  copy->interpolation = 1;
  redo_reference(copy);
  // The copy lets go of the source it shared; the reference layer kept by undo holds its own.
  if (copy->reference_kind == 1) dispose_picture(copy->reference_source);
  else if (copy->reference_kind == 2) dispose_pyramid(copy->reference_pyramid);
  copy->reference_kind = 0;
  copy->reference_source = nullptr;
  copy->reference_pyramid = nullptr;
  recompute_mask_bounds(copy, false);
  if (copy->layer_mask && picture_hooks().layer_mask_cover_oversize)
    picture_hooks().layer_mask_cover_oversize(copy, doc->bounds, false);
  finish(doc, copy);
  rec_commit_transform();
  refresh_controls();
  return copy;
}

bool do_set_transform(ref_trans const* t, bool retain_mask, short interpolation) {
  canvas* doc = canvas::main_buffer;
  layer* l = current_reference(doc);
  if (!l || !t) return false;
  init_operations_undo(kMenuTextSetTransform);
  add_ref_trans_swap(l);
  l->reference_transform = *t;
  l->retain_mask = retain_mask ? 1 : 0;
  host_floater_inval(l);
  l->use_mask = 1;
  l->interpolation = interpolation;
  redo_reference(l);
  host_floater_inval(l);
  return true;
}
