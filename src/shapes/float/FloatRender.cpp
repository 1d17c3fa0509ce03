/*
 * Draws by coverage: each render function cuts the target to the pixels the mapped shape can
 * touch, takes a slice there, feeds the outline to the scan converter as edges in slice pixels,
 * and lets a row procedure blend the runs of coverage it reports. StartRender has to size the area
 * before edges go in, and Render comes last. What a row procedure needs travels in a renderer
 * struct on the render function's stack, passed as the untyped context. Coverage is fixed point
 * with 65536 as full.
 */
#include "shapes/float/FloatRender.h"

#include <cmath>

#include "kvcore/memory/KVMemory.h"
#include "raster/Mask8.h"
#include "raster/Picture.h"
#include "raster/combine/ScanComposite.h"
#include "shapes/float/FloatMemory.h"
#include "shapes/float/PatternFill.h"
#include "shapes/float/RenderFrame.h"
#include "text_outline/OutlineRender.h"
#include "text_outline/ScanConverter.h"

namespace {

struct MethodRow {
  short layer, compositor;
};
// Layer composite methods the compositor knows; every other one composites plainly (0).
constexpr MethodRow kMethodTable[] = {
    {1, 6},  {4, 6},  {11, 6},  {25, 6},  {2, 1},   {3, 2},   {5, 3},   {6, 4},   {9, 5},   {12, 7},
    {13, 8}, {14, 9}, {15, 10}, {17, 11}, {18, 12}, {19, 13}, {21, 14}, {22, 15}, {23, 16}, {24, 17},
};

struct DTShapeRenderer {
  CPicture* picture;
  float opacity;
  short method;
  CPixel color;
  // A pattern in place of the colour, in the slice's pixels, with a line of room for its runs.
  PatternFill fill;
  // One slice width of pixels, allocated and freed by DTRenderShapeIntoPicture; null without an
  // active pattern.
  CPixel* fillLine = nullptr;
};

// x and y count from the slice's corner. The layer method is converted here, unlike in
// InsideShadowScanProc, whose methods are compositor indices already.
void ShapeScanProc(void* context, long y, long x, long count, int32_t* coverage) {
  auto* r = static_cast<DTShapeRenderer*>(context);
  if (r->opacity == 0) return;
  CPixel* row = r->picture->RowPointer(short(y)) + x;
  if (r->fill.Active())
    composite_pattern_run(r->fill, convert_composite_method(r->method), OpacityFixed(r->opacity), row, x, y,
                          r->color, coverage, count, r->fillLine);
  else
    composite_flat_color(convert_composite_method(r->method), OpacityFixed(r->opacity), row, r->color,
                         coverage, short(count));
}

void LayerScanProc(void* context, long y, long x, long count, int32_t* coverage) {
  auto* r = static_cast<DTShapeRenderer*>(context);
  // Opacity is only a switch here; any value but 0 writes the same bytes.
  if (r->opacity == 0) return;
  CPixel* row = r->picture->RowPointer(short(y)) + x;
  for (long i = 0; i < count; ++i) {
    const int64_t c = coverage[i];
    // The top byte is replaced by the inverse of coverage: full coverage 65536 gives 0, none gives
    // 255, and half, 32768, gives 255 - 128 = 127.
    const uint32_t top = uint32_t(255 - ((c * 255 + 32768) >> 16)) & 0xFF;
    row[i].v = (row[i].v & 0x00FFFFFFu) | top << 24;
  }
}

struct CMaskRenderer {
  CMask8* mask;
  float opacity;
};

void MaskScanProc(void* context, long y, long x, long count, int32_t* coverage) {
  auto* r = static_cast<CMaskRenderer*>(context);
  if (r->opacity == 0) return;
  composite_mask8(OpacityFixed(r->opacity), r->mask->RowPointer(short(y)) + x, coverage, short(count));
}

// The line is scratch for one composed row; mask may be null, and maskRect is in slice pixels.
struct CInsideShadowRenderer : DTShapeRenderer {
  CMask8* mask;
  CRect maskRect;
  CPixel overlayColor;
  float overlayOpacity;
  short overlayMethod;
  CPixel* line;
  // With patterns: the overlay's pattern, and room for the body's and the overlay's runs and a
  // run of full coverage (patterns only).
  PatternFill overlayFill;
  CPixel* bodyLine = nullptr;
  CPixel* overlayLine = nullptr;
  int32_t* fullCoverage = nullptr;
};

// Composes the row off-screen and touches the picture once, at the end. The line starts as plain
// body, the overlay goes over all of it, and the body is then put back where the shadow mask is
// lit, so the overlay remains where the mask is dark or does not reach. Only the last step applies
// the outline's coverage and the shape's opacity.
void InsideShadowScanProc(void* context, long y, long x, long count, int32_t* coverage) {
  auto* r = static_cast<CInsideShadowRenderer*>(context);
  if (r->opacity == 0) return;
  if (r->fill.Active()) r->fill.Row(x, y, count, r->color, r->line);
  else
    for (long i = 0; i < count; ++i) r->line[i] = r->color;
  // The overlay is about to change the line, so the body is kept aside to be restored under the
  // mask. Without patterns the colour alone is enough for that.
  if (r->bodyLine)
    for (long i = 0; i < count; ++i) r->bodyLine[i] = r->line[i];
  if (r->overlayFill.Active()) {
    r->overlayFill.Row(x, y, count, r->overlayColor, r->overlayLine);
    composite_scan(r->overlayMethod, OpacityFixed(r->overlayOpacity), r->line, r->overlayLine,
                   r->fullCoverage, short(count));
  } else {
    composite_overlay_flat_color(r->overlayMethod, OpacityFixed(r->overlayOpacity), r->line, r->overlayColor,
                                 short(count));
  }
  const CRect& m = r->maskRect;
  if (r->mask && y >= m.top && y < m.bottom && x < m.right && x + count > m.left) {
    // Only the part of the run inside the mask rectangle is restored. A run of 20 pixels at x 10
    // against a mask from 15 to 25 restores ten pixels, starting at line[5] and mask column 0.
    const long from = x > m.left ? x : m.left;
    const long to = x + count < m.right ? x + count : m.right;
    unsigned char const* lit = r->mask->RowPointer(short(y - m.top)) + (from - m.left);
    if (r->bodyLine)
      composite_scan8(0, 65536, r->line + (from - x), r->bodyLine + (from - x), lit, short(to - from));
    else composite_flat_color8(0, 65536, r->line + (from - x), r->color, lit, short(to - from));
  }
  composite_scan(r->method, OpacityFixed(r->opacity), r->picture->RowPointer(short(y)) + x, r->line, coverage,
                 short(count));
}

void MapRecord(TShapePoint const& in, DTFullTransform const& full, DTAffine2D const& affine,
               TShapePoint& out) {
  full.TransformShape(in, out);
  affine.Transform(out.anchor);
  affine.Transform(out.wing1);
  affine.Transform(out.wing2);
}

// True when both control points sit on an end of the segment, so the curve runs along its chord.
// The comparison is exact: wings at one and two thirds of a line do not pass and go through the
// evaluator.
bool Straight(TShapePoint const& a, TShapePoint const& b) {
  return (a.wing1 == a.anchor || a.wing1 == b.anchor) && (a.wing2 == a.anchor || a.wing2 == b.anchor);
}

// The edges of a shape and its sub-shapes, in the area's pixels, in the outline's direction.
bool DTShapeSegments(CScanConverterBase* sc, DTBezierEvaluator* ev, DTShape* s, DTFullTransform const& full,
                     DTAffine2D const& local, short height) {
  if (s->points && s->pointCount > 0) {
    // A closed contour has one segment per record, and the last one reads points[pointCount],
    // which must repeat the first record. An open contour has one fewer.
    const int m = s->IsOpen() ? s->pointCount - 1 : s->pointCount;
    TShapePoint cur, next;
    MapRecord(s->points[0], full, local, cur);
    const TShapePoint first = cur;
    for (int i = 0; i < m; ++i) {
      MapRecord(s->points[i + 1], full, local, next);
      if (Straight(s->points[i], s->points[i + 1])) {
        sc->AddEdge(cur.anchor.x, cur.anchor.y, next.anchor.x, next.anchor.y);
      } else {
        DTBounds b;
        BezierBounds(&cur, &next, &b);
        CRect r;
        b.ConvertToRect(&r);
        // The control points enclose the curve, so one wholly above or below the area crosses none
        // of its rows and can be left out. Curves to the left or right are still added, since they
        // may count towards the winding in their rows.
        if (!(r.top >= height || r.bottom < 0)) {
          // The points are in pixels by now, so the tolerance is a quarter pixel.
          ev->Evaluate(cur.anchor, cur.wing1, cur.wing2, next.anchor, 0.25f);
          short count;
          Vector2D* p;
          ev->GetBezier(&count, &p);
          for (short k = 1; k < count; ++k) sc->AddEdge(p[k - 1].x, p[k - 1].y, p[k].x, p[k].y);
        }
      }
      cur = next;
    }
    // Filling needs a closed outline, so an open contour is joined back to its start by a straight
    // edge.
    if (s->IsOpen() && !sc->AddEdge(cur.anchor.x, cur.anchor.y, first.anchor.x, first.anchor.y)) return false;
  }
  // Sub-shapes add to the same edge set, so holes come out of the fill rule of a single render.
  for (uint32_t i = 0; i < s->subShapes.GetElemCount(); ++i)
    if (!DTShapeSegments(sc, ev, s->subShapes[i], full, local, height)) return false;
  return true;
}

bool TargetRect(DTShape* s, DTFullTransform const& full, DTAffine2D const& affine, CRect const& clip,
                CRect const& whole, CRect& r) {
  return render_frame(s->bounds, &full, affine, clip, whole, r);
}

bool AddShapeEdges(CScanConverterBase* sc, DTShape* s, bool nonZero, DTFullTransform const& full,
                   DTAffine2D const& affine, CRect const& r) {
  if (!sc->StartRender(nonZero, r.Width(), r.Height())) return false;
  DTBezierEvaluator* ev = shared_float_evaluator();
  if (!ev) return false;
  DTAffine2D local = affine;
  // Makes the corner of r the origin, to match the slice: with r.left 40, an edge at x 42.5 is
  // added at 2.5.
  local.Translate(Vector2D(float(-r.left), float(-r.top)));
  return DTShapeSegments(sc, ev, s, full, local, r.Height());
}

}  // namespace

// For example 11 gives 6 and 2 gives 1, while 7 has no row and gives 0.
short convert_composite_method(short layerMethod) {
  for (MethodRow const& row : kMethodTable)
    if (row.layer == layerMethod) return row.compositor;
  return 0;
}

bool DTRenderShapeIntoPicture(CScanConverterBase* sc, DTShape* s, short method, DTFullTransform const& full,
                              DTAffine2D const& affine, CPicture* picture, CRect const& clip,
                              bool maskByteOnly, PatternFill const* fill) {
  const CRect whole = WholeRect(picture->Width(), picture->Height());
  CRect r;
  if (!TargetRect(s, full, affine, clip, whole, r)) return true;
  CPicture slice;
  picture->SubSlice(&whole, &r, &slice);
  DTShapeRenderer renderer{&slice, s->fillOpacity, method, s->fillColor, PatternFill(), nullptr};
  // The mask byte alone takes no colour, so no pattern either.
  if (fill && fill->Active() && !maskByteOnly) {
    // The shift keeps the pattern anchored to the picture, so that a different clip does not move
    // it.
    renderer.fill = fill->Shifted(r.left, r.top);
    renderer.fillLine = static_cast<CPixel*>(DSMmalloc(sizeof(CPixel) * std::size_t(r.Width())));
    // Without room for the pattern's runs nothing is drawn rather than a flat colour.
    if (!renderer.fillLine) return false;
  }
  const bool edges = AddShapeEdges(sc, s, !(s->flags & kDTShapeEvenOdd), full, affine, r);
  if (edges) sc->Render(&renderer, maskByteOnly ? LayerScanProc : ShapeScanProc);
  // Reached whether or not the edges went in, so the line is released on both paths.
  KVfree(renderer.fillLine);
  return edges;
}

bool DTRenderShapeIntoMask(CScanConverterBase* sc, DTShape* s, DTFullTransform const& full,
                           DTAffine2D const& affine, CMask8* mask, CRect const& clip) {
  const CRect whole = WholeRect(mask->Width(), mask->Height());
  CRect r;
  if (!TargetRect(s, full, affine, clip, whole, r)) return true;
  CMask8 slice;
  mask->SubSlice(&whole, &r, &slice);
  // Coverage only: the shape's opacities do not thin the mask.
  if (!AddShapeEdges(sc, s, !(s->flags & kDTShapeEvenOdd), full, affine, r)) return false;
  CMaskRenderer renderer{&slice, 1.0f};
  sc->Render(&renderer, MaskScanProc);
  return true;
}

bool DTRenderInsideShadowShapeIntoPicture(CScanConverterBase* sc, DTShape* s, short method,
                                          DTFullTransform const& full, DTAffine2D const& affine,
                                          CPicture* picture, CRect const& clip, CMask8* shadowMask,
                                          CRect* maskRect, CPixel const& overlayColor, float overlayOpacity,
                                          short overlayMethod, PatternFill const* fill,
                                          PatternFill const* overlayFill) {
  const CRect whole = WholeRect(picture->Width(), picture->Height());
  CRect r;
  if (!TargetRect(s, full, affine, clip, whole, r)) return true;
  CPicture slice;
  picture->SubSlice(&whole, &r, &slice);
  // One block: the line, and with patterns the body's run, the overlay's run and full coverage.
  const bool patterned = (fill && fill->Active()) || (overlayFill && overlayFill->Active());
  const std::size_t W = std::size_t(r.Width());
  // For a width of 100 this is 100 pixels, or 400 with a pattern, split below at W, 2W and 3W. The
  // last quarter serves as int32_t, which relies on CPixel being at least that large.
  auto* line = static_cast<CPixel*>(DSMmalloc(sizeof(CPixel) * W * (patterned ? 4 : 1)));
  if (!line) return false;
  if (!AddShapeEdges(sc, s, !(s->flags & kDTShapeEvenOdd), full, affine, r)) {
    KVfree(line);
    return false;
  }
  CInsideShadowRenderer renderer;
  renderer.picture = &slice;
  renderer.opacity = s->fillOpacity;
  renderer.method = method;
  renderer.color = s->fillColor;
  renderer.mask = shadowMask;
  // No rectangle becomes an empty one, which stays empty after the shift, so no row falls inside
  // it and the mask is not read.
  renderer.maskRect = maskRect ? *maskRect : CRect(0, 0, 0, 0);
  // From picture to slice pixels, like the row procedure's x and y: a mask top of 120 with r.top
  // 100 becomes 20.
  renderer.maskRect.left -= r.left, renderer.maskRect.right -= r.left;
  renderer.maskRect.top -= r.top, renderer.maskRect.bottom -= r.top;
  renderer.overlayColor = overlayColor;
  renderer.overlayOpacity = overlayOpacity;
  renderer.overlayMethod = overlayMethod;
  renderer.line = line;
  if (patterned) {
    if (fill) renderer.fill = fill->Shifted(r.left, r.top);
    if (overlayFill) renderer.overlayFill = overlayFill->Shifted(r.left, r.top);
    // Set when either fill is patterned, so a flat body under a patterned overlay is restored from
    // a copy too.
    renderer.bodyLine = line + W;
    renderer.overlayLine = line + 2 * W;
    renderer.fullCoverage = reinterpret_cast<int32_t*>(line + 3 * W);
    // Filled for the whole width, since a run can be as long as the area is wide.
    for (std::size_t i = 0; i < W; ++i) renderer.fullCoverage[i] = 65536;
  }
  sc->Render(&renderer, InsideShadowScanProc);
  KVfree(renderer.line);
  return true;
}
