/*
 * Moves stroke points onto the nearest place on a vector shape's outline, or reports that they are
 * not to be drawn. Begin and Move choose a shape from the point, and SnapPoint then tests its
 * segments, each flattened into straight pieces. The chosen shape, the segment last hit and the
 * preferred shape live in static members, so one stroke is followed at a time. End lets go of the
 * chosen shape but leaves the preferred one for the next stroke.
 */
#include "raster/math/FixedConversions.h"
#include "docwindow/brushtool/SnapToShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/tree/LayerQueries.h"
#include "picture/tree/LayerWalks.h"
#include "picture/model/Shape.h"
#include "base/Clock.h"
#include "shapes/BezierBuffer.h"
#include "shapes/ShapeDistance.h"
#include "base/hooks/HooksRegistry.h"

namespace Vonti::Tessary::Tools {

shape* SnapToShape::m_pShape = nullptr;
shape* SnapToShape::m_pPreferredShape = nullptr;
int SnapToShape::m_nCurrentPoint = -1;
uint64_t SnapToShape::m_nLastTimeShapeUsage = 0;
bool SnapToShape::m_bNeedDrawStart = false;

namespace {

// The preferences' defaults, while the program has not installed its readers.
constexpr int32_t kDefaultSnapDistance = 0x140000;
// Five seconds without use and the preferred shape is forgotten.
constexpr uint64_t kPreferredShapeTicks = 300;
constexpr int32_t kFlatness = 0x10000;

int32_t snap_distance() {
  auto read = snap_prefs_hooks().snap_distance;
  return read ? read() : kDefaultSnapDistance;
}

bool snap_switch() {
  auto read = snap_prefs_hooks().snap_switch;
  return read ? read() : false;
}

uint64_t now() { return platform::clock().ticks(); }

BrushSavePnt at(int32_t x, int32_t y) {
  BrushSavePnt p;
  p.x = x;
  p.y = y;
  return p;
}

// The pixel a 16.16 point lies in, within the range of a Point.
Point pixel_of(BrushSavePnt const& p) {
  auto clamp = [](int32_t fixed) { return short(std::clamp(fixed >> 16, -32768, 32767)); };
  return Point{clamp(p.y), clamp(p.x)};
}

}  // namespace

JOT_HOOKS_RECORD(SnapPrefsHooks, snap_prefs_hooks)

bool SnapToShape::Begin(BrushSavePnt& point, bool snap) {
  if (!snap) return true;
  SetSnapShape(point);
  return SnapPoint(point);
}

bool SnapToShape::Move(BrushSavePnt& point, bool snap) {
  if (!snap) {
    // Letting go of the shape makes the next snapped point choose one afresh.
    ResetSnapShape();
    return true;
  }
  // While no shape is held, each further point searches again, so a stroke begun away from a shape
  // can still pick one up.
  if (!m_pShape) SetSnapShape(point);
  m_nLastTimeShapeUsage = now();
  return SnapPoint(point);
}

bool SnapToShape::End(BrushSavePnt& point, bool snap) {
  if (!snap) return true;
  // No search happens here: if no shape is held, the last point is not drawn. The snap must come
  // before the reset, which clears the shape it needs.
  bool const drawn = SnapPoint(point);
  ResetSnapShape();
  m_nLastTimeShapeUsage = now();
  return drawn;
}

void SnapToShape::SetPreferredShape(shape* s) {
  m_pPreferredShape = s;
  m_nLastTimeShapeUsage = now();
}

void SnapToShape::SetSnapShape(BrushSavePnt& point) {
  m_pShape = nullptr;
  // The limit is exclusive: after 300 ticks the shape is still kept, after 301 it is forgotten.
  if (now() - m_nLastTimeShapeUsage > kPreferredShapeTicks) m_pPreferredShape = nullptr;
  // The layer may have left the document since it was stored, so the pointer is looked up there
  // before the distance test below uses it.
  if (m_pPreferredShape && !CheckCruiserValid(m_pPreferredShape)) m_pPreferredShape = nullptr;

  int32_t const where[2] = {point.x, point.y};
  if (m_pPreferredShape && IsShapeInDistance(m_pPreferredShape, where, snap_distance(), snap_switch())) {
    m_pShape = m_pPreferredShape;
  } else if (canvas* doc = canvas::main_buffer) {
    Point const pixel = pixel_of(point);
    cruiser* found = find_layer(doc, short(kind_with(&LayerKind::shape_item)), &pixel);
    shape* s = found && kind_of(found).shape_item ? static_cast<shape*>(found) : nullptr;
    // Finding no shape under the point clears the preferred one too.
    m_pShape = m_pPreferredShape = s;
  }
  // An index into the former shape means nothing on this one; -1 makes SnapPoint search the whole
  // outline.
  m_nCurrentPoint = -1;
  m_nLastTimeShapeUsage = now();
}

void SnapToShape::ResetSnapShape() {
  m_pShape = nullptr;
  m_nCurrentPoint = -1;
}

bool SnapToShape::SnapPoint(BrushSavePnt& point) {
  shape* s = m_pShape;
  if (!s) return false;
  int const n = s->has_points() ? s->point_count : 0;
  bool const open = s->is_open_path();
  int first, last;
  // Once a segment is followed, only it and its neighbours are tried, so the point cannot jump to
  // a distant part of the outline that passes close by. On a closed shape of 4 points at segment 0
  // the range is -1 to 1, and -1 wraps to 3; on an open one it is cut to 0 to 1.
  if (m_nCurrentPoint >= 0) {
    first = m_nCurrentPoint - 1;
    last = m_nCurrentPoint + 1;
    if (open) first = std::max(first, 0), last = std::min(last, n - 2);
  } else {
    first = 0;
    // Four points make segments 0 to 2 when open; a closed shape adds segment 3, from the last
    // point back to the first.
    last = open ? n - 2 : n - 1;
  }
  int32_t const reach = snap_distance();
  int best = -1;
  int32_t best_distance = 0;
  BrushSavePnt best_point;
  for (int i = first; n > 0 && i <= last; ++i) {
    control_point const& a = s->points[size_t(AdjustControlPointIndex(i))];
    control_point const& b = s->points[size_t(AdjustControlPointIndex(i + 1))];
    BrushSavePnt const q = GetClosestPointBezier(a, b, point);
    int32_t const d = GetDistance(point, q);
    // A point exactly at the snap distance is out of reach, and of two equally near segments the
    // one tried first wins.
    if (d < reach && (best < 0 || d < best_distance)) {
      best = i;
      best_distance = d;
      best_point = q;
    }
  }
  if (best < 0) {
    // The shape stays chosen but the segment does not, so the stroke may come back in anywhere
    // along the outline.
    m_nCurrentPoint = -1;
    m_bNeedDrawStart = true;
    return false;
  }
  // On a closed shape the winner can be -1 or n, so it is wrapped before it is stored.
  m_nCurrentPoint = AdjustControlPointIndex(best);
  // Only the position is replaced; pressure and the other pen values stay as they came in.
  point.x = best_point.x;
  point.y = best_point.y;
  return true;
}

int SnapToShape::AdjustControlPointIndex(int index) {
  int const n = m_pShape ? m_pShape->point_count : 0;
  if (n <= 0) return 0;
  // A full modulo: a shape of one or two points is still wrapped into its records.
  int const r = index % n;
  // The remainder takes the sign of the index: with n = 4, -1 stays -1 and becomes 3, while 4
  // gives 0.
  return r < 0 ? r + n : r;
}

int32_t SnapToShape::GetDistance(BrushSavePnt const& a, BrushSavePnt const& b) {
  int32_t const pa[2] = {a.x, a.y}, pb[2] = {b.x, b.y};
  return ::GetDistance(pa, pb);
}

BrushSavePnt SnapToShape::GetClosestPointSegment(BrushSavePnt const& a, BrushSavePnt const& b,
                                                 BrushSavePnt const& p) {
  // A segment of no length has one point to offer; the projection would divide by zero.
  if (a.x == b.x && a.y == b.y) return at(a.x, a.y);
  double const ax = a.x / 65536.0, ay = a.y / 65536.0, bx = b.x / 65536.0, by = b.y / 65536.0;
  double const px = p.x / 65536.0, py = p.y / 65536.0;
  double const dx = bx - ax, dy = by - ay;
  // The projection's place along a-b, not yet limited to 0..1. For a (0,0), b (10,20) and p (0,15)
  // it is 300 / 500 = 0.6.
  double const t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
  // Limiting y keeps the result on the segment: 0.6 gives y = 12, while p (10,40) gives t = 1.8
  // and y = 36, cut to 20.
  double const y = std::clamp(ay + t * dy, std::min(ay, by), std::max(ay, by));
  // x follows from the limited y by the slope, here 12 * 10 / 20 = 6. A level segment has dy = 0
  // and would divide by zero, so there x is limited directly.
  double const x = a.y == b.y ? std::clamp(px, std::min(ax, bx), std::max(ax, bx)) : ax + (y - ay) * dx / dy;
  return at(RoundToFixed(x), RoundToFixed(y));
}

BrushSavePnt SnapToShape::GetClosestPointBezier(control_point const& a, control_point const& b,
                                                BrushSavePnt const& p) {
  BrushSavePnt result = at(a.anchor[0], a.anchor[1]);
  // If the shared buffer cannot be locked, the curve's first anchor stands in for the nearest
  // point.
  if (!lock_bez()) return result;
  int const m = bezeval(a.anchor, a.wing1, a.wing2, b.anchor, kFlatness);
  // Copied out: the buffer is shared and released before the search.
  bez_point polyline[kBezMaxPoints];
  std::copy(bezarray, bezarray + m, polyline);
  unlock_bez();

  if (m == 2)
    return GetClosestPointSegment(at(polyline[0].x, polyline[0].y), at(polyline[1].x, polyline[1].y), p);
  int32_t const reach = snap_distance();
  int32_t best = std::numeric_limits<int32_t>::max();
  for (int k = 0; k < m; ++k) {
    BrushSavePnt candidate = at(polyline[k].x, polyline[k].y);
    if (k + 1 < m) {
      BrushSavePnt const next = at(polyline[k + 1].x, polyline[k + 1].y);
      // Pieces longer than the snap distance are projected onto, since their ends alone could both
      // be out of reach of a point beside the middle. A shorter piece offers just its start
      // vertex: at 20 pixels, a 30-pixel piece is projected and a 12-pixel one is not.
      if (GetDistance(candidate, next) > reach) candidate = GetClosestPointSegment(candidate, next, p);
    }
    int32_t const d = GetDistance(candidate, p);
    if (d < best) {
      best = d;
      result = candidate;
    }
  }
  return result;
}

void SnapToShape::set_preferred_snap_path() {
  canvas* doc = canvas::main_buffer;
  cruiser* layer = doc ? doc->current_layer : nullptr;
  // If the current layer is not a shape, the earlier preferred shape is kept.
  if (layer && kind_of(layer).shape_item) SetPreferredShape(static_cast<shape*>(layer));
}

bool SnapToShape::CheckCruiserValid(cruiser* layer) {
  canvas* doc = canvas::main_buffer;
  if (!layer || !doc) return false;
  struct Search {
    cruiser* wanted;
    bool found = false;
  } search{layer};
  flo_list_traverse_init();
  flo_list_traverse_deep(
      doc,
      [](cruiser_group*, cruiser* item, short, short, void* user) -> short {
        auto* s = static_cast<Search*>(user);
        // Only addresses are compared, so the wanted layer is not read even if it no longer
        // exists. Returning 1 continues the walk and 0 ends it at the match.
        if (item != s->wanted) return 1;
        s->found = true;
        return 0;
      },
      1, &search);
  return search.found;
}

}  // namespace Vonti::Tessary::Tools
