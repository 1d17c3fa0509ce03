/*
 * Carries out the layer mask commands on the current layer and offers four of them as script
 * steps. Each command checks its layer, opens an undo frame where the change can be undone,
 * records its token, changes the mask, and ends in Follow, which refreshes the view, mask list and
 * menus. A mask has one holder at a time: applying or deleting it clears the layer's pointer and
 * leaves the mask with the undo frame. A failed undo frame stops the command before it records
 * anything.
 */
#include "app/layers/LayerMaskCommands.h"

#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerMask.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoSave.h"
#include "plugins/CommitLayer.h"
#include "scripting/Recorders.h"
#include "scripting/tokens/BareToken.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "selection/masks/LayerMasks.h"
#include "selection/masks/MaskList.h"

namespace {

// The current layer of the current document, or none.
cruiser* CurrentLayer() {
  canvas* doc = canvas::main_buffer;
  return doc ? doc->current_layer : nullptr;
}

// What follows every layer mask change: the view flags, the list, the changed mark, the menus.
void Follow(canvas* doc) {
  update_canvas_view_mask();
  mask_list_reset();
  doc->changed = true;
  host_menu_update();
}

// Opens an "other" frame for `layer`; stop alert 249 when it cannot be.
undo_stack_entry* OpenFrame(canvas* doc, cruiser* layer, short kind, short text) {
  if (!init_other_undo(doc, kind, text, false)) {
    host_stop_alert(kAlertUndoPlaneCopy);
    return nullptr;
  }
  // A missing top frame also returns null, but without the alert, so callers must test the result
  // in either case.
  undo_stack_entry* frame = top_undo_frame(doc);
  if (frame) frame->layer_a = layer;
  return frame;
}

}  // namespace

void new_layer_mask() {
  canvas* doc = canvas::main_buffer;
  cruiser* item = CurrentLayer();
  // A current layer implies a current document, so `doc` needs no test of its own here or in the
  // commands below that start from CurrentLayer.
  if (!item || item->layer_mask) return;
  // The mask is made before the frame is opened, so a failure here leaves no undo step behind; a
  // failure of the frame must then dispose of the new mask again.
  if (!new_layer_mask(item, doc->bounds, 255)) return;
  undo_stack_entry* frame = OpenFrame(doc, item, kUndoLayerMaskAdded, kTokenNewLayerMask);
  if (!frame) {
    dispose_layer_mask(item);
    return;
  }
  // The layer holds the new mask, so the frame of an added mask starts with none.
  frame->detached_layer_mask = nullptr;
  rec_token(kTokenNewLayerMask);
  host_inval_floating_selection(doc, item);
  Follow(doc);
}

void new_layer_mask_from_trans(cruiser* given) {
  canvas* doc = canvas::main_buffer;
  cruiser* item = given ? given : CurrentLayer();
  // The cast gives null for no item as well as for a layer that is not a picture, so the test
  // below may use `item` once `p` is known to be set.
  auto* p = dynamic_cast<picture*>(item);
  // Over an existing mask the frame could not give the old one back.
  if (!doc || !p || !kind_of(item).real_picture || item->layer_mask) return;
  // The frame is opened before the copy, so that a refusal leaves the layer untouched.
  if (!init_layer_mask_from_trans_undo(doc, p, kTokenNewLayerMaskFromTrans)) {
    host_stop_alert(kAlertUndoPlaneCopy);
    return;
  }
  rec_token(kTokenNewLayerMaskFromTrans);
  copy_transparency_to_layer_mask(p, p, doc->bounds, true);
  host_inval_floating_selection(doc, item);
  Follow(doc);
}

void layer_mask_enable() {
  canvas* doc = canvas::main_buffer;
  cruiser* item = CurrentLayer();
  if (!item || !item->layer_mask) return;
  // A plain switch between 0 and 1: no undo frame is opened and no script step is recorded.
  item->layer_mask->enabled = item->layer_mask->enabled ? 0 : 1;
  host_inval_floating_selection(doc, item);
  Follow(doc);
}

void layer_mask_apply() {
  canvas* doc = canvas::main_buffer;
  cruiser* item = CurrentLayer();
  if (!item || !item->layer_mask) return;
  // Only a real picture that is not a reference layer can take the mask into its pixels; any other
  // layer must be committed first, and declining ends the command.
  if (!kind_of(item).real_picture || IsReferenceLayer(item)) {
    if (!commit_to_floater_dialog(item)) return;
    // The commit may leave a different layer as the current one, so the pointer is fetched again
    // and every condition is checked anew before going on.
    item = CurrentLayer();
    if (!item || !item->layer_mask || !kind_of(item).real_picture || IsReferenceLayer(item)) return;
  }
  auto* p = dynamic_cast<picture*>(item);
  if (!p) return;
  // The frame has to be set up before apply_layer_mask changes the pixels.
  if (!init_layer_mask_undo(doc, p, kTokenApplyLayerMask)) {
    host_stop_alert(kAlertUndoPlaneCopy);
    return;
  }
  rec_token(kTokenApplyLayerMask);
  apply_layer_mask(item);
  // The frame keeps the mask.
  item->layer_mask = nullptr;
  host_inval_floating_selection(doc, item);
  Follow(doc);
}

void layer_mask_delete() {
  canvas* doc = canvas::main_buffer;
  cruiser* item = CurrentLayer();
  if (!item || !item->layer_mask) return;
  undo_stack_entry* frame = OpenFrame(doc, item, kUndoLayerMaskRemoved, kTokenDeleteLayerMask);
  if (!frame) return;
  rec_token(kTokenDeleteLayerMask);
  // Ownership moves to the frame before the layer's pointer is cleared. Clearing it first would
  // lose the mask, and undo would have nothing to put back.
  frame->detached_layer_mask = item->layer_mask;
  item->layer_mask = nullptr;
  // The whole document area is redrawn, through a local copy because the call takes a pointer to
  // the rectangle.
  Rect all = doc->bounds;
  inval_picture_rect(doc, &all);
  Follow(doc);
}

void CMDNewFloaterLayerMask(const CMDParams&) { new_layer_mask(); }
void CMDNewFloaterLayerMaskFromTrans(const CMDParams&) { new_layer_mask_from_trans(nullptr); }
void CMDFloaterLayerMaskEnable(const CMDParams&) { layer_mask_enable(); }
void CMDFloaterLayerMaskApply(const CMDParams&) { layer_mask_apply(); }
void CMDFloaterLayerMaskDelete(const CMDParams&) { layer_mask_delete(); }

namespace {

// Each step carries the same token number that its command passes to rec_token; the two must stay
// equal for a recorded step to match its handler. The lambda also picks the overload of
// new_layer_mask without arguments.
constexpr BareToken kNewStep{"new_layer_mask", kTokenNewLayerMask, kNeedsDocument, "new_layer_mask\n",
                             [] { new_layer_mask(); }};
constexpr BareToken kDeleteStep{"delete_layer_mask", kTokenDeleteLayerMask, kNeedsDocument,
                                "delete_layer_mask\n", [] { layer_mask_delete(); }};
constexpr BareToken kApplyStep{"apply_layer_mask", kTokenApplyLayerMask, kNeedsDocument, "apply_layer_mask\n",
                               [] { layer_mask_apply(); }};
constexpr BareToken kFromTransStep{"new_layer_mask_from_trans", kTokenNewLayerMaskFromTrans, kNeedsDocument,
                                   "new_layer_mask_from_trans\n", [] { new_layer_mask_from_trans(nullptr); }};

}  // namespace

bool proc_new_layer_mask(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_bare_token(kNewStep, proc_new_layer_mask, mode, channel, text);
}
bool proc_delete_layer_mask(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_bare_token(kDeleteStep, proc_delete_layer_mask, mode, channel, text);
}
bool proc_apply_layer_mask(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_bare_token(kApplyStep, proc_apply_layer_mask, mode, channel, text);
}
bool proc_new_layer_mask_from_trans(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_bare_token(kFromTransStep, proc_new_layer_mask_from_trans, mode, channel, text);
}
