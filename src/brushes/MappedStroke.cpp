/*
 * Turns a polyline into a textured ribbon of quadrilaterals and triangle fans, one segment behind
 * its input. RenderLine works out the join between the held segment and the new one, draws the
 * held one with that end, then holds the new one; RenderLineEnd must follow the last segment or it
 * stays undrawn. DrawSide hands the shapes to the rasteriser, whose pixel procedures read the
 * state and shading members, so both must describe the held segment while it is drawn.
 */
#include "brushes/MappedStroke.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "brushlibrary/BrushDefinition.h"
#include "brushengine/core/HostRecords.h"
#include "picture/model/Picture.h"
#include "raster/RandomStreams.h"

namespace {

constexpr int kMostArcPieces = 100;
constexpr int kProfileTrapezoid = 6;
constexpr int kSourcePattern = 3, kSourcePatternOpacity = 5;

const BrushDefinition& Definition() {
  static const BrushDefinition none{};
  return glbTessary.bdef ? *glbTessary.bdef : none;
}

void Unite(CRect& into, const CRect& r) {
  if (r.Null()) return;
  if (into.Null()) into = r;
  else into.Add(r);
}

}  // namespace

CMappedStroke* CMappedStroke::Create(picture* p, canvas* c, user_mask* mask, CPixel) {
  std::unique_ptr<CMappedStroke> s(new (std::nothrow) CMappedStroke);
  if (!s) return nullptr;
  s->rasteriser.reset(new (std::nothrow) CBilinearWarpRenderer);
  if (!s->rasteriser) return nullptr;
  s->rasteriser->SetContext(p, c, mask, s->joinTolerance);
  s->rasteriser->SetPixelProc(s.get(), WritePixel, WritePixel8);
  const BrushDefinition& d = Definition();
  // Colour unless the variant paints depth alone; depth when it asks and the picture keeps depth.
  s->paintDepth = (d.z_drawing_mask & 0x02) && p && p->depth_db.valid();
  s->paintColour = !s->paintDepth || (d.z_drawing_mask & 0x01);
  return s.release();
}

CMappedStroke::~CMappedStroke() = default;

bool CMappedStroke::CloneSize(float& width, float& height) {
  const picture* source = glbTessary.clone_source ? *glbTessary.clone_source : nullptr;
  if (!source || source->width <= 0 || source->height <= 0) return false;
  width = float(source->width);
  height = float(source->height);
  return true;
}

void CMappedStroke::RenderLine(const CPoint2D& p0, const CPoint2D& p1, float w0, float w1, float o0, float o1,
                               const CPixel& c0, const CPixel& c1, CRect& changed) {
  changed.Nullify();
  CVector2D d = p1 - p0;
  const float len = d.Unitize();
  // A segment without length has no direction and is dropped, as is one whose length is NaN or
  // infinite; the held segment stays held, and the next usable one joins on to it.
  if (!(len > 0) || !std::isfinite(len)) return;
  const BrushDefinition& def = Definition();
  // The trapezoid's ramp lies one pixel inside the edge, so half a pixel more centres it on the
  // asked edge: a half-width of 3 becomes 3.5, and coverage falls from 1 at 2.5 to 0 at 3.5.
  if (def.profile == kProfileTrapezoid) w0 += 0.5f, w1 += 0.5f;
  // At least half a pixel; a width that is not a number too.
  w0 = w0 > 0.5f ? w0 : 0.5f;
  w1 = w1 > 0.5f ? w1 : 0.5f;
  float cloneW = 0, cloneH = 0;
  const bool pattern = def.brush_source >= kSourcePattern && def.brush_source <= kSourcePatternOpacity &&
                       CloneSize(cloneW, cloneH);
  // A pattern keeps its aspect ratio, its height spread over the stroke's width.
  const float k = pattern ? cloneH / (cloneW * (w0 + w1)) : 1 / (w0 + w1);

  TMappedStrokeState next = state;
  const TMappedStrokeState& held = state;
  SideEnd left{false, {}, {}, {}, 0, w0}, right{false, {}, {}, {}, 0, w0};
  bool reversal = false;
  if (!held.first) {
    const CVector2D& dh = held.d;
    reversal = d.Cross(dh) == 0 && d.Dot(dh) < 0;
    if (reversal) {
      // Straight back along itself: no join has a side to go round. The held segment ends square
      // and this one starts a polyline of its own.
      DrawHeldSquare(changed);
    }
  }
  if (held.first || reversal) {
    next.first = 0;
    // Only a pattern-opacity stroke with a clone source draws a random start, once for each
    // polyline, so a reversal draws anew.
    next.u0 = def.brush_source == kSourcePatternOpacity && pattern ? urand() : 0;
    next.leftL = p0 + d.Left90() * w0;
    next.rightR = p0 + d.Right90() * w0;
    next.theta = 0;
    next.leftPending = next.rightPending = 0;
  } else {
    const CVector2D& dh = held.d;
    next.u0 = held.u1;
    CVector2D m = d + dh;
    m.Unitize();
    const float c = d.Cross(dh);
    // Unit vectors can still give a product a little past -1.
    const float theta = std::fabs(std::acos(std::clamp(d.Dot(dh), -1.0f, 1.0f)));
    next.leftPending = next.rightPending = 0;
    next.theta = theta;
    if (theta != 0 && c != 0) {
      // The inner corner lies w0 / cos(theta / 2) out from p0, square to the bisector. Past 120
      // degrees that grows without limit, so it is held to the shorter segment: at 150 degrees a
      // half-width of 10 gives 38.6 pixels, cut to 12 beside a 12-pixel segment.
      const float f = std::fabs(1 / std::cos(theta / 2));
      float ml = w0 * f;
      if (f > 2) ml = std::min({ml, len, held.length});
      // A steep taper with a turn below one radian gets no fan: both segments share one outer
      // corner. Going from 4 to 8 over 12 pixels is steep, as 4 exceeds 3.
      const bool sharp = std::fabs(w1 - w0) > 0.25f * len && theta < 1;
      if (c > 0) {
        // Turning left: the right side is the outer one.
        if (sharp) {
          next.rightR = p0 + m.Right90() * w0;
        } else {
          // The round join is split at its middle, b. The held segment, drawn below, takes the
          // half from a to b; the new one keeps b and c in the state and draws the other half a
          // call later.
          next.rightPending = 1;
          right = {true, p0 + dh.Right90() * w0, p0 + m.Right90() * w0, {}, theta, w0};
          next.rightB = right.b;
          next.rightC = p0 + d.Right90() * w0;
        }
        next.leftL = p0 + m.Left90() * ml;
      } else {
        if (sharp) {
          next.leftL = p0 + m.Left90() * w0;
        } else {
          next.leftPending = 1;
          left = {true, p0 + dh.Left90() * w0, p0 + m.Left90() * w0, {}, theta, w0};
          next.leftB = left.b;
          next.leftC = p0 + d.Left90() * w0;
        }
        next.rightR = p0 + m.Right90() * ml;
      }
    } else {
      next.leftL = p0 + m.Left90() * w0;
      next.rightR = p0 + m.Right90() * w0;
      next.theta = 0;
    }
    left.plain = next.leftL;
    right.plain = next.rightR;
    DrawHeld(left, right, changed);
  }
  next.p0 = p0, next.p1 = p1;
  next.w0 = w0, next.w1 = w1;
  next.o0 = o0, next.o1 = o1;
  next.c0 = c0, next.c1 = c1;
  // The texture runs on from segment to segment by length. With a pattern of 200 by 100 and
  // half-widths of 10, k is 100 / (200 * 20) = 0.025, so 40 pixels advance it by one pattern
  // length.
  next.u1 = next.u0 + k * len;
  next.d = d;
  next.length = len;
  // The rasteriser has just written the quadrilateral's levels into the state.
  std::copy(state.mip, state.mip + 4, next.mip);
  // Replaced only now, because DrawHeld reads the held segment from the state.
  state = next;
  PrepareShading();
}

void CMappedStroke::RenderLineEnd(CRect& changed) {
  changed.Nullify();
  if (!state.first) DrawHeldSquare(changed);
  state.first = 1;
}

void CMappedStroke::DrawHeldSquare(CRect& changed) {
  const TMappedStrokeState& h = state;
  const SideEnd left{false, {}, {}, h.p1 + h.d.Left90() * h.w1, 0, h.w1};
  const SideEnd right{false, {}, {}, h.p1 + h.d.Right90() * h.w1, 0, h.w1};
  DrawHeld(left, right, changed);
}

void CMappedStroke::DrawHeld(const SideEnd& left, const SideEnd& right, CRect& changed) {
  // Worked out again here, since RestoreState replaces the state without touching the shading.
  PrepareShading();
  CRect r;
  r.Nullify();
  DrawSide(true, left, r);
  Unite(changed, r);
  r.Nullify();
  DrawSide(false, right, r);
  Unite(changed, r);
}

void CMappedStroke::DrawSide(bool left, const SideEnd& end, CRect& changed) {
  const TMappedStrokeState& h = state;
  const bool startPending = left ? h.leftPending : h.rightPending;
  const float v = left ? 0.0f : 1.0f;
  // u along the outer edge is shared out by length over the half-joins at both ends.
  const float aStart = startPending ? h.theta * h.w0 / 2 : 0;
  const float aEnd = end.pending ? end.theta * end.width / 2 : 0;
  const float total = aStart + h.length + aEnd;
  // The straight edge runs from u = s to u = e and the fans take the rest. A turn of 1 radian at
  // half-width 10 adds 5 at each end of a 40-pixel segment: total is 50, s is 0.1 and e is 0.9.
  const float s = startPending ? aStart / total : 0;
  const float e = end.pending ? (aStart + h.length) / total : 1;
  CBounds2D bounds;
  bounds.Nullify();
  CRect r;

  CPoint2D edgeStart;
  if (startPending) {
    const CPoint2D b = left ? h.leftB : h.rightB, c = left ? h.leftC : h.rightC;
    RenderCircularSection(h.p0, {0, 0.5f}, h.w0, b, {0, v}, c, {s, v}, h.theta / 2, left, bounds, r);
    Unite(changed, r);
    edgeStart = c;
  } else {
    edgeStart = left ? h.leftL : h.rightR;
  }
  const CPoint2D edgeEnd = end.pending ? end.a : end.plain;

  CPoint2D quad[4], uv[4];
  if (left) {
    quad[0] = edgeStart, quad[1] = edgeEnd, quad[2] = h.p1, quad[3] = h.p0;
    uv[0] = {s, 0}, uv[1] = {e, 0}, uv[2] = {1, 0.5f}, uv[3] = {0, 0.5f};
  } else {
    quad[0] = h.p0, quad[1] = h.p1, quad[2] = edgeEnd, quad[3] = edgeStart;
    uv[0] = {0, 0.5f}, uv[1] = {1, 0.5f}, uv[2] = {e, 1}, uv[3] = {s, 1};
  }
  ComputeMipLevels(quad, uv);
  if (left) {
    // The same patch from the other side, so that both halves start from the centre line: its
    // points then come out of the subdivision alike, and no pixel on it falls between them.
    std::swap(quad[0], quad[3]), std::swap(quad[1], quad[2]);
    std::swap(uv[0], uv[3]), std::swap(uv[1], uv[2]);
  }
  rasteriser->Render(quad, uv, r);
  Unite(changed, r);

  if (end.pending) {
    RenderCircularSection(h.p1, {1, 0.5f}, end.width, end.a, {e, v}, end.b, {1, v}, end.theta / 2, left,
                          bounds, r);
    Unite(changed, r);
  }
}

// A chord over twice the angle step strays from the arc by just the tolerance. For a quarter
// circle of radius 10 and a tolerance of 0.1, step is acos(0.99) = 0.1415, and 1.571 / 0.283 =
// 5.55 rounds to 6 pieces. A step of zero or NaN gives the full 100.
int CMappedStroke::ArcPieces(float angle, float radius, float tolerance) {
  const float step = std::acos(std::clamp(1 - tolerance / radius, -1.0f, 1.0f));
  if (!(step > 0)) return kMostArcPieces;
  const float n = std::round(std::fabs(angle) / (2 * step));
  return n >= kMostArcPieces ? kMostArcPieces : n >= 1 ? int(n) : 1;
}

void CMappedStroke::RenderCircularSection(const CPoint2D& centre, const CPoint2D& centreUV, float radius,
                                          const CPoint2D& start, const CPoint2D& startUV, const CPoint2D&,
                                          const CPoint2D& endUV, float angle, bool clockwise,
                                          CBounds2D& bounds, CRect& changed) {
  changed.Nullify();
  if (angle == 0 || !std::isfinite(angle) || !(radius > 0)) return;
  const int n = ArcPieces(angle, radius, joinTolerance);
  const float delta = (clockwise ? angle : -angle) / float(n);
  const CVector2D uvStep = (endUV - startUV) / float(n);
  const float phi0 = std::atan2(start.y - centre.y, start.x - centre.x);
  CPoint2D from = start, fromUV = startUV;
  for (int i = 1; i <= n; ++i) {
    // Each corner is reckoned from the first angle, not from the corner before, so rounding does
    // not build up along the arc.
    const float phi = phi0 + delta * float(i);
    const CPoint2D to{centre.x + radius * std::cos(phi), centre.y + radius * std::sin(phi)};
    const CPoint2D toUV = startUV + uvStep * float(i);
    CRect r;
    rasteriser->RenderTriangle(from, to, centre, fromUV, toUV, centreUV, r);
    Unite(changed, r);
    bounds.AddPoint(from);
    bounds.AddPoint(to);
    bounds.AddPoint(centre);
    from = to, fromUV = toUV;
  }
}

void CMappedStroke::ComputeMipLevels(CPoint2D* quad, CPoint2D* quadUV) {
  float width = 0, height = 0;
  if (!CloneSize(width, height)) {
    // Without a clone source the patterns paint as plain colour at the finest level.
    std::fill(state.mip, state.mip + 4, 0.0f);
    return;
  }
  // The level is the base-2 logarithm of texture pixels per picture pixel along one side: 160
  // texture pixels over 40 on the picture give 2. An enlarged texture stays at level 0, and so
  // does a side too short to divide by.
  auto level = [&](int i, int j, float scale) {
    const float sp = (quad[j] - quad[i]).Magnitude();
    if (sp < 1e-5f) return 0.0f;
    const float st = (quadUV[j] - quadUV[i]).Magnitude() * scale;
    return st > sp ? std::log2(st / sp) : 0.0f;
  };
  state.mip[0] = level(0, 1, width);
  state.mip[1] = level(2, 3, width);
  state.mip[2] = level(2, 1, height);
  state.mip[3] = level(0, 3, height);
}
