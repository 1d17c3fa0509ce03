// Wet paint for display: a scratch copy of a colour tile with the wet paint applied over the part
// that is shown, so that the colour plane itself stays as it is until the paint dries.
#include <algorithm>
#include <cstring>

#include "picture/display/BandImaging.h"
#include "picture/model/Canvas.h"
#include "picture/records/DigitalWet.h"
#include "picture/display/RasterizeAveraging.h"
#include "raster/RIP.h"

namespace {

bool display_wet(canvas* doc, picture* p, ITile* tile, short tile_row, short tile_column, Rect* area,
                 bool marker, bool layer_form) {
  if (!p || !tile || !area || !p->digital_wet) return false;
  ITile*& scratch = marker ? marker_tile : wet_tile;
  picture_database& plane = marker ? p->marker_wet_db : p->wet_db;
  long const fringe = marker ? 0 : global_wet_fringe;
  IPictureDatabase* wet = plane.valid() ? static_cast<IPictureDatabase*>(plane) : nullptr;
  if (!wet || tile_column < 0 || tile_row < 0 || tile_column >= wet->GetXTiles() ||
      tile_row >= wet->GetYTiles())
    return false;
  if (wet->ControlAt(tile_column, tile_row)->IsConstant()) return false;
  if (!scratch) scratch = RIP_grab_tile();
  if (!scratch) return false;

  bool const was_locked = tile->GetFlag(kTileLocked);
  tile->Lock();
  ITile* wet_source = RIP_load_tile(wet, tile_column, tile_row, false, false);
  if (!was_locked) tile->Unlock();
  if (!wet_source) return false;

  Rect r = *area;
  // The rasterizer may sample a pixel above or left of the part (the shown rectangle is rounded
  // outward); a layer at a fractional zoom reaches back by up to one window pixel's worth.
  int reach = 1;
  if (layer_form) reach = doc->zoom > 0 ? int(1.0 / (doc->zoom / 65536.0) + 1.0) : 1;
  r.top = short(std::max(r.top - reach, 0));
  r.left = short(std::max(r.left - reach, 0));
  adjust_rect_for_areaav(r, doc->zoom);
  r = {std::max<short>(r.top, 0), std::max<short>(r.left, 0), std::min<short>(r.bottom, kTileSide),
       std::min<short>(r.right, kTileSide)};
  int const n = r.right - r.left;
  if (n <= 0 || r.top >= r.bottom) return false;
  for (int y = r.top; y < r.bottom; ++y) {
    uint32_t* out = scratch->GetData() + y * kTileSide + r.left;
    std::memmove(out, tile->Row(y) + r.left, size_t(n) * 4);
    uint32_t* paint = wet_source->Row(y) + r.left;
    if (layer_form) p->digital_wet->ApplyWetPaintLayer(out, paint, n, fringe);
    else p->digital_wet->ApplyWetPaint(out, paint, n, fringe);
  }
  return true;
}

}  // namespace

bool canvas::DisplayWetData(picture* pic, ITile* tile, short tile_row, short tile_column, Rect* area,
                            bool marker) {
  return display_wet(this, pic, tile, tile_row, tile_column, area, marker, false);
}

bool canvas::DisplayWetDataLayer(picture* pic, ITile* tile, short tile_row, short tile_column, Rect* area,
                                 bool marker) {
  return display_wet(this, pic, tile, tile_row, tile_column, area, marker, true);
}
