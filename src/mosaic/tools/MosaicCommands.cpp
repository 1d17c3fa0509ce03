/*
 * Changes a mosaic document a whole step at a time and erases or recolours single tiles.
 * Whole-document commands alter the tile list or grout, refresh the pixels where needed and then
 * record a token, so a played token and a dialog take the same path. Undo work sits between
 * init_other_undo and done_with_undo, and records go into top_undo_frame in that span. erase_tile
 * and recolour_tile neither open a frame nor record a token; their caller does that and passes the
 * frame in.
 */
#include "mosaic/tools/MosaicCommands.h"

#include <new>

#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "mosaic/TileGeometry.h"
#include "mosaic/TileRender.h"
#include "mosaic/tools/LayTiles.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "picture/records/UserMask.h"
#include "raster/tiles/PictureDatabase.h"
#include "selection/masks/MaskList.h"

namespace {

constexpr short kMaskNameList = 400;
constexpr short kMaskNameItem = 100;
constexpr short kIntoMaskProgressTitle = 470;

// The canvas in 16.16, the unit of tile bounds: 100 pixels wide gives a right edge of 6553600.
// Sides must stay below 32768 for the product to fit 32 bits.
fixed_bounds whole(canvas* doc) { return {0, 0, doc->width * 65536, doc->height * 65536}; }

void fill_with_grout(canvas* doc) {
  IPictureDatabase* db = doc->plane(kColourPlane);
  if (!db) return;
  std::vector<uint32_t> row(std::size_t(doc->width));
  uint32_t const grout = doc->paper_color & 0x00FFFFFFu;
  for (int v = 0; v < doc->height; ++v) {
    // The old row is read first because the top byte of each pixel survives: 0x80123456 under
    // grout 0xC0C0C0 becomes 0x80C0C0C0.
    db->pb_get(v, 0, doc->width, row.data());
    for (uint32_t& p : row) p = (p & 0xFF000000u) | grout;
    db->pb_put(v, 0, doc->width, row.data());
  }
  Rect r{0, 0, doc->height, doc->width};
  inval_picture_rect(doc, &r);
}

}  // namespace

bool init_mosaic(canvas* doc) {
  if (!doc || !alloc_td(doc)) return false;
  fill_with_grout(doc);
  rec_init_mosaic(doc->paper_color);
  return true;
}

bool play_init_mosaic(uint32_t grout) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return false;
  bool const framed = init_other_undo(doc, kUndoMosaicBuilt, kUndoTextInitMosaic, false);
  // The pixels are saved before init_mosaic overwrites them, and paper_color is set before it
  // because fill_with_grout reads the grout from there.
  if (framed) save_pixels_for_undo(doc, doc, nullptr, false);
  doc->paper_color = grout;
  bool ok = init_mosaic(doc) && rtb_setup(doc);
  if (framed) done_with_undo();
  doc->changed = true;
  return ok;
}

bool change_grout_colour(canvas* doc, uint32_t grout) {
  if (!doc) return false;
  if (init_other_undo(doc, kUndoGrout, kUndoTextGroutChange, false)) {
    top_undo_frame(doc)->saved_long = int32_t(doc->paper_color);
    done_with_undo();
  }
  doc->paper_color = grout | 0xFF000000u;
  rerender_mosaic_rect(doc, whole(doc), true);
  rec_grout_color_change(doc->paper_color);
  doc->changed = true;
  return true;
}

void erase_tile(canvas* doc, mosaic_tile* t, undo_stack_entry* frame) {
  // Bounds and predecessor are copied first: the tile may be freed below, and unlinking clears its
  // links. Once a record is made the frame holds the tile; otherwise it is freed here.
  fixed_bounds const box = t->outline ? t->outline->bounds : kEmptyFixedBounds;
  queue* predecessor = t->prev;
  remqueue(t);
  t->next = t->prev = nullptr;
  if (frame && add_undo_mosaic_tile(frame, t))
    static_cast<undo_mosaic_tile*>(frame->mosaic_tiles.prev)->predecessor = predecessor;
  else free_mosaic_tile(t);
  if (box.left <= box.right) rerender_mosaic_rect(doc, box, false);
  doc->changed = true;
}

// Does not repaint, so a caller can recolour many tiles and paint once. If the record cannot be
// allocated, the colour still changes, without undo.
void recolour_tile(mosaic_tile* t, uint32_t colour, undo_stack_entry* frame) {
  if (frame) {
    if (auto* r = new (std::nothrow) undo_mosaic_colour) {
      r->tile = t;
      r->attributes[0] = t->color;
      insqueue(frame->mosaic_colours.prev, r);
    }
  }
  t->color = colour;
}

bool reset_mosaic(canvas* doc) {
  if (!doc) return false;
  // The edge tiles go first, so the loop below does not put them into the undo step.
  turn_off_respect_edge(doc);
  queue* tiles = tile_list(doc);
  undo_stack_entry* frame = nullptr;
  while (!emptyqueue(tiles)) {
    auto* t = static_cast<mosaic_tile*>(tiles->next);
    if (!frame && init_other_undo(doc, kUndoMosaicErased, kUndoTextEraseTiles, false))
      frame = top_undo_frame(doc);
    // Tiles leave from the front, so each recorded predecessor is the list head. Putting A, B, C
    // back in reverse order, each after the head, gives A, B, C again.
    queue* predecessor = t->prev;
    remqueue(t);
    t->next = t->prev = nullptr;
    if (frame && add_undo_mosaic_tile(frame, t))
      static_cast<undo_mosaic_tile*>(frame->mosaic_tiles.prev)->predecessor = predecessor;
    else free_mosaic_tile(t);
  }
  if (frame) done_with_undo();
  mosaic_tool_state().respect_edge = false;
  fill_with_grout(doc);
  doc->changed = true;
  rec_reset_mosaic();
  return true;
}

bool rerender_whole_mosaic(canvas* doc) {
  if (!doc) return false;
  rerender_mosaic_rect(doc, whole(doc), true);
  doc->changed = true;
  rec_rerender_mosaic();
  return true;
}

bool tiles_into_mask(canvas* doc) {
  if (!doc) return false;
  TKVStringUTF8 name;
  unsigned char pname[256] = {};
  GetIndexString(pname, kMaskNameList, kMaskNameItem);
  user_mask* m = new_user_mask(doc, doc, pname);
  if (!m) return true;
  if (!new_mask(doc, doc, kMaskUser, pname, m)) {
    host_stop_alert(kAlertMaskListFull);
    return true;
  }
  std::vector<uint8_t> bytes;
  try {
    bytes.assign(std::size_t(doc->width) * std::size_t(doc->height), 0);
  } catch (std::bad_alloc const&) {
    return true;
  }
  // Render buffers that were already set up stay up for whoever made them; only buffers made here
  // are ended here.
  bool const own_buffers = !rtb_is_setup(doc);
  if ((!own_buffers || rtb_setup(doc)) && (coverage_of(doc) || alloc_td(doc))) {
    GetIndexString(name, 1, kIntoMaskProgressTitle);
    host_progress_start(name.ToUTF8().c_str());
    int const count = get_tile_count(doc);
    int index = 0;
    Rect const all{0, 0, doc->height, doc->width};
    queue* tiles = tile_list(doc);
    for (queue* q = tiles->next; q != tiles; q = q->next, ++index) {
      host_progress_fraction(float(index) / float(std::max(count, 1)));
      render_tile_user_mask(doc, static_cast<mosaic_tile*>(q), all, bytes.data());
    }
    host_progress_done();
    if (own_buffers) rtb_terminate();
  }
  m->database->pb_put_mask_packed_rows(0, 0, doc->width, doc->height, bytes.data(), doc->width);
  host_mask_list_reset();
  doc->changed = true;
  rec_render_tiles_into_mask();
  return true;
}

bool reset_coverage_plane(canvas* doc) {
  if (!doc) return false;
  // The result is kept so that rtb_setup is still tried when alloc_td fails.
  bool ok = alloc_td(doc);
  rec_alloc_fd();
  return rtb_setup(doc) && ok;
}

bool set_respect_edge(canvas* doc, bool on) {
  if (!doc) return false;
  MosaicToolState& m = mosaic_tool_state();
  if (on) turn_on_respect_edge(doc);
  else turn_off_respect_edge(doc);
  m.respect_edge = on;
  doc->changed = true;
  rec_respect_edge(on);
  return true;
}
