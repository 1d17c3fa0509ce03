/*
 * Works out the direction and axes of a spray, the clone colour a point takes and the pixels a
 * tile walk may paint. PlaneSetFor picks a plane set; PrepareTile reads the set from the walk's
 * context, saves undo and points a TileTarget at the tile's data. DepthPass sets the
 * override_depth flag that PlaneSetFor tests first, so a pass must be alive before the plane set
 * is chosen.
 */
#include "brushes/AirbrushShared.h"

#include <cmath>

#include "brushengine/clone/CloneMapping.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/core/MixRoutines.h"
#include "brushengine/core/TileWalk.h"
#include "brushengine/stores/Stores.h"
#include "brushengine/ColourJitter.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/Picture.h"
#include "picture/records/UserMask.h"
#include "raster/BrushState.h"
#include "raster/tiles/PictureDatabase.h"

namespace airbrush {

// The result has unit length, which CrossAxes relies on. Tilt π/2 at bearing 0 gives (-1, 0, 0),
// or (1, 0, 0) mirrored; z keeps its sign either way.
CVector3D PenAxis(float tilt, float bearing, bool mirror) {
  CVector3D d(-std::sin(tilt) * std::cos(bearing), std::sin(tilt) * std::sin(bearing), -std::cos(tilt));
  if (mirror) d.x = -d.x, d.y = -d.y;
  return d;
}

void CrossAxes(const CVector3D& d, float scale, CVector3D& u, CVector3D& w) {
  CVector3D across = CVector3D(0, 0, 1).Cross(d);
  // A vertical axis has a zero cross product with z, which gives no direction to normalise.
  if (across.IsZero()) {
    u = CVector3D(scale, 0, 0);
    w = CVector3D(0, scale, 0);
    return;
  }
  across.Unitize();
  u = across * scale;
  w = d.Cross(across) * scale;
}

bool CloneColour(picture* drawing, canvas* doc, float x, float y, CPixel& out) {
  picture* clone = glbTessary.clone_source ? *glbTessary.clone_source : nullptr;
  if (!Definition().clone_sample || !clone) return false;
  int32_t at[2] = {int32_t(x * 65536), int32_t(y * 65536)};
  // A picture other than the canvas has its coordinates shifted by the origin, in whole pixels,
  // before the clone mapping.
  if (drawing != doc && glbFunc.GetOrgX && glbFunc.GetOrgY) {
    at[0] += int32_t(glbFunc.GetOrgX(nullptr)) * 65536;
    at[1] += int32_t(glbFunc.GetOrgY(nullptr)) * 65536;
  }
  int32_t mapped[2];
  map_clone_fixed(at, mapped);
  uint32_t value = 0;
  if (clone->is_document && glbFunc.pb_get_tmap_composited)
    value = glbFunc.pb_get_tmap_composited(static_cast<canvas*>(clone), mapped[0], mapped[1]);
  else if (glbFunc.pb_get_tmap) value = glbFunc.pb_get_tmap(clone, mapped[0], mapped[1]);
  out = CPixel{value};
  return true;
}

int16_t PlaneSetFor(picture* p, canvas* doc, bool watercolour) {
  // The order decides: a depth pass wins over a mask entry, and a mask entry over watercolour.
  if (override_depth) return kPlaneSetDepth;
  const mask_entry* m = glbTessary.main_drawing_mask ? *glbTessary.main_drawing_mask : nullptr;
  if (m && m->mask && m->type >= kMaskFloater && m->type <= kMaskLayer) return kPlaneSetMask;
  if (watercolour && p && p != doc && kind_of(p).medium == LayerMedium::kWatercolour) return kPlaneSetWet;
  return kPlaneSetColour;
}

namespace {

void ViewTile(CPicture& view, ITile* tile) {
  view.Init(kTileSide, kTileSide, reinterpret_cast<CPixel*>(tile->GetData()));
}

bool StrokeUndo() { return glbTessary.main_drawing_undo && *glbTessary.main_drawing_undo; }

}  // namespace

bool PrepareTile(contextinfo* c, tileinfo* t, canvas* doc, TileTarget& out) {
  picture* p = c->picture;
  // Cuts the tile to the picture: a tile 128 wide at origin_h 100 in a picture 150 wide keeps 50
  // columns.
  out.bounds = CRect(0, 0, std::min<int>(t->height, p->height - t->origin_v),
                     std::min<int>(t->width, p->width - t->origin_h));
  switch (c->plane_set) {
    case kPlaneSetColour:
      if (!t->tile[0] || !save_plane_tile_for_undo(p, t->database[0], t)) return false;
      ViewTile(out.picture, t->tile[0]);
      break;
    case kPlaneSetWet:
      // Dye and water change together, so the tile is refused at the first plane that lacks pixels
      // or cannot be saved.
      for (int slot : {0, 2, 1})
        if (!t->tile[slot] || !save_plane_tile_for_undo(p, t->database[slot], t)) return false;
      ViewTile(out.picture, t->tile[2]);
      ViewTile(out.water, t->tile[1]);
      out.watercolour = true;
      break;
    case kPlaneSetMask:
      if (!t->tile[0]) return false;
      out.maskMode = true;
      if (c->brush_state && c->brush_state->mask_step == 1) {
        // A mask channel's own plane: the stroke's frame keeps it as its colour copy.
        IPictureDatabase* live = t->database[0];
        if (!live) return false;
        // A true result from touch_tile means refusal; without that hook the tile is refused when
        // the stroke keeps undo.
        if (glbFunc.touch_tile ? glbFunc.touch_tile(live, t->column, t->row, StrokeUndo(), nullptr)
                               : StrokeUndo())
          return false;
        out.mask.Init(t->height, t->width, reinterpret_cast<unsigned char*>(t->tile[0]->GetData()));
        out.mask8 = true;
        out.bounds = CRect(0, 0, std::min<int>(t->height, p->height - t->origin_v),
                           std::min<int>(t->width, p->width - t->origin_h));
      } else {
        if (!save_plane_tile_for_undo(p, t->database[0], t)) return false;
        ViewTile(out.picture, t->tile[0]);
      }
      break;
    case kPlaneSetDepth:
      if (!t->tile[0] || !t->tile[2]) return false;
      // Undo goes through the picture's depth database, while the pixels painted are those of slot
      // 2.
      if (!save_plane_tile_for_undo(p, p->depth_db, t)) return false;
      ViewTile(out.picture, t->tile[2]);
      break;
    default:
      return false;
  }
  if (out.bounds.Null() || out.bounds.right <= 0 || out.bounds.bottom <= 0) return false;
  if (p != doc || c->plane_set == kPlaneSetDepth || c->plane_set == kPlaneSetMask) {
    out.selection = doc;
    out.dh = short(p->origin_h + t->origin_h);
    out.dv = short(p->origin_v + t->origin_v);
  }
  return true;
}

float ProfileDensity(int32_t profile, float tau) {
  // At tau 0.5 profiles 1, 2, 4, 5 and 6 give 0.25, 0.5, 0.75, 0.25 and 1; profile 5 is densest at
  // the edge.
  switch (profile) {
    case 1:
      return tau * tau;
    case 2:
      return tau * tau * (3 - 2 * tau);
    case 4:
      return 1 - (1 - tau) * (1 - tau);
    case 5:
      return (1 - tau) * (1 - tau);
    case 6:
      return 1;
    default:  // 3, and the profiles without a law of their own
      return tau;
  }
}

DepthPass::DepthPass() {
  override_depth = true;
  if (pBSR) pBSR->depth_drawing = 1;
}

// Clears the flags instead of restoring them, so passes must not nest: an inner one would end the
// outer.
DepthPass::~DepthPass() {
  override_depth = false;
  if (pBSR) pBSR->depth_drawing = 0;
}

void PaintPlanes(picture* p, bool& colour, bool& depth) {
  const BrushDefinition& d = Definition();
  // Mask 2 paints depth alone and mask 3 both; without a depth plane either one paints colour.
  depth = (d.z_drawing_mask & 0x02) && p && p->depth_db.valid();
  colour = !depth || (d.z_drawing_mask & 0x01);
}

}  // namespace airbrush
