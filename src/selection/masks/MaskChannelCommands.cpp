/*
 * Carries out the mask list's commands on canvas::main_buffer and writes the script step of each.
 * Pixels move one line at a time: ReadRow clips a line to the source's store and WriteRow clips it
 * to the destination's, with OwnOrigin and OwnArea translating between document and store
 * coordinates. An undo frame is opened before existing pixels are overwritten or a channel is
 * unlinked, and a failed frame ends the command. Changed comes last where it is used, because it
 * rebuilds the mask list and frees the row pointers the command was holding.
 */
#include "selection/masks/MaskChannelCommands.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "picture/commands/LayerListCommands.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerMask.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/fills/MagicWand.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"

namespace {

// Rect lists top, left, bottom, right, so a picture 300 wide and 200 high gives {0, 0, 200, 300}.
Rect WholeOf(const picture* p) { return Rect{0, 0, p->height, p->width}; }
Rect Intersect(const Rect& a, const Rect& b) {
  return Rect{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
              std::min(a.right, b.right)};
}
bool Empty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

// The layer of a row of kinds 1, 3 and 4: its owner, else the current layer.
picture* RowLayer(canvas* doc, const mask_entry* row) {
  // The result is null when the row has no owner and the current layer is absent or is not a
  // picture, so callers test it.
  if (row->owner) return row->owner;
  return dynamic_cast<picture*>(doc->current_layer);
}

bool IsLayerRow(int type) { return type == kMaskFloater || type == kMaskFloaterUser || type == kMaskLayer; }

// Where a row's own store starts in document coordinates: a layer's position for its
// transparency and channels, the full rectangle's corner for a layer mask.
Point OwnOrigin(canvas* doc, const mask_entry* row) {
  // The layer mask is tested first: its row also passes IsLayerRow and would otherwise get the
  // layer's position in place of the mask's own corner.
  if (row->type == kMaskLayer && row->mask) {
    const Rect full = static_cast<const layer_mask*>(row->mask)->GetFullRect();
    return Point{full.top, full.left};
  }
  if (IsLayerRow(row->type))
    if (picture* l = RowLayer(doc, row)) return Point{l->origin_v, l->origin_h};
  // Document channels share the document's origin, so their store and document coordinates are
  // equal.
  return Point{0, 0};
}

// The size of a row's store in its own coordinates.
Rect OwnArea(canvas* doc, const mask_entry* row) {
  // The size matches OwnOrigin: a full rectangle of top 40, left -10, bottom 140, right 90 has
  // origin (40, -10) and area {0, 0, 100, 100}, so document position (50, 0) is store position
  // (10, 10).
  if (row->type == kMaskLayer && row->mask) {
    const Rect full = static_cast<const layer_mask*>(row->mask)->GetFullRect();
    return Rect{0, 0, short(full.bottom - full.top), short(full.right - full.left)};
  }
  if (IsLayerRow(row->type))
    if (picture* l = RowLayer(doc, row)) return WholeOf(l);
  return WholeOf(doc);
}

// The document rectangle a layer's pixels cover.
Rect LayerArea(const picture* l) {
  // The rectangle may reach past the document's edges, even to negative coordinates;
  // do_duplicate_mask cuts it to the document.
  return Rect{l->origin_v, l->origin_h, short(l->origin_v + l->height), short(l->origin_h + l->width)};
}

// Values of `count` positions of a row's store from (v, h) of its own coordinates into the top
// bytes of `out`; positions outside its store read 255 (nothing selected).
void ReadRow(canvas* doc, const mask_entry* row, short v, short h, short count, uint32_t* out) {
  const Rect own = OwnArea(doc, row);
  // Filled before any clipping, so that an early return or a partly covered line leaves 255
  // wherever the store has no value.
  for (short i = 0; i < count; ++i) out[i] = 0xFF000000u;
  // With h = -5, count = 20 and a store 10 wide, left is 0 and right is 10; part then starts at
  // out[5], and out[0..4] and out[15..19] keep 255.
  const short left = std::max<short>(h, own.left), right = std::min<short>(short(h + count), own.right);
  if (v < own.top || v >= own.bottom || left >= right) return;
  uint32_t* part = out + (left - h);
  if (row->type == kMaskFloater) {
    if (picture* l = RowLayer(doc, row); l && l->color_db.valid()) {
      l->color_db->pb_get(v, left, short(right - left), part);
      // Drops the colour bytes that pb_get delivers with the transparency, leaving the value in
      // the top byte alone.
      for (short i = 0; i < right - left; ++i) part[i] &= 0xFF000000u;
    }
  } else if (row->mask) {
    get_mask_span(row->mask, v, left, short(right - left), part, 3);
  }
}

// Writes the top bytes of `in` into a row's store from (v, h) of its own coordinates; a layer's
// transparency keeps its colour.
void WriteRow(canvas* doc, const mask_entry* row, short v, short h, short count, uint32_t* in,
              std::vector<uint32_t>& scratch) {
  // The same clipping as in ReadRow, but here positions outside the store are dropped. The scratch
  // buffer must hold at least the clipped count of pixels.
  const Rect own = OwnArea(doc, row);
  const short left = std::max<short>(h, own.left), right = std::min<short>(short(h + count), own.right);
  if (v < own.top || v >= own.bottom || left >= right) return;
  uint32_t* part = in + (left - h);
  const short n = short(right - left);
  if (row->type == kMaskFloater) {
    picture* l = RowLayer(doc, row);
    if (!l || !l->color_db.valid()) return;
    // The line is read back first because pb_put writes whole pixels: a stored 0x40112233 and an
    // incoming top byte of 0x80 give 0x80112233.
    l->color_db->pb_get(v, left, n, scratch.data());
    for (short i = 0; i < n; ++i)
      scratch[size_t(i)] = (scratch[size_t(i)] & 0x00FFFFFFu) | (part[i] & 0xFF000000u);
    l->color_db->pb_put(v, left, n, scratch.data());
  } else if (row->mask) {
    put_mask_span(row->mask, v, left, n, part, 3);
  }
}

// The document passed must be canvas::main_buffer, which update_canvas_view_mask and
// mask_list_reset work on. The reset deletes and remakes the layer and channel rows, so anything
// needed from a mask_entry has to be read before this call.
void Changed(canvas* doc) {
  update_canvas_view_mask();
  mask_list_reset();
  doc->changed = true;
  host_menu_update();
}

void InvalWhole(canvas* doc) {
  Rect all = WholeOf(doc);
  inval_picture_rect(doc, &all);
}

void WriteRowToken(session_channel* channel, short token, const std::int16_t* values, int count) {
  // The length covers header and values together, two bytes to a short: two values give
  // kTokenHeaderSize + 4.
  const token_header header{std::uint16_t(token), 0, std::uint32_t(kTokenHeaderSize + 2 * count)};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  token_put_to(channel, values, std::uint32_t(2 * count), kValueShorts);
}

}  // namespace

// The row must already be in the list, since its script index is its place among rows of the same
// type. A null or unlisted row gives -1 and nothing is recorded.
void rec_new_mask(mask_entry* row) {
  const int index = get_mask_script_index(row);
  if (!row || index < 0) return;
  const std::int16_t values[2] = {short(row->type), short(index)};
  WriteRowToken(nullptr, kTokenNewMask, values, 2);
}

// Has to run before delete_mask: once the row is out of the list it has no place to record.
void rec_delete_mask(mask_entry* row) {
  const int index = get_mask_script_index(row);
  if (!row || index < 0) return;
  const std::int16_t values[2] = {short(row->type), short(index)};
  WriteRowToken(nullptr, kTokenDeleteMask, values, 2);
}

void rec_copy_mask(mask_entry* source, bool duplicate, mask_entry* destination) {
  const int from = get_mask_script_index(source);
  // Listed rows have places from 1 up, so 0 is free to mean a duplicate; play-back tests for it
  // before it looks for a destination.
  const int to = duplicate ? 0 : get_mask_script_index(destination);
  if (!source || from < 0 || (!duplicate && (!destination || to < 0))) return;
  const std::int16_t values[4] = {short(source->type), short(from),
                                  short(duplicate ? kMaskUser : destination->type), short(to)};
  WriteRowToken(nullptr, kTokenCopyMask, values, 4);
}

void do_new_mask() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  user_mask* channel = new_user_mask(doc, doc, nullptr);
  if (!channel) return;
  // The row takes the name already made for the channel. A null name here would make new_mask
  // generate another one and use up a second number of the document's counter.
  mask_entry* row = new_mask(doc, doc, kMaskUser, channel->name, channel);
  if (!row) {
    delete_user_mask(doc, channel);
    return;
  }
  undo_stack_entry* frame =
      init_other_undo(doc, kUndoMaskAdded, kTokenNewMask, false) ? top_undo_frame(doc) : nullptr;
  if (!frame) {
    host_stop_alert(kAlertUndoPlaneCopy);
    // The row goes before the channel, because it points to it.
    delete_mask(doc, row);
    delete_user_mask(doc, channel);
    return;
  }
  // For an added channel mask_link is the channel itself; for a removed one, in
  // do_delete_this_mask, it is the queue element before it.
  frame->mask_link = channel;
  rec_new_mask(row);
  InvalWhole(doc);
  // Selecting and showing use the row, so both precede Changed. The rebuild then finds the
  // selection again through the channel pointer, in a newly made row.
  select_mask(doc, row);
  set_mask_visibility(doc, row, true);
  Changed(doc);
}

void do_delete_mask() {
  canvas* doc = canvas::main_buffer;
  if (doc && doc->selected_mask) do_delete_this_mask(doc->selected_mask);
}

void do_delete_this_mask(mask_entry* row) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !row) return;
  // A layer mask's removal is left to the installed hook; no undo frame is opened or step recorded
  // here, and without a hook nothing happens.
  if (row->type == kMaskLayer) {
    if (auto remove = layer_command_hooks().layer_mask_delete) remove();
    return;
  }
  // The canvas row and a layer's transparency have no channel to remove, so they are turned away.
  if (row->type != kMaskUser && row->type != kMaskFloaterUser) return;
  picture* owner = row->type == kMaskUser ? static_cast<picture*>(doc) : RowLayer(doc, row);
  user_mask* channel = row->mask;
  if (!owner || !channel) return;
  // Opened while the channel is still linked, so a failure leaves the document as it was.
  if (!init_other_undo(doc, kUndoMaskRemoved, kTokenDeleteMask, false)) {
    host_stop_alert(kAlertUndoPlaneCopy);
    return;
  }
  undo_stack_entry* frame = top_undo_frame(doc);
  // The wand's samples may have been taken through this channel.
  if (owner == doc) destroy_wand_info(doc);
  // Read before remqueue, because the links are cleared just below. For the first channel this is
  // the queue's head.
  frame->mask_link = channel->prev;
  remqueue(channel);
  channel->next = channel->prev = nullptr;
  // The frame takes the channel with its pixels instead of having it disposed of; nothing later in
  // this function frees it.
  frame->removed_mask = channel;
  rec_delete_mask(row);
  // Worked out from the owner found earlier, since delete_mask frees the row.
  const bool onLayer = owner != doc;
  delete_mask(doc, row);
  if (onLayer) {
    Rect r = doc->bounds;
    inval_picture_rect(doc, &r);
  } else {
    InvalWhole(doc);
  }
  Changed(doc);
}

// Works from the selected row. A duplicate goes into a new document channel and ignores the
// destination; a copy needs a different row that is a channel or a layer's transparency, so a
// layer mask can be a source but not a destination.
void do_duplicate_mask(bool duplicate, mask_entry* destination) {
  canvas* doc = canvas::main_buffer;
  mask_entry* source = doc ? doc->selected_mask : nullptr;
  if (!source || source->type == kMaskCanvas || (!duplicate && (!destination || destination == source)))
    return;
  if (!duplicate && destination->type != kMaskFloater && destination->type != kMaskUser &&
      destination->type != kMaskFloaterUser)
    return;
  std::vector<uint32_t> values, scratch;
  try {
    // One document width is enough for each line, because the copied area is cut to the document
    // below. Allocating before the undo frame is opened means a failure here has nothing to take
    // back.
    values.resize(size_t(doc->width));
    scratch.resize(size_t(doc->width));
  } catch (std::bad_alloc const&) {
    host_stop_alert(kAlertOutOfMemory);
    return;
  }
  user_mask* made = nullptr;
  mask_entry* to = destination;
  if (duplicate) {
    made = new_user_mask(doc, doc, nullptr);
    to = made ? new_mask(doc, doc, kMaskUser, made->name, made) : nullptr;
    if (!to) {
      if (made) delete_user_mask(doc, made);
      return;
    }
    // The channel exists before its frame does, so if the frame fails the row and channel are
    // removed by hand.
    undo_stack_entry* frame =
        init_other_undo(doc, kUndoMaskAdded, kTokenCopyMask, false) ? top_undo_frame(doc) : nullptr;
    if (!frame) {
      host_stop_alert(kAlertUndoPlaneCopy);
      delete_mask(doc, to);
      delete_user_mask(doc, made);
      return;
    }
    frame->mask_link = made;
  } else if (to->type == kMaskUser) {
    Rect all = WholeOf(doc);
    if (!init_undo(doc, true, kTokenCopyMask, to)) return;
    background_undo_save(doc, &all, true);
  } else {
    // A layer's transparency and a layer's channel are saved by different calls. For the channel,
    // init_floating_undo gets the row, and its pixels are saved only if that succeeded.
    picture* l = RowLayer(doc, to);
    if (!l) return;
    Rect all = WholeOf(l);
    const bool opened = to->type == kMaskFloater
                            ? save_floating_for_undo_inner(doc, l, &all, false, kTokenCopyMask)
                            : init_floating_undo(doc, l, true, kTokenCopyMask, to) &&
                                  save_pixels_for_undo(doc, l, &all, true);
    if (!opened) return;
  }

  // The document rectangle copied: a layer's area within the document when either side is a
  // layer's, else the whole document. Each side is read or written in its own coordinates.
  Rect area = WholeOf(doc);
  const bool fromLayer = IsLayerRow(source->type);
  if (fromLayer || IsLayerRow(to->type)) {
    picture* l = RowLayer(doc, fromLayer ? source : to);
    area = l ? Intersect(LayerArea(l), area) : Rect{0, 0, 0, 0};
    if (Empty(area)) {
      // The frame is already open at this point, so it is taken back; after a duplicate the list
      // is also rebuilt from the channel queues.
      undo(true);
      if (made) mask_list_reset();
      return;
    }
  }
  // Only the layer's area is written below, so the channel's earlier values outside it would
  // otherwise survive the copy.
  if (fromLayer && to->mask && to->type == kMaskUser) {
    Rect all = WholeOf(doc);
    clear_user_mask_rect(to->mask, &all);
  }
  const Point from = OwnOrigin(doc, source), into = OwnOrigin(doc, to);
  const short width = short(area.right - area.left);
  for (short v = area.top; v < area.bottom; ++v) {
    ReadRow(doc, source, short(v - from.v), short(area.left - from.h), width, values.data());
    WriteRow(doc, to, short(v - into.v), short(area.left - into.h), width, values.data(), scratch);
  }
  // The bytes went over as stored: the destination reads them the same way.
  if (source->mask && to->mask) {
    to->mask->viewMasked = source->mask->viewMasked;
    to->mask->visible = source->mask->visible;
    to->mask->opacity = source->mask->opacity;
    to->mask->color = source->mask->color;
  }
  // Both rows must still be listed for their places to be found, so the step is recorded ahead of
  // Changed.
  rec_copy_mask(source, duplicate, to);
  done_with_undo();
  if (to->type == kMaskFloater || to->type == kMaskFloaterUser) {
    if (picture* l = RowLayer(doc, to)) {
      if (auto* item = dynamic_cast<layer*>(l)) item->changed = true;
      host_inval_floating_selection(doc, l);
    }
  } else {
    InvalWhole(doc);
  }
  Changed(doc);
}

void do_copy_to_floater_mask() {
  canvas* doc = canvas::main_buffer;
  mask_entry* row = doc ? doc->selected_mask : nullptr;
  auto* l = doc ? dynamic_cast<layer*>(doc->current_layer) : nullptr;
  // Needs a selected row with a mask and a store, and a current layer with valid pixels; otherwise
  // nothing is changed or recorded.
  if (!row || !row->mask || !mask_type_has_store(row->type) || !l || !l->color_db.valid()) return;
  // Image and watercolour layers: the kinds whose channels the list shows.
  if (!kind_of(l).lists_mask_channels) return;
  std::vector<uint32_t> pixels, values;
  try {
    pixels.resize(size_t(l->width));
    values.resize(size_t(l->width));
  } catch (std::bad_alloc const&) {
    host_stop_alert(kAlertOutOfMemory);
    return;
  }
  Rect all = WholeOf(l);
  if (!save_floating_for_undo_inner(doc, l, &all, false, kTokenCopyMaskToFloater)) return;
  // The mask is read in its own coordinates: the layer pixel at document (v, h) takes the value
  // its store holds for that document position.
  const Point from = OwnOrigin(doc, row);
  for (short v = 0; v < l->height; ++v) {
    ReadRow(doc, row, short(l->origin_v + v - from.v), short(l->origin_h - from.h), l->width, values.data());
    l->color_db->pb_get(v, 0, l->width, pixels.data());
    for (short h = 0; h < l->width; ++h)
      pixels[size_t(h)] = (pixels[size_t(h)] & 0x00FFFFFFu) | (values[size_t(h)] & 0xFF000000u);
    l->color_db->pb_put(v, 0, l->width, pixels.data());
  }
  done_with_undo();
  l->changed = true;
  // The step is a header without values, so playing it uses whichever mask and layer are selected
  // at that time.
  const token_header header{std::uint16_t(kTokenCopyMaskToFloater), 0, kTokenHeaderSize};
  token_put_to(nullptr, &header, sizeof header, kValueHeader);
  Rect r = doc->bounds;
  inval_picture_rect(doc, &r);
  doc->changed = true;
  host_menu_update();
}
