/*
 * Turns contour trees and ovals into fixed-point edges, lets the scan converter sum them to
 * coverage, and blends that coverage into a picture or an 8-bit mask. Each render call first cuts
 * the transformed bounds to clip and target, slices the target to that rectangle, starts the
 * converter at its size, feeds edges moved so that its corner is the origin, and then renders. The
 * converter calls back row by row with columns relative to the slice, and a small context on the
 * caller's stack carries target and opacity. The order is fixed: StartRender empties the edge
 * list, so edges must follow it.
 */
#include "text_outline/OutlineRender.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "raster/combine/CombineTargets.h"
#include "raster/math/FixedConversions.h"
#include "raster/combine/ScanComposite.h"

namespace {

constexpr int32_t kQuarterPixel = 16384;

// R: the integer rectangle of the transformed bounds cut to the clip; false when nothing is left.
// A clip reaching beyond the target is cut to it as well, so that no row outside it is written.
bool RenderRect(CBounds bounds, CAffine2D const* transform, CRect clip, long width, long height, CRect& r) {
  clip.left = std::max(clip.left, 0);
  clip.top = std::max(clip.top, 0);
  clip.right = std::min(clip.right, int32_t(width));
  clip.bottom = std::min(clip.bottom, int32_t(height));
  // Tested before the transform, so an outline without points ends here and r stays unset; callers
  // must not read r after false.
  if (bounds.Null()) return false;
  transform->TransformBounds(&bounds);
  bounds.ConvertToRect(r);
  if (r.right - r.left < 1 || r.bottom - r.top < 1) return false;
  // Ranges are half open, so rectangles that only touch share no pixel: r 10..20 against a clip
  // from 20 gives false.
  if (r.right <= clip.left || r.left >= clip.right || r.bottom <= clip.top || r.top >= clip.bottom)
    return false;
  r.left = std::max(r.left, clip.left);
  r.top = std::max(r.top, clip.top);
  r.right = std::min(r.right, clip.right);
  r.bottom = std::min(r.bottom, clip.bottom);
  return true;
}

// Works on a copy, leaving the caller's transform alone. The shift is whole pixels in 16.16 (left
// 10 takes 655360 off tx), so the outline keeps its sub-pixel position.
CAffine2D MovedTo(CAffine2D const* transform, CRect const* r) {
  CAffine2D moved = *transform;
  moved.tx -= r->left << 16;
  moved.ty -= r->top << 16;
  return moved;
}

void AddEdge(CScanConverterBase* converter, CFixedPoint2 const& a, CFixedPoint2 const& b) {
  converter->AddEdge(a.x, a.y, b.x, b.y);
}

// Walks the tree depth first into one edge list, so nested contours are filled together and holes
// come from the winding. Flags, colour and opacity of child shapes are not read here.
void ContourSegments(CScanConverterBase* converter, CBezierEvaluator* bez, CShape* shape, CAffine2D const& t,
                     CRect const* r) {
  if (shape->HasPoints()) {
    // Segment i runs from point i to point i + 1. A closed contour of 4 points has 4 segments and
    // reads points[4], so the array must hold one point beyond count.
    const short segments = shape->Open() ? short(shape->count - 1) : shape->count;
    const long height = r->bottom - r->top;
    for (short i = 0; i < segments; ++i) {
      TControlPoint& start = shape->points[i];
      TControlPoint& end = shape->points[i + 1];
      const auto onEnd = [&](CFixedPoint2 const& c) { return c == start.anchor || c == end.anchor; };
      CFixedPoint2 p0, p3;
      t.Transform(start.anchor, p0);
      t.Transform(end.anchor, p3);
      // With both control points on an anchor the cubic is a straight line, and one edge replaces
      // the flattening. The comparison is exact and made before the transform, so rounding cannot
      // disturb it.
      if (onEnd(start.c1) && onEnd(start.c2)) {
        AddEdge(converter, p0, p3);
        continue;
      }
      TControlPoint moved[2] = {start, end};
      t.Transform(start.c1, moved[0].c1);
      t.Transform(start.c2, moved[0].c2);
      moved[0].anchor = p0;
      moved[1].anchor = p3;
      CBounds b;
      BezierBounds(&moved[0], &moved[1], &b);
      CRect br;
      b.ConvertToRect(br);
      // Only curves above or below the raster are passed over. One lying to its left must still be
      // fed, because it changes the winding of the columns to its right.
      if (br.top >= height || br.bottom < 0 || !bez) continue;
      // The points are already in raster pixels, so the quarter pixel means the same at any scale
      // of the transform.
      bez->Evaluate(p0, moved[0].c1, moved[0].c2, p3, kQuarterPixel);
      short n;
      CFixedPoint2* flat;
      bez->GetBezier(n, flat);
      for (short k = 1; k < n; ++k) AddEdge(converter, flat[k - 1], flat[k]);
    }
    // The fill needs a closed loop, so an open contour gets a straight edge from its last anchor
    // back to its first.
    if (shape->Open() && shape->count > 1) {
      CFixedPoint2 last, first;
      t.Transform(shape->points[shape->count - 1].anchor, last);
      t.Transform(shape->points[0].anchor, first);
      AddEdge(converter, last, first);
    }
  }
  for (CQueue* q = shape->children.Begin(); q != shape->children.End(); q = q->next)
    ContourSegments(converter, bez, static_cast<CShape*>(q), t, r);
}

// The mask value m raised by coverage c. Clamping c is all the cases need (none adds
// 32768 >> 16 = 0, a full pixel exactly 255 - m), so the loops run on vectors, without branches.
unsigned char Raised(int32_t m, int32_t c) {
  // Example: m = 100 at half coverage, 32768, gains (32768 * 155 + 32768) >> 16 = 78 and becomes
  // 178.
  c = std::clamp(c, 0, 65536);
  return (unsigned char)(m + ((c * (255 - m) + 32768) >> 16));
}

// Inside an outline whole blocks are full, and a full block is simply set.
JOT_FC_CLONES void RaiseMask8(unsigned char* row, int32_t const* coverage, short count) {
  constexpr int kBlock = 32;
  int i = 0;
  for (; i + kBlock <= count; i += kBlock) {
    // Combined with & and no early exit, which keeps the loop free of branches; one column short
    // of 65536 sends the block through Raised.
    int full = 1;
    for (int k = 0; k < kBlock; ++k) full &= coverage[i + k] >= 65536;
    if (full) std::memset(row + i, 255, kBlock);
    else
      for (int k = i; k < i + kBlock; ++k) row[k] = Raised(row[k], coverage[k]);
  }
  for (; i < count; ++i) row[i] = Raised(row[i], coverage[i]);
}

// A run of one coverage value: a full one simply sets the bytes.
JOT_FC_CLONES void RaiseRun8(unsigned char* row, int32_t value, long count) {
  if (value >= 65536) {
    std::memset(row, 255, size_t(count));
    return;
  }
  for (long i = 0; i < count; ++i) row[i] = Raised(row[i], value);
}

// The amount mixmask8 raises a byte by for a coverage value at an opacity other than full.
long MaskAmount(int32_t coverage, long opacity) {
  // Both factors are halved so that the result is coverage * opacity / 65536: full coverage at
  // opacity 32768 gives 32768 * 16384 >> 14 = 32768.
  return long((int64_t(coverage >> 1) * (opacity >> 1)) >> 14);
}

}  // namespace

// The control points of `end` belong to the next segment and are left out.
void BezierBounds(TControlPoint* start, TControlPoint* end, CBounds* bounds) {
  bounds->Nullify();
  bounds->AddPoint(start->anchor);
  bounds->AddPoint(start->c1);
  bounds->AddPoint(start->c2);
  bounds->AddPoint(end->anchor);
}

void ShapeSegments(CScanConverterBase* converter, CBezierEvaluator* bez, CShape* shape, CAffine2D* transform,
                   CRect* r) {
  ContourSegments(converter, bez, shape, MovedTo(transform, r), r);
}

long OvalSteps(float r) {
  // Chords grow with the square root of the radius: r = 50 gives an angle of 0.1 and 62 chords. A
  // radius of 0 divides to infinity, gives 0 and is clamped to 8; the cap of 300 is reached near r
  // = 1140.
  const long n = long(6.2831855f / std::sqrt(2 * 0.25f / r));
  return std::clamp(n, 8L, 300L);
}

void OvalSegments(CScanConverterBase* converter, CBounds* bounds, CAffine2D* transform, CRect* clip) {
  CBounds b = *bounds;
  // The oval is inscribed in the transformed box, so a rotating transform yields an upright oval,
  // not a turned one.
  transform->TransformBounds(&b);
  CRect r;
  b.ConvertToRect(r);
  if (!(r.top < clip->bottom && r.bottom >= clip->top)) return;
  b.Translate(CFixedVector2(-(int64_t(clip->left) << 16), -(int64_t(clip->top) << 16)));
  // The sum is taken in double because two 32-bit coordinates can overflow when added.
  const float cx = float((double(b.xmin) + b.xmax) / 2 / 65536),
              cy = float((double(b.ymin) + b.ymax) / 2 / 65536);
  const float rx = float((double(b.xmax) - b.xmin) / 2 / 65536),
              ry = float((double(b.ymax) - b.ymin) / 2 / 65536);
  const long n = OvalSteps(std::max(rx, ry));
  const float step = 6.2831855f / float(n);
  const CFixedPoint2 start(DoubleToFixed(cx + rx), DoubleToFixed(cy));
  CFixedPoint2 previous = start;
  float a = step;
  // Gives n - 1 chords; the closing edge below is the nth.
  for (long i = 1; i < n; ++i) {
    const CFixedPoint2 p(DoubleToFixed(cx + rx * std::cos(a)), DoubleToFixed(cy + ry * std::sin(a)));
    AddEdge(converter, previous, p);
    previous = p;
    a += step;
  }
  // Back exactly to the start, however short of a turn the single-precision angle fell.
  AddEdge(converter, previous, start);
}

void scanproc(void* context, long row, long x, long count, int32_t* coverage) {
  auto* c = static_cast<PictureSpanContext*>(context);
  if (c->opacity == 0) return;
  // The short count is enough, since StartRender refuses rasters wider than 32767.
  composite_flat_color(c->method, c->opacity, c->picture->RowPointer(short(row)) + x, c->colour, coverage,
                       short(count));
}

void scanprocmask8(void* context, long row, long x, long count, int32_t* coverage) {
  auto* c = static_cast<MaskSpanContext*>(context);
  if (c->opacity == 0) return;
  composite_mask8(c->opacity, c->mask->RowPointer(short(row)) + x, coverage, short(count));
}

void scanrunmask8(void* context, long row, long x, long count, int32_t value) {
  auto* c = static_cast<MaskSpanContext*>(context);
  if (c->opacity == 0) return;
  unsigned char* bytes = c->mask->RowPointer(short(row)) + x;
  if (c->opacity == 0x10000) {
    RaiseRun8(bytes, value, count);
    return;
  }
  // Must stay the same formula as composite_mask8: the converter picks the procedure by run
  // length, and a difference would show as a step between neighbouring columns.
  const long amount = MaskAmount(value, c->opacity);
  for (long i = 0; i < count; ++i) bytes[i] = mixmask8(bytes[i], amount);
}

unsigned char mixmask8(unsigned char value, long amount) {
  if (amount > 65535) return 255;
  if (amount < 1) return value;
  // Example: value 100 with amount 32768 gains (155 * 16384 + 16384) >> 15 = 78, the same 178 that
  // Raised gives.
  const long raised = value + (((255 - value) * (amount >> 1) + 16384) >> 15);
  return (unsigned char)std::min(raised, 255L);
}

void composite_mask8(long opacity, unsigned char* row, int32_t* coverage, short count) {
  if (opacity == 0) return;
  if (opacity == 0x10000) {
    // The few columns an edge crosses are raised here; wider runs where the vectors pay.
    if (count < 32)
      for (short i = 0; i < count; ++i) row[i] = Raised(row[i], coverage[i]);
    else RaiseMask8(row, coverage, count);
    return;
  }
  for (short i = 0; i < count; ++i) row[i] = mixmask8(row[i], MaskAmount(coverage[i], opacity));
}

void RenderShapeIntoPicture(CScanConverterBase* converter, CShape* shape, short method, CAffine2D* transform,
                            CPicture* picture, CRect* clip) {
  CRect r;
  if (!RenderRect(shape->bounds, transform, *clip, picture->Width(), picture->Height(), r)) return;
  CRect frame(0, 0, picture->Height(), picture->Width());
  CPicture sub;
  picture->SubSlice(&frame, &r, &sub);
  // Non-zero winding applies unless the root shape has the even-odd flag. On false nothing has
  // been drawn.
  if (!converter->StartRender(!(shape->flags & kShapeFillEvenOdd), r.right - r.left, r.bottom - r.top))
    return;
  ShapeSegments(converter, shared_bezier_evaluator(), shape, transform, &r);
  PictureSpanContext context{&sub, shape->colour, shape->opacity, method};
  converter->Render(&context, &scanproc);
}

void RenderShapeIntoMask8(CScanConverterBase* converter, CShape* shape, CAffine2D* transform, CMask8* mask,
                          CRect* clip) {
  CRect r;
  if (!RenderRect(shape->bounds, transform, *clip, mask->Width(), mask->Height(), r)) return;
  CRect frame(0, 0, mask->Height(), mask->Width());
  CMask8 sub;
  mask->SubSlice(&frame, &r, &sub);
  // The shape itself is changed during the render and put back below whether or not StartRender
  // succeeds, so it must not be in use elsewhere meanwhile.
  const int32_t opacity = shape->opacity;
  shape->opacity = 0x10000;
  if (converter->StartRender(!(shape->flags & kShapeFillEvenOdd), r.right - r.left, r.bottom - r.top)) {
    ShapeSegments(converter, shared_bezier_evaluator(), shape, transform, &r);
    MaskSpanContext context{&sub, 0x10000};
    // Runs of 32 or more equal columns arrive as a single value, and long runs of zero are not
    // reported at all.
    converter->RenderRuns(&context, mask8_run_procs);
  }
  shape->opacity = opacity;
}

void RenderOvalIntoPicture(CScanConverterBase* converter, CBounds* bounds, CPixel colour, long opacity,
                           short method, CAffine2D* transform, CPicture* picture, CRect* clip) {
  CRect r;
  if (!RenderRect(*bounds, transform, *clip, picture->Width(), picture->Height(), r)) return;
  CRect frame(0, 0, picture->Height(), picture->Width());
  CPicture sub;
  picture->SubSlice(&frame, &r, &sub);
  if (!converter->StartRender(true, r.right - r.left, r.bottom - r.top)) return;
  // Takes the unmoved transform, because OvalSegments subtracts the corner of r itself.
  OvalSegments(converter, bounds, transform, &r);
  PictureSpanContext context{&sub, colour, int32_t(opacity), method};
  converter->Render(&context, &scanproc);
}
