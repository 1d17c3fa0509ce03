/*
 * Turns pointer samples and selection outlines into walks of the tile walker: mosaic_first_point,
 * then mosaic_next_point for the points after it, then mosaic_stroke_end, with first_tile set in
 * the shared tool state beforehand. A pointer stroke runs one sample behind the pointer, because
 * smoothing a sample needs the one after it, and finish passes on the sample still held.
 * Selections are walked path by path, down through groups and holes; filling repeats the outline
 * walk on a copy that shrinks ring by ring.
 */
#include "mosaic/tools/StrokeTiles.h"

#include <algorithm>
#include <cmath>

#include "mosaic/TileGeometry.h"
#include "mosaic/tools/LayTiles.h"
#include "picture/model/Picture.h"
#include "picture/records/Frisket.h"
#include "raster/math/FixedMath.h"
#include "selection/SelectionQueries.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketWiden.h"

namespace {

constexpr int32_t kFullPressure = 65536;
// One unit short of 5.0 in 16.16, so with the <= test a sample exactly 5 pixels off the chord
// already counts as a corner.
constexpr int32_t kNearChord = 0x4FFFF;  // 5 pixels
constexpr int kStrokesPerCleanUp = 50;
constexpr int kTilesPerCleanUp = 1000;

// Strokes since the last memory clean-up.
int& strokes_since_clean_up() {
  static int n = 0;
  return n;
}

long squared(Point a, Point b) {
  long dv = a.v - b.v, dh = a.h - b.h;
  return dv * dv + dh * dh;
}

int32_t segment_length(tile_point a, tile_point b) { return FixedVectorLength(b.x - a.x, b.y - a.y); }

}  // namespace

void MosaicStroke::sample(stroke_sample const& s) {
  if (taken_.empty()) {
    // The first sample is only stored. The walker starts once a second one is accepted, so a click
    // without movement lays nothing here.
    taken_.push_back(s);
    mosaic_tool_state().first_tile = true;
    return;
  }
  stroke_sample const& last = taken_.back();
  long const d = squared(s.window, last.window);
  // Distances are squared whole pixels. A move of (3, 1) gives 10 and is taken at once; (2, 2)
  // gives 8 and must wait until 3 ticks have passed; a move of one pixel gives 1 and is dropped
  // however long it took.
  if (d < 2 || !(d > 9 || s.ticks - last.ticks >= 3)) return;
  taken_.push_back(s);
  std::size_t const n = taken_.size();
  if (n == 2) {
    mosaic_first_point(taken_[0].at);
    return;
  }
  stroke_sample const& a = taken_[n - 3];
  stroke_sample const& b = taken_[n - 2];
  stroke_sample const& c = taken_[n - 1];
  int32_t len = FixedVectorLength(c.at.x - a.at.x, c.at.y - a.at.y);
  tile_point p = b.at;
  // A zero chord, when the pointer has come back to where it was two samples ago, has no direction
  // to divide by, so the middle sample goes on unsmoothed.
  if (len > 0) {
    tile_point u{fixed_div(c.at.x - a.at.x, len), fixed_div(c.at.y - a.at.y, len)};
    // The cross product with the chord's unit vector is the signed distance of b from the chord.
    // With a = (0, 0), b = (5, 4) and c = (10, 0) it is 4, so b is near and becomes (5, 2) by the
    // 1-2-1 weights. A sample farther off is kept as it is, which preserves sharp corners.
    int64_t off = int64_t(fixed_mul(u.x, b.at.y - a.at.y)) - fixed_mul(u.y, b.at.x - a.at.x);
    if (std::llabs(off) <= kNearChord)
      p = {int32_t((int64_t(a.at.x) + 2 * int64_t(b.at.x) + c.at.x) >> 2),
           int32_t((int64_t(a.at.y) + 2 * int64_t(b.at.y) + c.at.y) >> 2)};
  }
  int32_t pressure = int32_t((int64_t(a.pressure) + 2 * int64_t(b.pressure) + c.pressure) >> 2);
  mosaic_next_point(doc_, p, pressure);
}

void MosaicStroke::finish() {
  if (taken_.size() > 1) {
    // The newest sample has not reached the walker yet, since sample passes on the middle one of
    // three.
    mosaic_next_point(doc_, taken_.back().at, taken_.back().pressure);
    mosaic_stroke_end(doc_);
  }
  MosaicToolState& m = mosaic_tool_state();
  if (++strokes_since_clean_up() >= kStrokesPerCleanUp || m.tiles_laid > kTilesPerCleanUp) {
    strokes_since_clean_up() = 0;
    m.tiles_laid = 0;
  }
}

void mosaic_stroke_points(canvas* doc, std::vector<tile_point> const& pts, int32_t offset) {
  if (pts.size() < 2) return;
  mosaic_tool_state().first_tile = true;
  int32_t left = offset;
  bool started = false;
  for (std::size_t i = 1; i < pts.size(); ++i) {
    if (!started) {
      int32_t seg = segment_length(pts[i - 1], pts[i]);
      // Whole segments are spent from the offset, and the walk begins at the end point of the
      // first segment longer than what is left. With offset 0 that is pts[1], unless the outline
      // opens with repeated points.
      if (seg <= left) {
        left -= seg;
        continue;
      }
      mosaic_first_point(pts[i]);
      started = true;
      continue;
    }
    mosaic_next_point(doc, pts[i], kFullPressure);
  }
  // An offset at least as long as the outline leaves nothing to walk.
  if (!started) return;
  // On past the start, so that the ring of tiles closes.
  tile_parameters const& s = mosaic_parameters();
  int64_t more = int64_t(left) + s.length + s.grout;
  for (std::size_t i = 1; i < pts.size() && more > 0; ++i) {
    mosaic_next_point(doc, pts[i], kFullPressure);
    more -= segment_length(pts[i - 1], pts[i]);
  }
  mosaic_stroke_end(doc);
}

void mosaic_stroke_selection(canvas* doc, frisket* path, int32_t offset) {
  if (!path || path->npoints < 1 || !path->points) return;
  // The points are copied out under the lock, so the walk below works on its own list. Coordinates
  // are flat pairs, npoints + 1 of them, each moved back by half a pixel (32768 in 16.16).
  bool const locked = temp_lock_frisket(path);
  std::vector<tile_point> pts;
  for (int i = 0; i <= path->npoints; ++i)
    pts.push_back({path->points[2 * i] - 32768, path->points[2 * i + 1] - 32768});
  temp_unlock_frisket(path, locked);
  mosaic_stroke_points(doc, pts, offset);
  for (queue* q = path->holes.next; q != &path->holes; q = q->next)
    mosaic_stroke_selection(doc, static_cast<frisket*>(q), offset);
}

namespace {
void stroke_queue(canvas* doc, queue* list) {
  for (queue* q = list->next; q != list; q = q->next) {
    auto* f = static_cast<frisket*>(q);
    // A group keeps its members in the holes queue, so it is descended into and not stroked
    // itself.
    if (f->group) stroke_queue(doc, &f->holes);
    else if (f->flags & kFrisketRendered) mosaic_stroke_selection(doc, f, 0);
  }
}
}  // namespace

void mosaic_stroke_all_selections(canvas* doc) {
  bool rectangular = false;
  if (!doc || !is_selection(doc, &rectangular)) return;
  if (rectangular) {
    Rect const& r = doc->selection_rect;
    auto at = [](int h, int v) { return tile_point{h * 65536, v * 65536}; };
    mosaic_tool_state().first_tile = true;
    // Right and bottom lie one past the selection, hence the - 1: a rectangle from 10 to 20 is
    // walked from 10 to 19.
    mosaic_first_point(at(r.left, r.top));
    for (tile_point p :
         {at(r.right - 1, r.top), at(r.right - 1, r.bottom - 1), at(r.left, r.bottom - 1), at(r.left, r.top)})
      mosaic_next_point(doc, p, kFullPressure);
    mosaic_stroke_end(doc);
    return;
  }
  if (are_rendered_friskets(doc)) stroke_queue(doc, &doc->friskets);
}

void mosaic_fill_selection(canvas* doc, frisket* path) {
  if (!doc || !path || path->npoints < 1 || !path->points) return;
  tile_parameters const& s = mosaic_parameters();
  if (s.width <= 0) return;
  Bounds const& b = path->bounds;
  int32_t const side = std::max(b.max_a - b.min_a, b.max_b - b.min_b);
  // An upper limit for the rings, rounded to the nearest row: a side of 100 pixels with tiles 10
  // wide gives 9 rows. A ring covers a row on both sides, so that makes 9 / 2 + 1 = 5 rounds.
  int const rows = int((int64_t(fixed_div(side - s.width, s.width)) + 32768) >> 16);
  int const rounds = rows / 2 + 1;
  frisket* copy = copyfrisket(path);
  if (!copy) return;
  orient_frisket(copy, false);
  // Each ring runs half a tile inside the last; a ring that no longer shrinks ends the rows.
  if (widen_frisket(copy, -s.width / 2) == 0) {
    frisket_bounds(copy);
    for (int k = 0; k < rounds; ++k) {
      mosaic_stroke_selection(doc, copy, k % 2 ? s.length / 2 : 0);
      // Taken by value, because the box in copy is worked out afresh before the two are compared.
      Bounds const old = copy->bounds;
      if (widen_frisket(copy, -(s.width + s.grout)) != 0) break;
      frisket_bounds(copy);
      if (!bounds_within_bounds(copy->bounds, old) || copy->bounds == old) break;
    }
  }
  freefrisket(copy);
}

namespace {
void fill_queue(canvas* doc, queue* list) {
  for (queue* q = list->next; q != list; q = q->next) {
    auto* f = static_cast<frisket*>(q);
    if (f->group) fill_queue(doc, &f->holes);
    else if (f->flags & kFrisketRendered) mosaic_fill_selection(doc, f);
  }
}
}  // namespace

void mosaic_fill_all_selections(canvas* doc) {
  bool rectangular = false;
  if (!doc || !is_selection(doc, &rectangular) || rectangular || !are_rendered_friskets(doc)) return;
  fill_queue(doc, &doc->friskets);
}
