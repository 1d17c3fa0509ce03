#include "brushengine/stores/TileProcedures.h"

#include <algorithm>
#include <cstring>

#include "brushengine/clone/CloneOffsets.h"
#include "brushengine/stores/CloneStores.h"
#include "brushengine/vectors/DepthWell.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/core/PenProcedures.h"
#include "brushengine/core/PenSpans.h"
#include "brushengine/core/TileWalk.h"
#include "picture/model/Picture.h"
#include "raster/BrushState.h"
#include "raster/tiles/Tile.h"

uint32_t frisket_tile_row[kFrisketRowPixels];

namespace {

// Which row a member hands over beside the destination.
enum class Second : uint8_t {
  none,
  depth_in_set_4,  // slot 2 as `depth`, and only with plane set 4
  depth,           // slot 2 as `depth` always
  aux,             // the second slot as `aux`
};
enum class Clone : uint8_t { none, colour, depth };
// The selection row when the selection does not come from a separate source.
enum class Selection : uint8_t { destination, second, mask };
// Which method takes the run.
enum class Method : uint8_t {
  by_set,       // plane set 0: vectorproc; plane set 4: impastovectorproc
  vector,       // vectorproc
  warp_by_set,  // plane set 0: warpproc, then vectorproc; plane set 4: impastovectorproc
  warp_vector,  // warpproc, then vectorproc, whatever the set
  impasto,      // impastovectorproc
};

struct Member {
  int8_t dest_slot;
  int8_t second_slot;
  Second second;
  uint16_t flags;
  bool grain;
  bool mask;        // mask bytes mask_step apart; the tile's own width bounds the dab
  bool wet_bounds;  // the corner must lie on the tile's 240 x 240 pixels
  Clone clone;
  Selection selection;
  Method method;
};

enum MemberId : uint8_t {
  kGrain,
  kRegMask,
  kGrainMask,
  kRegClone,
  kGrainClone,
  kCloneDepth,
  kWet,
  kDigitalWet
};

constexpr Member kMembers[] = {
    /* grain_tile */ {0, 2, Second::depth_in_set_4, kRunGrain, true, false, false, Clone::none,
                      Selection::destination, Method::by_set},
    /* regular_mask_tile */
    {0, -1, Second::none, 0, false, true, false, Clone::none, Selection::mask, Method::vector},
    /* grain_mask_tile */
    {0, -1, Second::none, kRunGrain, true, true, false, Clone::none, Selection::mask, Method::vector},
    /* regular_clone_tile */
    {0, -1, Second::none, kRunClone, false, false, false, Clone::colour, Selection::destination,
     Method::warp_vector},
    /* grain_clone_tile */
    {0, 2, Second::depth_in_set_4, kRunGrain | kRunClone, true, false, false, Clone::colour,
     Selection::destination, Method::warp_by_set},
    /* regular_clone_depth_tile */
    {0, 2, Second::depth, kRunClone, false, false, false, Clone::depth, Selection::destination,
     Method::impasto},
    /* grain_wet_tile */
    {2, 1, Second::aux, kRunGrain | kRunWet, true, false, true, Clone::none, Selection::second,
     Method::vector},
    /* grain_digital_wet_tile */
    {3, 0, Second::aux, kRunGrain | kRunWet, true, false, true, Clone::none, Selection::second,
     Method::vector},
};

struct SpanContext {
  const Member* member = nullptr;
  ITile* dest_tile = nullptr;
  ITile* second_tile = nullptr;  // null when the member hands no second row for this tile
  uint32_t* dest_row = nullptr;
  uint32_t* second_row = nullptr;
  uint32_t* clone_row = nullptr;
  uint32_t* selection_row = nullptr;
  int16_t selection_mode = 1;
  int16_t plane_set = 0;
  Point corner{0, 0};
  int16_t origin_h = 0;
  int16_t origin_v = 0;
  int16_t selection_width = kTileSide;
  bool packed = false;  // a mask channel's own plane: 960 mask bytes a row
  BrushStateRec* state = nullptr;
  // The clone buffer's top-left pixel in tile coordinates, and its row width.
  int16_t clone_top = 0;
  int16_t clone_left = 0;
  uint32_t* clone_base = nullptr;
  int16_t clone_width = 0;
};

picture* MainDrawingPicture() {
  return glbTessary.main_drawing_picture ? *glbTessary.main_drawing_picture : nullptr;
}

bool SecondInUse(const Member& m, int16_t plane_set) {
  switch (m.second) {
    case Second::none:
      return false;
    case Second::depth_in_set_4:
      return plane_set == 4;
    default:
      return true;
  }
}

void RowProc(short row, void* context) {
  auto* c = static_cast<SpanContext*>(context);
  const int tile_row = c->corner.v + row;
  // 960 bytes a row, whether words or packed mask bytes; only the rows a dab reaches are written.
  c->dest_row = c->dest_tile->Row(tile_row);
  c->second_row = c->second_tile ? c->second_tile->Row(tile_row) : nullptr;
  if (c->member->clone != Clone::none)
    c->clone_row = c->clone_base + c->clone_width * (tile_row - c->clone_top) - c->clone_left;
  if (c->state->separate_source && glbFunc.kdwGetPictureRow) {
    glbFunc.kdwGetPictureRow(MainDrawingPicture(), PictureLayerType(5), short(tile_row + c->origin_v),
                             c->origin_h, c->selection_width, frisket_tile_row);
    c->selection_row = frisket_tile_row;
    return;
  }
  switch (c->member->selection) {
    case Selection::destination:
      c->selection_row = c->dest_row;
      break;
    case Selection::second:
      c->selection_row = c->second_row;
      break;
    case Selection::mask:
      // On the colour plane the top bytes are the selection; a packed mask tile's row is no
      // selection and too short for 960 pixels, so it gets a cleared row (fully selected).
      c->selection_row = c->packed ? frisket_tile_row : c->dest_row;
      break;
  }
}

void SpanProc(uint8_t* coverage, short count, short first_column, short row, void* context) {
  auto* c = static_cast<SpanContext*>(context);
  const Member& member = *c->member;
  const int x = c->corner.h + first_column;
  VectorBrushMessage m{};
  m.flags = uint16_t(uint16_t(c->selection_mode) | member.flags);
  m.count = count;
  m.pen = coverage;
  m.selection = c->selection_row + x;
  m.x = int16_t(x + c->origin_h);
  m.y = int16_t(c->corner.v + row + c->origin_v);
  if (member.mask)
    m.dest = reinterpret_cast<uint8_t*>(c->dest_row) + x * c->state->mask_step + c->state->mask_channel;
  else m.dest = c->dest_row + x;
  if (c->second_row) {
    if (member.second == Second::aux) m.aux = c->second_row + x;
    else m.depth = c->second_row + x;
  }
  if (member.clone != Clone::none) m.source = c->clone_row + x;
  if (member.grain) m.grain = brush_get_grain(m.x, m.y, count);

  BrushStateRec* s = c->state;
  switch (member.method) {
    case Method::vector:
      if (vectorproc) vectorproc(&m, s);
      break;
    case Method::impasto:
      if (impastovectorproc) impastovectorproc(&m, s);
      break;
    case Method::warp_vector:
      if (warpproc) warpproc(&m, s);
      if (vectorproc) vectorproc(&m, s);
      break;
    case Method::by_set:
    case Method::warp_by_set:
      if (c->plane_set == 0) {
        if (member.method == Method::warp_by_set && warpproc) warpproc(&m, s);
        if (vectorproc) vectorproc(&m, s);
      } else if (c->plane_set == 4) {
        if (impastovectorproc) impastovectorproc(&m, s);
      }
      break;
  }
}

void RunMember(MemberId id, pen_header* pen, Point corner, tileinfo* t, picture* pict, BrushStateRec* state,
               PenRowProc rowproc, PenSpanProc spanproc) {
  if (!pen || !t || !pict || !state) return;
  const Member& member = kMembers[id];
  const short v = corner.v, h = corner.h;
  const short width = member.mask ? t->width : kTileSide;
  const short height = member.mask ? t->height : kTileSide;
  const bool overlaps =
      member.wet_bounds ? h <= kTileSide - 1 && v <= kTileSide - 1 : h < t->width && v < t->height;
  if (!overlaps || h + pen->ncols <= 0 || v + pen->nrows <= 0) return;

  SpanContext c;
  c.member = &member;
  c.dest_tile = t->tile[member.dest_slot];
  if (!c.dest_tile) return;
  if (SecondInUse(member, t->plane_set)) {
    c.second_tile = t->tile[member.second_slot];
    if (!c.second_tile) return;
  }
  Rect clip{0, 0, short(std::min<int>(height, pict->height - t->origin_v)),
            short(std::min<int>(width, pict->width - t->origin_h))};
  if (member.clone != Clone::none) {
    // The clone buffer covers clone_rect only.
    c.clone_top = short(clone_rect.top - t->origin_v);
    c.clone_left = short(clone_rect.left - t->origin_h);
    clip.top = std::max(clip.top, c.clone_top);
    clip.left = std::max(clip.left, c.clone_left);
    clip.bottom = std::min<short>(clip.bottom, short(clone_rect.bottom - t->origin_v));
    clip.right = std::min<short>(clip.right, short(clone_rect.right - t->origin_h));
    c.clone_base = member.clone == Clone::colour ? clone_buf_org : clone_buf_depth_org;
    c.clone_width = member.clone == Clone::colour ? clone_buf_org_width : clone_buf_depth_org_width;
    if (!c.clone_base) return;
  }
  c.selection_mode = state->selection_mode;
  c.plane_set = t->plane_set;
  c.corner = corner;
  c.origin_h = t->origin_h;
  c.origin_v = t->origin_v;
  c.state = state;
  c.selection_width = member.mask ? kFrisketRowPixels : kTileSide;
  c.packed = member.mask && t->width != kTileSide;
  if (c.packed && !state->separate_source) std::memset(frisket_tile_row, 0, sizeof frisket_tile_row);
  // The span walker takes the hot spot's position and subtracts the hot-spot offsets again.
  const Point hot{short(v + pen->row_origin), short(h + pen->col_origin)};
  for_all_pen_spans(pen, hot, &clip, &c, nullptr, rowproc, spanproc);
}

}  // namespace

#define JOT_TILE_MEMBER(id, tile_name, row_name, span_name)                                         \
  void row_name(short row, void* context) { RowProc(row, context); }                                \
  void span_name(uint8_t* coverage, short count, short first_column, short row, void* context) {    \
    SpanProc(coverage, count, first_column, row, context);                                          \
  }                                                                                                 \
  void tile_name(pen_header* pen, Point corner, tileinfo* t, picture* pict, BrushStateRec* state) { \
    RunMember(id, pen, corner, t, pict, state, row_name, span_name);                                \
  }

JOT_TILE_MEMBER(kGrain, grain_tile, graintile_rowproc, graintile_spanproc)
JOT_TILE_MEMBER(kRegMask, regular_mask_tile, regmasktile_rowproc, regmasktile_spanproc)
JOT_TILE_MEMBER(kGrainMask, grain_mask_tile, grainmasktile_rowproc, grainmasktile_spanproc)
JOT_TILE_MEMBER(kRegClone, regular_clone_tile, regclonetile_rowproc, regclonetile_spanproc)
JOT_TILE_MEMBER(kGrainClone, grain_clone_tile, grainclonetile_rowproc, grainclonetile_spanproc)
JOT_TILE_MEMBER(kCloneDepth, regular_clone_depth_tile, regclonedepthtile_rowproc, regclonedepthtile_spanproc)
JOT_TILE_MEMBER(kWet, grain_wet_tile, grainwettile_rowproc, grainwettile_spanproc)
JOT_TILE_MEMBER(kDigitalWet, grain_digital_wet_tile, graindigitalwettile_rowproc,
                graindigitalwettile_spanproc)

#undef JOT_TILE_MEMBER

void drop_clone_tile(pen_header*, Point, tileinfo*, picture*, BrushStateRec*) {}
