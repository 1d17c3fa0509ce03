/*
 * Builds contours of cubic segments, walks them through callbacks and sorts them into a tree of
 * outlines and holes. A contour is made by AddStart, then AddMoveTo and AddCurveTo, then AddEnd,
 * which closes it and computes its bounds. Process visits a contour's flattened points before its
 * children; bounds, orientation and the point test are callback sets run on that walk, with their
 * state in a small struct passed as context. QueueInsert nests finished contours by the point test
 * and turns them so that directions alternate with depth.
 */
#include "text_outline/Shape.h"

#include <cstring>

#include "raster/math/FixedConversions.h"
#include "raster/MemoryHelpers.h"
#include "text_outline/BezierEvaluator.h"

namespace {

constexpr short kGrowBy = 30;

short Call(short (*proc)(void*, CShape*), void* context, CShape* shape) {
  return proc ? proc(context, shape) : 0;
}

// Both controls start on the anchor and the flags at zero: no segment leaves the point until
// AddCurveTo or ClosePath marks one.
TControlPoint PointRecord(CFixedPoint2 const& p) {
  TControlPoint r{};
  r.anchor = r.c1 = r.c2 = p;
  return r;
}

}  // namespace

void StandardShapeProcs(TShapeProcs* procs, short options) {
  std::memset(static_cast<void*>(procs), 0, sizeof *procs);
  procs->options = options;
  procs->flatness = 0x10000;
}

CShape::~CShape() {
  while (!children.Empty()) {
    CQueue* child = children.Begin();
    CQueue::Remove(child);
    delete child;
  }
  SMmfree(reinterpret_cast<char*>(points));
}

// Keeps only the out-of-memory flag, so kShapeFillEvenOdd has to be set after this call. Once
// memory has run out, AddMoveTo and AddCurveTo go on ignoring points even if this allocation
// succeeds.
void CShape::AddStart() {
  flags &= kShapeOutOfMemory;
  SMmfree(reinterpret_cast<char*>(points));
  count = 0;
  capacity = 0;
  points = reinterpret_cast<TControlPoint*>(SMmalloc(long(sizeof(TControlPoint)) * kGrowBy));
  if (!points) {
    flags |= kShapeOutOfMemory;
    return;
  }
  capacity = kGrowBy;
}

bool CShape::Grow() {
  if (count < capacity) return true;
  // Capacity is a short: at 32730 it can still grow to 32760, but the next step would pass 32767.
  if (capacity > 32767 - kGrowBy) {
    flags |= kShapeOutOfMemory;
    return false;
  }
  char* grown =
      SMrealloc(reinterpret_cast<char*>(points), long(sizeof(TControlPoint)) * (capacity + kGrowBy));
  if (!grown) {
    // The contour is lost: with no points the walks and the renderers pass over it.
    SMmfree(reinterpret_cast<char*>(points));
    points = nullptr;
    count = capacity = 0;
    flags |= kShapeOutOfMemory;
    return false;
  }
  points = reinterpret_cast<TControlPoint*>(grown);
  capacity = short(capacity + kGrowBy);
  return true;
}

void CShape::AddMoveTo(CFixedPoint2 const& point) {
  if (flags & kShapeOutOfMemory) return;
  flags |= kShapeBuilding;
  if (!points || !Grow()) {
    flags |= kShapeOutOfMemory;
    return;
  }
  points[count++] = PointRecord(point);
}

// A segment is stored in the record it leaves from, so the controls go into the previous point and
// the new record holds only the end. On an empty contour the controls are dropped and the point
// becomes the first.
void CShape::AddCurveTo(CFixedPoint2 const& c1, CFixedPoint2 const& c2, CFixedPoint2 const& point) {
  if (flags & kShapeOutOfMemory) return;
  flags |= kShapeBuilding;
  if (!points || !Grow()) {
    flags |= kShapeOutOfMemory;
    return;
  }
  if (count > 0) {
    TControlPoint& last = points[count - 1];
    last.flags = (last.flags & ~kControlSegmentMask) | kControlSegmentCubic;
    last.c1 = c1;
    last.c2 = c2;
  }
  points[count++] = PointRecord(point);
}

bool CShape::Truncate() {
  char* shrunk = SMrealloc(reinterpret_cast<char*>(points), long(sizeof(TControlPoint)) * (count + 1));
  if (!shrunk) return false;
  points = reinterpret_cast<TControlPoint*>(shrunk);
  capacity = short(count + 1);
  return true;
}

// Does nothing on a contour already closed, so a second AddEnd only recomputes the bounds.
void CShape::ClosePath() {
  if (!Open() || !HasPoints()) return;
  flags &= ~kShapeBuilding;
  TControlPoint& last = points[count - 1];
  // The previous record's segment already ends on the first point, so the duplicate goes. A lone
  // point is kept, as the count must not fall to zero.
  if (count > 1 && last.anchor == points[0].anchor) {
    --count;
  } else {
    // The last record's c1 still lies on its own anchor; with c2 on the first anchor the closing
    // cubic is a straight line.
    last.flags = (last.flags & ~kControlSegmentMask) | kControlSegmentCubic;
    last.c2 = points[0].anchor;
  }
  // The closing copy needs one record beyond the points.
  if (count + 1 > capacity ? !Grow() : !Truncate()) {
    if (!points) return;
    // When only the shrinking failed, the old block is still valid and has room, so the copy below
    // is still made.
    flags |= kShapeOutOfMemory;
    if (count + 1 > capacity) return;
  }
  // Lets a walk read points[i + 1] for the last segment too, without wrapping the index. The copy
  // is not included in count.
  points[count] = points[0];
}

void CShape::AddEnd() {
  ClosePath();
  ComputeBounds();
}

short CShape::ProcessEdgeList(TShapeProcs* procs, void* context) {
  const bool stop = procs->options & kProcsStopOnNonZero;
  auto stopped = [&](short result, short index) {
    if (result && stop) {
      procs->stopIndex = index;
      procs->stopShape = this;
      return true;
    }
    return false;
  };
  if (procs->options & kProcsFlatten && HasPoints()) {
    if (procs->firstPoint) {
      if (short r = procs->firstPoint(context, points[0].anchor, &points[0]); stopped(r, 0)) return r;
    }
    CBezierEvaluator* bez = shared_bezier_evaluator();
    // An open contour has no closing copy, so its last point starts no segment; a closed one has
    // as many segments as points.
    const short segments = Open() ? short(count - 1) : count;
    for (short i = 0; i < segments && bez; ++i) {
      TControlPoint& cp = points[i];
      if ((cp.flags & kControlSegmentMask) != kControlSegmentCubic) continue;
      bez->Evaluate(cp.anchor, cp.c1, cp.c2, points[i + 1].anchor, procs->flatness);
      short n;
      CFixedPoint2* flat;
      bez->GetBezier(n, flat);
      // Starts at 1 because the segment's start was reported already, by firstPoint or as the end
      // of the segment before.
      for (short k = 1; k < n; ++k) {
        if (!procs->nextPoint) break;
        if (short r = procs->nextPoint(context, flat[k], &cp); stopped(r, short(i + 1))) return r;
      }
    }
    if (Open() && procs->options & kProcsRepeatFirstOfOpen && procs->nextPoint) {
      if (short r = procs->nextPoint(context, points[0].anchor, &points[0]); stopped(r, 0)) return r;
    }
  }
  if (short r = Call(procs->edgeListEnd, context, this); stopped(r, -1)) return r;
  return 0;
}

// The contour's own edge list is finished before any child starts, so callbacks may reuse one
// context for the whole tree. Without kProcsStopOnNonZero callback results are ignored. Inversion
// applies at each level of the recursion, not just at the top, which PtInsideWalk relies on.
short CShape::Process(TShapeProcs* procs, void* context) {
  const bool stop = procs->options & kProcsStopOnNonZero;
  const auto finish = [procs](short raw) -> short {
    if (procs->options & kProcsInvertResult) return raw ? 0 : 1;
    return raw;
  };
  if (short r = Call(procs->shapeStart, context, this); r && stop) {
    procs->stopIndex = -1;
    procs->stopShape = this;
    return finish(1);
  }
  if (ProcessEdgeList(procs, context) && stop) return finish(1);
  if (!(procs->options & kProcsNoChildren)) {
    for (CQueue* q = children.Begin(); q != children.End(); q = q->next) {
      auto* child = static_cast<CShape*>(q);
      const short r = child->Process(procs, context);
      if (r && stop) return finish(1);
      if (procs->childDone) {
        if (short d = procs->childDone(context, child, this); d && stop) return finish(1);
      }
    }
  }
  if (short r = Call(procs->shapeEnd, context, this); r && stop) return finish(1);
  return finish(0);
}

namespace {

struct BoundsWalk {
  CShape* current;
};

void AddToBounds(CBounds& b, CFixedPoint2 const& p) {
  if (b.Null()) {
    b.xmin = b.xmax = p.x;
    b.ymin = b.ymax = p.y;
  } else {
    b.AddPoint(p);
  }
}

}  // namespace

// Takes flattened curve points, not control points, so controls lying off the curve do not widen
// the box. childDone runs after the child's whole subtree, so each box is complete when it is
// merged into its parent's.
void CShape::ComputeBounds() {
  TShapeProcs procs;
  StandardShapeProcs(&procs, kProcsFlatten);
  procs.shapeStart = [](void* c, CShape* s) -> short {
    s->bounds.Nullify();
    static_cast<BoundsWalk*>(c)->current = s;
    return 0;
  };
  procs.firstPoint = procs.nextPoint = [](void* c, CFixedPoint2 const& p, TControlPoint*) -> short {
    AddToBounds(static_cast<BoundsWalk*>(c)->current->bounds, p);
    return 0;
  };
  procs.childDone = [](void*, CShape* child, CShape* parent) -> short {
    if (child->bounds.Null()) return 0;
    if (parent->bounds.Null()) parent->bounds = child->bounds;
    else parent->bounds.Add(child->bounds);
    return 0;
  };
  BoundsWalk walk{this};
  Process(&procs, &walk);
}

namespace {

struct OrientationWalk {
  double sum = 0;
  double y0 = 0;
  double px = 0, py = 0;
};

}  // namespace

// Sums dx times (y + previous y), twice the signed area, with y taken from the first point. The
// square (0,0), (1,0), (1,1), (0,1) gives 1 * 0 + 0 - 1 * 2 + 0 = -2, hence 0, clockwise. A zero
// sum gives 1.
short CShape::BoundaryOrientation() {
  TShapeProcs procs;
  StandardShapeProcs(&procs, kProcsFlatten | kProcsNoChildren);
  procs.firstPoint = [](void* c, CFixedPoint2 const& p, TControlPoint*) -> short {
    auto* w = static_cast<OrientationWalk*>(c);
    w->px = p.x / 65536.0;
    w->py = w->y0 = p.y / 65536.0;
    return 0;
  };
  procs.nextPoint = [](void* c, CFixedPoint2 const& p, TControlPoint*) -> short {
    auto* w = static_cast<OrientationWalk*>(c);
    const double x = p.x / 65536.0, y = p.y / 65536.0;
    w->sum += (x - w->px) * ((y - w->y0) + (w->py - w->y0));
    w->px = x;
    w->py = y;
    return 0;
  };
  OrientationWalk walk;
  Process(&procs, &walk);
  return walk.sum >= 0 ? 1 : 0;
}

void CShape::ReverseBoundary() {
  if (!points || count < 2) return;
  for (short i = 0, j = short(count - 1); i < j; ++i, --j) std::swap(points[i], points[j]);
  // Segment i now runs from anchor i to anchor i + 1, the old segment of the record now at i + 1
  // walked backwards; the last point's segment is the old one of the record now at 0.
  const TControlPoint first = points[0];
  // Running upwards, points[i + 1] still has its old controls when read; points[0] is overwritten
  // in the first turn, which is why it was copied.
  for (short i = 0; i < count; ++i) {
    TControlPoint const& from = i + 1 < count ? points[i + 1] : first;
    points[i].c1 = from.c2;
    points[i].c2 = from.c1;
    points[i].flags = (points[i].flags & ~kControlSegmentMask) | (from.flags & kControlSegmentMask);
  }
  // The closing copy must follow the new first point, or the last segment would end at the old
  // one.
  if (count < capacity) points[count] = points[0];
}

void CShape::Orient(short orientation) {
  if (Open()) return;
  if (BoundaryOrientation() != orientation) ReverseBoundary();
  for (CQueue* q = children.Begin(); q != children.End(); q = q->next)
    static_cast<CShape*>(q)->Orient(short(1 - orientation));
}

// Leaving out the top end makes a vertex shared by two segments running the same way count once.
// With bottom (0,10), top (10,0) and test (2,5), cross is 2 * -10 - (-5 * 10) = 30, positive, so
// the segment lies to the right and counts. A point exactly on the segment gives 0 and no
// crossing.
short findcrossing(CFixedPoint2 const& test, CFixedPoint2 const& next, CFixedPoint2 const& previous) {
  if (next.y == previous.y) return 0;
  const bool upwards = int64_t(next.y) < int64_t(previous.y);
  const short direction = upwards ? 1 : -1;
  CFixedPoint2 const& top = upwards ? next : previous;
  CFixedPoint2 const& bottom = upwards ? previous : next;
  if (top.x < test.x && bottom.x < test.x) return 0;
  if (test.y < top.y || test.y > bottom.y) return 0;
  if (top.x > test.x && bottom.x > test.x) return test.y == top.y ? 0 : direction;
  const int64_t dxT = int64_t(test.x) - bottom.x, dyTop = int64_t(top.y) - bottom.y;
  const int64_t dyT = int64_t(test.y) - bottom.y, dxTop = int64_t(top.x) - bottom.x;
  // 170 units: 170 * 170 = 28900 still fits a signed 16.16 product, below 32768. Larger distances
  // take the double branch; its different scale does not matter, since only the sign of cross is
  // read.
  constexpr int64_t kSafe = 0xAA0000;
  const auto small = [](int64_t v) { return v <= kSafe && v >= -kSafe; };
  double cross;
  if (small(dxT) && small(dyTop) && small(dyT) && small(dxTop)) {
    cross = double(ZFixMul(int32_t(dxT), int32_t(dyTop))) - double(ZFixMul(int32_t(dyT), int32_t(dxTop)));
  } else {
    cross = (dxT / 65536.0) * (dyTop / 65536.0) - (dyT / 65536.0) * (dxTop / 65536.0);
  }
  if (cross <= 0 || test.y == top.y) return 0;
  return direction;
}

namespace {

struct InsideWalk {
  CFixedPoint2 test;
  CFixedPoint2 previous;
  long crossings = 0;
  bool evenOdd = false;
};

}  // namespace

bool CShape::PtInside(CFixedPoint2 const& point) { return PtInsideWalk(point, 0); }

// edgeListEnd returns 1 for a point outside, which stops the walk and is inverted to false. A
// child that reports the point inside stops its parent the same way, so a point in a hole is
// outside. In an island within that hole, the island makes the hole report false and the outer
// contour true again. A contour without points has no crossings and holds nothing.
bool CShape::PtInsideWalk(CFixedPoint2 const& point, short extraOptions) {
  TShapeProcs procs;
  StandardShapeProcs(&procs, short(kProcsStopOnNonZero | kProcsInvertResult | kProcsFlatten |
                                   kProcsRepeatFirstOfOpen | extraOptions));
  procs.shapeStart = [](void* c, CShape* s) -> short {
    auto* w = static_cast<InsideWalk*>(c);
    w->evenOdd = (s->flags & kShapeFillEvenOdd) != 0;
    w->crossings = 0;
    return 0;
  };
  procs.firstPoint = [](void* c, CFixedPoint2 const& p, TControlPoint*) -> short {
    auto* w = static_cast<InsideWalk*>(c);
    w->crossings = 0;
    w->previous = p;
    return 0;
  };
  procs.nextPoint = [](void* c, CFixedPoint2 const& p, TControlPoint*) -> short {
    auto* w = static_cast<InsideWalk*>(c);
    const short crossing = findcrossing(w->test, p, w->previous);
    w->crossings += w->evenOdd && crossing < 0 ? -crossing : crossing;
    w->previous = p;
    return 0;
  };
  procs.edgeListEnd = [](void* c, CShape*) -> short {
    auto* w = static_cast<InsideWalk*>(c);
    return short(w->evenOdd ? (w->crossings % 2 == 0) : (w->crossings == 0));
  };
  InsideWalk walk;
  walk.test = point;
  return Process(&procs, &walk) != 0;
}

bool CShape::Inside(CShape* other) {
  if (!HasPoints()) return true;
  for (short i = 0; i < count; ++i)
    if (!other->PtInside(points[i].anchor)) return false;
  return true;
}

bool CShape::InsideContour(CShape* other) {
  // A contour without points counts as inside whatever it is tested against, so QueueInsert files
  // it under the first contour of the list.
  if (!HasPoints()) return true;
  for (short i = 0; i < count; ++i)
    if (!other->PtInsideWalk(points[i].anchor, kProcsNoChildren)) return false;
  return true;
}

// The shape must be closed, since Orient passes over open contours, and allocated with new, since
// a parent deletes its children. Insertion order does not matter for nesting: for C within B
// within A, added in the order C, B, A, B first takes C, then A takes B with C still below it, and
// the directions end as 0, 1, 0 from A down.
void QueueInsert(CQueue* list, CShape* shape, short orientation) {
  for (CQueue* q = list->Begin(); q != list->End(); q = q->next) {
    auto* s = static_cast<CShape*>(q);
    if (shape->InsideContour(s)) {
      QueueInsert(&s->children, shape, short(1 - orientation));
      s->Orient(orientation);
      return;
    }
  }
  list->PushBack(shape);
  for (CQueue* q = list->Begin(); q != list->End();) {
    // Saved first, because moving s into the shape's children relinks its next pointer.
    CQueue* following = q->next;
    auto* s = static_cast<CShape*>(q);
    if (s != shape && s->InsideContour(shape)) {
      CQueue::Remove(s);
      QueueInsert(&shape->children, s, short(1 - orientation));
    }
    q = following;
  }
  shape->Orient(orientation);
}
