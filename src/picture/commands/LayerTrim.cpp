/*
 * Shifts a layer's pixels in two passes over each valid plane, rows up and then columns left, with
 * one scratch buffer serving both. Only then are the layer's size, origin and content offsets
 * rewritten, because both passes and the tile counts still need the old size.
 */
#include "picture/commands/LayerTrim.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "picture/commands/LayerBounds.h"
#include "picture/model/Picture.h"
#include "raster/tiles/TileManager.h"

namespace {

// Every plane moves with the content; leaving one behind would misalign it with the others.
constexpr picture_database picture::*kTrimmedPlanes[] = {
    &picture::color_db, &picture::mask_db, &picture::depth_db, &picture::wet_db, &picture::marker_wet_db};

// Rounds up, so kTileSide + 1 pixels count as 2 tiles, and never gives less than 1, so an empty
// extent still keeps a tile.
int tiles_for(int pixels) { return std::max(1, (pixels + kTileSide - 1) / kTileSide); }

// Going from the top down is what makes the overlap harmless: a row is read before anything is
// written to it. With oy = 2 and h = 3, rows 2 to 4 land in 0 to 2, then rows 3 and 4 get the fill
// value.
void move_rows_up(IPictureDatabase* d, int oy, int h, int full_width, uint32_t* row) {
  for (int y = 0; y < h; ++y) {
    d->pb_get(y + oy, 0, full_width, row);
    d->pb_put(y, 0, full_width, row);
  }
  std::fill_n(row, full_width, d->GetConstValue());
  for (int y = h; y < h + oy; ++y) d->pb_put(y, 0, full_width, row);
}

// Touches the top h rows only, so it relies on the content already standing at row 0.
void move_columns_left(IPictureDatabase* d, int ox, int w, int h, uint32_t* column) {
  for (int x = 0; x < w; ++x) {
    d->pb_get_column(0, x + ox, h, column);
    d->pb_put_column(0, x, h, column);
  }
  std::fill_n(column, h, d->GetConstValue());
  for (int x = w; x < w + ox; ++x) d->pb_put_column(0, x, h, column);
}

}  // namespace

bool convert_layer_to_floater(layer* l) {
  if (!l) return false;
  recompute_mask_bounds(l, false);
  // The bounds share the origin's coordinates; subtracting it gives the content's place within the
  // planes.
  int const ox = l->bounds.left - l->origin_h, oy = l->bounds.top - l->origin_v;
  l->content_left = short(ox);
  l->content_top = short(oy);
  int const w = l->bounds.right - l->bounds.left, h = l->bounds.bottom - l->bounds.top;
  // Sized for the longer side because it holds a full row first and a column later. It is obtained
  // before any pixel moves, so a failure leaves the planes unshifted.
  std::unique_ptr<uint32_t[]> buffer(new (std::nothrow) uint32_t[size_t(std::max(l->width, l->height))]);
  if (!buffer) return false;

  std::vector<IPictureDatabase*> planes;
  for (auto member : kTrimmedPlanes) {
    picture_database& p = l->*member;
    if (p.valid()) planes.push_back(p);
  }
  // Rows filled below the content stay inside the picture: oy + h never exceeds its height.
  if (oy > 0) {
    for (IPictureDatabase* d : planes) move_rows_up(d, oy, h, l->width, buffer.get());
  }
  if (ox > 0) {
    for (IPictureDatabase* d : planes) move_columns_left(d, ox, w, h, buffer.get());
  }

  int const extra_rows = tiles_for(l->height) - tiles_for(h);
  int const extra_columns = tiles_for(l->width) - tiles_for(w);
  l->width = short(w);
  l->height = short(h);
  l->floating = 0;
  l->origin_h = l->bounds.left;
  l->origin_v = l->bounds.top;
  l->content_left = 0;
  l->content_top = 0;
  if (extra_rows > 0 || extra_columns > 0) {
    for (IPictureDatabase* d : planes) d->resize_database(0, 0, short(-extra_rows), short(-extra_columns));
  }
  return true;
}
