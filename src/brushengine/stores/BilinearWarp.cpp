/*
 * Draws a picture through a bilinear warp: a destination quad and a source quad are split together
 * until they are nearly flat, cut into triangles, and scan-converted tile by tile while a
 * caller-supplied procedure writes the pixels. Render either gathers the triangles and walks their
 * shared tiles once or, when wrap-around aliases exist, sends them one by one through their own
 * tile walks. Both routes meet in RasterizeTriangleTileProc, which prepares undo, points the
 * renderer at the tile and calls RasterizeTriangle, then StripeBilinear for each row. The target,
 * clip rectangle and tile origin live in the renderer and change with every tile. SetContext and
 * SetPixelProc therefore have to come before Render, and one renderer cannot serve two walks at
 * once.
 */
#include "brushengine/stores/BilinearWarp.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "brushengine/clone/PatternSymmetries.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/core/MixRoutines.h"
#include "brushengine/core/TileWalk.h"
#include "brushengine/stores/Stores.h"
#include "picture/model/Picture.h"
#include "raster/BrushState.h"
#include "raster/math/FixedMath.h"
#include "raster/Mask8.h"
#include "raster/Picture.h"
#include "raster/tiles/PictureDatabase.h"

namespace {

// Splitting is allowed at levels 1 to 6, so one warp ends in at most 4^6 = 4096 quads, or 8192
// triangles, however small the tolerance.
constexpr int16_t kMostLevels = 6;

CVector2D Sub(const CPoint2D& a, const CPoint2D& b) { return {a.x - b.x, a.y - b.y}; }
CVector2D Add(const CVector2D& a, const CVector2D& b) { return {a.x + b.x, a.y + b.y}; }
CVector2D Half(const CVector2D& a) { return {a.x / 2, a.y / 2}; }
CVector2D Quarter(const CVector2D& a) { return {a.x / 4, a.y / 4}; }
CPoint2D Moved(const CPoint2D& p, const CVector2D& v) { return {p.x + v.x, p.y + v.y}; }

// Writes the quad as P(s, t) = origin + s u + t v + s t w, with the corners given in order around
// the quad. Corners (0, 0), (4, 0), (6, 6), (0, 4) give u = (4, 0), v = (0, 4), w = (2, 2), and
// P(1, 1) = (6, 6) again. For a parallelogram w is zero, so its length measures how far the quad
// is from an affine map.
TBilinearPatch PatchOf(const CPoint2D* q) {
  TBilinearPatch p;
  p.origin = q[0];
  p.u = Sub(q[1], q[0]);
  p.v = Sub(q[3], q[0]);
  p.w = Add(Sub(q[2], q[3]), Sub(q[0], q[1]));
  p.wLength = std::sqrt(p.w.x * p.w.x + p.w.y * p.w.y);
  return p;
}

// The four quarters of a patch, in the order (0, 0), (1/2, 0), (0, 1/2), (1/2, 1/2).
void Quarters(const TBilinearPatch& p, TBilinearPatch out[4]) {
  // Halving s and t turns s t w into a quarter of it, so w and its length shrink fourfold with
  // each split. A quarter that starts at s = 1/2 or t = 1/2 also picks up w / 4 in its other edge
  // vector, which is why u2w and v2w exist.
  const CVector2D u2 = Half(p.u), v2 = Half(p.v), w4 = Quarter(p.w);
  const CVector2D u2w = Add(u2, w4), v2w = Add(v2, w4);
  out[0] = {p.origin, u2, v2, w4, p.wLength / 4};
  out[1] = {Moved(p.origin, u2), u2, v2w, w4, p.wLength / 4};
  out[2] = {Moved(p.origin, v2), u2w, v2, w4, p.wLength / 4};
  out[3] = {Moved(Moved(p.origin, u2), v2w), u2w, v2w, w4, p.wLength / 4};
}

// The patch's two triangles: (O, O + u, O + v) and (O + v, O + u, O + u + v + w).
void Triangles(const TBilinearPatch& p, CPoint2D first[3], CPoint2D second[3]) {
  // Both triangles use the diagonal from O + u to O + v. Its midpoint misses the patch's centre by
  // w / 4, the error that subdivision keeps small.
  const CPoint2D o = p.origin, ou = Moved(o, p.u), ov = Moved(o, p.v);
  const CPoint2D far = Moved(Moved(ou, p.v), p.w);
  first[0] = o, first[1] = ou, first[2] = ov;
  second[0] = ov, second[1] = ou, second[2] = far;
}

// The first rectangle replaces whatever into held, even when it is null; later null rectangles are
// skipped.
void Unite(CRect& into, const CRect& r, bool first) {
  if (first) into = r;
  else if (!r.Null()) into.Add(r);
}

// What the tile walk hands the tile procedure.
struct WarpPen {
  // A null triangle tells the tile procedure to draw the gathered leaves instead.
  CBilinearWarpRenderer* renderer;
  TBilinearTriangle* triangle;
};

// Quads sharing an edge meet on a line whose points came out of different subdivisions and so
// differ in the last bits; a pixel corner on that line would be left out by both sides. A span's
// ends are put on a 1/4096 grid before the fill rule decides.
inline int SnappedCeiling(float v) {
  // The clamp also keeps the product with 4096 near 4.1e8, within the range of int.
  if (!(v > -1e5f)) v = -1e5f;  // far outside any tile; NaN too
  if (!(v < 1e5f)) v = 1e5f;
  const float c = v * 4096;
  // Rounds to the nearest 1/4096, then takes the ceiling: 3.00001 becomes 12288 and yields 3,
  // while 3.001 becomes 12292 and yields 4. Without the rounding, 3.00001 on one side and 3 on the
  // other would disagree about pixel 3.
  const int k = int(c >= 0 ? c + 0.5f : c - 0.5f);
  return (k + 4095) >> 12;
}

// A missing flag pointer counts as undo being off.
bool StrokeUndo() { return glbTessary.main_drawing_undo && *glbTessary.main_drawing_undo; }

bool MaskTarget() {
  const mask_entry* m = glbTessary.main_drawing_mask ? *glbTessary.main_drawing_mask : nullptr;
  return m && m->mask && m->type >= kMaskFloater && m->type <= kMaskLayer;
}

void ViewTile(CPicture& view, ITile* tile) {
  view.Init(kTileSide, kTileSide, reinterpret_cast<CPixel*>(tile->GetData()));
}

// One edge of a triangle: x and the source position as lines in y.
struct Edge {
  CPoint2D from, source;
  float dx, du, dv;
  Edge(const CPoint2D& a, const CPoint2D& sa, const CPoint2D& b, const CPoint2D& sb) : from(a), source(sa) {
    // A horizontal edge would divide by zero; any slope will do for it, because its two ends have
    // the same ceiling and no row ever uses it.
    const float dy = b.y - a.y == 0 ? 1 : b.y - a.y;
    dx = (b.x - a.x) / dy, du = (sb.x - sa.x) / dy, dv = (sb.y - sa.y) / dy;
  }
  // Each row is computed afresh from the edge's start, so errors do not build up and a walk may
  // begin at any clipped row.
  float X(float y) const { return from.x + (y - from.y) * dx; }
  float U(float y) const { return source.x + (y - from.y) * du; }
  float V(float y) const { return source.y + (y - from.y) * dv; }
};

}  // namespace

float CVector2D::Magnitude() const { return std::sqrt(x * x + y * y); }

// Returns the length before scaling. A zero vector, or one with a NaN, is left as it was, and its
// squared length is returned.
float CVector2D::Unitize() {
  const float sq = x * x + y * y;
  if (!(sq > 0)) return sq;
  const float length = std::sqrt(sq);
  x /= length;
  y /= length;
  return length;
}

CBilinearWarpRenderer::CBilinearWarpRenderer() = default;

// Stores the pointers without taking ownership, so the objects must outlive the rendering. The
// tolerance is compared with the length of w in both patches: a larger one gives fewer, coarser
// triangles.
void CBilinearWarpRenderer::SetContext(picture* p, canvas* c, user_mask* mask, float tol) {
  picture_ = p;
  canvas_ = c;
  maskEntry = mask;
  tolerance = tol;
}

// The first procedure writes whole pixels, the second single mask bytes; StripeBilinear picks by
// the current target and draws nothing when the one it needs is null.
void CBilinearWarpRenderer::SetPixelProc(void* data, WarpPixelProc pixel, WarpPixelProc8 pixel8) {
  procData = data;
  writePixel = pixel;
  writePixel8 = pixel8;
}

// At most one of tilePicture and tileMask is set at a time. The clip rectangle is reset to the
// whole target, so any narrowing has to come after this call.
void CBilinearWarpRenderer::SetLowLevelContext(CPicture* target, bool mask_byte_only) {
  tilePicture = target;
  tileMask = nullptr;
  maskByteOnly = mask_byte_only;
  clipRect = CRect(0, 0, target->Height(), target->Width());
}

void CBilinearWarpRenderer::SetLowLevelContext(CMask8* target) {
  tilePicture = nullptr;
  maskByteOnly = false;
  tileMask = target;
  clipRect = CRect(0, 0, target->Height(), target->Width());
}

void CBilinearWarpRenderer::Render(CPoint2D* destination, CPoint2D* source, CRect& changed) {
  TBilinearWarp warp{PatchOf(destination), PatchOf(source)};
  level = 0;
  short alias = 0;
  float ax = 0, ay = 0;
  // Wrap-around copies move each triangle on its own; without them a quad's triangles share
  // their tiles, which are walked once.
  if (!picture_ || next_wrap_around_alias_float(alias, ax, ay, canvas_)) {
    OutputWarp(&warp, changed);
    return;
  }
  // While gathering, OutputWarp fills leaves and its rectangles carry no meaning; RasterizeLeaves
  // clears changed and works it out from the leaves.
  leaves.clear();
  gathering = true;
  OutputWarp(&warp, changed);
  gathering = false;
  RasterizeLeaves(changed);
}

// Finds the bounds of every leaf, then walks the cells of the tile grid that at least one leaf
// touches, giving the whole list to the tile procedure.
void CBilinearWarpRenderer::RasterizeLeaves(CRect& changed) {
  changed.Nullify();
  for (TLeaf& leaf : leaves) {
    const CPoint2D* d = leaf.triangle.d;
    const float xs[3] = {d[0].x, d[1].x, d[2].x}, ys[3] = {d[0].y, d[1].y, d[2].y};
    leaf.rect = CRect(truefloor(*std::min_element(ys, ys + 3)), truefloor(*std::min_element(xs, xs + 3)),
                      trueceiling(*std::max_element(ys, ys + 3)), trueceiling(*std::max_element(xs, xs + 3)));
    const CRect& r = leaf.rect;
    // A leaf wholly outside the picture gets a null rectangle, which the later overlap tests skip.
    // One that is partly inside adds its full box, so changed can reach past the picture's edges.
    if (r.bottom >= 1 && r.right >= 1 && r.top < picture_->height && r.left < picture_->width) {
      if (changed.Null()) changed = r;
      else changed.Add(r);
    } else {
      leaf.rect.Nullify();
    }
  }
  if (changed.Null()) return;
  // Depth takes precedence over a mask target, and a mask target over colour.
  const int16_t plane_set = override_depth ? kPlaneSetDepth : MaskTarget() ? kPlaneSetMask : kPlaneSetColour;
  // Clamped before the alignment to the grid below, because integer division rounds negative
  // values towards zero rather than down.
  const int top = std::max(0, int(changed.top)), left = std::max(0, int(changed.left));
  // Cell by cell, so that a tile no piece touches is neither loaded nor saved.
  for (int y0 = top / kTileSide * kTileSide; y0 < changed.bottom; y0 += kTileSide)
    for (int x0 = left / kTileSide * kTileSide; x0 < changed.right; x0 += kTileSide) {
      CRect cell(std::max<int>(y0, changed.top), std::max<int>(x0, changed.left),
                 std::min<int>(y0 + kTileSide, changed.bottom), std::min<int>(x0 + kTileSide, changed.right));
      bool touched = false;
      for (const TLeaf& leaf : leaves)
        if (!leaf.rect.Null() && leaf.rect.left < cell.right && leaf.rect.right > cell.left &&
            leaf.rect.top < cell.bottom && leaf.rect.bottom > cell.top) {
          touched = true;
          break;
        }
      if (!touched) continue;
      Rect walk{short(cell.top), short(cell.left), short(cell.bottom), short(cell.right)};
      // Zeroed for each walk; the tile procedure reads mask_step from it to tell byte masks from
      // masks held in whole pixels. It, the rectangle and the pen are locals passed by address, so
      // they must stay alive until the walk returns.
      BrushStateRec scratch{};
      WarpPen pen{this, nullptr};
      contextinfo c;
      c.picture = picture_;
      c.plane_set = plane_set;
      c.rect = &walk;
      c.brush_state = &scratch;
      c.pen = &pen;
      for_all_tiles_touching_rect(&c, RasterizeTriangleTileProc);
    }
}

// Splits while either patch is still too far from flat. With a tolerance of 1 and a longest w of
// 8, the lengths go 8, 2, 0.5: two splits, 16 quads, 32 triangles. A tolerance of 0 always goes to
// the full depth, since the test is >=.
void CBilinearWarpRenderer::OutputWarp(TBilinearWarp* warp, CRect& changed) {
  ++level;
  if (level <= kMostLevels && (warp->destination.wLength >= tolerance || warp->source.wLength >= tolerance)) {
    TBilinearPatch d[4], s[4];
    // Both patches are cut in the same order, so child i covers the same quarter of the parameter
    // square in each and the point-to-point mapping survives.
    Quarters(warp->destination, d);
    Quarters(warp->source, s);
    for (int i = 0; i < 4; ++i) {
      TBilinearWarp child{d[i], s[i]};
      CRect r;
      OutputWarp(&child, r);
      Unite(changed, r, i == 0);
    }
  } else {
    TBilinearTriangle first, second;
    Triangles(warp->destination, first.d, second.d);
    Triangles(warp->source, first.s, second.s);
    if (gathering) {
      leaves.push_back({first, CRect()});
      leaves.push_back({second, CRect()});
      // Every way out must undo the increment, or the siblings still to come would be split less
      // deeply.
      --level;
      return;
    }
    CRect r;
    PictureRasterizeTriangle(&first, changed);
    PictureRasterizeTriangle(&second, r);
    Unite(changed, r, false);
  }
  --level;
}

// Bypasses subdivision and the leaf list: the triangle is drawn at once, at each of its
// wrap-around aliases.
void CBilinearWarpRenderer::RenderTriangle(const CPoint2D& d0, const CPoint2D& d1, const CPoint2D& d2,
                                           const CPoint2D& s0, const CPoint2D& s1, const CPoint2D& s2,
                                           CRect& changed) {
  TBilinearTriangle t{{d0, d1, d2}, {s0, s1, s2}};
  PictureRasterizeTriangle(&t, changed);
}

void CBilinearWarpRenderer::PictureRasterizeTriangle(TBilinearTriangle* triangle, CRect& changed) {
  // Works on a copy, because the alias walk moves the corners in place.
  TBilinearTriangle t = *triangle;
  changed.Nullify();
  if (!picture_) return;
  const int16_t plane_set = override_depth ? kPlaneSetDepth : MaskTarget() ? kPlaneSetMask : kPlaneSetColour;
  short alias = 0;
  for (;;) {
    const float xs[3] = {t.d[0].x, t.d[1].x, t.d[2].x}, ys[3] = {t.d[0].y, t.d[1].y, t.d[2].y};
    const CRect r(truefloor(*std::min_element(ys, ys + 3)), truefloor(*std::min_element(xs, xs + 3)),
                  trueceiling(*std::max_element(ys, ys + 3)), trueceiling(*std::max_element(xs, xs + 3)));
    if (r.bottom >= 1 && r.right >= 1 && r.top < picture_->height && r.left < picture_->width) {
      if (changed.Null()) changed = r;
      else changed.Add(r);
      Rect walk{short(r.top), short(r.left), short(r.bottom), short(r.right)};
      BrushStateRec scratch{};
      WarpPen pen{this, &t};
      contextinfo c;
      c.picture = picture_;
      c.plane_set = plane_set;
      c.rect = &walk;
      c.brush_state = &scratch;
      c.pen = &pen;
      for_all_tiles_touching_rect(&c, RasterizeTriangleTileProc);
    }
    // All three corners move from the same alias state.
    short a0 = alias, a1 = alias;
    // The first two calls advance throwaway copies of the index; the third advances the real one
    // and its result ends the loop. Sharing one index would move the corners by different alias
    // steps and tear the triangle apart.
    next_wrap_around_alias_float(a0, t.d[0].x, t.d[0].y, canvas_);
    next_wrap_around_alias_float(a1, t.d[1].x, t.d[1].y, canvas_);
    if (!next_wrap_around_alias_float(alias, t.d[2].x, t.d[2].y, canvas_)) break;
  }
}

// Called once per visited tile. It saves the tile for undo before anything is written, and skips
// the tile when that fails.
void CBilinearWarpRenderer::RasterizeTriangleTileProc(contextinfo* c, tileinfo* t) {
  auto* pen = static_cast<WarpPen*>(c->pen);
  CBilinearWarpRenderer& self = *pen->renderer;
  picture* p = c->picture;
  CPicture colour;
  CMask8 mask;
  bool mask_plane = false;
  switch (c->plane_set) {
    case kPlaneSetDepth:
      // The colour tile must be there; the depth tile is saved into the frame's depth copy.
      if (!t->tile[0] || !t->tile[2] || !save_plane_tile_for_undo(p, p->depth_db, t)) return;
      ViewTile(colour, t->tile[2]);
      self.SetLowLevelContext(&colour, false);
      break;
    case kPlaneSetMask:
      if (!t->tile[0]) return;
      if (c->brush_state && c->brush_state->mask_step == 1) {
        // A true result skips the tile. With no touch_tile hook installed, the tile is drawn only
        // while stroke undo is off.
        if (glbFunc.touch_tile ? glbFunc.touch_tile(t->database[0], t->column, t->row, StrokeUndo(), nullptr)
                               : StrokeUndo())
          return;
        mask.Init(t->height, t->width, reinterpret_cast<unsigned char*>(t->tile[0]->GetData()));
        self.SetLowLevelContext(&mask);
        mask_plane = true;
      } else {
        // This mask is held in whole pixels, so the tile is viewed as a picture and just one byte
        // of each pixel is written.
        if (!save_plane_tile_for_undo(p, t->database[0], t)) return;
        ViewTile(colour, t->tile[0]);
        self.SetLowLevelContext(&colour, true);
      }
      break;
    case kPlaneSetColour:
      if (!t->tile[0] || !save_plane_tile_for_undo(p, t->database[0], t)) return;
      ViewTile(colour, t->tile[0]);
      self.SetLowLevelContext(&colour, false);
      break;
    default:
      return;
  }
  self.tileOrigin = CPoint(t->origin_h, t->origin_v);
  // Only what lies in the walked rectangle: a tile wider than the walk's cells is visited once a
  // cell.
  const Rect& w = *c->rect;
  // Must follow SetLowLevelContext, which resets the clip to the full tile. The walk is moved into
  // tile coordinates: a left edge of 300 in a tile starting at 256 becomes 44.
  self.clipRect.Intersect(
      CRect(w.top - t->origin_v, w.left - t->origin_h, w.bottom - t->origin_v, w.right - t->origin_h));
  const CVector2D origin{float(t->origin_h), float(t->origin_v)};
  short x_offset = 0, y_offset = 0;
  picture* document = nullptr;
  // StripeBilinear takes the tile origin off these offsets again. Here the pixel procedure thus
  // receives the picture's own origin together with the document; otherwise it receives minus the
  // tile origin and a null document.
  if (static_cast<picture*>(self.canvas_) != p || override_depth || mask_plane) {
    x_offset = short(p->origin_h + t->origin_h);
    y_offset = short(p->origin_v + t->origin_v);
    document = self.canvas_;
  }
  auto draw = [&](const TBilinearTriangle& triangle) {
    TBilinearTriangle local = triangle;
    for (CPoint2D& d : local.d) d -= origin;
    self.RasterizeTriangle(&local, x_offset, y_offset, document);
  };
  if (pen->triangle) {
    draw(*pen->triangle);
  } else if (!self.clipRect.Null()) {
    const CRect in(w.top, w.left, w.bottom, w.right);
    // Leaves are drawn in the order they were gathered, and their rectangles are in picture
    // coordinates like the walk, not in tile coordinates.
    for (const TLeaf& leaf : self.leaves)
      if (!leaf.rect.Null() && leaf.rect.left < in.right && leaf.rect.right > in.left &&
          leaf.rect.top < in.bottom && leaf.rect.bottom > in.top)
        draw(leaf.triangle);
  }
  // The views die with this frame: leave no target behind.
  self.tilePicture = nullptr;
  self.tileMask = nullptr;
}

// Sorts the corners by y, which leaves one long edge from top to bottom facing two shorter ones,
// and fills row by row between them. The source corners follow the same order, so they stay paired
// with their destinations.
void CBilinearWarpRenderer::RasterizeTriangle(TBilinearTriangle* triangle, short x_offset, short y_offset,
                                              picture* document) {
  int order[3] = {0, 1, 2};
  std::sort(order, order + 3, [triangle](int a, int b) { return triangle->d[a].y < triangle->d[b].y; });
  const CPoint2D &top = triangle->d[order[0]], &mid = triangle->d[order[1]], &bot = triangle->d[order[2]];
  const CPoint2D &s_top = triangle->s[order[0]], &s_mid = triangle->s[order[1]],
                 &s_bot = triangle->s[order[2]];
  // A row belongs to the triangle when top <= y < bottom. Corners at y = 1.2, 3.5 and 5 give rows
  // 2 and 3 on the upper edge and row 4 on the lower; row 5 is left to the neighbour below, so a
  // shared edge is not painted twice.
  const int16_t y_top = trueceiling(top.y), y_mid = trueceiling(mid.y), y_bot = trueceiling(bot.y);
  if (y_top >= clipRect.bottom || y_top == y_bot) return;
  const float cross = (bot.x - top.x) * (mid.y - top.y) - (bot.y - top.y) * (mid.x - top.x);
  // A triangle without area has no source plane, and cross is the divisor below.
  if (cross == 0) return;
  // With top (0, 0), middle (4, 2) and bottom (0, 4), cross is -16: the middle corner lies to the
  // right, so the long edge bounds the rows on the left.
  const bool long_left = cross < 0;
  const Edge whole(top, s_top, bot, s_bot), upper(top, s_top, mid, s_mid), lower(mid, s_mid, bot, s_bot);

  TBilinearStripeState stripe{};
  // The plane through the three source points, as steps along x.
  const float dy1 = mid.y - top.y, dy2 = bot.y - top.y;
  // Solves the two edge equations for the change of u per pixel along x. In the example above, a
  // source twice as large gives (0 * 2 - 8 * 4) / -16 = 2. The step is constant over the triangle,
  // so a row needs just its left end.
  stripe.du = ((s_bot.x - s_top.x) * dy1 - (s_mid.x - s_top.x) * dy2) / cross;
  stripe.dv = ((s_bot.y - s_top.y) * dy1 - (s_mid.y - s_top.y) * dy2) / cross;
  stripe.xOffset = x_offset;
  stripe.yOffset = y_offset;
  stripe.document = document;
  auto row = [&](int y, const Edge& shorter) {
    const float fy = float(y);
    const Edge& left = long_left ? whole : shorter;
    const Edge& right = long_left ? shorter : whole;
    stripe.y = int16_t(y);
    stripe.xLeft = left.X(fy), stripe.xRight = right.X(fy);
    stripe.uLeft = left.U(fy), stripe.uRight = right.U(fy);
    stripe.vLeft = left.V(fy), stripe.vRight = right.V(fy);
    StripeBilinear(triangle, &stripe);
  };
  // The second loop carries on from the row where the first stopped; when the middle corner lies
  // above the clip, the first loop does nothing.
  int y = std::max<int>(y_top, clipRect.top);
  for (; y < std::min<int>(y_mid, clipRect.bottom); ++y) row(y, upper);
  for (; y < std::min<int>(y_bot, clipRect.bottom); ++y) row(y, lower);
}

void CBilinearWarpRenderer::StripeBilinear(TBilinearTriangle*, TBilinearStripeState* s) {
  // The left end is included and the right end is not, so two triangles that share an edge split
  // its pixels without gap or overlap.
  const int first = std::max<int>(SnappedCeiling(s->xLeft), clipRect.left);
  const int end = std::min<int>(SnappedCeiling(s->xRight), clipRect.right);
  if (end <= first) return;
  const float du = s->du, dv = s->dv;
  // Moves the source position from the exact edge to the first pixel drawn, which also accounts
  // for columns clipped away. With xLeft 2.25, uLeft 10 and du 2, pixel 3 starts at 11.5; if the
  // clip begins at 8, u starts at 21.5.
  float u = s->uLeft + du * (float(first) - s->xLeft), v = s->vLeft + dv * (float(first) - s->xLeft);
  // The procedures get x and y in picture coordinates, whereas the row pointers are indexed within
  // the tile.
  const short y = short(s->y + tileOrigin.y), xo = short(s->xOffset - tileOrigin.x),
              yo = short(s->yOffset - tileOrigin.y);
  picture* document = s->document;
  void* data = procData;
  // The target and the procedure stay the same along the span: choose once, then only step.
  if (tilePicture && !maskByteOnly) {
    if (!writePixel) return;
    CPixel* row = tilePicture->RowPointer(s->y);
    for (int x = first; x < end; ++x, u += du, v += dv)
      writePixel(data, &row[x].v, u, v, short(x + tileOrigin.x), y, xo, yo, document);
    return;
  }
  if (!writePixel8) return;
  if (tilePicture) {
    CPixel* row = tilePicture->RowPointer(s->y);
    // The byte at offset 3 is the top byte of the pixel word on a little-endian machine; the three
    // colour bytes stay untouched.
    for (int x = first; x < end; ++x, u += du, v += dv)
      writePixel8(data, reinterpret_cast<uint8_t*>(&row[x].v) + 3, u, v, short(x + tileOrigin.x), y, xo, yo,
                  document);
  } else if (tileMask) {
    uint8_t* row = tileMask->RowPointer(s->y);
    for (int x = first; x < end; ++x, u += du, v += dv)
      writePixel8(data, row + x, u, v, short(x + tileOrigin.x), y, xo, yo, document);
  }
}
