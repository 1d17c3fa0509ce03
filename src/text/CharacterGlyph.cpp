// A character's glyph as float outlines: the font walks the glyph's contours and calls five
// callbacks, which append points to one shape per contour through the glyph matrix and nest the
// contours that lie inside others as their children.
#include <cmath>
#include <new>

#include "kvcore/fonts/KVFont.h"
#include "kvcore/memory/KVMemory.h"
#include "kvcore/memory/KVMemorySaver.h"
#include "picture/hooks/PictureHooks.h"
#include "raster/math/FixedConversions.h"
#include "shapes/float/FloatMemory.h"
#include "text/GlyphOutline.h"
#include "text/TextPlacement.h"
#include "text_outline/Font.h"

namespace {

// The glyph matrix, for the duration of one glyph.
float fmatrix_a, fmatrix_b, fmatrix_c, fmatrix_d, fmatrix_tx, fmatrix_ty;

// Records are added 30 at a time, so capacities run 30, 60, 90 and so on until append_point
// reaches the ceiling below.
constexpr int16_t kGrowth = 30;
// The largest int16_t, the type in which the context keeps its capacity.
constexpr int16_t kMostPoints = 32767;
constexpr float kTwoThirds = 0.6666667f;
constexpr float kOneThird = 0.33333334f;

// Applies the matrix without its translation; a and b weight x, c and d weight y.
Vector2D FontVecTransform(TOutlinePoint const& p) {
  return {fmatrix_a * p.x + fmatrix_c * p.y, fmatrix_b * p.x + fmatrix_d * p.y};
}
Vector2D FontTransform(TOutlinePoint const& p) {
  return FontVecTransform(p) + Vector2D(fmatrix_tx, fmatrix_ty);
}

// Transforms in place, so both inputs are copied first: the second result still needs the old x.
// The translation is left out because bearings and advances are distances, not positions.
// Fractions are cut toward zero.
void font_vec_transform(int32_t* x, int32_t* y) {
  const double px = *x, py = *y;
  *x = int32_t(std::trunc(fmatrix_a * px + fmatrix_c * py));
  *y = int32_t(std::trunc(fmatrix_b * px + fmatrix_d * py));
}

int32_t RoundHalfUp(double v) { return HeldRoundHalfUp(v); }

// Drops any contour still held, then makes an empty one, trying once more after memory has been
// released. No shape at all sets error; a shape without a point array sets failed and stays in
// ctx.current, where GetCharacter deletes it.
bool start_shape(TATMContext& ctx) {
  delete ctx.current;
  ctx.current = new (std::nothrow) DTShape;
  if (!ctx.current && DSMFreeMemory()) ctx.current = new (std::nothrow) DTShape;
  if (!ctx.current) {
    ctx.error = true;
    return false;
  }
  ctx.current->Init();
  ctx.failed = false;
  ctx.capacity = kGrowth;
  ctx.current->points = static_cast<TShapePoint*>(DSMmalloc(sizeof(TShapePoint) * kGrowth));
  if (!ctx.current->points) ctx.failed = true;
  if (ctx.failed) return false;
  // Set last, so a failed start never looks like an open contour to BeginIfNeeded.
  ctx.pathOpen = true;
  return true;
}

// Appends an anchor whose controls lie on it; false when the contour cannot hold another point.
bool append_point(TATMContext& ctx, Vector2D const& p) {
  DTShape* s = ctx.current;
  if (s->pointCount >= kMostPoints) {
    ctx.failed = true;
    return false;
  }
  if (s->pointCount >= ctx.capacity) {
    // The block may hold 32768 records, one more than can be counted, which leaves a place for the
    // closing copy. From capacity 32760 the sum 32790 is cut to 32768, and the capacity is
    // recorded as 32767.
    const int32_t grown = ctx.capacity + kGrowth > kMostPoints + 1 ? kMostPoints + 1 : ctx.capacity + kGrowth;
    auto* more = static_cast<TShapePoint*>(DSMrealloc(s->points, sizeof(TShapePoint) * std::size_t(grown)));
    if (!more) {
      ctx.failed = true;  // the old block stays with the shape
      return false;
    }
    s->points = more;
    ctx.capacity = int16_t(grown > kMostPoints ? kMostPoints : grown);
  }
  s->points[s->pointCount++] = TShapePoint{0, p, p, p};
  return true;
}

// shape_closepath closes only a contour that carries this flag.
long shape_moveto(TATMContext& ctx, Vector2D const& p) {
  ctx.current->flags |= kDTShapeOpen;
  return append_point(ctx, p) ? 0 : kOutlineWalkFailed;
}

// Stores a line as a cubic with its controls at one and two thirds of the way. From (0,0) to (3,0)
// the wings of the previous point become (1,0) and (2,0).
long shape_lineto(TATMContext& ctx, Vector2D const& p) {
  DTShape* s = ctx.current;
  if (s->pointCount > 0) {
    TShapePoint& prev = s->points[s->pointCount - 1];
    prev.flags = (prev.flags & ~kShapePointKindMask) | kShapePointCubic;
    prev.wing1 = prev.anchor * kTwoThirds + p * kOneThird;
    prev.wing2 = prev.anchor * kOneThird + p * kTwoThirds;
  }
  return append_point(ctx, p) ? 0 : kOutlineWalkFailed;
}

// A segment's two controls live in the record of the point where it starts, so they are written to
// the previous record before the end point is appended.
long shape_curveto(TATMContext& ctx, Vector2D const& c1, Vector2D const& c2, Vector2D const& p) {
  DTShape* s = ctx.current;
  if (s->pointCount > 0) {
    TShapePoint& prev = s->points[s->pointCount - 1];
    prev.flags = (prev.flags & ~kShapePointKindMask) | kShapePointCubic;
    prev.wing1 = c1;
    prev.wing2 = c2;
  }
  return append_point(ctx, p) ? 0 : kOutlineWalkFailed;
}

// A contour that returns to its start drops the repeated point: A B C D A is counted as 4 points.
// Otherwise the last point gets a straight segment back to the first.
bool shape_closepath(TATMContext& ctx) {
  DTShape* s = ctx.current;
  if ((s->flags & kDTShapeOpen) && s->pointCount > 0) {
    s->flags &= ~kDTShapeOpen;
    TShapePoint& last = s->points[s->pointCount - 1];
    if (s->pointCount > 1 && last.anchor == s->points[0].anchor) {
      --s->pointCount;
    } else {
      last.flags = (last.flags & ~kShapePointKindMask) | kShapePointCubic;
      last.wing1 = last.anchor;
      last.wing2 = s->points[0].anchor;
    }
    // Exactly the counted records and the closing copy.
    if (s->pointCount + 1 > ctx.capacity) {
      // Needed when the array is exactly full: 30 points in 30 records grow to 31.
      auto* more = static_cast<TShapePoint*>(
          DSMrealloc(s->points, sizeof(TShapePoint) * std::size_t(s->pointCount + 1)));
      if (!more) {
        ctx.failed = true;
        return false;
      }
      s->points = more;
      ctx.capacity = int16_t(s->pointCount + 1);
    }
    // Copied last, because in a contour of one point the record changed above is the first one
    // itself. The copy is not included in pointCount.
    s->points[s->pointCount] = s->points[0];
  }
  ctx.pathOpen = false;
  return true;
}

// Clearing ctx.current hands the shape to the caller, who must now store or delete it.
DTShape* end_shape(TATMContext& ctx) {
  DTShape* s = ctx.current;
  if (!s) return nullptr;
  if (s->flags & kDTShapeOpen) shape_closepath(ctx);
  s->complete = 1;
  s->ComputeBounds();
  ctx.current = nullptr;
  return s;
}

// Lets any drawing callback start a contour. Once it returns 0, ctx.current is set and has a point
// array.
long BeginIfNeeded(TATMContext& ctx) {
  if (ctx.pathOpen) return 0;
  return start_shape(ctx) ? 0 : kOutlineWalkFailed;
}

}  // namespace

TATMContext MakeGlyphContext(TKVPtrArray<DTShape>* shapes, CFont* font) {
  const uint32_t n = shapes->GetElemCount();
  return TATMContext{shapes, font, nullptr, n ? (*shapes)[n - 1] : nullptr, false, false, 0, false, {}};
}

// Dividing by s brings outline units to a size of one, and negating c and d turns y downward. With
// an identity transform and s = 12, the point (6,12) becomes (0.5,-1). The translation is not
// divided, and s must not be 0.
void SetGlyphMatrix(DTAffine2D const& G, float s) {
  G.Fetch(&fmatrix_a, &fmatrix_b, &fmatrix_c, &fmatrix_d, &fmatrix_tx, &fmatrix_ty);
  fmatrix_a /= s;
  fmatrix_b /= s;
  fmatrix_c = -fmatrix_c / s;
  fmatrix_d = -fmatrix_d / s;
}

long DynTextBezierToProc(TOutlinePoint const& c1, TOutlinePoint const& c2, TOutlinePoint const& end,
                         void* user) {
  auto& ctx = *static_cast<TATMContext*>(user);
  if (long r = BeginIfNeeded(ctx)) return r;
  // Kept in font units, before the matrix, because DynTextCurveToProc mixes it with untransformed
  // points.
  ctx.last = end;
  return shape_curveto(ctx, FontTransform(c1), FontTransform(c2), FontTransform(end));
}

long DynTextBeginPathProc(TOutlinePoint const& p, bool, void* user) {
  auto& ctx = *static_cast<TATMContext*>(user);
  if (long r = BeginIfNeeded(ctx)) return r;
  ctx.last = p;
  return shape_moveto(ctx, FontTransform(p));
}

long DynTextLineToProc(TOutlinePoint const& p, void* user) {
  auto& ctx = *static_cast<TATMContext*>(user);
  if (long r = BeginIfNeeded(ctx)) return r;
  ctx.last = p;
  return shape_lineto(ctx, FontTransform(p));
}

// Raises a quadratic to the equal cubic: each control lies two thirds of the way from an end point
// to q. From (0,0) with q = (3,3) and p = (6,0), the controls are (2,2) and (4,2).
long DynTextCurveToProc(TOutlinePoint const& q, TOutlinePoint const& p, void* user) {
  auto& ctx = *static_cast<TATMContext*>(user);
  const TOutlinePoint last = ctx.last;
  const TOutlinePoint c1{kOneThird * last.x + kTwoThirds * q.x, kOneThird * last.y + kTwoThirds * q.y};
  const TOutlinePoint c2{kTwoThirds * q.x + kOneThird * p.x, kTwoThirds * q.y + kOneThird * p.y};
  return DynTextBezierToProc(c1, c2, p, user);
}

long DynTextEndPathProc(void* user) {
  auto& ctx = *static_cast<TATMContext*>(user);
  if (!ctx.pathOpen) return 0;
  // On failure the contour stays in ctx.current and is deleted by GetCharacter.
  if (!shape_closepath(ctx)) return kOutlineWalkFailed;
  DTShape* s = end_shape(ctx);
  if (!s || ctx.error) {
    delete s;
    host_stop_alert(kAlertContourUnfinished);
    return kOutlineWalkFailed;
  }
  s->orientation = s->BoundaryOrientation();
  TKVPtrArray<DTShape>& shapes = *ctx.shapes;
  // The shapes of this glyph: those after the last one that was there before it began.
  uint32_t firstOwn = 0;
  if (ctx.firstForeign)
    for (uint32_t i = shapes.GetElemCount(); i-- > 0;)
      if (shapes[i] == ctx.firstForeign) {
        firstOwn = i + 1;
        break;
      }
  // One anchor stands for the whole contour in the nesting tests.
  const Vector2D p0 = s->points[0].anchor;
  // Looks for a holder first, newest shape first. In an o whose outer contour came first, the
  // inner one becomes its child and never enters the list.
  for (uint32_t i = shapes.GetElemCount(); i-- > firstOwn;) {
    DTShape* outer = shapes[i];
    if (outer->PtInside(p0)) {
      if (!outer->subShapes.AddElem(s)) {
        delete s;
        return kOutlineWalkFailed;
      }
      // The holder owns the contour by now, so a failure here must not delete it.
      return outer->Orient(0) ? 0 : kOutlineWalkFailed;
    }
  }
  // The opposite order: shapes already listed that lie inside the new contour move under it.
  // Counting down keeps the indexes still to be visited valid when an element is removed.
  for (uint32_t i = shapes.GetElemCount(); i-- > firstOwn;) {
    DTShape* inner = shapes[i];
    if (inner->pointCount > 0 && s->PtInside(inner->points[0].anchor)) {
      if (!s->subShapes.AddElem(inner)) {
        delete s;
        return kOutlineWalkFailed;
      }
      shapes.RemoveElem(i, 1);
    }
  }
  if (!shapes.AddElem(s)) {
    delete s;
    return kOutlineWalkFailed;
  }
  return s->Orient(0) ? 0 : kOutlineWalkFailed;
}

// The matrix is shared by the whole file, so one glyph must be finished before another begins. On
// a failed walk, contours already finished stay in shapes_, and the metrics and boundsValid_ keep
// their old values.
bool CCharacter::GetCharacter(unsigned short code, DTAffine2D* G, CFont* font) {
  if (!font || !font->Font()) return false;
  TKVFont* face = font->Font();
  SetGlyphMatrix(*G, face->GetSize());
  face->SetCallBacks(DynTextBeginPathProc, DynTextLineToProc, DynTextCurveToProc, DynTextBezierToProc,
                     DynTextEndPathProc);
  TKVCharacterMetrics metrics;
  TATMContext ctx = MakeGlyphContext(&shapes_, font);
  const long result = face->BuildOutline(code, metrics, &ctx);
  // A contour the walk left unfinished belongs to nobody: it goes here, once.
  delete ctx.current;
  ctx.current = nullptr;
  if (result != 0) return false;
  // Metrics become 16.16 before the matrix is applied, so 0.5 enters as 32768. The bearing's zero
  // y can still turn nonzero under a rotated matrix.
  sideBearing_[0] = RoundHalfUp(double(metrics.fLeftSideBearing) * 65536.0);
  sideBearing_[1] = 0;
  font_vec_transform(&sideBearing_[0], &sideBearing_[1]);
  advance_[0] = RoundHalfUp(double(metrics.advance.x) * 65536.0);
  advance_[1] = RoundHalfUp(double(metrics.advance.y) * 65536.0);
  font_vec_transform(&advance_[0], &advance_[1]);
  boundsValid_ = false;
  return true;
}
