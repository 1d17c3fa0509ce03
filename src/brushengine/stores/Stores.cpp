#include "brushengine/stores/Stores.h"

#include "brushengine/clone/CloneOffsets.h"
#include "brushengine/core/EngineQueries.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/core/PenProcedures.h"
#include "brushengine/core/PenSpans.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "raster/BrushState.h"
#include "raster/tiles/PictureDatabase.h"

namespace {

picture* AsPicture(void* p) { return static_cast<picture*>(p); }
pen_header* AsPen(void* p) { return static_cast<pen_header*>(p); }

// ---- Saving tiles for undo ----

canvas* DrawingBuffer() { return glbTessary.main_drawing_buffer ? *glbTessary.main_drawing_buffer : nullptr; }
bool StrokeUndo() { return glbTessary.main_drawing_undo && *glbTessary.main_drawing_undo; }
// Undo is saved for this stroke and the drawing buffer does not suppress it (the auto-painting
// stroker does while it paints).
bool SaveForUndo() {
  const canvas* buffer = DrawingBuffer();
  return StrokeUndo() && !(buffer && buffer->undo_suspended);
}

// The plane of the drawing buffer's newest undo frame that keeps copies of `live`, a plane of
// `p`. A tile is saved only into the copy of its own plane, never into another.
picture_database* FramePlaneFor(undo_stack_entry* f, const picture* p, const IPictureDatabase* live) {
  if (live == p->color_db) return &f->ud;
  if (live == p->mask_db) return f->has_uwd ? &f->uwd : nullptr;
  if (live == p->depth_db) return f->has_udd ? &f->udd : nullptr;
  if (live == p->wet_db) return f->has_ufd ? &f->ufd : nullptr;
  if (live == p->marker_wet_db) return f->has_utd ? &f->utd : nullptr;
  return nullptr;
}

// Readies tile (column, row) of `live` for writing, saving it first when `save`; `undo` is the
// frame's copy to save into (none: the host picks the frame's colour copy). True when the tile may
// be painted.
bool Touch(IPictureDatabase* live, const tileinfo* t, bool save, IPictureDatabase* undo) {
  if (!glbFunc.touch_tile) {
    if (save) return false;
    return RIP_load_tile(live, t->column, t->row, true, false) != nullptr;
  }
  return !glbFunc.touch_tile(live, t->column, t->row, save, undo);
}

// Saves the tile of a plane of the picture into its own copy in the undo frame.
bool SavePlaneTile(const picture* p, IPictureDatabase* live, const tileinfo* t) {
  const bool save = SaveForUndo();
  IPictureDatabase* undo = nullptr;
  if (save) {
    canvas* buffer = DrawingBuffer();
    if (undo_stack_entry* f = buffer ? top_undo_frame(buffer) : nullptr) {
      // A frame without a copy of this plane cannot take the tile.
      picture_database* copy = FramePlaneFor(f, p, live);
      if (!copy || !copy->valid()) return false;
      undo = *copy;
    } else if (live != p->color_db) {
      // Without a frame the host would fall back on a colour copy, which is no place for this plane.
      return false;
    }
  }
  return Touch(live, t, save, undo);
}

void Paint(TileProc proc, contextinfo* c, tileinfo* t) {
  if (!proc) return;
  const Rect& r = *c->rect;
  const Point corner{short(r.top - t->origin_v), short(r.left - t->origin_h)};
  proc(AsPen(c->pen), corner, t, c->picture, c->brush_state);
}

// ---- The stores' shared course ----

struct StoreJob {
  int16_t plane_set;
  TileWalkProc tile_proc;
  bool update_clone;
};

// The dab's rectangle, when it reaches into the picture.
bool DabRect(void* pen, Point where, picture* p, Rect* r) {
  get_pen_rect(AsPen(pen), where, r);
  short rows = 0, columns = 0;
  if (!glbFunc.kdwGetPictureSize || glbFunc.kdwGetPictureSize(p, &rows, &columns) != 0) return false;
  return r->top < rows && r->bottom >= 0 && r->left < columns && r->right >= 0;
}

void Walk(const StoreJob& job, void* pen, Rect* r, picture* p, BrushStateRec* state) {
  contextinfo c;
  c.picture = p;
  c.plane_set = job.plane_set;
  c.rect = r;
  c.brush_state = state;
  c.pen = pen;
  for_all_tiles_touching_rect(&c, job.tile_proc);
}

void TouchCanvas() {
  if (glbFunc.kdwTouchCanvas) glbFunc.kdwTouchCanvas();
}

void RunStore(const StoreJob& job, void* pen, Point where, picture* p, BrushStateRec* state) {
  if (!pen || !p) return;
  if (job.update_clone) update_clone_offsets(where, false);
  update_grain_offsets();
  Rect r;
  if (!DabRect(pen, where, p, &r)) return;
  if (state && state->clone_sample && glbFunc.clone_screen_update) glbFunc.clone_screen_update(where);
  TouchCanvas();
  Walk(job, pen, &r, p, state);
}

// The watercolour stores diffuse after the stroke unless the variant's post-diffuse is off.
void SetWetMode(BrushStateRec* state) {
  if (state && glbTessary.bdef) state->wet_mode = glbTessary.bdef->post_diffuse <= 0 ? 2 : 0;
}

bool IsWatercolourLayer(const picture* p) { return kind_of(p).medium == LayerMedium::kWatercolour; }

}  // namespace

// Saves a plane's tile for undo as SavePlaneTile does, with the tile reloaded and locked while it is saved,
// so that saving (which may page other tiles out) cannot take it away. The walk's own lock stays.
bool save_plane_tile_for_undo(const picture* p, IPictureDatabase* live, const tileinfo* t) {
  if (!live) return false;
  ITile* tile = RIP_load_tile(live, t->column, t->row, false, false);
  if (!tile) return false;
  const bool was_locked = tile->GetFlag(kTileLocked);
  tile->Lock();
  const bool ok = SavePlaneTile(p, live, t);
  if (!was_locked) tile->Unlock();
  return ok;
}

// ---- Tile procedures ----

void pen_store_tile_proc(contextinfo* c, tileinfo* t) {
  if (!save_plane_tile_for_undo(c->picture, t->database[0], t)) return;
  if (!t->tile[0]) return;
  Paint(tileproc, c, t);
}

void pen_depth_store_tile_proc(contextinfo* c, tileinfo* t) {
  ITile* tile = RIP_load_tile(t->database[0], t->column, t->row, false, false);
  if (!tile) return;
  const bool was_locked = tile->GetFlag(kTileLocked);
  tile->Lock();
  const bool ok = SavePlaneTile(c->picture, c->picture->depth_db, t);
  if (!was_locked) tile->Unlock();
  if (!ok || !t->tile[2]) return;
  Paint(impastotileproc, c, t);
}

void pen_mask_store_tile_proc(contextinfo* c, tileinfo* t) {
  // The frame opened for a mask stroke keeps the painted plane as its colour copy.
  if (!Touch(t->database[0], t, StrokeUndo(), nullptr)) return;
  if (!t->tile[0]) return;
  Paint(tileproc, c, t);
}

void wet_store_tile_proc(contextinfo* c, tileinfo* t) {
  for (int slot : {0, 2, 1})
    if (!save_plane_tile_for_undo(c->picture, t->database[slot], t)) return;
  if (!t->tile[0] || !t->tile[1] || !t->tile[2]) return;
  Paint(tileproc, c, t);
}

void digital_wet_store_tile_proc(contextinfo* c, tileinfo* t) {
  if (!t->tile[0] || !t->tile[3]) return;
  const BrushDefinition* b = glbTessary.bdef;
  bool ok;
  if (b && b->is_marker_brush()) {
    // The marker's wet plane is not kept by undo; its colour is.
    ok = Touch(t->database[3], t, false, nullptr) && save_plane_tile_for_undo(c->picture, t->database[0], t);
  } else {
    ok = save_plane_tile_for_undo(c->picture, t->database[3], t);
  }
  if (ok) Paint(tileproc, c, t);
}

void eraser_store_tile_proc(contextinfo* c, tileinfo* t) {
  if (!t->tile[0]) return;
  if (!save_plane_tile_for_undo(c->picture, t->database[0], t)) return;
  for (int slot : {2, 1, 3}) {
    if (!t->database[slot]) continue;
    if (!t->tile[slot] || !save_plane_tile_for_undo(c->picture, t->database[slot], t)) return;
  }
  Paint(tileproc, c, t);
}

// ---- Stores ----

void pen_store(void* pen, Point where, void*, void* pict, BrushStateRec* state) {
  RunStore({kPlaneSetColour, pen_store_tile_proc, true}, pen, where, AsPicture(pict), state);
}

void pen_mask_store(void* pen, Point where, void*, void* pict, BrushStateRec* state) {
  RunStore({kPlaneSetMask, pen_mask_store_tile_proc, true}, pen, where, AsPicture(pict), state);
}

void digital_wet_store(void* pen, Point where, void*, void* pict, BrushStateRec* state) {
  SetWetMode(state);
  RunStore({kPlaneSetColour, digital_wet_store_tile_proc, true}, pen, where, AsPicture(pict), state);
}

void wet_store(void* pen, Point where, void*, void* pict, BrushStateRec* state) {
  SetWetMode(state);
  picture* p = AsPicture(pict);
  if (!p || !IsWatercolourLayer(p)) return;
  RunStore({kPlaneSetWet, wet_store_tile_proc, true}, pen, where, p, state);
}

void eraser_store(void* pen, Point where, void*, void* pict, BrushStateRec* state) {
  picture* p = AsPicture(pict);
  if (!p) return;
  int16_t set = kPlaneSetEverything;
  if (IsWatercolourLayer(p)) {
    set = kPlaneSetWet;
    SetWetMode(state);
  }
  RunStore({set, eraser_store_tile_proc, true}, pen, where, p, state);
}

void pen_depth_store(void* pen, Point where, void*, void* pict, BrushStateRec* state) {
  picture* p = AsPicture(pict);
  if (!pen || !p) return;
  update_grain_offsets();
  Rect r;
  if (!DabRect(pen, where, p, &r)) return;
  if (state && state->clone_sample && glbFunc.clone_screen_update) glbFunc.clone_screen_update(where);
  TouchCanvas();
  if (glbFunc.load_averaged_pixel_depth) {
    const long radius = long(0.66 * get_brush_radius() + 0.5);  // 0.66 x radius, 16.16
    z_average = int32_t(glbFunc.load_averaged_pixel_depth(p, where.h, where.v, radius));
  }
  if (!impastovectorproc || !p->depth_db.valid()) return;
  Walk({kPlaneSetDepth, pen_depth_store_tile_proc, false}, pen, &r, p, state);
}
