#include "brushengine/core/TileWalk.h"

#include <algorithm>
#include <iterator>

#include "brushengine/core/HostRecords.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/records/DigitalWet.h"
#include "picture/model/Picture.h"
#include "picture/records/UserMask.h"
#include "raster/BrushState.h"
#include "raster/tiles/PictureDatabase.h"

namespace {

// Where a slot's database comes from.
enum class Source : uint8_t {
  none,
  colour,
  mask,
  depth,
  wet,
  depth_for_wet_remove_else_mask,  // the depth plane for pen type 23 ("WetRemoveDensity")
  mask_for_liquid_ink_else_wet,    // the mask plane for the liquid-ink dab types
  digital_wet_plane,               // a digital-wet brush's wet plane (the fifth for markers)
  drawing_target,                  // the drawing mask's own plane, or the drawing picture's colour
};

// What a set checks before the walk.
enum Check : uint8_t {
  kNoCheck = 0,
  kRefuseMaskTarget = 1,       // a drawing mask of non-zero kind is set
  kDigitalWetIgnoresMask = 2,  // ...unless the brush is a digital-wet brush
  kAllPlanesValid = 4,         // every slot the set names must exist and be valid
  kColourValid = 8,            // the picture's colour plane must be valid
  kRefuseMaskKindAbove4 = 16,
  kSetsMaskStep = 32,  // tells the brush state how the mask methods address their byte
};

struct PlaneSetRow {
  int16_t set;
  Source slot[4];
  uint8_t checks;
};

using enum Source;
constexpr PlaneSetRow kPlaneSets[] = {
    {kPlaneSetColour,
     {colour, none, none, digital_wet_plane},
     kRefuseMaskTarget | kDigitalWetIgnoresMask | kSetsMaskStep},
    {kPlaneSetWet,
     {colour, depth_for_wet_remove_else_mask, mask_for_liquid_ink_else_wet, none},
     kRefuseMaskTarget | kAllPlanesValid | kSetsMaskStep},
    {kPlaneSetMask, {drawing_target, none, none, none}, kRefuseMaskKindAbove4 | kSetsMaskStep},
    {kPlaneSetWetOnly, {wet, none, none, none}, kColourValid},
    {kPlaneSetDepth, {colour, none, depth, none}, kRefuseMaskTarget | kAllPlanesValid | kSetsMaskStep},
    {kPlaneSetEverything, {colour, mask, depth, wet}, kNoCheck},
};

const PlaneSetRow* FindPlaneSet(int16_t set) {
  auto it = std::find_if(std::begin(kPlaneSets), std::end(kPlaneSets),
                         [set](const PlaneSetRow& r) { return r.set == set; });
  return it == std::end(kPlaneSets) ? nullptr : &*it;
}

constexpr int kWetRemoveDensity = 23;

const BrushDefinition* Brush() { return glbTessary.bdef; }
mask_entry* DrawingMask() { return glbTessary.main_drawing_mask ? *glbTessary.main_drawing_mask : nullptr; }
int DrawingMaskKind() {
  const mask_entry* m = DrawingMask();
  return m && m->mask ? m->type : 0;
}
bool OwnMaskPlane(int kind) { return kind >= 2 && kind <= 4; }

// The database of a slot; none where the picture lacks the plane.
IPictureDatabase* SlotDatabase(Source s, picture* p) {
  const BrushDefinition* b = Brush();
  switch (s) {
    case none:
      return nullptr;
    case colour:
      return p->color_db;
    case mask:
      return p->mask_db;
    case depth:
      return p->depth_db;
    case wet:
      return p->wet_db;
    case depth_for_wet_remove_else_mask:
      return b && b->pen_type == kWetRemoveDensity ? p->depth_db : p->mask_db;
    case mask_for_liquid_ink_else_wet:
      return b && b->is_liquid_ink_brush() ? p->mask_db : p->wet_db;
    case digital_wet_plane:
      if (!b || !b->is_digital_wet_brush() || !p->digital_wet) return nullptr;
      p->digital_wet->diffusePending = !b->is_marker_brush();
      return b->is_marker_brush() ? p->marker_wet_db : p->wet_db;
    case drawing_target: {
      if (OwnMaskPlane(DrawingMaskKind())) return DrawingMask()->mask->database;
      picture* target = glbTessary.main_drawing_picture ? *glbTessary.main_drawing_picture : nullptr;
      return target ? static_cast<IPictureDatabase*>(target->color_db) : nullptr;
    }
  }
  return nullptr;
}

bool Usable(const IPictureDatabase* d) { return d && d->IsValid(); }

// Fills the tileinfo's databases and width; false when the set refuses.
bool PickDatabases(const contextinfo& c, tileinfo& t) {
  const PlaneSetRow* row = FindPlaneSet(c.plane_set);
  if (!row || !c.picture || !c.rect) return false;
  const int mask_kind = DrawingMaskKind();
  const BrushDefinition* b = Brush();
  if ((row->checks & kRefuseMaskTarget) && mask_kind != 0 &&
      !((row->checks & kDigitalWetIgnoresMask) && b && b->is_digital_wet_brush()))
    return false;
  if ((row->checks & kRefuseMaskKindAbove4) && mask_kind > 4) return false;
  if ((row->checks & kColourValid) && !c.picture->color_db.valid()) return false;
  for (int i = 0; i < 4; ++i) {
    t.database[i] = SlotDatabase(row->slot[i], c.picture);
    if ((row->checks & kAllPlanesValid) && row->slot[i] != none && !Usable(t.database[i])) return false;
  }
  if (!Usable(t.database[0])) return false;
  const bool packed = row->slot[0] == drawing_target && OwnMaskPlane(mask_kind);
  t.width = packed ? kPackedMaskTileWidth : int16_t(kTileSide);
  if ((row->checks & kSetsMaskStep) && c.brush_state) {
    const bool selection_byte = row->slot[0] == drawing_target && !packed;
    c.brush_state->mask_step = packed ? 1 : 4;
    c.brush_state->mask_channel = selection_byte ? 3 : 0;
  }
  return true;
}

// The tile a database holds at (column, row), loaded when it is not in memory; none outside the
// database's own grid.
ITile* TileAt(IPictureDatabase* d, int column, int row) {
  if (column >= d->GetXTiles() || row >= d->GetYTiles()) return nullptr;
  if (ITile* held = d->ControlAt(column, row)->GetTile()) return held;
  return d->load_tile(short(column), short(row), false, false);
}

}  // namespace

void for_all_tiles_touching_rect(contextinfo* context, TileWalkProc proc) {
  tileinfo t{};
  t.plane_set = context->plane_set;
  if (!PickDatabases(*context, t)) return;
  IPictureDatabase* grid = t.database[0];
  const Rect& r = *context->rect;
  const int width = t.width;
  // Truncating divisions: a rectangle ending at 0 still names tile 0, where nothing is painted.
  int first_column = r.left / width, last_column = (r.right - 1) / width;
  int first_row = r.top / kTileSide, last_row = (r.bottom - 1) / kTileSide;
  const int across = grid->GetXTiles(), down = grid->GetYTiles();
  if (first_column >= across || last_column < 0 || first_row >= down || last_row < 0) return;
  first_column = std::max(first_column, 0);
  first_row = std::max(first_row, 0);
  last_column = std::min(last_column, across - 1);
  last_row = std::min(last_row, down - 1);

  t.height = kTileSide;
  for (int row = first_row; row <= last_row; ++row) {
    for (int column = first_column; column <= last_column; ++column) {
      bool locked_here[4] = {};
      for (int i = 0; i < 4; ++i) {
        t.tile[i] = t.database[i] ? TileAt(t.database[i], column, row) : nullptr;
        if (t.tile[i] && !t.tile[i]->GetFlag(kTileLocked)) {
          t.tile[i]->Lock();
          locked_here[i] = true;
        }
      }
      t.origin_h = int16_t(column * width);
      t.origin_v = int16_t(row * kTileSide);
      t.column = int16_t(column);
      t.row = int16_t(row);
      proc(context, &t);
      for (int i = 0; i < 4; ++i)
        if (locked_here[i]) t.tile[i]->Unlock();
    }
  }
}
