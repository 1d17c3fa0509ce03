/*
 * Touches the tiles under a rectangle so they can be saved for undo: touch_rect fills a walk
 * context and gives it to the tile walker, whose callback routes each tile by plane number to the
 * picture's matching database, or to the walk's own database for plane 2.
 */
#include "brushengine/stores/TouchRect.h"

#include "brushengine/core/HostRecords.h"
#include "brushengine/stores/Stores.h"
#include "picture/model/Picture.h"
#include "raster/tiles/PictureDatabase.h"

namespace {

// The drawing mask's own plane is saved as the frame's colour copy, as a mask stroke's tiles are.
void TouchWalkPlane(tileinfo* t) {
  // A missing host flag counts as no undo saving.
  const bool save = glbTessary.main_drawing_undo && *glbTessary.main_drawing_undo;
  if (glbFunc.touch_tile) {
    glbFunc.touch_tile(t->database[0], t->column, t->row, save, nullptr);
  } else if (!save) {
    RIP_load_tile(t->database[0], t->column, t->row, true, false);
  }
}

}  // namespace

void touch_rect_tile_proc(contextinfo* c, tileinfo* t) {
  picture* p = c->picture;
  switch (c->plane_set) {
    case 0:
      save_plane_tile_for_undo(p, p->color_db, t);
      return;
    case 1:
      save_plane_tile_for_undo(p, p->mask_db, t);
      return;
    case 2:
      TouchWalkPlane(t);
      return;
    case 3:
      save_plane_tile_for_undo(p, p->wet_db, t);
      return;
    case 4:
      save_plane_tile_for_undo(p, p->depth_db, t);
      return;
    default:
      return;
  }
}

void touch_rect(Rect* rect, picture* p, short plane) {
  if (!rect || !p) return;
  if (glbFunc.set_drawing_buffer) glbFunc.set_drawing_buffer();
  // The context lives on this stack frame, so the callback must not keep its address after the
  // walk.
  contextinfo c;
  c.picture = p;
  c.plane_set = plane;
  c.rect = rect;
  c.brush_state = glbTessary.BSR;
  for_all_tiles_touching_rect(&c, touch_rect_tile_proc);
}
