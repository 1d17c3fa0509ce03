/*
 * Builds the undo frames that a step needs before it alters a document, a layer or a mask. The
 * init functions push a frame through open_frame and make planes in it shaped like the live ones;
 * save_pixels_for_undo then hands over the tiles a rectangle covers, and done_with_undo closes
 * that sharing. Steps that rearrange items append records to the top frame instead, and a flip
 * exchanges whole planes with copies. A frame must therefore be opened before anything is saved
 * into it, and saved into before the live state changes. The pixel functions work on the document
 * they are given, while the records, touch_tile and done_with_undo use the top frame of
 * canvas::main_buffer.
 */
#include "picture/model/UndoSave.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <utility>
#include <vector>

#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/LayerMask.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/UndoHooks.h"
#include "picture/model/UndoRedo.h"
#include "picture/records/UserMask.h"
#include "raster/RIP.h"

// Counts saves that found no frame or no valid plane to go to, plus what cleanup_aliased_pdb
// returns. done_with_undo sets it back to zero, and so does opening a frame, so read it before the
// next step begins.
int32_t undo_errors_in_operation = 0;

namespace {

constexpr int kMaskTileWidth = kTileSide * 4;  // mask pixels across one packed tile

// Pushes a fresh frame on top of the document's undo stack, or none while undo is suspended.
undo_stack_entry* open_frame(canvas* doc, short kind, short menu_text_id) {
  // Must come before the push: done_with_undo reaches the top frame alone, and a new frame would
  // hide the one whose tiles are still shared. It runs even when undo is suspended and no frame
  // follows.
  done_with_undo();
  if (!doc || doc->undo_suspended) return nullptr;
  empty_redo_stack(doc);
  // The step below is over: its copies shrink to what it changed.
  compact_undo_frame(top_undo_frame(doc));
  undo_stack_entry* f = alloc_undo_stack_entry();
  f->meta_group = doc->getMetaUndoGroup();
  f->kind = kind;
  f->menu_text_id = menu_text_id;
  f->plugin_paint = 0;
  f->time_stamp = next_undo_time_stamp();
  f->document = doc;
  // Inserted right behind the list head, which makes it the top frame that the save functions and
  // records look up from here on.
  insqueue(&doc->undo_list, f);
  return f;
}

// A frame that could not be filled leaves the stack at once, so that undo never swaps an empty
// copy into the document.
bool abandon_frame(undo_stack_entry* f) {
  // Ends the busy state that the filling code set. Only the frame is taken back: the redo stack
  // that open_frame emptied stays empty.
  f->busy = 0;
  unlink_and_dispose_undo(f);
  return false;
}

// Makes `to` after the model's pattern, and fails if the model is not valid. Filling it is the
// caller's part: row by row in copy_and_exchange and SaveLayerPixels, by tiles through
// save_pixels_for_undo for the pixel frames.
bool copy_plane(picture_database& to, canvas* owner, short w, short h, picture_database& model) {
  if (!model.valid()) return false;
  picture_database::new_database(to, owner, w, h, model);
  return to.valid();
}

// Copies of the planes a picture has besides its colour (the marker wet plane only when not
// painting through a mask).
bool copy_side_planes(undo_stack_entry* f, picture* p, short w, short h) {
  struct Plane {
    picture_database& live;
    picture_database& saved;
    uint8_t& flag;
  };
  Plane planes[] = {{p->mask_db, f->uwd, f->has_uwd},
                    {p->depth_db, f->udd, f->has_udd},
                    {p->wet_db, f->ufd, f->has_ufd},
                    {p->marker_wet_db, f->utd, f->has_utd}};
  for (Plane& pl : planes) {
    // The flag goes up only once the saved plane exists. save_pixels_for_undo and done_with_undo
    // go by it, so a plane the picture lacks is left out of both.
    pl.flag = 0;
    if (&pl.live == &p->marker_wet_db && f->mask_owner) continue;
    if (!pl.live.valid()) continue;
    if (!copy_plane(pl.saved, f->document, w, h, pl.live)) return false;
    pl.flag = 1;
  }
  return true;
}

// Gives an empty rectangle at the origin when there is no hook or the hook has no rectangle, so
// the frame's field is set either way.
Rect rubber_band() {
  Rect* r = undo_hooks().rubber_band_rect ? undo_hooks().rubber_band_rect() : nullptr;
  return r ? *r : Rect{0, 0, 0, 0};
}

// The mask a pixel frame paints through: the given one or the document's selected one.
// The row painted through: the given one, else the document's selected row.
mask_entry* mask_for(canvas* doc, mask_entry* given) { return given ? given : doc->selected_mask; }

// Finishes a pixel frame whose copies exist.
void finish_pixel_frame(undo_stack_entry* f, bool use_mask) {
  // The planes are complete, so the busy state set in copy_frame_planes ends here. alias_tiles
  // records whether the temp file is open; that choice is passed to alias_db for each save into
  // this frame and decides whether done_with_undo has anything to clean up.
  f->busy = 0;
  f->alias_tiles = RIP_GetTempFileOpen() ? 1 : 0;
  f->selection_saved = use_mask ? 1 : 0;
  f->saved_rubber_rect = rubber_band();
  f->layer_a = nullptr;
  f->layer_b = nullptr;
  update_undo_redo_state();
}

// Appends a record at the tail of the top frame's list, so the records stand in the order of the
// calls. Null when there is no frame or no memory; the add_undo functions then record nothing and
// report nothing.
undo_record* new_record(short kind, cruiser* item) {
  undo_stack_entry* f = top_undo_frame(canvas::main_buffer);
  if (!f) return nullptr;
  auto* r = new (std::nothrow) undo_record;
  if (!r) return nullptr;
  r->rec_kind = kind;
  r->item = item;
  insqueue(f->records.prev, r);
  return r;
}

// The copy includes the terminating zero, so "ab" takes 3 bytes. Null comes back for a null text
// or when memory runs out. The buffer is from malloc and has to be released with free.
char* copy_chars(char const* s) {
  if (!s) return nullptr;
  size_t n = std::strlen(s) + 1;
  char* c = static_cast<char*>(std::malloc(n));
  if (c) std::memcpy(c, s, n);
  return c;
}

// Copies a plane row by row into `to`, made like it, and exchanges the two: `from` carries on
// with the copy and `to` keeps the plane as it was.
bool copy_and_exchange(picture_database& live, picture_database& to, canvas* owner, short w, short h) {
  if (!copy_plane(to, owner, w, h, live)) return false;
  IPictureDatabase* src = live;
  IPictureDatabase* dst = to;
  // Rows are copied in whole tiles rather than to w and h, so the pixels between the picture's
  // edge and the end of its last tile come along too. The counts are cut to the smaller of the two
  // planes.
  int words = src->GetXTiles() * kTileSide;
  std::vector<uint32_t> row;
  try {
    row.resize(size_t(words));
  } catch (std::bad_alloc const&) {
    // The unfilled plane must not stay behind: save_flip_undo takes a valid saved plane to mean
    // that the exchange took place, and would swap a blank one into the document.
    to.dispose();
    return false;
  }
  int rows = std::min(int(src->GetYTiles()), int(dst->GetYTiles())) * kTileSide;
  words = std::min(words, int(dst->GetXTiles()) * kTileSide);
  for (int v = 0; v < rows; ++v) {
    src->pb_get(v, 0, words, row.data());
    dst->pb_put(v, 0, words, row.data());
  }
  std::swap(live, to);
  // Read after the swap, when `to` holds the original plane and so still knows the original owner.
  // The copy that is now live takes over that owner, and the kept plane goes to `owner`.
  picture* live_owner = to.GetOwner();
  live.SetOwner(live_owner);
  to.SetOwner(owner);
  return true;
}

// A rectangle selection is kept with the frame.
void save_selection_rect(canvas* doc) {
  // An empty rectangle, say top 10 and bottom 10, leaves the frame's field as it was. A frame must
  // be on the stack already; both callers have just opened one.
  Rect const& r = doc->selection_rect;
  if (r.bottom > r.top && r.right > r.left) top_undo_frame(doc)->saved_selection_rect = r;
}

// The frame saves a mask's store instead of the pixels: a layer mask's store covers its own
// rectangle, in whose coordinates strokes paint it, and mask rows are packed.
void save_mask_store(undo_stack_entry* f, mask_entry* row, picture_database*& model, short& w, short& h) {
  // Setting mask_owner is what later sends save_pixels_for_undo to the mask's store instead of the
  // picture's planes. A mask of another type than kMaskLayer keeps the picture size passed in; in
  // both cases the width is then turned into its packed form.
  f->mask_owner = row->mask;
  model = &row->mask->database;
  if (row->type == kMaskLayer) {
    Rect full = static_cast<layer_mask*>(row->mask)->GetFullRect();
    h = short(full.bottom - full.top);
    w = short(full.right - full.left);
  }
  w = packed_mask_width(w);
}

// Copies `model` into the frame, and the target's side planes unless a mask is saved.
bool copy_frame_planes(undo_stack_entry* f, canvas* doc, picture* target, short w, short h,
                       picture_database& model, bool use_mask) {
  f->busy = 1;
  f->target = target;
  if (!copy_plane(f->ud, doc, w, h, model)) return false;
  // With use_mask the side planes are left out even if no fitting mask row was found. In that case
  // mask_owner is not set here, and the frame saves the colour plane alone.
  if (!use_mask) return copy_side_planes(f, target, w, h);
  f->has_uwd = f->has_udd = f->has_ufd = f->has_utd = 0;
  return true;
}

}  // namespace

// Opens a frame for the document's own planes but saves no tiles yet: save_pixels_for_undo has to
// follow before the pixels change. False when undo is suspended or a plane could not be made, and
// then no new frame is left on the stack.
bool init_undo(canvas* doc, bool use_mask, short menu_text_id, mask_entry* mask) {
  undo_stack_entry* f = open_frame(doc, kUndoPixels, menu_text_id);
  if (!f) return false;
  short h = doc->height, w = doc->width;
  picture_database* model = &doc->color_db;
  if (use_mask) {
    mask_entry* row = mask_for(doc, mask);
    if (row && row->mask && (row->type == kMaskUser || row->type == kMaskLayer)) {
      save_mask_store(f, row, model, w, h);
    }
  }
  if (!copy_frame_planes(f, doc, doc, w, h, *model, use_mask)) return abandon_frame(f);
  f->saved_bounds = doc->bounds;
  f->is_floating = 0;
  f->painted_layer = 0;
  finish_pixel_frame(f, use_mask);
  return true;
}

bool init_floating_undo(canvas* doc, picture* l, bool use_mask, short menu_text_id, mask_entry* mask) {
  // Tested before open_frame, so a null layer costs neither the redo stack nor a frame.
  if (!l) return false;
  undo_stack_entry* f = open_frame(doc, kUndoPixels, menu_text_id);
  if (!f) return false;
  // `changed` belongs to layer, and the cast holds only for a picture that is not the document
  // itself.
  if (!l->is_document) static_cast<layer*>(l)->changed = false;
  short h = l->height, w = l->width;
  picture_database* model = &l->color_db;
  if (use_mask) {
    mask_entry* row = mask_for(doc, mask);
    // The selected row may belong to another layer. Its mask is then not used, and this layer's
    // colour plane is saved.
    if (row && row->mask && (row->type == kMaskLayer || row->type == kMaskFloaterUser) && row->owner == l) {
      save_mask_store(f, row, model, w, h);
    }
  }
  if (!copy_frame_planes(f, doc, l, w, h, *model, use_mask)) return abandon_frame(f);
  f->is_floating = 1;
  f->painted_layer = 0;
  f->saved_height = l->height;
  f->saved_width = l->width;
  f->saved_extent_v = l->content_top;
  f->saved_extent_h = l->content_left;
  f->saved_offset_h = l->origin_h;
  f->saved_offset_v = l->origin_v;
  f->saved_bounds = l->bounds;
  finish_pixel_frame(f, use_mask);
  return true;
}

// Opens a frame for steps that are not plain painting. The colour plane is made only if
// undo_frame_has_ud says this frame carries one, and the wet plane only on request and when the
// document has it in use.
bool init_other_undo(canvas* doc, short kind, short menu_text_id, bool save_wet) {
  undo_stack_entry* f = open_frame(doc, kind, menu_text_id);
  if (!f) return false;
  f->target = doc;
  if (undo_frame_has_ud(f)) {
    f->busy = 1;
    if (!copy_plane(f->ud, doc, doc->width, doc->height, doc->color_db)) return abandon_frame(f);
  }
  f->alias_tiles = RIP_GetTempFileOpen() ? 1 : 0;
  f->saved_bounds = doc->bounds;
  f->saved_mask_flags[0] = 0;
  f->saved_mask_flags[1] = 0;
  if (undo_hooks().text_undo_hook) undo_hooks().text_undo_hook(f, false);
  if (save_wet && doc->digital_wet && doc->wet_db.valid()) {
    f->busy = 1;
    if (!copy_plane(f->ufd, doc, doc->width, doc->height, doc->wet_db)) return abandon_frame(f);
    // Set after the copy has succeeded, because done_with_undo reads ufd on the strength of this
    // flag.
    f->has_ufd = 1;
  }
  f->busy = 0;
  update_undo_redo_state();
  return true;
}

// Opens the frame that the add_undo functions fill. It uses canvas::main_buffer just as new_record
// does, so both reach the same stack. The current layer is noted before the operations can change
// it.
bool init_operations_undo(short menu_text_id) {
  canvas* doc = canvas::main_buffer;
  if (!init_other_undo(doc, kUndoOperations, menu_text_id, false)) return false;
  top_undo_frame(doc)->layer_b = doc->current_layer;
  return true;
}

namespace {

// A copy of the layer's pixels in the frame, so that taking the step back restores them exactly.
bool SaveLayerPixels(undo_stack_entry* f, picture* p) {
  IPictureDatabase* live = p->color_db;
  if (!live) return false;
  int w = live->GetXTiles() * kTileSide, h = live->GetYTiles() * kTileSide;
  // The size is passed as short, where 40000 would wrap to -25536; hence the cap at 32767.
  if (!copy_plane(f->saved_layer_pixels, nullptr, short(std::min(w, 32767)), short(std::min(h, 32767)),
                  p->color_db))
    return false;
  std::vector<uint32_t> row;
  try {
    row.resize(size_t(w));
  } catch (std::bad_alloc const&) {
    return false;
  }
  for (int v = 0; v < h; ++v) {
    live->pb_get(v, 0, w, row.data());
    f->saved_layer_pixels->pb_put(v, 0, w, row.data());
  }
  return true;
}

// An "other" frame of `kind` for the layer with a copy of its pixels; gone again on failure.
bool OpenLayerPixelsFrame(canvas* doc, picture* p, short kind, short menu_text_id) {
  // From here the new frame is the top one. If the pixel copy then fails, abandon_frame removes it
  // again, so callers find either a complete frame or none of theirs.
  if (!doc || !p || !init_other_undo(doc, kind, menu_text_id, false)) return false;
  undo_stack_entry* f = top_undo_frame(doc);
  f->layer_a = p;
  f->busy = 1;
  if (!SaveLayerPixels(f, p)) return abandon_frame(f);
  f->busy = 0;
  return true;
}

}  // namespace

bool init_layer_mask_undo(canvas* doc, picture* p, short menu_text_id) {
  if (!OpenLayerPixelsFrame(doc, p, kUndoLayerMaskApplied, menu_text_id)) return false;
  // Taken only once the frame is whole: a frame given up above must not free the live mask.
  top_undo_frame(doc)->detached_layer_mask = p->layer_mask;
  return true;
}

bool init_layer_mask_from_trans_undo(canvas* doc, picture* p, short menu_text_id) {
  return OpenLayerPixelsFrame(doc, p, kUndoLayerMaskFromTrans, menu_text_id);
}

// Passes a block of tiles to the frame's plane. The last row and column are included, and a
// missing plane on either side counts as failure.
bool undo_save_tile_loop(undo_stack_entry* f, IPictureDatabase* live, IPictureDatabase* saved, int first_row,
                         int first_col, int last_row, int last_col) {
  if (!live || !saved) return false;
  return live->alias_db(f->alias_tiles != 0, saved, first_row, first_col, last_row, last_col);
}

// Saves the tiles under the rectangle into the top frame, before they are painted over. A null
// rectangle stands for the whole picture, in the picture's own coordinates from 0,0. False without
// a frame or when a plane failed; a rectangle that misses the picture gives true, since there is
// nothing to save.
bool save_pixels_for_undo(canvas* doc, picture* p, Rect const* rect, bool use_mask) {
  if (!doc || doc->undo_suspended || !p) return false;
  undo_stack_entry* f = top_undo_frame(doc);
  if (!f) return false;
  Rect r = rect ? *rect : Rect{0, 0, p->height, p->width};
  bool ok = true;
  if (use_mask && f->mask_owner) {
    user_mask* m = f->mask_owner;
    // The rectangle is in the mask's coordinates here, so the picture's height and width do not
    // limit it as they do below.
    if (r.bottom <= 0 || r.right <= 0 || r.top >= r.bottom || r.left >= r.right) return true;
    int first_row = std::max<int>(r.top, 0) / kTileSide, last_row = (r.bottom - 1) / kTileSide;
    // Columns are divided by the packed tile's width because one tile holds four times as many
    // mask pixels across as it has rows. Rows are not packed and use the plain tile side.
    int first_col = std::max<int>(r.left, 0) / kMaskTileWidth, last_col = (r.right - 1) / kMaskTileWidth;
    return undo_save_tile_loop(f, m->database, f->ud, first_row, first_col, last_row, last_col);
  }
  int bottom = std::min<int>(r.bottom, p->height), right = std::min<int>(r.right, p->width);
  // Nothing of the rectangle lies on the picture.
  if (bottom <= 0 || right <= 0 || r.top >= bottom || r.left >= right) return true;
  int first_row = std::max<int>(r.top, 0) / kTileSide, first_col = std::max<int>(r.left, 0) / kTileSide;
  // Right and bottom edges lie outside the rectangle, hence the 1 taken off. If a tile were 128
  // high, rows 100 to 256 would give tiles 0 to 1, as 255 / 128 = 1; without it tile 2 would be
  // saved for nothing.
  int last_row = (bottom - 1) / kTileSide, last_col = (right - 1) / kTileSide;
  struct Plane {
    picture_database& live;
    picture_database& saved;
    bool on;
  };
  Plane planes[] = {{p->color_db, f->ud, true},
                    {p->mask_db, f->uwd, f->has_uwd != 0},
                    {p->depth_db, f->udd, f->has_udd != 0},
                    {p->wet_db, f->ufd, f->has_ufd != 0},
                    {p->marker_wet_db, f->utd, f->has_utd != 0}};
  // A failed plane does not stop the others: each is still tried, and the failure shows in the
  // result.
  for (Plane& pl : planes)
    if (pl.on && pl.live.valid())
      ok &= undo_save_tile_loop(f, pl.live, pl.saved, first_row, first_col, last_row, last_col);
  return ok;
}

void background_undo_save(canvas* doc, Rect const* r, bool use_mask) {
  save_pixels_for_undo(doc, doc, r, use_mask);
}

// True means that the frame was opened; the outcome of the tile save is not passed on.
// save_floating_for_undo_inner does pass it on, so a false from there can leave its frame on the
// stack.
bool save_for_undo_inner(canvas* doc, Rect const* r, bool use_mask, short menu_text_id) {
  if (!init_undo(doc, use_mask, menu_text_id, nullptr)) return false;
  background_undo_save(doc, r, use_mask);
  return true;
}

bool save_for_undo(canvas* doc, Rect const* r, short menu_text_id) {
  return save_for_undo_inner(doc, r, false, menu_text_id);
}

bool save_floating_for_undo_inner(canvas* doc, cruiser* item, Rect const* r, bool use_mask,
                                  short menu_text_id) {
  // The test guards the cast below: only an item of a kind with planes of its own is treated as a
  // picture.
  if (!item || !kind_of(item).own_planes) return false;
  auto* l = static_cast<picture*>(item);
  Rect whole{0, 0, l->height, l->width};
  if (!init_floating_undo(doc, l, use_mask, menu_text_id, nullptr)) return false;
  return save_pixels_for_undo(doc, l, r ? r : &whole, use_mask);
}

bool save_floating_for_undo(canvas* doc, cruiser* item, Rect const* r, short menu_text_id) {
  return save_floating_for_undo_inner(doc, item, r, false, menu_text_id);
}

bool save_floating_for_undo(canvas* doc, Rect const* r, short menu_text_id) {
  return doc && save_floating_for_undo_inner(doc, doc->current_layer, r, false, menu_text_id);
}

// Saves one tile just before it is written. Note the sense of the result: false when the tile was
// loaded or touched, true when nothing was done. Of the true cases, a missing database is no
// error, but a missing frame or saved plane is counted. Without `saved` the tile goes to the top
// frame's colour plane.
bool touch_tile(IPictureDatabase* db, short tx, short ty, bool alias, IPictureDatabase* saved) {
  if (!db) return true;
  if (!alias) {
    RIP_load_tile(db, tx, ty, true, false);
    return false;
  }
  undo_stack_entry* f = top_undo_frame(canvas::main_buffer);
  IPictureDatabase* into = saved ? saved : (f ? static_cast<IPictureDatabase*>(f->ud) : nullptr);
  if (!f || !into || !into->IsValid()) {
    ++undo_errors_in_operation;
    return true;
  }
  db->TouchTile(into, tx, ty);
  return false;
}

// Ends the tile sharing of the step on top of the main document. The count is reset first, so what
// it holds afterwards comes from this call. Calling again does no second cleanup, because
// alias_tiles is cleared at the end.
void done_with_undo() {
  undo_errors_in_operation = 0;
  if (undo_hooks().apply_underpainting) undo_hooks().apply_underpainting();
  undo_stack_entry* f = top_undo_frame(canvas::main_buffer);
  if (!f || !f->alias_tiles) return;
  // Planes the frame does not carry become null and are skipped below.
  picture_database* saved[] = {undo_frame_has_ud(f) ? &f->ud : nullptr, f->has_uwd ? &f->uwd : nullptr,
                               f->has_udd ? &f->udd : nullptr, f->has_ufd ? &f->ufd : nullptr,
                               f->has_utd ? &f->utd : nullptr};
  for (picture_database* d : saved)
    if (d && d->valid()) undo_errors_in_operation += (*d)->cleanup_aliased_pdb();
  f->alias_tiles = 0;
}

void save_frisket_undo(canvas* doc) {
  if (!doc || doc->undo_suspended) return;
  undo_stack_entry* f = top_undo_frame(doc);
  if (!f) {
    ++undo_errors_in_operation;
    return;
  }
  // A frame opened for a layer takes the paths of the current layer, if that has planes of its
  // own; otherwise the document's are taken. The bounds saved at the end are the document's in
  // both cases.
  picture* source = doc;
  if (f->is_floating && doc->current_layer && kind_of(doc->current_layer).own_planes)
    source = static_cast<picture*>(doc->current_layer);
  UndoHooks& host = undo_hooks();
  // The frame may already hold paths from an earlier call. They are released before initqueue
  // empties the list, which would otherwise lose track of them.
  if (f->friskets_filled && !emptyqueue(&f->saved_friskets) && host.free_frisket_queue)
    host.free_frisket_queue(&f->saved_friskets);
  initqueue(&f->saved_friskets);
  if (host.copy_frisket_queue && host.copy_frisket_queue(&source->friskets, &f->saved_friskets))
    f->friskets_filled = true;
  f->saved_frisket_bounds = doc->selection_bounds;
}

// Saves the selection without pixels. The frame has to come first, since both calls after it write
// to the top frame.
bool save_frisket_only_undo(canvas* doc, short menu_text_id) {
  if (!init_other_undo(doc, kUndoSelection, menu_text_id, false)) return false;
  save_frisket_undo(doc);
  save_selection_rect(doc);
  return true;
}

bool save_selection_undo(canvas* doc, Rect const* r, short menu_text_id) {
  if (!doc) return false;
  Rect whole = doc->bounds;
  if (!save_for_undo_inner(doc, r ? r : &whole, false, menu_text_id)) return false;
  undo_stack_entry* f = top_undo_frame(doc);
  f->selection_saved = 1;
  // Stored here as well because save_frisket_undo, which also stores the bounds, is skipped when
  // the document has no paths.
  f->saved_frisket_bounds = doc->selection_bounds;
  if (!emptyqueue(&doc->friskets)) save_frisket_undo(doc);
  save_selection_rect(doc);
  return true;
}

// Adds the selection's flags and bounds to a frame that is already open. Call it after
// save_frisket_undo or save_selection_undo: both write saved_frisket_bounds, which must end up
// empty here.
void save_selection_state_undo(canvas* doc) {
  undo_stack_entry* f = doc ? top_undo_frame(doc) : nullptr;
  if (!f) return;
  f->swaps_selection_state = true;
  // The position in this list is the only thing that tells the saved flags apart, so code that
  // puts them back has to use the same order.
  uint8_t const flags[6] = {doc->selection_active,       doc->selection_rendered,
                            doc->mask_selection,         doc->rectangle_selection,
                            doc->selection_marquee_flag, doc->selection_limits_drawing};
  std::copy(std::begin(flags), std::end(flags), f->saved_selection_flags);
  f->saved_selection_state_bounds = doc->selection_bounds;
  // The bounds go back and forth with the flags: the plain exchange skips empty bounds, so a
  // redo would leave the old bounds behind.
  f->saved_frisket_bounds = Rect{0, 0, 0, 0};
}

// Gives each mask channel a copy to go on with and keeps its former store in a swap record on the
// top frame. No frame or no channels counts as success. On a failure, channels already handled
// keep their records.
bool save_user_masks_for_undo(canvas* doc) {
  undo_stack_entry* f = top_undo_frame(doc);
  queue* channels = undo_hooks().mask_channels ? undo_hooks().mask_channels(doc) : nullptr;
  if (!f || !channels) return true;
  for (queue* q = channels->next; q != channels; q = q->next) {
    auto* m = static_cast<user_mask*>(q);
    auto* s = new (std::nothrow) picture_data_swap;
    if (!s) {
      host_stop_alert(kAlertUndoOutOfMemory);
      return false;
    }
    s->pict = doc;
    s->mask = m;
    s->bounds = doc->bounds;
    s->offset_h = doc->origin_h;
    s->offset_v = doc->origin_v;
    s->height = doc->height;
    s->width = doc->width;
    f->busy = 1;
    IPictureDatabase* live = m->database;
    // The size comes from the store's own tiles, not from the document, as mask rows are packed
    // and narrower than the picture.
    bool made = live && copy_and_exchange(m->database, s->colour, doc, live->GetXTiles() * kTileSide,
                                          live->GetYTiles() * kTileSide);
    f->busy = 0;
    if (!made) {
      // Half a record would swap an empty copy into the channel on undo.
      delete s;
      return false;
    }
    insqueue(f->data_swaps.prev, s);
  }
  return true;
}

// Expects the caller to have opened a frame. The document carries on with copies that the flip may
// alter, while the swap record holds the planes as they were. An empty document needs nothing and
// gives true.
bool save_flip_undo(canvas* doc) {
  if (!doc || doc->height < 1 || doc->width < 1) return true;
  undo_stack_entry* f = top_undo_frame(doc);
  if (!f) return false;
  host_set_cursor(4);
  auto* s = new (std::nothrow) picture_data_swap;
  if (!s) {
    host_stop_alert(kAlertUndoOutOfMemory);
    return false;
  }
  s->is_document = true;
  s->pict = doc;
  s->height = doc->height;
  s->width = doc->width;
  s->bounds = doc->bounds;
  s->offset_h = doc->origin_h;
  s->offset_v = doc->origin_v;
  // The flip mirrors the composition guides too: an undo puts them back with the pixels.
  s->keeps_guides = true;
  s->golden = doc->golden_grid;
  s->layout = doc->layout_grid;
  f->busy = 1;
  // The first failure skips the remaining planes, which then stay invalid in the record. The
  // rollback below relies on that.
  bool ok = copy_and_exchange(doc->color_db, s->colour, doc, doc->width, doc->height);
  if (ok && doc->depth_db.valid())
    ok = copy_and_exchange(doc->depth_db, s->depth, doc, doc->width, doc->height);
  if (ok && doc->wet_db.valid()) ok = copy_and_exchange(doc->wet_db, s->wet, doc, doc->width, doc->height);
  if (ok && doc->mask_db.valid())
    ok = copy_and_exchange(doc->mask_db, s->second, doc, doc->width, doc->height);
  f->busy = 0;
  if (!ok) {
    // Put back what was already exchanged: the document keeps its own planes.
    if (s->colour.valid()) std::swap(doc->color_db, s->colour);
    if (s->depth.valid()) std::swap(doc->depth_db, s->depth);
    if (s->wet.valid()) std::swap(doc->wet_db, s->wet);
    if (s->second.valid()) std::swap(doc->mask_db, s->second);
    delete s;
    host_stop_alert(kAlertUndoPlaneCopy);
    host_set_cursor(-1);
    return false;
  }
  insqueue(f->data_swaps.prev, s);
  // The channels' records follow the document's own in the list. If this fails the result is
  // false, but the document's record stays in the frame.
  bool masks = save_user_masks_for_undo(doc);
  if (doc->marker_wet_db.valid()) doc->marker_wet_db.dispose();
  // The bounds restart at 0,0; the earlier ones were put in the record above.
  doc->bounds = Rect{0, 0, doc->width, doc->height};
  host_set_cursor(-1);
  return masks;
}

void add_undo_insert(cruiser* item, picture* pict) {
  if (undo_record* r = new_record(kRecInsert, item)) r->pict = pict;
}

// Records the item and also takes it out of its queue, even when no record could be made. The item
// itself is not freed, as the record still points to it.
void add_undo_delete(cruiser* item, picture* pict) {
  if (!item) return;
  undo_record* r = new_record(kRecDelete, item);
  if (r) {
    // The neighbour has to be read before remqueue, since the links are cleared afterwards.
    r->pred = item->prev;
    r->pict = pict;
  }
  remqueue(item);
  item->next = item->prev = nullptr;
}

void add_ref_trans_swap(layer* l) {
  if (!l) return;
  if (undo_record* r = new_record(kRecRefTransform, l)) {
    r->ref = l->reference_transform;
    r->ref_flag = l->retain_mask;
    r->ref_interpolation = l->interpolation;
  }
}

// Notes the item's present neighbour, so it must be called before the item is linked in elsewhere.
void add_undo_move(cruiser* item) {
  if (undo_record* r = new_record(kRecMove, item)) r->pred = item->prev;
}

void add_undo_trans(cruiser* item, short dh, short dv) {
  if (undo_record* r = new_record(kRecTrans, item)) {
    r->dh = dh;
    r->dv = dv;
  }
}

// Uses the same dh and dv fields as add_undo_trans, so the record kind alone tells which form of
// offset they hold.
void add_undo_trans_fixed(cruiser* item, int32_t dh, int32_t dv) {
  if (undo_record* r = new_record(kRecTransFixed, item)) {
    r->dh = dh;
    r->dv = dv;
  }
}

void add_undo_group_bounds(cruiser_group* group) { new_record(kRecGroupBounds, group); }

void add_undo_text_insert(cruiser* text, short pos, char const* chars) {
  if (undo_record* r = new_record(kRecTextInsert, text)) {
    // A position above 32767 arrives as a negative short: 40000 comes in as -25536, and the cast
    // makes it 40000 again.
    r->pos = uint16_t(pos);
    r->len = -1;
    r->chars = copy_chars(chars);
  }
}

// `len` is stored as given and does not limit the copy: copy_chars runs to the terminating zero,
// so `chars` must have one.
void add_undo_text_delete(cruiser* text, short pos, short len, char const* chars) {
  if (undo_record* r = new_record(kRecTextDelete, text)) {
    r->pos = uint16_t(pos);
    r->len = len;
    r->chars = copy_chars(chars);
  }
}

void add_undo_text_parameters(cruiser* text, text_parameters const& saved) {
  if (undo_record* r = new_record(kRecTextParameters, text))
    r->text_params = new (std::nothrow) text_parameters(saved);
}

// Takes the packed data out of `saved` by swapping instead of copying; the caller gets back the
// packed and size of a fresh object. If no record or no memory is to be had, `saved` is left
// untouched.
void add_undo_text_curve_parameters(cruiser* text, text_curve_parameters& saved) {
  undo_record* r = new_record(kRecTextCurveParameters, text);
  if (!r) return;
  r->text_curve = new (std::nothrow) text_curve_parameters;
  if (!r->text_curve) return;
  std::swap(r->text_curve->packed, saved.packed);
  std::swap(r->text_curve->size, saved.size);
  r->text_curve->centre_x = saved.centre_x;
  r->text_curve->centre_y = saved.centre_y;
}

// Unlike the record functions, this one is told which frame to use and reports failure. Entries go
// to the tail and so keep the order of the calls.
bool add_undo_membership(undo_stack_entry* frame, cruiser* item, queue* predecessor) {
  if (!frame) return false;
  auto* r = new (std::nothrow) undo_membership;
  if (!r) return false;
  r->item = item;
  r->predecessor = predecessor;
  insqueue(frame->membership.prev, r);
  return true;
}

// True only if the main document's top frame matches in both kind and menu text; an empty stack
// gives false.
bool check_last_undo(short kind, short menu_text_id) {
  undo_stack_entry* f = top_undo_frame(canvas::main_buffer);
  return f && f->kind == kind && f->menu_text_id == menu_text_id;
}
