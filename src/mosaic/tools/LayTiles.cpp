/*
 * Lays mosaic tiles along a brush path. mosaic_first_point resets one static path record, and
 * mosaic_next_point then walks each segment, cutting it at distances that alternate between the
 * start and the end of a tile. At each end it calls lay_tile, which builds the shape, cuts it
 * against the outsets of tiles already in the document's list, appends it and paints it. The
 * stroke's tiles gather in the shared tool state until mosaic_stroke_end records them for undo, so
 * a stroke needs the three calls in that order. Four tiles laid just off the picture can guard its
 * edges in the same way.
 */
#include "mosaic/tools/LayTiles.h"

#include <algorithm>
#include <cmath>

#include "brushengine/ColourJitter.h"
#include "brushlibrary/BrushVariables.h"
#include "colour/CurrentColors.h"
#include "mosaic/TileGeometry.h"
#include "mosaic/TileRender.h"
#include "mosaic/tools/MosaicTokens.h"
#include "picture/display/DrawPicture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureState.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "raster/RandomStreams.h"
#include "raster/math/FixedMath.h"
#include "raster/tiles/PictureDatabase.h"
#include "strokes/StrokeDriver.h"
#include "strokes/StrokeUpdates.h"

namespace {

// The path being walked.
struct path_state {
  tile_point last{};
  int32_t walked = 0;
  int32_t next_cut = 0;
  int kind = 0;  // 0: the next cut starts a tile, 1: it ends one
  tile_point start{}, start_cut{};
  int32_t start_width = 0;
  Rect update{0, 0, 0, 0};
  int update_tiles = 0;       // laid since the screen was last refreshed
  uint32_t update_ticks = 0;  // when it was
};
path_state& walked_path() {
  static path_state p;
  return p;
}

// Added to every gap and taken off every tile, it starts a tile just beyond the grout yet keeps
// the spacing: grout 2 and length 10 without tolerance cut at 2 + 1/256, 12 and 14 + 1/256.
constexpr int32_t kSliver = 256;  // 1/256 pixel
// This is 4.0 in 16.16. lay_tile applies it only to tiles that went through chop_tile, so an uncut
// tile may be smaller.
constexpr int32_t kLeastTileArea = 0x40000;
constexpr int kTilesPerRefresh = 8;
constexpr uint32_t kTicksPerRefresh = 5;

// The tiles painted since the last refresh reach the screen.
void refresh_screen(canvas* doc, path_state& walk) {
  if (walk.update.bottom > walk.update.top && walk.update.right > walk.update.left) {
    Rect r = walk.update;
    inval_picture_rect(doc, &r);
    Tessary_draw_picture(doc, &r, nullptr);
  }
  walk.update = Rect{0, 0, 0, 0};
  walk.update_tiles = 0;
  walk.update_ticks = stroke_ticks();
}

// An empty box adds nothing; otherwise the 0, 0, 0, 0 start value would stretch the result to the
// picture's corner.
Rect union_of(Rect a, Rect const& b) {
  if (a.bottom <= a.top || a.right <= a.left) return b;
  if (b.bottom <= b.top || b.right <= b.left) return a;
  return Rect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
              std::max(a.right, b.right)};
}

// The difference is taken in 64 bits and clamped, since a wrapped value would flip the sign that
// lay_tile tests.
int32_t cross16(tile_point o, tile_point a, tile_point b) {
  return int32_t(std::clamp<int64_t>(
      int64_t(fixed_mul(a.x - o.x, b.y - o.y)) - fixed_mul(a.y - o.y, b.x - o.x), INT32_MIN, INT32_MAX));
}

uint32_t clone_colour_at(int v, int h, bool* ok) {
  *ok = false;
  picture* src = clone_source;
  if (!src || !src->plane(kColourPlane) || v < 0 || h < 0 || v >= src->height || h >= src->width) return 0;
  uint32_t c = 0;
  *ok = src->plane(kColourPlane)->pb_get(v, h, 1, &c);
  return c;
}

// A set next link marks a tile already in the list, which must be unlinked before it is freed.
void drop_tile(mosaic_tile* t) {
  if (t->next) remqueue(t);
  free_mosaic_tile(t);
}

}  // namespace

MosaicToolState& mosaic_tool_state() {
  static MosaicToolState s;
  return s;
}

// Spreads the value by half the tolerance either way: 10 with tolerance 0.5 gives 7.5 to 12.5.
int32_t randomize(int32_t value, int32_t tolerance) {
  int32_t r = FixRand() - 32768;  // -0.5 .. 0.5
  return value + fixed_mul(value, fixed_mul(r, tolerance));
}

uint32_t compute_variable_clone_pixel(uint32_t colour) {
  CPixel c{colour & 0x00FFFFFFu};
  return GetRandomColor(c).Get() & 0x00FFFFFFu;
}

void mosaic_first_point(tile_point p) {
  path_state& walk = walked_path();
  tile_parameters const& s = mosaic_parameters();
  walk.last = p;
  walk.walked = 0;
  walk.next_cut = randomize(s.grout, s.grout_tolerance) + kSliver;
  walk.kind = 0;
  walk.update = Rect{0, 0, 0, 0};
  walk.update_tiles = 0;
  walk.update_ticks = stroke_ticks();
  mosaic_tool_state().saved_tiles.clear();
}

void mosaic_next_point(canvas* doc, tile_point p, int32_t pressure) {
  path_state& walk = walked_path();
  tile_parameters const& s = mosaic_parameters();
  int32_t dx = p.x - walk.last.x, dy = p.y - walk.last.y;
  int32_t len = FixedVectorLength(dx, dy);
  if (len == 0) return;
  tile_point u{fixed_div(dx, len), fixed_div(dy, len)};
  while (int64_t(walk.walked) + len >= walk.next_cut) {
    // The cut as a fraction of what is left of the segment: with 10 walked, the cut at 12.5 and 5
    // left, f is 0.5.
    int32_t f = fixed_div(walk.next_cut - walk.walked, len);
    tile_point cut{walk.last.x + fixed_mul(dx, f), walk.last.y + fixed_mul(dy, f)};
    int32_t theta = int32_t((int64_t(FixRand()) - 32768) * s.angle_spread / 65536);
    int32_t c = FracCos(theta) >> 14, sn = FracSin(theta) >> 14;
    // The path direction turned by a quarter and then by theta: along (1, 0) with theta 0 it is
    // (0, 1).
    tile_point cut_vector{-fixed_mul(u.y, c) - fixed_mul(u.x, sn), fixed_mul(u.x, c) - fixed_mul(u.y, sn)};
    // Full pressure gives the set width, none gives the width times s.pressure. With s.pressure
    // and pressure both 0.5 the factor is 1 - 0.5 * 0.5 = 0.75.
    int32_t w = fixed_mul(s.width, 65536 + fixed_mul(s.pressure - 65536, 65536 - pressure));
    w = randomize(w, s.width_tolerance);
    int32_t const cut_at = walk.next_cut;
    if (walk.kind == 0) {
      walk.start = cut;
      walk.start_cut = cut_vector;
      walk.start_width = w;
      walk.next_cut += randomize(s.length, s.length_tolerance) - kSliver;
      walk.kind = 1;
    } else {
      MosaicToolState& m = mosaic_tool_state();
      if (m.first_tile && m.point_start) walk.start_width = 0;
      lay_tile(doc, walk.start, walk.start_cut, walk.start_width, cut, cut_vector, w, true);
      m.first_tile = false;
      walk.next_cut += randomize(s.grout, s.grout_tolerance) + kSliver;
      walk.kind = 0;
    }
    int32_t used = cut_at - walk.walked;
    walk.walked += used;
    len -= used;
    walk.last = cut;
    dx = p.x - cut.x;
    dy = p.y - cut.y;
    // A cut right on the new point leaves no length, and a zero length must not reach the division
    // in another round.
    if (len <= 0) break;
  }
  walk.walked += std::max(len, 0);
  walk.last = p;
}

// Returns true only with the new tile in the document's list, added at its tail, where
// turn_on_respect_edge picks it up. Once a tile is allocated, each failure unlinks it if need be
// and frees it.
bool lay_tile(canvas* doc, tile_point start, tile_point start_cut, int32_t start_width, tile_point end,
              tile_point end_cut, int32_t end_width, bool record) {
  path_state& walk = walked_path();
  if (!doc) return false;
  bool const clone_colour = is_cloning_brush(bdef);
  if (clone_colour && !clone_source) return false;
  auto half = [](tile_point v, int32_t w) {
    return tile_point{fixed_mul(v.x, w) / 2, fixed_mul(v.y, w) / 2};
  };
  tile_point hs = half(start_cut, start_width), he = half(end_cut, end_width);
  tile_point a{start.x + hs.x, start.y + hs.y}, d{start.x - hs.x, start.y - hs.y};
  tile_point b{end.x + he.x, end.y + he.y}, c{end.x - he.x, end.y - he.y};
  bool const triangle = start_width == 0;
  if (triangle) {
    auto same = [](tile_point p, tile_point q) { return p.x == q.x && p.y == q.y; };
    if (same(a, b) || same(b, c) || same(a, c)) return false;
  } else {
    // c and d must lie on one side of a-b, and b and c on one side of a-d. Cuts that cross each
    // other, or corners in line, fail this.
    int64_t c1 = cross16(a, b, c), c2 = cross16(a, b, d), c3 = cross16(a, d, c), c4 = cross16(a, d, b);
    if (c1 == 0 || c2 == 0 || c3 == 0 || c4 == 0 || (c1 > 0) != (c2 > 0) || (c3 > 0) != (c4 > 0))
      return false;
  }
  // The colour at the centre (the triangle counts A twice).
  int64_t cx = (int64_t(a.x) * (triangle ? 2 : 1) + b.x + c.x + (triangle ? 0 : d.x)) / 4;
  int64_t cy = (int64_t(a.y) * (triangle ? 2 : 1) + b.y + c.y + (triangle ? 0 : d.y)) / 4;
  int cv = int((cy + 32768) >> 16), ch = int((cx + 32768) >> 16);
  uint32_t colour = colour_state.cur_rgb_color ? *colour_state.cur_rgb_color : colour_state.fore_rgb_color;
  if (clone_colour) {
    bool ok = false;
    uint32_t from = clone_colour_at(cv, ch, &ok);
    if (ok) colour = from;
  }
  colour = compute_variable_clone_pixel(colour);

  mosaic_tile* t = alloc_mosaic_tile();
  if (!t) return false;
  int index = assign_mosaic_attributes_index(doc, mosaic_parameters());
  t->color = colour;
  t->attributes_index = int16_t(std::max(index, 0));
  t->outline = alloc_tile_boundary(triangle ? 3 : 4);
  if (!t->outline || index < 0) {
    drop_tile(t);
    return false;
  }
  tile_point* pt = t->outline->pts();
  pt[0] = a;
  pt[1] = b;
  pt[2] = c;
  if (!triangle) pt[3] = d;
  pt[t->outline->n] = a;
  tile_boundary_bounds(t->outline);

  queue* tiles = tile_list(doc);
  bool cut = false;
  // The new tile is not in the list yet, so it is never cut against itself. Its bounds are renewed
  // after each cut because the next overlap test reads them.
  for (queue* q = tiles->next; q != tiles; q = q->next) {
    auto* other = static_cast<mosaic_tile*>(q);
    if (!other->outset || !bounds_overlap(other->outset->bounds, t->outline->bounds)) continue;
    chop_tile(t, other);
    cut = true;
    if (!t->outline) break;
    tile_boundary_bounds(t->outline);
  }
  if (!t->outline || (cut && tile_boundary_area(t->outline) < kLeastTileArea)) {
    drop_tile(t);
    return false;
  }
  insqueue(tiles->prev, t);
  tile_boundary* copy = copy_tile_boundary(t->outline);
  // Widening starts from a copy in orientation 0, while the tile keeps its outline and outset in
  // orientation 1.
  if (copy) orient_tile_boundary(copy, 0);
  t->outset = copy ? widen_tile_boundary(copy, mosaic_parameters().grout) : nullptr;
  free_tile_boundary(copy);
  if (!t->outset) {
    drop_tile(t);
    return false;
  }
  orient_tile_boundary(t->outset, 1);
  tile_boundary_bounds(t->outset);
  orient_tile_boundary(t->outline, 1);

  // Buffers that a caller set up stay in use for its next tiles; only those set up here are ended
  // here.
  bool const own_buffers = !rtb_is_setup(doc);
  if (own_buffers) rtb_setup(doc);
  if (!coverage_of(doc)) alloc_td(doc);
  Rect box = tile_pixel_bounds(t);
  render_tile(doc, t, Rect{0, 0, doc->height, doc->width});
  if (own_buffers) rtb_terminate();
  walk.update = union_of(walk.update, box);
  // The screen follows the stroke every few tiles or ticks, not at every tile.
  if (++walk.update_tiles >= kTilesPerRefresh || stroke_ticks() - walk.update_ticks > kTicksPerRefresh)
    refresh_screen(doc, walk);

  MosaicToolState& m = mosaic_tool_state();
  ++m.tiles_laid;
  // The list keeps the tile and this is a plain pointer to it, so the tile must stay alive until
  // the stroke ends.
  if (record) m.saved_tiles.push_back(t);
  doc->changed = true;
  return true;
}

void mosaic_stroke_end(canvas* doc) {
  path_state& walk = walked_path();
  if (!doc) return;
  if (walk.update.bottom > walk.update.top) {
    Rect r = walk.update;
    inval_picture_rect(doc, &r);
    walk.update = Rect{0, 0, 0, 0};
  }
  MosaicToolState& m = mosaic_tool_state();
  if (m.saved_tiles.empty()) return;
  rec_lay_tiles(doc, m.saved_tiles);
  record_laid_tiles_undo(doc, m.saved_tiles);
  m.saved_tiles.clear();
}

bool is_edge_tile(mosaic_tile const* t) {
  MosaicToolState const& m = mosaic_tool_state();
  // Empty slots are null, so without the first test a null tile would match them.
  return t && (t == m.top_tile || t == m.left_tile || t == m.bottom_tile || t == m.right_tile);
}

bool turn_on_respect_edge(canvas* doc) {
  MosaicToolState& m = mosaic_tool_state();
  if (m.top_tile || m.left_tile || m.bottom_tile || m.right_tile) return true;
  // Edge tiles cut only the tiles laid after them, hence the refusal once the mosaic has tiles.
  if (get_tile_count(doc) > 0) {
    host_sys_beep();
    return false;
  }
  // Each strip is 4 pixels wide and centred 2 outside the picture, so it reaches from the edge to
  // 4 pixels beyond it: the top one spans -4 to 0.
  int32_t const W = doc->width * 65536, H = doc->height * 65536, two = 2 << 16, four = 4 << 16;
  struct edge {
    mosaic_tile** slot;
    tile_point start, end, cut;
  } const edges[] = {
      {&m.top_tile, {0, -two}, {W, -two}, {0, 65536}},
      {&m.bottom_tile, {0, H + two}, {W, H + two}, {0, 65536}},
      {&m.left_tile, {-two, 0}, {-two, H}, {-65536, 0}},
      {&m.right_tile, {W + two, 0}, {W + two, H}, {-65536, 0}},
  };
  for (edge const& e : edges) {
    queue* last = tile_list(doc)->prev;
    *e.slot = lay_tile(doc, e.start, e.cut, four, e.end, e.cut, four, false) && tile_list(doc)->prev != last
                  ? static_cast<mosaic_tile*>(tile_list(doc)->prev)
                  : nullptr;
  }
  return true;
}

void turn_off_respect_edge(canvas* doc) {
  MosaicToolState& m = mosaic_tool_state();
  for (mosaic_tile** slot : {&m.top_tile, &m.left_tile, &m.bottom_tile, &m.right_tile}) {
    if (*slot && doc) drop_tile(*slot);
    *slot = nullptr;
  }
}

// Rebuilds just the outsets whose box no longer fits the current grout. With grout 2 the limit is
// 6 pixels, so an outset standing out 8 is replaced while one standing out 5 stays.
void recompute_outsets(canvas* doc) {
  int32_t const g = mosaic_parameters().grout;
  queue* tiles = tile_list(doc);
  for (queue* q = tiles->next; q != tiles; q = q->next) {
    auto* t = static_cast<mosaic_tile*>(q);
    if (!t->outline || !t->outset) continue;
    fixed_bounds const& o = t->outline->bounds;
    fixed_bounds const& s = t->outset->bounds;
    int64_t const limit = 3 * int64_t(g);
    bool too_wide = o.left - int64_t(s.left) > limit || o.top - int64_t(s.top) > limit ||
                    s.right - int64_t(o.right) > limit || s.bottom - int64_t(o.bottom) > limit;
    bool narrower = s.left > o.left || s.top > o.top || s.right < o.right || s.bottom < o.bottom;
    if (!too_wide && !narrower) continue;
    tile_boundary* copy = copy_tile_boundary(t->outline);
    if (!copy) continue;
    orient_tile_boundary(copy, 0);
    tile_boundary* fresh = widen_tile_boundary(copy, g);
    free_tile_boundary(copy);
    // The old outset is freed only once its replacement exists, so a failure leaves the tile with
    // what it had.
    if (!fresh) continue;
    orient_tile_boundary(fresh, 1);
    tile_boundary_bounds(fresh);
    free_tile_boundary(t->outset);
    t->outset = fresh;
  }
}
