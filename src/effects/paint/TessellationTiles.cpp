/*
 * Walks the subdivision's edges and makes a mosaic tile from each whole triangle or cell it meets.
 * Edge marks, cleared first, keep a triangle or cell from being made twice. MakeTile picks the
 * colour, insets the outline, links the tile into the document and builds its grout outline,
 * keeping the tile in Pass. A memory failure sets pass.failed and ends the walk, while a dropped
 * tile does not. Whatever was made is recorded once, after the walk.
 */
#include "effects/paint/TessellationTiles.h"

#include <cmath>
#include <string>
#include <vector>

#include "brushlibrary/BrushVariables.h"
#include "colour/CurrentColors.h"
#include "effects/core/EffectFrame.h"
#include "effects/paint/QuadEdge.h"
#include "framework/IndexString.h"
#include "mosaic/MosaicRecords.h"
#include "mosaic/TileGeometry.h"
#include "mosaic/tools/LayTiles.h"
#include "mosaic/tools/MosaicTokens.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureState.h"
#include "picture/model/Sampling.h"
#include "picture/pixels/TemporaryRasters.h"
#include "strokes/StrokeDriver.h"

namespace {

constexpr short kProgressTiles = 480;
constexpr tile_parameters kCellParameters{0xA0000, 0x80000, 0x8000, 0x20000, 0x4000, 0x1000, 0x1000, 0x5000};

int32_t ToFixed(double v) { return int32_t(std::trunc(v * 65536.0 + 0.5)); }

// Counts on from one pass to the next, so the memory call below comes with the 1001st tile since
// the last reset.
int& tilenum() {
  static int count = 0;
  return count;
}

struct Pass {
  canvas* doc;
  std::vector<mosaic_tile*> made;
  bool failed = false;
};

// One tile of the outline `corners` around `centre`; false when the pass must end.
bool MakeTile(Pass& pass, std::vector<Point2> const& corners, Point2 centre) {
  canvas* doc = pass.doc;
  uint32_t colour = colour_state.cur_rgb_color ? *colour_state.cur_rgb_color : colour_state.fore_rgb_color;
  // The clone source is read at a single pixel, the centre, so a tile has one flat colour.
  if (is_cloning_brush(bdef) && clone_source)
    colour = load_pixel(clone_source, short(std::trunc(centre.x)), short(std::trunc(centre.y)));
  colour = compute_variable_clone_pixel(colour);
  auto fail = [&](mosaic_tile* t) {
    if (t) free_mosaic_tile(t);
    host_stop_alert(kAlertTilesNoMemory);
    pass.failed = true;
    return false;
  };
  mosaic_tile* t = alloc_mosaic_tile();
  if (!t) return fail(nullptr);
  t->color = colour;
  t->attributes_index = int16_t(std::max(assign_mosaic_attributes_index(doc, kCellParameters), 0));
  int const n = int(corners.size());
  tile_boundary* outline = alloc_tile_boundary(n);
  if (!outline) return fail(t);
  // Runs to n inclusive: the last point repeats the first and closes the outline.
  for (int i = 0; i <= n; ++i)
    outline->pts()[i] = {ToFixed(corners[size_t(i % n)].x), ToFixed(corners[size_t(i % n)].y)};
  tile_boundary_bounds(outline);
  t->outline = outline;
  fixed_bounds const& b = outline->bounds;
  // Left and top are rounded down, right and bottom up, so a tile reaching half a pixel into the
  // canvas is kept (0x8000 + 0xFFFF gives 1) and one ending exactly at 0 is dropped. Dropping
  // returns true, since the pass goes on.
  if (!((b.top >> 16) < doc->height && (b.left >> 16) < doc->width &&
        ((int64_t(b.bottom) + 0xFFFF) >> 16) >= 1 && ((int64_t(b.right) + 0xFFFF) >> 16) >= 1)) {
    free_mosaic_tile(t);
    return true;
  }
  // Each neighbour gives up half the grout, so together they leave its full width between them.
  tile_boundary* inset = inset_tile_boundary(outline, -(mosaic_parameters().grout / 2));
  if (!inset) {
    free_mosaic_tile(t);
    return true;
  }
  // b refers into outline and must not be used from here on.
  free_tile_boundary(outline);
  t->outline = inset;
  insqueue(tile_list(doc)->prev, t);
  tile_boundary* copy = copy_tile_boundary(inset);
  tile_boundary* grout = nullptr;
  if (copy) {
    // The copy is oriented the opposite way to the inset before widening, so that the tile's own
    // outline is left intact.
    orient_tile_boundary(copy, 0);
    orient_tile_boundary(inset, 1);
    grout = widen_tile_boundary(copy, mosaic_parameters().grout);
    free_tile_boundary(copy);
  }
  if (!grout) {
    // The tile is already in the document's list, so it must be unlinked before fail frees it.
    remqueue(t);
    return fail(t);
  }
  tile_boundary_bounds(grout);
  orient_tile_boundary(grout, 1);
  t->outset = grout;
  if (++tilenum() > 1000) {
    resume_mem_with_mainbuf();
    tilenum() = 0;
  }
  pass.made.push_back(t);
  doc->changed = true;
  return true;
}

void ClearMarks(Subdivision* s) {
  for (queue* q = s->edges.next; q != &s->edges; q = q->next)
    for (_Edge& e : reinterpret_cast<_QuadEdge*>(q)->e) e.mark = 0;
}

}  // namespace

int subdivision_to_tiles(canvas* doc, Subdivision* s, short mode) {
  if (!doc || !s) return 0;
  Pass pass{doc, {}};
  effects::wk_start(kProgressTiles);
  // At least 1, because it divides the progress fraction.
  int const total = std::max<int>(countqueue(&s->edges), 1);
  int done = 0;
  ClearMarks(s);
  for (queue* q = s->edges.next; q != &s->edges && !pass.failed; q = q->next) {
    auto* quad = reinterpret_cast<_QuadEdge*>(q);
    // Both directions are tried, since the faces on either side and the sites at either end
    // differ.
    for (_Edge* e : {&quad->e[0], &quad->e[2]}) {
      if (pass.failed || e->mark) continue;
      if (mode == kTessellationTriangles) {
        _Edge* t1 = Lnext(e);
        _Edge* t2 = Lnext(t1);
        if (!ccw(Org(e), Org(t1), Org(t2))) continue;
        e->mark = t1->mark = t2->mark = 1;
        Point2 centre;
        gravitycenter(Org(e), Org(t1), Org(t2), &centre);
        MakeTile(pass, {Org(e), Org(t1), Org(t2)}, centre);
        continue;
      }
      // The cell around Org(e): every face of its ring must be a triangle of the subdivision.
      Point2 sum;
      int count = 0;
      bool whole = true;
      _Edge* r = e;
      do {
        sum.x += Org(r).x, sum.y += Org(r).y;
        whole = whole && ccw(Org(r), Org(Lnext(r)), Org(Lnext(Lnext(r))));
        // Marked even when the cell turns out not to be whole, so its other edges do not walk the
        // ring again. The corners of the initial triangle touch the outside and so get no tile.
        r->mark = 1;
        ++count;
        r = Onext(r);
      } while (r != e && count < 100000);
      if (!whole || count == 0) continue;
      // Onext keeps the origin, so this mean is the site itself, whatever the shape of its cell.
      Point2 const centre{sum.x / count, sum.y / count};
      std::vector<Point2> corners;
      r = e;
      do {
        Point2 corner;
        if (mode == kTessellationVoronoi) circumcenter(Org(r), Org(Lnext(r)), Org(Lprev(r)), &corner);
        else gravitycenter(Org(r), Org(Lnext(r)), Org(Lprev(r)), &corner);
        corners.push_back(corner);
        r = Onext(r);
      } while (r != e);
      MakeTile(pass, corners, centre);
    }
    effects::wk_fraction(long(++done) * 0x10000 / total, false);
  }
  effects::wk_done();
  // Reached after a failure as well, so the tiles already in the document can still be undone.
  rec_lay_tiles(doc, pass.made);
  record_laid_tiles_undo(doc, pass.made);
  return int(pass.made.size());
}
