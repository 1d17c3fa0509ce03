// Making a document, and giving the current document a fresh store before a file is read into it
// again.
#include <algorithm>
#include <cstring>
#include <new>

#include "picture/model/Canvas.h"

#include "framework/IndexString.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/records/Frisket.h"
#include "picture/records/PictureStores.h"
#include "picture/model/UndoFrame.h"

namespace {
constexpr int kCursorBusy = 4;
constexpr int kCursorArrow = -1;
constexpr int32_t kFixedOne = 0x10000;
constexpr Rect kNewContentRect{100, 100, 300, 300};
constexpr int32_t kNewWindowCentre = 200 * kFixedOne;
constexpr uint16_t kNewFileFormatWord = 256;
constexpr uint16_t kNewFilePixelKind = 7;

// The document's own selection as the first row of its mask list, selected.
bool add_canvas_mask_entry(canvas* doc) {
  auto* entry = new (std::nothrow) mask_entry;
  if (!entry) return false;
  entry->type = kMaskCanvas;
  unsigned char name[256];
  GetIndexString(name, kCanvasMaskNameList, kCanvasMaskNameEntry);
  // Byte 0 is the length. It is cut to kMaskNameMax before the copy, which takes its count from
  // the shortened value.
  entry->name[0] = static_cast<unsigned char>(std::min<int>(name[0], kMaskNameMax));
  std::memcpy(entry->name + 1, name + 1, entry->name[0]);
  // start_masks must have run first: insqueue links the entry in behind a list head that has to be
  // initialised already.
  insqueue(&doc->mask_list, entry);
  entry->selected = 1;
  doc->selected_mask = entry;
  return true;
}

// Leaves the document with no masks at all, so callers follow it with add_canvas_mask_entry to put
// the document's own row back.
void start_masks(canvas* doc) {
  doc->next_mask_number = 1;
  // The old entries go before initqueue resets the head, because after that nothing would lead to
  // them any more.
  free_mask_list(doc);
  initqueue(&doc->mask_list);
  initqueue(&doc->user_masks);
  doc->marquee_state[0] = doc->marquee_state[1] = 0;
  initqueue(&doc->edges[0]);
  initqueue(&doc->edges[1]);
}

// Gives up a half-built document. It returns null so that a failing step can end with a single
// return, and doc is gone afterwards.
canvas* abandon(canvas* doc, bool busy) {
  dispose_cruiser(doc);
  if (busy) host_set_cursor(kCursorArrow);
  return nullptr;
}
}  // namespace

// Returns null for a size outside 1 to kMaxDocumentSide or when memory runs out. On success with
// busy set, the busy cursor is still showing, so putting the arrow back is left to the caller.
canvas* make_picture_givendb(short height, short width, TKVStringUTF8 const& path, picture_database store,
                             uint32_t fill, bool busy) {
  if (height < 1 || height > kMaxDocumentSide || width < 1 || width > kMaxDocumentSide) return nullptr;
  if (busy) host_set_cursor(kCursorBusy);
  auto* doc = new (std::nothrow) canvas;
  if (!doc) {
    if (busy) host_set_cursor(kCursorArrow);
    return nullptr;
  }
  doc->is_document = true;
  doc->height = height;
  doc->width = width;
  doc->bounds = {0, 0, height, width};

  // A valid store is taken over with the pixels it holds, and fill is then not used. Otherwise a
  // colour store of the document's size is made from fill.
  if (store.valid()) {
    doc->color_db = store;
    database_new_picture(doc->color_db, doc);
  } else if (!new_picture_store(doc->color_db, doc, width, height, fill, kTileDataColour, true)) {
    return abandon(doc, busy);
  }

  doc->zoom = kFixedOne;
  // Half the side in 16.16, which keeps the half pixel of an odd side: width 101 gives 3309568,
  // that is 50.5.
  doc->picture_center[0] = int32_t(width) * 32768;
  doc->picture_center[1] = int32_t(height) * 32768;
  doc->content_rect = kNewContentRect;
  doc->window_center[0] = doc->window_center[1] = kNewWindowCentre;
  doc->rotation_matrix[0] = doc->rotation_matrix[3] = kFixedOne;
  // This reads the two centres, the zoom and the matrix, so it has to come after the lines that
  // set them.
  doc->init_view_transforms();

  TKVStringUTF8 const name = GetFileNameFromPathName(path);
  doc->name = name;
  doc->setFileName(name);
  doc->setPathPOSIX(GetPathFromPathName(path));

  doc->selected = true;
  doc->file_format_word = kNewFileFormatWord;
  doc->file_pixel_kind = kNewFilePixelKind;
  doc->resolution = 72.0f;
  short const units = canvas_hooks().units_preference ? canvas_hooks().units_preference() : 0;
  doc->width_unit = doc->height_unit = uint16_t(units);
  doc->resolution_unit = 1;
  doc->clone_source_invalid = 1;

  doc->rulers = new (std::nothrow) ruler_record;
  doc->guides = new (std::nothrow) guide_record;
  doc->file_type = new (std::nothrow) TsryFileType;
  if (!doc->rulers || !doc->guides || !doc->file_type) return abandon(doc, busy);

  start_masks(doc);
  if (!add_canvas_mask_entry(doc)) return abandon(doc, busy);

  auto const make_thumbnails = canvas_hooks().create_thumbnail_container;
  // Unlike the records above, a container that cannot be made does not fail the document, so
  // thumbnails can be null.
  doc->thumbnails = make_thumbnails ? make_thumbnails() : new (std::nothrow) CThumbnails;
  return doc;
}

canvas* make_picture(short height, short width, TKVStringUTF8 const& path, uint32_t fill, bool busy) {
  return make_picture_givendb(height, width, path, picture_database{}, fill, busy);
}

// Works on canvas::main_buffer and returns it, or null when there is no such document or the new
// stores cannot be made. The document object itself is kept, so pointers to it stay good.
canvas* revert_picture(short height, short width, bool rebuild) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return nullptr;
  bool const resize = doc->height != height || doc->width != width;

  // The new stores come first: a document that cannot have them stays as it was, history and all.
  picture_database colour, depth;
  if (resize) {
    host_set_cursor(kCursorBusy);
    // The size is tested first, so no store is asked for with a side out of range. The document
    // still has its old size here, which is why the new one is passed separately.
    bool made = height >= 1 && height <= kMaxDocumentSide && width >= 1 && width <= kMaxDocumentSide &&
                new_picture_store_like(colour, doc, width, height, doc->color_db);
    // A depth store is made only for a document that already has one.
    if (made && doc->depth_db.valid())
      made = new_picture_store_like(depth, doc, width, height, doc->depth_db);
    if (!made) {
      host_set_cursor(kCursorArrow);
      host_stop_alert(kAlertNoMemoryForRevert);
      return nullptr;
    }
  }
  discard_undo_stacks(doc);
  // With the same size and no rebuild, only the undo history is dropped; layers, masks and
  // selection stay.
  if (!resize && !rebuild) return doc;

  auto const& host = canvas_hooks();
  doc->selection_rendered = 0;
  while (!emptyqueue(&doc->friskets)) {
    queue* f = doc->friskets.next;
    // Unlinked before it is deleted, so that the queue never leads to freed memory and the loop
    // ends when the head is empty.
    remqueue(f);
    delete static_cast<frisket*>(f);
  }
  free_annotations(doc);
  set_floating_picture(doc, nullptr);
  while (!emptyqueue(&doc->members)) {
    queue* first = doc->members.next;
    remqueue(first);
    dispose_cruiser(static_cast<cruiser*>(first));
  }
  if (host.dispose_mask_params) host.dispose_mask_params(doc);
  if (host.cleanup_edges) host.cleanup_edges(doc);
  if (host.selection_none) host.selection_none(doc);
  if (host.cleanup_edges) host.cleanup_edges(doc);

  // A rebuild at the same size skips this and keeps the existing stores.
  if (resize) {
    doc->color_db = colour;
    database_new_picture(doc->color_db, doc);
    if (depth.valid()) {
      doc->depth_db = depth;
      database_new_picture(doc->depth_db, doc);
    }
    doc->height = height;
    doc->width = width;
    doc->bounds = {0, 0, height, width};
    if (host.zoom_window) host.zoom_window(doc, doc->zoom);
  }

  start_masks(doc);
  add_canvas_mask_entry(doc);
  return doc;
}
