// Free Transform, Commit Transform and setting a reference layer's transform.
#include <new>
#include <string>
#include <vector>

#include "picture/commands/LayerBounds.h"
#include "picture/model/Compositor.h"
#include "picture/records/UserMask.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/UndoSave.h"
#include "picture/records/DigitalWet.h"
#include "picture/tree/LayerDuplicate.h"
#include "picture/tree/LayerNaming.h"
#include "selection/floaters/FloaterSelection.h"
#include "selection/masks/MaskList.h"
#include "selection/hooks/SelectionViewHooks.h"
#include "transform/ReferenceMapping.h"
#include "transform_layers/PlaceHooks.h"
#include "transform_layers/ReferenceLayers.h"
#include "transform_layers/TransformTokens.h"

namespace {

// The kind is tested before the cast, so a null item or one without a real picture gives null and
// callers need only test the result.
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

// Runs after the layer has been inserted in the document; all three callers do that first.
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

// A layer that is already a reference is refused, so a free transform is never laid over another.
// Floating is asked for only by the commit side.
bool can_free_transform(canvas* doc) {
  layer* l = doc ? image_layer(doc->current_layer) : nullptr;
  return l && l->reference_kind == 0;
}

bool can_commit_transform(canvas* doc) { return current_reference(doc) != nullptr; }

layer* floater_to_reference() {
  canvas* doc = canvas::main_buffer;
  if (!can_free_transform(doc)) return nullptr;
  auto* old = static_cast<layer*>(doc->current_layer);
  // Wet paint goes into the layer's own pixels first, because the reference layer renders from
  // this layer's planes and would not show what lies outside them.
  if (old->digital_wet && !old->digital_wet->AllDry()) old->digital_wet->DryInto(old);
  // The transform below is built from the bounds, so they have to be up to date before it is made.
  recompute_mask_bounds(old, false);
  // Transform positions are 16.16 fixed point: a left edge of 10 is passed as 655360.
  ref_trans const t = identity_ref_trans(old->bounds.left * 65536, old->bounds.top * 65536);
  // Made before anything changes: when it cannot be, the document stays as it was.
  layer* made = create_reference(old, &t, old->use_mask != 0, false);
  if (!made) {
    host_stop_alert(kAlertOutOfMemory);
    return nullptr;
  }
  init_operations_undo(kMenuTextFreeTransform);
  ++old->ref_count;  // the undo record's hold on the layer
  // Noted before the old layer is handed to undo as deleted, so that the new layer takes the same
  // place in the stacking order.
  queue* predecessor = old->prev;
  add_undo_delete(old, doc);
  old->selected = false;
  insqueue(predecessor, made);
  add_undo_insert(made, doc);
  // create_reference sets geometry, transform and mask fields only; the look is carried over here,
  // so the document composites the new layer as it did the old one.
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

std::string placed_layer_name(std::string const& name) {
  // Whole characters: a cut never splits one of UTF-8's sequences.
  std::size_t at = 0;
  // Counts characters while `at` counts bytes: a name of 40 two-byte letters is cut at byte 64,
  // after 32 letters.
  for (int characters = 0; at < name.size() && characters < kPlacedNameMost; ++characters) {
    // Takes the lead byte; the loop below takes the continuation bytes, whose top bits are 10. For
    // the bytes C3 A9 `at` moves on by 2 but the count by 1.
    ++at;
    while (at < name.size() && (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80) ++at;
  }
  return name.substr(0, at);
}

// Works in place, one row at a time: read or composite the row, set its mask bytes, write it back.
// The buffers are made before the first write, which is why a false answer leaves the picture as
// it was.
bool flatten_placed(picture* placed, bool use_mask) {
  if (!placed || placed->width < 1 || placed->height < 1 || !placed->color_db.valid()) return false;
  auto* doc = dynamic_cast<canvas*>(placed);
  user_mask* mask = nullptr;
  if (use_mask && countqueue(&placed->user_masks) > 0)
    mask = static_cast<user_mask*>(placed->user_masks.next);
  // A picture without layers or depth already has its final image in the colour plane, so its rows
  // are read straight from there.
  bool const composite = doc && (countqueue(&doc->members) > 0 || placed->depth_db.valid());
  std::vector<uint32_t> row;
  std::vector<uint8_t> bytes;
  try {
    row.resize(std::size_t(placed->width));
    if (mask) bytes.resize(std::size_t(placed->width));
  } catch (std::bad_alloc const&) {
    return false;
  }
  short const width = placed->width;
  if (composite) composite_start();
  for (short v = 0; v < placed->height; ++v) {
    if (composite) pb_get_composited(doc, v, 0, width, row.data(), false);
    else placed->color_db->pb_get(v, 0, width, row.data());
    // The channel's selected pixels show; elsewhere the layer is opaque everywhere.
    if (mask && mask->database.valid() && mask->database->pb_get_mask_packed(v, 0, width, bytes.data(), true))
      for (short h = 0; h < width; ++h) row[h] = (row[h] & 0x00FFFFFFu) | uint32_t(bytes[h]) << 24;
    else
      for (uint32_t& pixel : row) pixel &= 0x00FFFFFFu;
    // The mask byte is the top eight bits. Mask 0x80 on pixel 0xFF112233 is stored as 0x80112233;
    // without a mask row the pixel becomes 0x00112233.
    placed->color_db->pb_put(v, 0, width, row.data());
  }
  // The colour plane now holds the composite, so layers or depth left behind would be applied to
  // it a second time.
  if (composite) {
    while (countqueue(&doc->members) > 0) {
      auto* item = static_cast<cruiser*>(doc->members.next);
      remqueue(item);
      dispose_cruiser(item);
    }
    // It may have pointed to one of the layers just disposed of.
    doc->current_layer = nullptr;
    placed->depth_db.release();
  }
  // What the channels said is in the mask bytes now; kept, they would outlive the layer.
  while (countqueue(&placed->user_masks) > 0)
    delete_user_mask(placed, static_cast<user_mask*>(placed->user_masks.next));
  // render_reference writes this constant for samples outside the source. Its mask byte is 0xFF,
  // the opposite end from the 0 given to opaque pixels above.
  placed->color_db->SetConstValue(0xFF000000u);
  return true;
}

// The two steps that can run out of memory, flattening and making the layer, both come before the
// undo step is opened and the layer inserted.
layer* do_place(canvas* doc, ref_trans const* t, picture* placed, bool retain_mask, bool make_pyramid,
                unsigned char const* path) {
  if (!doc || !placed || !t || placed->width < 1 || placed->height < 1) return nullptr;
  // A Rect is top, left, bottom, right: a picture 640 wide and 480 high without bounds gets {0, 0,
  // 480, 640}.
  if (placed->bounds.right <= placed->bounds.left || placed->bounds.bottom <= placed->bounds.top)
    placed->bounds = Rect{0, 0, placed->height, placed->width};
  // Asked before flattening, which deletes the channels; afterwards the count would be 0 for every
  // picture.
  bool const use_mask = retain_mask && countqueue(&placed->user_masks) > 0;
  if (!flatten_placed(placed, use_mask)) {
    host_stop_alert(kAlertOutOfMemory);
    return nullptr;
  }
  if (doc->current_layer) deselect_floater(doc, false);
  layer* made = create_reference(placed, t, use_mask, make_pyramid);
  if (!made) {
    host_stop_alert(kAlertOutOfMemory);
    return nullptr;
  }
  std::string name;
  if (auto* opened = dynamic_cast<canvas*>(placed)) name = opened->getFileName().ToUTF8();
  // The first byte is the length. The 12-byte path "/art/cat.png" has its last slash at index 4,
  // so the name is "cat.png"; a path without a slash is used whole.
  if (name.empty() && path && path[0]) {
    std::string const whole(reinterpret_cast<char const*>(path + 1), path[0]);
    name = whole.substr(whole.find_last_of('/') == std::string::npos ? 0 : whole.find_last_of('/') + 1);
  }
  made->use_mask = 1;
  made->layer_composite_method = 0;
  made->depth_method = 0;
  made->opacity = 65535;
  made->feathered = 0;
  made->feather = 0;
  init_operations_undo(kTokenPlace);
  // The member list is a ring, so the head's prev is its last element and the new layer goes in
  // after it, on top.
  insqueue(doc->members.prev, made);
  add_undo_insert(made, doc);
  done_with_undo();
  if (name.empty()) name_this_layer(made);
  else made->name.FromCPtr(placed_layer_name(name).c_str());
  select_floater(doc, made, false, false, true);
  finish(doc, made);
  rec_place(path, &made->reference_transform, use_mask, make_pyramid);
  refresh_controls();
  return made;
}

bool playback_place(unsigned char const* path, ref_trans const* t, bool retain_mask, bool make_pyramid) {
  canvas* doc = canvas::main_buffer;
  // The reader is null until it has been installed, and playback then answers false before
  // touching the document.
  auto const read = place_hooks().read_placed_file;
  if (!doc || !path || !read) return false;
  picture* source = read(path);
  if (!source) return false;
  // The picture read is the layer's from now on; unplaced, it goes.
  if (do_place(doc, t, source, retain_mask, make_pyramid, path)) return true;
  dispose_picture(source);
  return false;
}

// Works on a duplicate: the copy is rendered once more with filtering and cut loose from the
// source, while the reference layer goes to the undo record with its transform intact.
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
  // Inserted while the reference layer is still in the list, so that its prev still gives the
  // right place.
  insqueue(l->prev, copy);
  add_undo_insert(copy, doc);
  add_undo_delete(l, doc);
  host_floater_inval(l);
  // Selects filtered sampling for the final pixels; create_reference starts layers with the
  // quicker nearest-pixel sampling.
  copy->interpolation = 1;
  // Must run while the copy still has its source and kind: redo_reference does nothing for kind 0.
  redo_reference(copy);
  // The copy lets go of the source it shared; the reference layer kept by undo holds its own.
  if (copy->reference_kind == 1) dispose_picture(copy->reference_source);
  else if (copy->reference_kind == 2) dispose_pyramid(copy->reference_pyramid);
  // Kind 0 marks an ordinary image layer, which Free Transform accepts again.
  copy->reference_kind = 0;
  copy->reference_source = nullptr;
  copy->reference_pyramid = nullptr;
  // Until now the bounds were the extents of the transformed source rectangle.
  recompute_mask_bounds(copy, false);
  if (copy->layer_mask && picture_hooks().layer_mask_cover_oversize)
    picture_hooks().layer_mask_cover_oversize(copy, doc->bounds, false);
  finish(doc, copy);
  rec_commit_transform();
  refresh_controls();
  return copy;
}

// `interpolation` has to be 0 (nearest pixel) or 1 (filtered); render_reference draws nothing for
// other values.
bool do_set_transform(ref_trans const* t, bool retain_mask, short interpolation) {
  canvas* doc = canvas::main_buffer;
  layer* l = current_reference(doc);
  if (!l || !t) return false;
  init_operations_undo(kMenuTextSetTransform);
  // Goes before the assignments, while the layer still holds the transform that undo has to bring
  // back.
  add_ref_trans_swap(l);
  l->reference_transform = *t;
  l->retain_mask = retain_mask ? 1 : 0;
  // Invalidates the area the layer covers now; the second call, after redo_reference has changed
  // the bounds, invalidates the new area.
  host_floater_inval(l);
  l->use_mask = 1;
  l->interpolation = interpolation;
  redo_reference(l);
  host_floater_inval(l);
  return true;
}
