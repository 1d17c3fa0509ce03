#include "brushengine/stores/RegularTile.h"

#include <algorithm>

#include "brushengine/core/HostRecords.h"
#include "brushengine/core/PenProcedures.h"
#include "brushengine/core/PenSpans.h"
#include "brushengine/core/TileWalk.h"
#include "brushengine/vectors/ColourVectorMethods.h"
#include "picture/model/Picture.h"
#include "raster/BrushState.h"
#include "raster/tiles/Tile.h"

namespace {

struct SpanContext {
  ITile* tile = nullptr;
  ITile* depth_tile = nullptr;  // plane set 4 only
  uint32_t* dest_row = nullptr;
  uint32_t* depth_row = nullptr;
  uint32_t* selection_row = nullptr;
  int16_t selection_mode = 1;
  int16_t plane_set = 0;
  Point corner{0, 0};
  int16_t origin_h = 0;
  int16_t origin_v = 0;
  BrushStateRec* state = nullptr;
};

// The selection under a separate source's tile row; dabs are laid one at a time, so one will do.
uint32_t selection_row_buffer[kTileSide];

picture* MainDrawingPicture() {
  return glbTessary.main_drawing_picture ? *glbTessary.main_drawing_picture : nullptr;
}

// The runs of one dab in one tile, kept for pen_opacity_runs; a tile has at most kTileSide rows.
struct CollectedRuns {
  int count = 0;
  VectorBrushMessage runs[kTileSide];
};

// The dab's rows inside clip, the runs for_all_pen_spans would hand over with regtile_rowproc and
// regtile_spanproc, made in one loop rather than two calls a row.
void collect_runs(pen_header* pen, Point corner, const Rect& clip, ITile* tile, int16_t selection_mode,
                  int16_t origin_h, int16_t origin_v, CollectedRuns& r) {
  r.count = 0;
  const int top = std::max<int>(corner.v, clip.top), left = std::max<int>(corner.h, clip.left);
  const int bottom = std::max<int>(top, std::min<int>(corner.v + pen->nrows, clip.bottom));
  const int right = std::max<int>(left, std::min<int>(corner.h + pen->ncols, clip.right));
  if (right == left) return;
  uint8_t* coverage = pen_coverage(pen) + (left - corner.h);
  for (int y = top; y < bottom; ++y) {
    uint32_t* row = tile->Row(y);  // only the rows a dab reaches are written
    VectorBrushMessage& m = r.runs[r.count++];
    m = VectorBrushMessage{};
    m.flags = uint16_t(selection_mode);
    m.count = int16_t(right - left);
    m.dest = row + left;
    m.pen = coverage + (y - corner.v) * pen->ncols;
    m.selection = row + left;
    m.x = int16_t(left + origin_h);
    m.y = int16_t(y + origin_v);
  }
}

}  // namespace

void regtile_rowproc(short row, void* context) {
  auto* c = static_cast<SpanContext*>(context);
  // Only the rows a dab reaches are written: the rest of a new tile may stay pending.
  const int tile_row = c->corner.v + row;
  c->dest_row = c->tile->Row(tile_row);
  if (c->plane_set == kPlaneSetDepth) c->depth_row = c->depth_tile->Row(tile_row);
  c->selection_row = c->dest_row;
  if (c->state->separate_source && glbFunc.kdwGetPictureRow) {
    glbFunc.kdwGetPictureRow(MainDrawingPicture(), kCanvasUnderPicture,
                             short(row + c->corner.v + c->origin_v), c->origin_h, kTileSide,
                             selection_row_buffer);
    c->selection_row = selection_row_buffer;
  }
}

void regtile_spanproc(uint8_t* coverage, short count, short first_column, short row, void* context) {
  auto* c = static_cast<SpanContext*>(context);
  const int x = c->corner.h + first_column;
  VectorBrushMessage m{};
  m.flags = uint16_t(c->selection_mode);
  m.count = count;
  m.dest = c->dest_row + x;
  m.pen = coverage;
  m.selection = c->selection_row + x;
  m.x = int16_t(x + c->origin_h);
  m.y = int16_t(row + c->corner.v + c->origin_v);
  if (c->plane_set == kPlaneSetColour) {
    if (vectorproc) vectorproc(&m, c->state);
  } else if (c->plane_set == kPlaneSetDepth) {
    m.depth = c->depth_row + x;
    if (impastovectorproc) impastovectorproc(&m, c->state);
  }
}

void regular_tile(pen_header* pen, Point corner, tileinfo* t, picture* pict, BrushStateRec* state) {
  if (!pen || !t || !pict || !state) return;
  const int16_t selection_mode = state->selection_mode;
  const short v = corner.v, h = corner.h;
  if (!(h < t->width && h + pen->ncols > 0 && v < t->height && v + pen->nrows > 0)) return;
  if (!t->tile[0]) return;
  if (t->plane_set == kPlaneSetDepth && !t->tile[2]) return;

  // The picture may end inside its edge tiles.
  Rect clip{0, 0, short(std::min(kTileSide, pict->height - t->origin_v)),
            short(std::min(kTileSide, pict->width - t->origin_h))};
  // The span walker takes the hot spot's position and subtracts the hot-spot offsets again.
  const Point hot{short(v + pen->row_origin), short(h + pen->col_origin)};
  // The common plain dab: its rows go to the method together, the same runs in the same order as
  // the general walk gives them one by one (a separate source reads rows of its own between runs).
  if (t->plane_set == kPlaneSetColour && vectorproc == pen_opacity && !state->separate_source) {
    static CollectedRuns collected;  // dabs are laid one at a time
    collect_runs(pen, corner, clip, t->tile[0], selection_mode, t->origin_h, t->origin_v, collected);
    pen_opacity_runs(collected.runs, collected.count, state);
    return;
  }
  SpanContext c;
  c.tile = t->tile[0];
  c.depth_tile = t->plane_set == kPlaneSetDepth ? t->tile[2] : nullptr;
  c.selection_mode = selection_mode;
  c.plane_set = t->plane_set;
  c.corner = corner;
  c.origin_h = t->origin_h;
  c.origin_v = t->origin_v;
  c.state = state;
  for_all_pen_spans(pen, hot, &clip, &c, nullptr, regtile_rowproc, regtile_spanproc);
}
