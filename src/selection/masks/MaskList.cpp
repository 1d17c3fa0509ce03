/*
 * Keeps the document's list of mask rows in step with the channel queues of the document and its
 * current layer, and derives the view flags from which masks are visible. Rows only point at
 * channels: deleting a row leaves its channel alive, and deleting a channel does not remove its
 * row. A rebuild notes the selection, deletes and remakes rows, then finds the selection again by
 * type, owner and mask, because row addresses do not survive it. The order kept is the canvas row,
 * the current layer's rows, then the document's channels.
 */
#include "selection/fills/MagicWand.h"
#include "selection/masks/MaskList.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "colour/ColourPicker.h"
#include "framework/IndexString.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerMask.h"
#include "picture/model/Picture.h"

namespace {

mask_entry* Row(queue* q) { return static_cast<mask_entry*>(q); }
mask_entry* First(canvas* doc) { return emptyqueue(&doc->mask_list) ? nullptr : Row(doc->mask_list.next); }

template <class Each>
void ForEachRow(canvas* doc, Each each) {
  // The next link is read before the callback runs, so the callback may delete the row it is
  // given, but not the one after it.
  for (queue* q = doc->mask_list.next; q != &doc->mask_list;) {
    queue* next = q->next;
    each(Row(q));
    q = next;
  }
}

bool IsLayerRow(mask_type t) { return t == kMaskFloater || t == kMaskFloaterUser || t == kMaskLayer; }

// Layers whose own channels are listed: image and watercolour layers.
bool ListsChannels(cruiser const* c) {
  // The cast is part of the test, so callers that get true may convert the layer to a picture
  // without checking for null.
  return c && kind_of(c).lists_mask_channels && dynamic_cast<picture const*>(c);
}

int Count(queue const* head) {
  return emptyqueue(const_cast<queue*>(head)) ? 0 : countqueue(const_cast<queue*>(head));
}

void AppendName(unsigned char* to, std::string const& more) {
  // The old text is copied out first, because `to` is both source and target. The joined text is
  // held to 255 bytes, the most a length byte can tell, and copy_mask_name then cuts it to the
  // name limit.
  std::string text(reinterpret_cast<char const*>(to + 1), to[0]);
  text += more;
  unsigned char buffer[256];
  buffer[0] = static_cast<unsigned char>(std::min<std::size_t>(text.size(), 255));
  std::memcpy(buffer + 1, text.data(), buffer[0]);
  copy_mask_name(to, buffer);
}

void NameFromUTF8(unsigned char* to, TKVStringUTF8 const& name) {
  std::string const utf8 = name.ToUTF8();
  unsigned char buffer[256];
  buffer[0] = static_cast<unsigned char>(std::min<std::size_t>(utf8.size(), 255));
  std::memcpy(buffer + 1, utf8.data(), buffer[0]);
  copy_mask_name(to, buffer);
}

// The image-hidden flag that temp_view_mask keeps while a preview shows the mask alone.
bool saved_image_hidden = false;

}  // namespace

void copy_mask_name(unsigned char* to, unsigned char const* from) {
  if (!from) {
    to[0] = 0;
    return;
  }
  std::size_t n = from[0];
  if (n > std::size_t(kMaskNameMax)) {
    n = kMaskNameMax;
    // Back up over continuation bytes so that no character is cut in two.
    while (n > 0 && (from[n + 1] & 0xC0) == 0x80) --n;
  }
  // memmove allows the two names to overlap.
  std::memmove(to + 1, from + 1, n);
  to[0] = static_cast<unsigned char>(n);
}

// ---- rows ----------------------------------------------------------------------------------

mask_entry* new_mask(canvas* doc, picture* owner, mask_type type, unsigned char const* name, void* mask) {
  // A transparency row is refused here, as is any type above kMaskLayer.
  if (!doc || type > kMaskLayer || type == kMaskFloater) return nullptr;
  auto* row = new (std::nothrow) mask_entry;
  if (!row) return nullptr;
  row->type = type;
  // Only a layer's rows keep an owner; document channel rows have null there, and later code tells
  // them apart by type and channel.
  row->owner = type == kMaskFloaterUser || type == kMaskLayer ? owner : nullptr;
  // For a layer mask the `mask` argument is ignored and the owner's present layer mask is used.
  row->mask = type == kMaskLayer ? (owner ? owner->layer_mask : nullptr) : static_cast<user_mask*>(mask);
  if (type == kMaskLayer) {
    if (owner) NameFromUTF8(row->name, owner->name);
    unsigned char suffix[256];
    GetIndexString(suffix, kMaskStringList, kLayerMaskRowString);
    AppendName(row->name, std::string(reinterpret_cast<char*>(suffix + 1), suffix[0]));
  } else if (name) {
    copy_mask_name(row->name, name);
  } else {
    generate_mask_name(doc, owner, row->name, type == kMaskFloaterUser);
  }
  // insqueue places the row behind `after`. Starting from the last element makes appending the
  // default, which document channels use.
  queue* after = doc->mask_list.prev;
  switch (type) {
    case kMaskCanvas:
      after = &doc->mask_list;
      break;
    case kMaskFloaterUser:
      // Just before the first document channel; appended when there is none.
      for (queue* q = doc->mask_list.next; q != &doc->mask_list; q = q->next)
        if (Row(q)->type == kMaskUser) {
          after = q->prev;
          break;
        }
      break;
    case kMaskLayer:
      // Directly behind the first row, which puts it ahead of any channel rows already there.
      after = emptyqueue(&doc->mask_list) ? &doc->mask_list : doc->mask_list.next;
      break;
    default:
      break;
  }
  insqueue(after, row);
  return row;
}

// Removes and frees the row only; its channel is the caller's concern.
void delete_mask(canvas* doc, mask_entry* row) {
  if (!doc || !row) return;
  // The selection moves while the row's links are still good: to the next row, else to the
  // previous one, else to none if this was the only row.
  if (row->selected || doc->selected_mask == row) {
    mask_entry* next = nullptr;
    if (row->next != &doc->mask_list) next = Row(row->next);
    else if (row->prev != &doc->mask_list) next = Row(row->prev);
    select_mask(doc, next);
  }
  remqueue(row);
  if (row->type == kMaskFloater)
    if (auto* l = dynamic_cast<layer*>(row->owner)) {
      // With its row gone the transparency display is switched off too, and the layer's view flags
      // are worked out again without it.
      l->transparency_shown = 0;
      set_floater_mask_visibility(l);
    }
  delete row;
}

short num_masks(canvas* doc) { return doc ? short(Count(&doc->mask_list)) : 0; }

mask_entry* get_nth_mask(canvas* doc, int n) {
  if (!doc || n < 0) return nullptr;
  for (queue* q = doc->mask_list.next; q != &doc->mask_list; q = q->next)
    if (n-- == 0) return Row(q);
  return nullptr;
}

// Counts from 1, starting behind the first row: with rows canvas, A, B, index 1 is A. With
// skip_layer_rows, a transparency row standing there, and a layer mask row right after it, are not
// counted.
mask_entry* get_indexed_mask(int index, bool skip_layer_rows) {
  canvas* doc = canvas::main_buffer;
  if (!doc || index < 1 || emptyqueue(&doc->mask_list)) return nullptr;
  queue* q = doc->mask_list.next->next;
  if (skip_layer_rows && q != &doc->mask_list && Row(q)->type == kMaskFloater) {
    q = q->next;
    if (q != &doc->mask_list && Row(q)->type == kMaskLayer) q = q->next;
  }
  for (; q != &doc->mask_list; q = q->next)
    if (--index == 0) return Row(q);
  return nullptr;
}

int stuff_mask_menu(platform::MenuRef menu) {
  canvas* doc = canvas::main_buffer;
  if (!menu || !doc) return 0;
  if (num_masks(doc) > 1 && menu->itemCount() > 0) {
    short const separator = menu->appendItem("-");
    menu->disableItem(separator);
  }
  int position = 0, selected = 0;
  // The first row is left out. On an empty list next->next is the head again, and the emptyqueue
  // test keeps that from being read as a row.
  for (queue* q = doc->mask_list.next->next; !emptyqueue(&doc->mask_list) && q != &doc->mask_list;
       q = q->next) {
    mask_entry* r = Row(q);
    menu->appendItem(std::string(reinterpret_cast<char const*>(r->name + 1), r->name[0]));
    // Counts only the rows added here, not earlier menu items or the separator, so the result
    // matches get_indexed_mask without skipping. It is 0 when nothing, or the first row, is
    // selected.
    ++position;
    if (r == doc->selected_mask) selected = position;
  }
  return selected;
}

// The place is counted within the row's own type, from 1: in canvas, layer channel, A, B the
// document channel B has place 2. A null or unlisted row, or no document, gives -1.
int get_mask_script_index(mask_entry* row) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !row) return -1;
  int index = 0;
  for (queue* q = doc->mask_list.next; q != &doc->mask_list; q = q->next) {
    if (Row(q)->type == row->type) ++index;
    if (q == row) return index;
  }
  return -1;
}

// The inverse of get_mask_script_index for places from 1 up. Index 0 is a special case: it gives
// the list's first row, but only when that row is not of the type asked for.
mask_entry* get_scripted_mask(short type, short index) {
  canvas* doc = canvas::main_buffer;
  if (!doc || emptyqueue(&doc->mask_list)) return nullptr;
  if (index == 0) {
    mask_entry* first = First(doc);
    return first->type != type ? first : nullptr;
  }
  if (index < 0) return nullptr;
  for (queue* q = doc->mask_list.next; q != &doc->mask_list; q = q->next)
    if (Row(q)->type == type && --index == 0) return Row(q);
  return nullptr;
}

// Clears the flag on every row before setting one, so that at most one is marked and it agrees
// with doc->selected_mask. A null row leaves nothing selected.
void select_mask(canvas* doc, mask_entry* row) {
  if (!doc) return;
  ForEachRow(doc, [](mask_entry* r) { r->selected = 0; });
  if (row) {
    row->selected = 1;
    host_update_void(kUpdateMaskList);
  }
  doc->selected_mask = row;
  // The squares show the current colour as grey while a mask row is selected.
  color_squares_update(true, false);
}

// Compares contents rather than addresses, because `remembered` is a copy of a row that has
// usually been freed. If nothing matches, the first row is selected, or none in an empty list.
void reselect_mask(canvas* doc, mask_entry const* remembered) {
  if (!doc) return;
  mask_entry* found = nullptr;
  if (remembered)
    ForEachRow(doc, [&](mask_entry* r) {
      if (found || r->type != remembered->type) return;
      switch (r->type) {
        case kMaskCanvas:
          found = r;
          break;
        case kMaskFloater:
          if (r->owner == remembered->owner) found = r;
          break;
        case kMaskUser:
          if (r->mask == remembered->mask) found = r;
          break;
        default:
          if (r->owner == remembered->owner && r->mask == remembered->mask) found = r;
          break;
      }
    });
  select_mask(doc, found ? found : First(doc));
}

void remove_floater_mask_items() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  ForEachRow(doc, [&](mask_entry* r) {
    if (IsLayerRow(r->type)) delete_mask(doc, r);
  });
}

// The layer mask's row is made first and goes right behind the canvas row; the channel rows follow
// it. A layer of a kind that does not list channels gets only the mask row.
void insert_floater_mask_items() {
  canvas* doc = canvas::main_buffer;
  cruiser* c = doc ? doc->current_layer : nullptr;
  if (!c) return;
  auto* p = dynamic_cast<picture*>(c);
  if (c->layer_mask) new_mask(doc, p, kMaskLayer, nullptr, nullptr);
  if (!ListsChannels(c)) return;
  for (queue* q = p->user_masks.next; q != &p->user_masks; q = q->next) {
    auto* m = static_cast<user_mask*>(q);
    new_mask(doc, p, kMaskFloaterUser, m->name, m);
  }
}

void remove_user_mask_items() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  ForEachRow(doc, [&](mask_entry* r) {
    if (r->type == kMaskUser) delete_mask(doc, r);
  });
}

// Each row is appended, so the document's channels end up last and in the order of their queue.
// The old rows must be removed first or they would appear twice.
void insert_user_mask_items() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  for (queue* q = doc->user_masks.next; q != &doc->user_masks; q = q->next) {
    auto* m = static_cast<user_mask*>(q);
    new_mask(doc, doc, kMaskUser, m->name, m);
  }
}

namespace {
// The rows of the masks palette's list that fit in it; the palette sets it when it is built.
int rows_that_fit = 0;
}  // namespace

void set_mask_list_rows_that_fit(int rows) { rows_that_fit = std::max(rows, 0); }

namespace {

// Notes the selected row for reselect_mask and clears the selection; false when none was selected.
bool TakeSelection(canvas* doc, mask_entry& remembered) {
  bool const had = doc->selected_mask != nullptr;
  if (had) {
    // The fields are copied out because the row itself is about to be freed.
    remembered.type = doc->selected_mask->type;
    remembered.owner = doc->selected_mask->owner;
    remembered.mask = doc->selected_mask->mask;
  }
  doc->selected_mask = nullptr;
  return had;
}

}  // namespace

// Rebuilds the layer's rows and the document's channel rows from their queues; the canvas row
// stays. Pointers to the rebuilt rows are invalid afterwards. Without a document only the palette
// update is sent.
void mask_list_reset() {
  if (canvas* doc = canvas::main_buffer) {
    mask_entry remembered;
    bool const had = TakeSelection(doc, remembered);
    remove_floater_mask_items();
    insert_floater_mask_items();
    remove_user_mask_items();
    insert_user_mask_items();
    int const rows = num_masks(doc);
    // Scrolls back when the rows below the top no longer fill the palette: 12 rows, 8 that fit and
    // a top of 6 show only 6, so the top becomes 4. A list shorter than the palette starts at 0.
    if (rows - int(doc->mask_list_top) < rows_that_fit)
      doc->mask_list_top = uint16_t(std::max(0, rows - rows_that_fit));
    if (auto* l = dynamic_cast<layer*>(doc->current_layer)) set_floater_mask_visibility(l);
    update_canvas_view_mask();
    reselect_mask(doc, had ? &remembered : nullptr);
  }
  host_update_void(kUpdateMaskList);
}

namespace {

// Whether the rows of `type` from `from` on stand one for one, in order, for the queue's channels.
bool RowsMatch(canvas* doc, queue* from, mask_type type, queue* channels) {
  // Both sequences are walked together. Reaching the queue's head inside the loop means too many
  // rows; stopping short of it means too few, as with rows A, B against channels A, B, C.
  queue* c = channels->next;
  for (queue* q = from; q != &doc->mask_list && Row(q)->type == type; q = q->next, c = c->next)
    if (c == channels || Row(q)->mask != static_cast<user_mask*>(c)) return false;
  return c == channels;
}

// The remove and insert functions must be for the same group of rows; the selection is kept
// whichever group it lies in.
void Rebuild(canvas* doc, void (*remove)(), void (*insert)()) {
  mask_entry remembered;
  bool const had = TakeSelection(doc, remembered);
  remove();
  insert();
  reselect_mask(doc, had ? &remembered : nullptr);
}

}  // namespace

// Cheaper than mask_list_reset: a group is remade only when its rows no longer match its channels.
// A list of fewer than two rows is left alone.
void synchronize_mask_list_items() {
  canvas* doc = canvas::main_buffer;
  if (!doc || num_masks(doc) < 2) return;
  cruiser* c = doc->current_layer;
  if (ListsChannels(c)) {
    // The layer's channels are expected right behind the canvas row and, if there is one, the
    // layer mask's row.
    queue* from = doc->mask_list.next->next;
    if (from != &doc->mask_list && Row(from)->type == kMaskLayer) from = from->next;
    if (!RowsMatch(doc, from, kMaskFloaterUser, &dynamic_cast<picture*>(c)->user_masks))
      Rebuild(doc, remove_floater_mask_items, insert_floater_mask_items);
  }
  // Searched for after the layer's rows may have been remade, so the match starts from the list as
  // it now stands. Without a document channel row this half is skipped.
  queue* first_user = nullptr;
  ForEachRow(doc, [&](mask_entry* r) {
    if (!first_user && r->type == kMaskUser) first_user = r;
  });
  if (first_user && !RowsMatch(doc, first_user, kMaskUser, &doc->user_masks))
    Rebuild(doc, remove_user_mask_items, insert_user_mask_items);
}

// Joins a base name and a running number. Each call with a document uses up a number, so deleting
// a channel does not free its number; the counter is 16 bits wide and goes from 65535 back to 0.
void generate_mask_name(canvas* doc, picture* owner, unsigned char* name, bool for_layer) {
  name[0] = 0;
  if (for_layer) {
    if (owner) NameFromUTF8(name, owner->name);
    unsigned char suffix[256];
    GetIndexString(suffix, kMaskStringList, kLayerChannelString);
    AppendName(name, std::string(reinterpret_cast<char*>(suffix + 1), suffix[0]));
  } else {
    unsigned char base[256];
    GetIndexString(base, kMaskStringList, kNewChannelString);
    copy_mask_name(name, base);
  }
  unsigned counter = doc ? doc->next_mask_number : 1;
  if (doc) doc->next_mask_number = uint16_t(counter + 1);
  // The counter must survive a cut: the base name gives way to it.
  std::string const number = " " + std::to_string(counter);
  // Room is held back for the number and its space: " 12" takes 3 bytes, so the base may keep
  // kMaskNameMax - 3.
  int keep = int(kMaskNameMax) - int(number.size());
  if (name[0] > keep) {
    unsigned char cut[256];
    cut[0] = static_cast<unsigned char>(keep);
    std::memcpy(cut + 1, name + 1, std::size_t(keep));
    // Back up to a character boundary.
    while (cut[0] > 0 && (name[cut[0] + 1] & 0xC0) == 0x80) --cut[0];
    copy_mask_name(name, cut);
  }
  AppendName(name, number);
}

// ---- channels ------------------------------------------------------------------------------

user_mask* new_user_mask(canvas* doc, picture* p, unsigned char const* name) {
  if (!p || p->height < 1 || p->width < 1) return nullptr;
  if (Count(&p->user_masks) >= kMaxMaskChannels) {
    host_note_alert(kAlertTooManyMaskChannels);
    return nullptr;
  }
  auto* m = new (std::nothrow) user_mask;
  if (!m) return nullptr;
  if (!picture_database::new_database(m->database, p, packed_mask_width(p->width), p->height, 0,
                                      kTileDataColour, false, 0, 0) ||
      !m->database.valid()) {
    delete m;
    return nullptr;
  }
  init_user_mask(doc, p, m, name);
  // Linked only once its store exists and its fields are set, so a failure above leaves the queue
  // untouched.
  insqueue(p->user_masks.prev, m);
  return m;
}

// Sets display attributes and name, leaving pixels alone. A new channel starts hidden, at an
// opacity of about half the 16-bit range; without a name one is generated, based on the layer's
// name if the picture is not a document.
void init_user_mask(canvas* doc, picture* p, user_mask* m, unsigned char const* name) {
  if (!m) return;
  m->viewMasked = 0;
  m->visible = 0;
  m->opacity = 32768;
  m->color = 0xFFFF0000;
  if (name) copy_mask_name(m->name, name);
  else generate_mask_name(doc, p, m->name, p && !p->is_document);
}

// The channel must already be out of its queue, as this frees it without unlinking it.
void dispose_user_mask(user_mask* m) {
  if (!m) return;
  // The cache knows the channel by its address: a channel made there later must not show this one.
  if (canvas* doc = canvas::main_buffer; doc && doc->thumbnails) doc->thumbnails->Dirty(m);
  if (m->database.valid()) m->database.dispose();
  delete m;
}

void delete_user_mask(picture* p, user_mask* m) {
  if (!p || !m) return;
  // Wand samples may depend on a document's channels, so they are dropped before the channel goes.
  if (auto* doc = dynamic_cast<canvas*>(p)) destroy_wand_info(doc);
  remqueue(m);
  dispose_user_mask(m);
}

void dispose_mask_params(picture* p) {
  if (!p) return;
  if (auto* doc = dynamic_cast<canvas*>(p); doc && doc->is_document) {
    // Rows are freed before the channels they point to. They are unlinked directly, since
    // delete_mask would select a neighbour and update the display for each one.
    while (!emptyqueue(&doc->mask_list)) {
      mask_entry* last = Row(doc->mask_list.prev);
      remqueue(last);
      delete last;
    }
    doc->selected_mask = nullptr;
  }
  while (!emptyqueue(&p->user_masks)) {
    auto* m = static_cast<user_mask*>(p->user_masks.prev);
    remqueue(m);
    dispose_user_mask(m);
  }
}

// ---- visibility ----------------------------------------------------------------------------

bool mask_is_visible(mask_entry* row) {
  if (!row) return false;
  switch (row->type) {
    case kMaskCanvas: {
      canvas* doc = canvas::main_buffer;
      // The canvas row counts as visible unless the image is hidden to show a mask alone.
      return !(doc && doc->view_mask_only);
    }
    case kMaskFloater: {
      auto* l = dynamic_cast<layer*>(row->owner);
      return l && l->transparency_shown;
    }
    case kMaskUser:
    case kMaskFloaterUser:
    case kMaskLayer:
      return row->mask && row->mask->visible;
    default:
      return false;
  }
}

namespace {

// Counts the document's channels and the current layer's mask. The layer's own channels and its
// transparency are not included; they act on the layer's flags instead.
int VisibleDocumentMasks(canvas* doc) {
  int n = 0;
  for (queue* q = doc->user_masks.next; q != &doc->user_masks; q = q->next)
    if (static_cast<user_mask*>(q)->visible) ++n;
  if (doc->current_layer && doc->current_layer->layer_mask && doc->current_layer->layer_mask->visible) ++n;
  return n;
}

// Sets the shown byte of a row of kinds 1 to 4; true when it changed.
bool SetShown(mask_entry* r, bool show) {
  uint8_t const v = show ? 1 : 0;
  uint8_t* byte = nullptr;
  if (r->type == kMaskFloater) {
    auto* l = dynamic_cast<layer*>(r->owner);
    if (l) byte = &l->transparency_shown;
  } else if (r->mask) {
    byte = &r->mask->visible;
  }
  if (!byte || *byte == v) return false;
  *byte = v;
  return true;
}

}  // namespace

// Shows or hides a row and returns the number of visible document masks. For the canvas row it is
// the image that is shown or hidden; a missing or unknown row only refreshes the flags.
short set_mask_visibility(canvas* doc, mask_entry* row, bool show) {
  if (!doc || !row || row->type > kMaskLayer) return doc ? update_canvas_view_mask() : 0;
  bool changed = false;
  if (row->type == kMaskCanvas) {
    bool const before = doc->view_mask_only;
    if (show) {
      doc->view_mask_only = false;
    } else if (VisibleDocumentMasks(doc) == 1) {
      doc->view_mask_only = true;
    } else {
      host_sys_beep();
      return short(VisibleDocumentMasks(doc));
    }
    // The view flags follow the new count; the image-hidden flag set here is kept by them.
    short const n = update_canvas_view_mask();
    if (doc->view_mask_only != before) doc->Invalidate();
    return n;
  }
  changed = SetShown(row, show);
  // Showing one of the layer's rows hides its others, so the transparency, a channel and the layer
  // mask are not shown together through this call.
  if (show && IsLayerRow(row->type))
    ForEachRow(doc, [&](mask_entry* r) {
      if (r != row && IsLayerRow(r->type)) SetShown(r, false);
    });
  // Document channel rows have no owner, so the layer's flags are recomputed only for a layer's
  // rows.
  if (auto* l = dynamic_cast<layer*>(row->owner)) set_floater_mask_visibility(l);
  short const n = update_canvas_view_mask();
  if (changed) {
    if (IsLayerRow(row->type)) inval_picture_rect(doc, nullptr);
    else doc->Invalidate();
  }
  return n;
}

// A layer shows its mask in place of its pixels, so the overlay flag stays false. Layer mask,
// channels and transparency are tried in turn, the last two only for kinds that display them.
void set_floater_mask_visibility(layer* l) {
  if (!l) return;
  l->view_mask = l->view_mask_only = l->view_mask_overlay = false;
  bool shown = l->layer_mask && l->layer_mask->visible;
  if (!shown && kind_of(l).shows_mask_channels)
    for (queue* q = l->user_masks.next; q != &l->user_masks; q = q->next)
      if (static_cast<user_mask*>(q)->visible) shown = true;
  if (!shown && kind_of(l).transparency_as_mask && l->transparency_shown) shown = true;
  if (shown) l->view_mask = l->view_mask_only = true;
}

// With no visible mask all three flags are cleared. With one, the present view_mask_only decides
// between mask alone and overlay; with two or more the image is shown again, so going from two
// masks back to one gives an overlay.
short update_canvas_view_mask() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return 0;
  int const n = VisibleDocumentMasks(doc);
  if (n == 0) {
    doc->view_mask = doc->view_mask_only = doc->view_mask_overlay = false;
  } else if (n == 1) {
    doc->view_mask = true;
    doc->view_mask_overlay = !doc->view_mask_only;
  } else {
    doc->view_mask = true;
    doc->view_mask_only = false;
    doc->view_mask_overlay = true;
  }
  return short(n);
}

// Calls are expected in pairs: `on` stores the flag it overrides, and a second `on` before `off`
// would store the preview's own value.
void temp_view_mask(bool on) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  if (on) {
    saved_image_hidden = doc->view_mask_only;
    doc->view_mask = doc->view_mask_only = true;
    doc->view_mask_overlay = false;
  } else {
    // Restored before the update, which reads this flag to choose between mask alone and overlay.
    doc->view_mask_only = saved_image_hidden;
    update_canvas_view_mask();
  }
}
