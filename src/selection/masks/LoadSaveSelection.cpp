/*
 * Combines masks, the selection and layer transparency with one another under a combine op.
 * Loading into the selection runs between BeginSelectionLoad, which opens the undo frame and
 * prepares the old selection, and EndSelectionLoad, which has the result traced and closes the
 * frame; a layer's own channel goes into that layer's transparency instead. Saving opens its undo
 * frame, writes the target's store and then refreshes the views. The globals gLoadProc and
 * gSaveProc take the routine for the op before the mask stores are read or written, so an op has
 * to be settled before they are set. A script step is recorded after the work is done.
 */
#include "selection/masks/LoadSaveSelection.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/LayerMask.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "picture/records/CanvasRecords.h"
#include "selection/SelectionCommands.h"
#include "selection/floaters/Drop.h"
#include "selection/masks/LayerMasks.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"
#include "selection/paths/FrisketSet.h"

namespace {

// Rect is filled in the order top, left, bottom, right, so the height comes before the width.
Rect WholeOf(picture const* p) { return Rect{0, 0, p->height, p->width}; }

// The op indexes kMaskCombineRules further down, so a value outside 0 to kCombineCount − 1 has to
// be refused at the entry points.
bool ValidOp(short op) { return op >= 0 && op < kCombineCount; }

// The current layer when it may take a channel into its own transparency.
picture* ChannelLayer(canvas* doc, mask_entry* row) {
  // The row has to belong to the current layer itself; with a channel of some other layer the
  // result is null and the load ends before an undo frame is opened. The cast to picture rests on
  // lists_mask_channels being true for the kind.
  cruiser* item = doc->current_layer;
  if (!item || !kind_of(item).lists_mask_channels || row->owner != item) return nullptr;
  return static_cast<picture*>(item);
}

// What loading into the selection does first: its undo frame, the marquee hidden, and the old
// selection cleared (replace) or only its paths given up (the mask kept for the others).
bool BeginSelectionLoad(canvas* doc, short op) {
  // The frame has to come first, because the calls below already change the selection. If it
  // cannot be opened, the selection is left as it was.
  Rect whole = WholeOf(doc);
  if (!save_selection_undo(doc, &whole, kLoadSelectionMenuText)) return false;
  if (doc->GetEditArea()) set_marquee_state(doc, false);
  doc->rectangle_selection = 0;
  // Add, subtract and intersect need the old selection bytes as their first operand, so for these
  // ops the bytes stay and the paths alone go.
  if (op == kCombineReplace) clear_selection(doc);
  else delete_all_friskets(doc);
  return true;
}

// What it does after: the mask is traced again and shown obeyed.
void EndSelectionLoad(canvas* doc) {
  // dirty_selection and external_set_pencil are given no document, so doc stands in as the current
  // one while they run. A return added between the swap and the restore would leave main_buffer
  // pointing at the wrong document.
  canvas* const current = canvas::main_buffer;
  canvas::main_buffer = doc;
  doc->mask_selection = 0;
  doc->selection_rendered = 0;
  dirty_selection(nullptr);
  doc->selection_active = 1;
  external_set_pencil(2);
  canvas::main_buffer = current;
  done_with_undo();
}

// A channel of the current layer into the layer's own transparency. The layer's pixels go into a
// frame first, so that undo gives the old transparency back.
bool LoadIntoLayer(canvas* doc, picture* l, mask_entry* row) {
  if (!save_floating_for_undo(doc, l, nullptr, kLoadSelectionMenuText)) return false;
  // Bounds are in document coordinates and the store has its own, so the origin is taken off. With
  // bounds.left 30, bounds.right 130 and origin_h 20, the columns are 10 to 110.
  Rect own{short(l->bounds.top - l->origin_v), short(l->bounds.left - l->origin_h),
           short(l->bounds.bottom - l->origin_v), short(l->bounds.right - l->origin_h)};
  load_user_mask_part(l, row->mask, &own);
  done_with_undo();
  inval_picture_rect(doc, nullptr);
  return true;
}

// The selection combined into a layer mask: its store covers its own rectangle of the document,
// so each document row meets the store's row at that rectangle's place. A layer mask's byte reads
// as the selection byte it loads as (viewMasked).
void SaveIntoLayerMask(canvas* doc, layer_mask* mask, short op) {
  IPictureDatabase* colour = doc->color_db;
  if (!colour || !mask->database.valid()) return;
  Rect const full = mask->GetFullRect();
  // The mask may reach past the document, which has no selection bytes there. With full.top −10,
  // full.bottom 50 and a document 40 high, rows 0 to 39 are combined, and document row 0 meets
  // store row 10. Mask values outside the document stay as they are.
  int const top = std::max<int>(full.top, 0), bottom = std::min<int>(full.bottom, doc->height);
  int const left = std::max<int>(full.left, 0), right = std::min<int>(full.right, doc->width);
  if (top >= bottom || left >= right) return;
  auto const rule = kMaskCombineRules[op].combine;
  std::vector<uint32_t> pixels(size_t(right - left));
  std::vector<uint8_t> values(size_t(right - left));
  for (int y = top; y < bottom; ++y) {
    colour->pb_get(short(y), short(left), short(right - left), pixels.data());
    mask->database->pb_get_mask_packed(short(y - full.top), short(left - full.left), short(right - left),
                                       values.data(), false);
    // Stored bytes count 255 as unselected while the rule takes selected amounts, so both operands
    // are flipped going in and the result is flipped coming out. The mask's value is the first
    // operand, the selection's the second. For a rule that returns its second operand, a selection
    // byte of 55 goes in as 200 and is stored as 55 again.
    for (size_t i = 0; i < values.size(); ++i)
      values[i] = uint8_t(255 - rule(255 - values[i], 255 - int(pixels[i] >> 24)));
    mask->database->pb_put_mask_packed(short(y - full.top), short(left - full.left), short(right - left),
                                       values.data());
  }
}

}  // namespace

bool load_mask_to_selection(canvas* doc, mask_entry* row, short op) {
  if (!doc || !row || !row->mask || !ValidOp(op)) return false;
  gLoadProc = load_tile_routine(op);
  switch (row->type) {
    case kMaskFloaterUser: {
      picture* l = ChannelLayer(doc, row);
      // LoadIntoLayer opens and closes its own undo frame and asks for the redraw, so this case
      // does without the Begin and End pair.
      if (!l || !LoadIntoLayer(doc, l, row)) return false;
      break;
    }
    case kMaskUser:
    case kMaskLayer: {
      if (!BeginSelectionLoad(doc, op)) return false;
      Rect whole = WholeOf(doc);
      if (row->type == kMaskUser) load_user_mask(doc, row->mask, &whole);
      else load_layer_mask(doc, static_cast<layer_mask*>(row->mask));
      EndSelectionLoad(doc);
      select_mask(doc, get_nth_mask(doc, 0));
      break;
    }
    default:
      return false;
  }
  doc->changed = true;
  // Reached after a successful load; every failure above returns first, so a load that did nothing
  // leaves no script step.
  rec_load_selection(row, op);
  host_menu_update();
  return true;
}

bool save_mask_from_selection(canvas* doc, mask_entry* row, short op, unsigned char const* name) {
  if (!doc || doc != canvas::main_buffer || !ValidOp(op)) return false;
  // Kept now because row is filled in below for a new channel, and the recording at the end still
  // has to tell the two cases apart.
  bool const is_new = row == nullptr;
  Rect whole = WholeOf(doc);
  if (row) {
    if (!row->mask || !mask_type_has_store(row->type)) return false;
    if (!init_undo(doc, true, kSaveSelectionMenuText, row)) return false;
    // The whole store: a layer mask's reaches past the document where its layer does.
    Rect store = whole;
    // The rectangle is moved to the store's own origin: a full rectangle from top −20, left −10 to
    // bottom 100, right 90 becomes 0, 0, 120, 100.
    if (row->type == kMaskLayer) {
      Rect const full = static_cast<layer_mask*>(row->mask)->GetFullRect();
      store = Rect{0, 0, short(full.bottom - full.top), short(full.right - full.left)};
    }
    // When the old pixels cannot be kept, the frame opened just above is taken off again, so that
    // no undo step without its pixels is left behind.
    if (!save_pixels_for_undo(doc, doc, &store, true)) {
      unlink_and_dispose_undo(top_undo_frame(doc));
      return false;
    }
  } else {
    bool const named = name && name[0] > 0;
    if (!init_other_undo(doc, kUndoMaskAdded, kNewChannelMenuText, false)) {
      host_stop_alert(kAlertNewChannelNoUndo);
      return false;
    }
    undo_stack_entry* frame = top_undo_frame(doc);
    user_mask* channel = new_user_mask(doc, doc, named ? name : nullptr);
    row = channel ? new_mask(doc, doc, kMaskUser, channel->name, channel) : nullptr;
    // Any of the three may be missing, so each is undone on its own. The row goes before the
    // channel, since it was made to refer to it, and the frame goes last.
    if (!channel || !row || !frame) {
      if (row) delete_mask(doc, row);
      if (channel) delete_user_mask(doc, channel);
      if (frame) unlink_and_dispose_undo(frame);
      if (!frame) host_stop_alert(kAlertNewChannelNoUndo);
      return false;
    }
    // Ties the frame to the channel that this step added.
    frame->mask_link = channel;
    // A new channel has no earlier values worth combining with, so the caller's op is dropped, and
    // the recorded step says replace as well.
    op = kCombineReplace;
  }
  gSaveProc = save_tile_routine(op);
  switch (row->type) {
    case kMaskUser:
      store_user_mask(doc, row->mask, &whole);
      break;
    case kMaskLayer:
      // The op is passed on directly here, because this path combines the bytes itself by rule.
      SaveIntoLayerMask(doc, static_cast<layer_mask*>(row->mask), op);
      break;
    case kMaskFloaterUser:
      if (auto* l = dynamic_cast<picture*>(row->owner)) {
        // The same shift from document to layer coordinates as in LoadIntoLayer. The source is the
        // layer and not doc, so its transparency is what gets stored.
        Rect own{short(l->bounds.top - l->origin_v), short(l->bounds.left - l->origin_h),
                 short(l->bounds.bottom - l->origin_v), short(l->bounds.right - l->origin_h)};
        store_user_mask(l, row->mask, &own);
      }
      break;
    default:
      break;
  }
  if (mask_is_visible(row)) inval_picture_rect(doc, nullptr);
  host_update_void(kUpdateMaskList);
  rec_save_selection(is_new, row, op, is_new && name && name[0] > 0);
  done_with_undo();
  doc->changed = true;
  host_menu_update();
  return true;
}

bool load_layer_to_selection(canvas* doc, picture* l, short op) {
  if (!doc || !l || !ValidOp(op)) return false;
  Rect const b = l->bounds;
  int const top = std::max<int>(b.top, 0), left = std::max<int>(b.left, 0);
  int const bottom = std::min<int>(b.bottom, doc->height), right = std::min<int>(b.right, doc->width);
  if (top >= bottom || left >= right) return false;
  // A channel of the document's size holding 255 (nothing) but where the layer lies, read with
  // viewMasked so that a transparency byte reads as the selection byte it becomes.
  user_mask temporary;
  temporary.viewMasked = 1;
  // The fill of 0xFFFFFFFF makes every packed byte 255, so pixels the layer does not cover count
  // as unselected.
  if (!picture_database::new_database(temporary.database, doc, packed_mask_width(doc->width), doc->height,
                                      0xFFFFFFFFu, kTileDataColour, false, 0, 0) ||
      !temporary.database.valid()) {
    host_stop_alert(kAlertLoadNoMemory);
    return false;
  }
  std::vector<uint32_t> pixels;
  std::vector<uint8_t> bytes;
  // The row buffers are obtained before the selection is touched, so running out of memory here
  // costs no more than disposing the temporary store.
  try {
    pixels.resize(size_t(right - left));
    bytes.resize(size_t(right - left));
  } catch (std::bad_alloc const&) {
    temporary.database.dispose();
    host_stop_alert(kAlertLoadNoMemory);
    return false;
  }
  gLoadProc = load_tile_routine(op);
  IPictureDatabase* colour = l->color_db;
  // A layer without colour data skips the loop, and the channel stays at 255 throughout.
  for (int y = top; y < bottom && colour; ++y) {
    // The row is read at the layer's own place and written at the document's: with origin_v 40,
    // document row 45 comes from layer row 5.
    colour->pb_get(short(y - l->origin_v), short(left - l->origin_h), short(right - left), pixels.data());
    for (size_t i = 0; i < pixels.size(); ++i) bytes[i] = uint8_t(pixels[i] >> 24);
    temporary.database->pb_put_mask_packed(short(y), short(left), short(right - left), bytes.data());
  }
  bool const began = BeginSelectionLoad(doc, op);
  if (began) {
    Rect whole = WholeOf(doc);
    load_user_mask(doc, &temporary, &whole);
    inval_picture_rect(doc, nullptr);
    EndSelectionLoad(doc);
    doc->changed = true;
    rec_load_selection_from_layer(op);
  }
  // Disposed whether or not the load began, since the store belongs to this call.
  temporary.database.dispose();
  host_menu_update();
  return began;
}

bool select_layer_transparency(canvas* doc, picture* l) {
  bool const loaded = load_layer_to_selection(doc, l, kCombineReplace);
  // load_layer_to_selection returns early on some failures without updating the menus, so they are
  // updated here in each case.
  host_menu_update();
  return loaded;
}

bool layer_mask_to_selection() {
  canvas* doc = canvas::main_buffer;
  if (!doc || !doc->current_layer || !doc->current_layer->layer_mask) return false;
  // The load works on a list row rather than on the mask, so the rows are walked until the layer
  // mask's row turns up or the list ends.
  for (int i = 0; mask_entry* row = get_nth_mask(doc, i); ++i)
    if (row->type == kMaskLayer) return load_mask_to_selection(doc, row, kCombineReplace);
  return false;
}
