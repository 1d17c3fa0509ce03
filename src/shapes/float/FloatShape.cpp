/*
 * Implements the float outline: flattening, bounds, hit tests, orientation, moves and conversion
 * to the integer shape. Bounds, hit tests, orientation and moves share one walker, Process, which
 * visits a contour and then its sub-shapes and reports to a DTShapeProcs object whose overrides do
 * the work. Curves go through a single shared evaluator, so its points must be used before the
 * next Evaluate. A closed contour of n records keeps a copy of record 0 at index n, and code that
 * changes the records has to refresh it.
 */
#include "shapes/float/FloatShape.h"

#include <cmath>
#include <new>

#include "kvcore/memory/KVMemory.h"
#include "picture/model/Shape.h"
#include "shapes/ShapeBounds.h"
#include "shapes/ShapeCreate.h"
#include "shapes/ShapeOrientation.h"
#include "shapes/float/FloatMemory.h"
#include "shapes/float/FullTransform.h"

// ---- records ----

void* DTShape::operator new(std::size_t bytes, std::nothrow_t const&) noexcept { return KVmalloc(bytes); }
void DTShape::operator delete(void* p) noexcept { KVfree(p); }

// Sub-shapes are owned and deleted recursively with their parent. The records go to KVfree, so
// they have to come from KVmalloc or a wrapper of it.
DTShape::~DTShape() {
  for (uint32_t i = 0; i < subShapes.GetElemCount(); ++i) delete subShapes[i];
  subShapes.SetElemCount(0);
  if (points) KVfree(points);
}

// Overwrites points without releasing them, so it is for a shape that owns no records yet.
void DTShape::Init() {
  flags = kDTShapeOpen | kDTShapeFilled;
  complete = 0;
  capJoin = 0;
  fillColor = strokeColor = CPixel{0};
  strokeWidth = miterLimit = 1.0f;
  pointCount = 0;
  points = nullptr;
  bounds.Nullify();
  orientation = 0;
  fillOpacity = strokeOpacity = 1.0f;
}

void StandardShapeProcs(DTShapeProcs& procs, short mode) {
  procs.flatness = 1.0f;
  procs.mode = mode;
  procs.hitIndex = 0;
  procs.hitShape = nullptr;
}

// ---- the flattener ----

DTBezierEvaluator::~DTBezierEvaluator() {
  KVfree(output_);
  KVfree(stack_);
}

bool DTBezierEvaluator::Init(short depth) {
  if (output_ && stack_ && depth == depth_) return true;
  KVfree(output_);
  KVfree(stack_);
  // Splitting stops at level depth - 1, giving at most 2^(depth - 1) pieces of two points each,
  // plus the start. Depth 9 needs up to 513 points and gets 518.
  output_ = static_cast<Vector2D*>(DSMmalloc(sizeof(Vector2D) * ((1u << depth) + 6)));
  stack_ = static_cast<Frame*>(DSMmalloc(sizeof(Frame) * depth));
  if (!output_ || !stack_) {
    KVfree(output_);
    KVfree(stack_);
    output_ = nullptr;
    stack_ = nullptr;
    // With both buffers null and no valid depth, a later call starts over.
    depth_ = -1;
    return false;
  }
  depth_ = depth;
  return true;
}

// Halves the curve depth first on an explicit stack and writes the points in order from p0 to p3.
// Init must have succeeded, as the buffers are not checked here.
void DTBezierEvaluator::Evaluate(Vector2D const& p0, Vector2D const& p1, Vector2D const& p2,
                                 Vector2D const& p3, float tolerance) {
  if (p0 == p1 && p2 == p3) {
    output_[0] = p0;
    output_[1] = p3;
    count_ = 2;
    return;
  }
  short n = 0;
  output_[n++] = p0;
  int level = 0;
  stack_[0] = {1, {p0, p1, p2, p3}};
  for (;;) {
    // state is 1 for a fresh piece, 2 while its first half is worked on and 3 during its second.
    Frame& f = stack_[level];
    const Vector2D m01 = (f.p[0] + f.p[1]) * 0.5f, m12 = (f.p[1] + f.p[2]) * 0.5f,
                   m23 = (f.p[2] + f.p[3]) * 0.5f;
    const Vector2D m012 = (m01 + m12) * 0.5f, m123 = (m12 + m23) * 0.5f, mid = (m012 + m123) * 0.5f;
    // The whole curve is not measured but split: the midpoint of a symmetric S lies on its chord
    // and would pass for flat.
    float measure = tolerance;
    if (level > 0) {
      Vector2D u = f.p[3] - f.p[0];
      u.Normalize();
      const Vector2D d = mid - f.p[0];
      measure = std::fabs(u.x * d.y - u.y * d.x);
    }
    const bool flat = measure < tolerance;  // not a number counts as not flat
    if (!flat && level + 1 < depth_) {
      f.state = 2;
      stack_[level + 1] = {1, {f.p[0], m01, m012, mid}};
      ++level;
      continue;
    }
    // The piece's start is already in the output, so only its middle and end are added.
    output_[n++] = mid;
    output_[n++] = f.p[3];
    // Unwind to the next second half.
    for (;;) {
      if (--level < 0) {
        count_ = n;
        return;
      }
      Frame& parent = stack_[level];
      // A parent in state 2 still has its second half to do; one in state 3 is finished and is
      // popped too.
      if (parent.state == 2) {
        parent.state = 3;
        const Vector2D a01 = (parent.p[0] + parent.p[1]) * 0.5f, a12 = (parent.p[1] + parent.p[2]) * 0.5f,
                       a23 = (parent.p[2] + parent.p[3]) * 0.5f;
        const Vector2D a012 = (a01 + a12) * 0.5f, a123 = (a12 + a23) * 0.5f, amid = (a012 + a123) * 0.5f;
        stack_[level + 1] = {1, {amid, a123, a23, parent.p[3]}};
        ++level;
        break;
      }
    }
  }
}

namespace {
DTBezierEvaluator* dtbez = nullptr;
}

DTBezierEvaluator* shared_float_evaluator() {
  if (dtbez) return dtbez;
  auto* e = new (std::nothrow) DTBezierEvaluator;
  if (!e) return nullptr;
  if (!e->Init(9)) {
    delete e;
    return nullptr;
  }
  dtbez = e;
  return dtbez;
}

void BezierBounds(TShapePoint const* a, TShapePoint const* b, DTBounds* out) {
  out->Nullify();
  out->AddPoint(a->anchor);
  out->AddPoint(a->wing1);
  out->AddPoint(a->wing2);
  out->AddPoint(b->anchor);
}

// Signed crossing of the edge p-q with a ray from t towards greater x: 1 when y grows from p to q,
// -1 when it falls, 0 for a miss. The end with the smaller y is excluded and the other included,
// so a vertex where the outline runs on counts once. For p (0,0) and q (10,10), t (2,5) gives
// cross 80 - 50 = 30 and returns 1; t (8,5) gives 20 - 50 = -30 and returns 0.
int findcrossing(Vector2D const& t, Vector2D const& p, Vector2D const& q) {
  if (p.y == q.y) return 0;
  const bool qLower = q.y > p.y;
  const Vector2D& B = qLower ? q : p;
  const Vector2D& A = qLower ? p : q;
  const int dir = qLower ? 1 : -1;
  if ((t.x > A.x && t.x > B.x) || t.y < A.y || t.y > B.y) return 0;
  if (A.x > t.x && B.x > t.x) return t.y == A.y ? 0 : dir;
  const float cross = (t.x - B.x) * (A.y - B.y) - (t.y - B.y) * (A.x - B.x);
  return (cross > 0 && t.y != A.y) ? dir : 0;
}

// ---- the walker ----

short DTShape::Process(DTShapeProcs& procs) {
  // The result is -1 when the evaluator cannot be had, inv for a completed walk and 1 - inv for
  // one stopped by a nonzero answer. Sub-shapes go through the same method, so an inverting walk
  // flips the meaning at each level.
  const short inv = (procs.mode & DTShapeProcs::kInvert) ? 1 : 0;
  procs.fStartProc(this);
  short r = ProcessEdgeList(procs);
  if (r == -1) return -1;
  if (r && (procs.mode & DTShapeProcs::kStopOnNonZero)) return short(1 - inv);
  if (procs.mode & DTShapeProcs::kNoSubShapes) return inv;
  for (uint32_t i = 0; i < subShapes.GetElemCount(); ++i) {
    DTShape* sub = subShapes[i];
    r = sub->Process(procs);
    if (r == -1) return -1;
    if (r && (procs.mode & DTShapeProcs::kStopOnNonZero)) return short(1 - inv);
    procs.fUpProc(sub, this);
  }
  procs.fEndProc(this);
  return inv;
}

short DTShape::ProcessEdgeList(DTShapeProcs& procs) {
  const bool stop = procs.mode & DTShapeProcs::kStopOnNonZero;
  const bool pointMode = procs.mode & DTShapeProcs::kPoints;
  const int n = pointCount;
  procs.hitIndex = -1;
  procs.hitShape = nullptr;
  if (!points || n <= 0) {
    const short r = procs.fLastProc(this);
    if (stop) procs.hitShape = this;
    return stop ? r : 0;
  }
  if (!pointMode) {
    procs.fFirstProc(this, points);
  } else {
    Vector2D first = points[0].anchor;
    const short r = procs.fFPProc(&first, points);
    if (stop && r) {
      procs.hitIndex = 0;
      procs.hitShape = this;
      return r;
    }
  }
  for (int i = 0; i < n; ++i) {
    TShapePoint& rec = points[i];
    if (procs.mode & DTShapeProcs::kControlPoints) {
      TShapePoint& prev = points[i == 0 ? n - 1 : i - 1];
      // The wing arriving at a record is stored as wing2 of the one before, wrapping round in a
      // closed contour; the first record of an open one has none.
      Vector2D* incoming = (i == 0 && IsOpen()) ? nullptr : &prev.wing2;
      const short r = procs.fCPProc(&rec, incoming, &rec.anchor, &rec.wing1);
      if (stop && r) {
        procs.hitShape = this;
        return r;
      }
    } else if (pointMode && (rec.flags & kShapePointKindMask) == kShapePointCubic) {
      DTBezierEvaluator* ev = shared_float_evaluator();
      if (!ev) return -1;
      ev->Evaluate(rec.anchor, rec.wing1, rec.wing2, points[i + 1].anchor, procs.flatness);
      short count;
      Vector2D* out;
      ev->GetBezier(&count, &out);
      // Point 0 is the curve's start, which has been reported already.
      for (short k = 1; k < count; ++k) {
        const short r = procs.fNPProc(&out[k], &rec);
        if (stop && r) {
          procs.hitIndex = short(i);
          procs.hitShape = this;
          return r;
        }
      }
    }
  }
  if (IsOpen() && (procs.mode & DTShapeProcs::kCloseOpen) && pointMode) {
    // Record n of an open contour is not filled by the builder: close on the first anchor.
    Vector2D last = points[0].anchor;
    procs.fNPProc(&last, &points[n]);
  }
  const short r = procs.fLastProc(this);
  if (stop) {
    procs.hitIndex = -1;
    procs.hitShape = this;
    return r;
  }
  return 0;
}

// ---- the procedure sets ----

namespace {

class CComputeBoundsProcs : public DTShapeProcs {
 public:
  short fStartProc(DTShape* s) override {
    // The parent's own points are all in before a sub-shape takes over current; fUpProc merges the
    // boxes afterwards.
    current = s;
    s->bounds.Nullify();
    return 0;
  }
  short fUpProc(DTShape* sub, DTShape* parent) override {
    parent->bounds.Add(sub->bounds);
    return 0;
  }
  short fFPProc(Vector2D* p, TShapePoint*) override {
    current->bounds.AddPoint(*p);
    return 0;
  }
  short fNPProc(Vector2D* p, TShapePoint*) override {
    current->bounds.AddPoint(*p);
    return 0;
  }
  DTShape* current = nullptr;
};

class COutlineBoundsProcs : public DTShapeProcs {
 public:
  short fFirstProc(DTShape* s, TShapePoint* records) override {
    previous = &records[s->pointCount - 1];
    return 0;
  }
  short fCPProc(TShapePoint* record, Vector2D* incoming, Vector2D* anchor, Vector2D* outgoing) override {
    if (incoming) {
      const bool corner = record->flags & kShapePointCorner;
      if (corner || (*incoming == *anchor && *outgoing == *anchor)) {
        // A wing lying on the anchor gives no direction, so the segment's other wing stands in for
        // it.
        const Vector2D a = *incoming == *anchor ? *anchor - previous->wing1 : *anchor - *incoming;
        const Vector2D b = *outgoing == *anchor ? record->wing2 - *anchor : *outgoing - *anchor;
        const double cross = double(b.y) * a.x - double(b.x) * a.y;
        if (cross != 0) {
          const double la = std::sqrt(double(a.x) * a.x + double(a.y) * a.y);
          const double lb = std::sqrt(double(b.x) * b.x + double(b.y) * b.y);
          // k is minus the tangent of half the turning angle, which makes sqrt(k * k + 1) the
          // ratio of miter length to stroke width. For a (10,0), b (0,10) and width 4, k is -1,
          // the ratio 1.414 and off (-2,2), so the tip added is the anchor plus (2,-2). A limit
          // below that ratio leaves it out.
          const double k = (double(a.x) * b.x + double(a.y) * b.y - la * lb) / cross;
          if (top->miterLimit >= std::sqrt(k * k + 1)) {
            const double f = top->strokeWidth * 0.5 / la;
            const Vector2D off(float(f * (k * a.x - a.y)), float(f * (a.x + k * a.y)));
            top->bounds.AddPoint(k > 0 ? *anchor + off : *anchor - off);
          }
        }
      }
    }
    previous = record;
    return 0;
  }
  DTShape* top = nullptr;
  TShapePoint* previous = nullptr;
};

class CTranslateProcs : public DTShapeProcs {
 public:
  short fLastProc(DTShape* s) override {
    // The copy of record 0 is refreshed only now, because the wings of a closed contour's last
    // record move on another record's visit.
    if (!s->IsOpen() && s->points && s->pointCount > 0) s->points[s->pointCount] = s->points[0];
    return 0;
  }
  short fCPProc(TShapePoint*, Vector2D* incoming, Vector2D* anchor, Vector2D* outgoing) override {
    // The incoming wing is the previous record's outgoing second wing, which that record's own
    // visit does not move.
    if (incoming) *incoming += delta;
    *anchor += delta;
    *outgoing += delta;
    return 0;
  }
  Vector2D delta{0, 0};
};

class CBoundaryOrientationProcs : public DTShapeProcs {
 public:
  short fFPProc(Vector2D* p, TShapePoint*) override {
    previous = *p;
    return 0;
  }
  short fNPProc(Vector2D* p, TShapePoint*) override {
    // Adds up twice the signed area, with heights taken from the first anchor to keep the numbers
    // small. The square (0,0), (10,0), (10,10), (0,10) sums to -200, which BoundaryOrientation
    // reports as 0.
    sum += double((p->x - previous.x) * ((p->y - y0) + (previous.y - y0)));
    previous = *p;
    return 0;
  }
  Vector2D previous{0, 0};
  float y0 = 0;
  double sum = 0;
};

class CPtInsideProcs : public DTShapeProcs {
 public:
  short fFPProc(Vector2D* p, TShapePoint*) override {
    count = 0;
    previous = *p;
    return 0;
  }
  short fNPProc(Vector2D* p, TShapePoint*) override {
    const int c = findcrossing(test, *p, previous);
    count += nonZero ? c : std::abs(c);
    previous = *p;
    return 0;
  }
  short fLastProc(DTShape*) override { return nonZero ? count == 0 : (count % 2) == 0; }
  int32_t count = 0;
  Vector2D test{0, 0}, previous{0, 0};
  bool nonZero = true;
};

}  // namespace

bool DTShape::ComputeBounds() {
  CComputeBoundsProcs procs;
  StandardShapeProcs(procs, DTShapeProcs::kPoints);
  if (Process(procs) == -1) return false;
  if (flags & kDTShapeStroked) {
    float h = strokeWidth * 0.5f;
    // Width 4 gives a margin of 2, or 3 for an open contour with this cap.
    if (IsOpen() && (capJoin & 0xF) == 2) h += h / 2;
    bounds.Inset(-h, -h);
    // Miter tips can reach past the margin and are added separately, after the walk that resets
    // the bounds.
    if (capJoin < 16) return QuickOutlineBounds();
  }
  return true;
}

bool DTShape::QuickOutlineBounds() {
  COutlineBoundsProcs procs;
  StandardShapeProcs(procs, DTShapeProcs::kControlPoints);
  procs.top = this;
  return Process(procs) != -1;
}

bool DTShape::Translate(Vector2D const& delta) {
  CTranslateProcs procs;
  StandardShapeProcs(procs, DTShapeProcs::kControlPoints);
  procs.delta = delta;
  if (Process(procs) == -1) return false;
  bounds.Translate(delta);
  return true;
}

short DTShape::BoundaryOrientation() {
  if (!points || pointCount <= 0) return 1;
  CBoundaryOrientationProcs procs;
  StandardShapeProcs(procs, DTShapeProcs::kPoints | DTShapeProcs::kNoSubShapes);
  procs.y0 = points[0].anchor.y;
  if (Process(procs) == -1) return -1;
  return procs.sum < 0 ? 0 : 1;
}

// Each contour answers nonzero when the point is outside it, so outside the outer contour the walk
// stops with 0. A hole containing the point completes its own walk with 1, which stops the parent
// with 0. An island around the point inside that hole turns the hole's answer to 0, and the final
// result is 1 again.
bool DTShape::PtInside(Vector2D const& p) {
  CPtInsideProcs procs;
  StandardShapeProcs(procs, DTShapeProcs::kStopOnNonZero | DTShapeProcs::kInvert | DTShapeProcs::kPoints |
                                DTShapeProcs::kCloseOpen);
  procs.test = p;
  procs.nonZero = !(flags & kDTShapeEvenOdd);
  return Process(procs) > 0;
}

void DTShape::ReverseBoundary() {
  const int n = pointCount;
  if (n <= 1 || !points) return;
  for (int i = 0, j = n - 1; i < j; ++i, --j) {
    const TShapePoint t = points[i];
    points[i] = points[j];
    points[j] = t;
  }
  // In the new order, the wings of the segment leaving a record sit in the next record with their
  // roles exchanged. For A, B, C turned into C, B, A, the piece from C to B takes B's wings
  // swapped, and the one from A to C takes C's, saved here before the loop overwrites them.
  const TShapePoint first = points[0];
  for (int i = 0; i <= n - 2; ++i) {
    points[i].wing1 = points[i + 1].wing2;
    points[i].wing2 = points[i + 1].wing1;
  }
  points[n - 1].wing1 = first.wing2;
  points[n - 1].wing2 = first.wing1;
  points[n] = points[0];
}

// Sub-shapes get the opposite direction to their parent, level by level, so that under the nonzero
// rule a hole cancels its surroundings. An open shape is left alone together with its sub-shapes.
// A failure part way does not undo contours already turned.
bool DTShape::Orient(short wanted) {
  if (IsOpen()) return true;
  const short o = BoundaryOrientation();
  if (o == -1) return false;
  if (o != wanted) ReverseBoundary();
  for (uint32_t i = 0; i < subShapes.GetElemCount(); ++i)
    if (!subShapes[i]->Orient(short(1 - wanted))) return false;
  return true;
}

// ---- the integer model ----

namespace {
int32_t ToFixed(float v) { return int32_t(double(v) * 65536.0 + 0.5); }
// Full opacity would be 65536, which wraps to 0 in 16 bits, so 1.0 maps to 0xFFFF; 0.5 gives
// 32768.
uint16_t ToOpacity(float v) { return v == 1.0f ? 0xFFFF : uint16_t(int32_t(double(v) * 65536.0 + 0.5)); }
}  // namespace

// Builds a separate integer copy, sub-shapes included, and hands it to the caller; null when the
// shape or its records cannot be allocated. doc is only passed down.
shape* DTShape::ConvertToShape(canvas* doc, DTFullTransform const& transform) {
  shape* s = allocate_shape();
  if (!s) return nullptr;
  // A shape outline converted from text: the record's second field says so as well as its type.
  s->depth = 2;
  s->shape_type = 104;
  if (allocate_shape_points(s, pointCount) != 0) {
    delete s;
    return nullptr;
  }
  s->flags = flags;
  s->cap_join = capJoin;
  s->fill_color = fillColor.v;
  s->stroke_color = strokeColor.v;
  s->stroke_width = ToFixed(strokeWidth);
  s->miter_limit = ToFixed(miterLimit);
  s->fill_opacity = ToOpacity(fillOpacity);
  s->stroke_opacity = ToOpacity(strokeOpacity);
  const bool took = lock_shape(s);
  // Running up to and including pointCount takes in the closing record as well.
  for (int i = 0; i <= pointCount && points; ++i) {
    TShapePoint mapped;
    transform.TransformShape(points[i], mapped);
    control_point& cp = s->points[size_t(i)];
    cp.flags = points[i].flags;
    cp.anchor[0] = ToFixed(mapped.anchor.x), cp.anchor[1] = ToFixed(mapped.anchor.y);
    cp.wing1[0] = ToFixed(mapped.wing1.x), cp.wing1[1] = ToFixed(mapped.wing1.y);
    cp.wing2[0] = ToFixed(mapped.wing2.x), cp.wing2[1] = ToFixed(mapped.wing2.y);
  }
  unlock_shape(s, took);
  for (uint32_t i = 0; i < subShapes.GetElemCount(); ++i)
    if (shape* sub = subShapes[i]->ConvertToShape(doc, transform)) insqueue(s->subshapes.prev, sub);
  // Orientation and bounds come last, once the points and sub-shapes are in place.
  orient_shape(s, 1);
  recompute_shape_bounds(s);
  return s;
}
