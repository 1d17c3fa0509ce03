// What both mixer tools share: smoothing the pen's samples, closing each step's quad and
// rasterising it with anti-aliased sides, keeping the area under the first dab, and marking the
// pad's changed rows.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "colour_mixer/ColorMixCanvas.h"
#include "raster/math/Geometry.h"

namespace {

// ToolDown puts both rear points here, so no edge carries over from the stroke before. StartQuad
// does not test for it: a quad laid while it stands would stretch from this far point.
const gCRPoint kNoEdge{-10000, -10000};

gCRPoint position(const CColorMixTabletPoint& s) { return {s.x, s.y}; }

}  // namespace

void CColorMixToolBase::ResetState() {
  dab_count = stroke_count = 0;
  max_pressure = 0;
  dab_reversal = subtractive = false;
  // With the buffer gone, ToolMove answers kMixNoBuffer until ProtectArea has made a new one.
  protect.reset();
  last_sample = CColorMixTabletPoint(400, 400, 0, 0, 0);
  direction = dab_direction = rear_a = rear_b = previous_direction = gCRPoint();
  previous_sample = CColorMixTabletPoint();
  history_ready = false;
  history = {};
}

// Goes half the tool's size at right angles to dab_direction, which has to be of unit length for
// the edge to be tool_size long. With size 40, direction (1, 0) and q (100, 100), A is (100, 80)
// and B is (100, 120).
gCRPoint CColorMixToolBase::EdgeA(gCRPoint q) const {
  const float h = tool_size / 2;
  return {q.x + h * dab_direction.y, q.y - h * dab_direction.x};
}

gCRPoint CColorMixToolBase::EdgeB(gCRPoint q) const {
  const float h = tool_size / 2;
  return {q.x - h * dab_direction.y, q.y + h * dab_direction.x};
}

// Both ends of the rectangle count as changed. The caller's rect is itself clamped, and that
// clamped form is what later goes to Render.
void CColorMixToolBase::SetCanvasInvalidationArea(CColorMixCanvas& canvas, gCRect& rect) {
  const long w = canvas.Width() - 1, h = canvas.Height() - 1;
  rect.top = Clamp(rect.top, 0L, h), rect.bottom = Clamp(rect.bottom, 0L, h);
  rect.left = Clamp(rect.left, 0L, w), rect.right = Clamp(rect.right, 0L, w);
  for (long y = rect.top; y <= rect.bottom; ++y) canvas.SetStartEndColumn(y, rect.left, rect.right);
  canvas.SetStartEndRow(rect.top, rect.bottom);
}

// The order matters: Render reads the changed rows and columns and does nothing on a pad that is
// not dirty, so both are set first. The record is cleared last, or the next step would redraw this
// one's area again.
void CColorMixToolBase::FinishStep(const ColorMixView* view, CColorMixCanvas& canvas, gCRect& rect) {
  if (!rect.IsEmpty()) {
    SetCanvasInvalidationArea(canvas, rect);
    canvas.SetCanvasDirty();
    if (view) canvas.Render(view, &rect);
  }
  canvas.ResetInvLut();
}

unsigned char CColorMixToolBase::MouseMove(CColorMixCanvas&, const CColorMixTabletPoint& s) {
  const gCRPoint p = position(s);
  // The first sample fills all four places, so no later smoothing or curve reads an unset point.
  if (!history_ready) history.fill(p), history_ready = true;
  gCRPoint d = p - position(last_sample);
  if (d.Length() > 0.901f) {
    previous_sample = last_sample;
    previous_direction = direction;
    history[3] = history[2], history[2] = history[1], history[1] = history[0], history[0] = p;
    // When the last two steps are both about a pixel or less, the middle point moves halfway
    // between its neighbours, which takes the stairs out of slow movement. For (10, 10), (11, 10),
    // (11, 11) the middle becomes (10.5, 10.5) and the direction is the diagonal.
    if ((history[2] - history[1]).Length() < 1.42f && (history[1] - history[0]).Length() < 1.42f) {
      history[1] = (history[2] + history[0]) / 2;
      d = history[0] - history[2];
    }
    last_sample.SetPosition(history[1]);
    // Smoothing can fold the step to nothing (a first sample, or jitter back and forth); the
    // tool then keeps its direction rather than taking 0 / 0.
    if (d.Length() > 0) direction = d / d.Length();
  }
  dab_direction = direction;
  return kMixOk;
}

unsigned char CColorMixToolBase::ToolDown(const ColorMixView* view, CColorMixCanvas& canvas,
                                          CColorMixTabletPoint& s) {
  // Runs first so that the first dab already has a direction and a smoothed last_sample.
  if (unsigned char r = MouseMove(canvas, s)) return r;
  dab_count = 0;
  max_pressure = 0;
  canvas.ResetInvLut();
  rear_a = rear_b = kNoEdge;
  gCRect rect;
  if (unsigned char r = DoFirstDab(canvas, s, rect)) return r;
  FinishStep(view, canvas, rect);
  return kMixOk;
}

unsigned char CColorMixToolBase::ToolMove(const ColorMixView* view, CColorMixCanvas& canvas,
                                          CColorMixTabletPoint& s) {
  // The buffer comes from ProtectArea, so a stroke has to have been through it before it can move.
  if (!protect || !protect->BaseAddress()) return kMixNoBuffer;
  max_pressure = std::max(max_pressure, s.pressure);
  // Measured between the two newest history points, before s is entered. Below 2 no dab is laid
  // and the newest point just moves halfway to s: from (100, 100) with s at (110, 100) it becomes
  // (105, 100), and the next call finds n = 5.
  const long n = long((history[0] - history[1]).Length() + 0.0001f);
  if (n < 2) {
    history[0] = (history[1] + position(s)) / 2;
    return kMixOk;
  }
  history[3] = history[2], history[2] = history[1], history[1] = history[0], history[0] = position(s);
  history[1] = (history[2] + history[0]) / 2;
  gCRect total;
  bool any = false;
  const float step = 1.0f / float(n);
  for (float t = 0; t < 1; t += step) {
    // Pressure, tilt and bearing are those of s for the whole curve; only the position is
    // interpolated.
    CColorMixTabletPoint c = s;
    c.SetPosition(gCRPoint::Spline(history[3], history[2], history[1], history[0], t));
    const gCRPoint d = position(c) - position(last_sample);
    // last_sample moves only when a dab is laid, so short steps add up: with points 1 pixel apart
    // on a line, those at 1 and 2 are skipped and the one at 3 is laid. It also keeps the division
    // below away from 0.
    if (d.Length() <= 2.1f) continue;
    previous_sample = last_sample;
    previous_direction = direction;
    direction = d / d.Length();
    dab_direction = direction;
    last_sample = c;
    ++dab_count;
    gCRect rect;
    if (unsigned char r = DoDab(canvas, c, rect)) return r;
    if (!rect.IsEmpty()) {
      SetCanvasInvalidationArea(canvas, rect);
      // The first rectangle is taken outright so that a default-made one never enters the union.
      // Rows are marked dab by dab, but the view is drawn once, after the loop.
      if (any) total |= rect;
      else total = rect, any = true;
    }
  }
  if (any && !total.IsEmpty()) {
    canvas.SetCanvasDirty();
    if (view) canvas.Render(view, &total);
  }
  canvas.ResetInvLut();
  return kMixOk;
}

unsigned char CColorMixToolBase::ToolUp(const ColorMixView* view, CColorMixCanvas& canvas,
                                        CColorMixTabletPoint& s) {
  // A pen lifted where it last was keeps its direction. dab_direction is not touched here, so
  // EdgeA and EdgeB still use that of the last dab unless DoLastDab changes it.
  if (!(s == last_sample)) {
    previous_sample = last_sample;
    previous_direction = direction;
    const gCRPoint d = position(s) - position(last_sample);
    if (d.Length() > 0) direction = d / d.Length();
  }
  last_sample = s;
  gCRect rect;
  if (unsigned char r = DoLastDab(canvas, s, rect)) return r;
  FinishStep(view, canvas, rect);
  ++stroke_count;
  return kMixOk;
}

gCRPoint CColorMixToolBase::DabSelfIntersect(gCRPoint p1, gCRPoint p2, gCRPoint p3, gCRPoint p4) const {
  const gCRPoint none{kNoCrossing, kNoCrossing};
  if (std::max(p1.x, p2.x) < std::min(p3.x, p4.x) || std::min(p1.x, p2.x) > std::max(p3.x, p4.x)) return none;
  if (std::max(p1.y, p2.y) < std::min(p3.y, p4.y) || std::min(p1.y, p2.y) > std::max(p3.y, p4.y)) return none;
  // Solves p1 + t * a = p3 + w * (p4 - p3), where t = g / f and w = e / f. Both are compared with
  // f before dividing, which is why the test depends on its sign. For (0, 0)-(4, 4) and (0, 4)-(4,
  // 0), f is -32 and g and e are -16, so t = 0.5 and the crossing is (2, 2).
  const gCRPoint a = p2 - p1, b = p3 - p4, c = p1 - p3;
  const float f = a.y * b.x - a.x * b.y;
  const float g = b.y * c.x - b.x * c.y;
  const float e = a.x * c.y - a.y * c.x;
  // Parallel segments count as not crossing, even when they overlap.
  if (f == 0) return none;
  auto within = [f](float v) { return f > 0 ? v >= 0 && v <= f : v <= 0 && v >= f; };
  if (!within(g) || !within(e)) return none;
  return p1 + a * (g / f);
}

float CColorMixToolBase::RasterIntersect(gCRPoint p, gCRPoint q, float y) const {
  // A level edge has no single crossing and is refused, which also avoids dividing by 0. Both ends
  // count, so a row through a corner can meet two edges there.
  if (p.y == q.y || y < std::min(p.y, q.y) || y > std::max(p.y, q.y)) return kNoCrossing;
  return p.x + (y - p.y) / (q.y - p.y) * (q.x - p.x);
}

// The same line carried past its ends: (10, 0)-(20, 10) gives 22 at y = 12. Only a level edge has
// no answer.
float CColorMixToolBase::RasterIntersectExtrapolate(gCRPoint p, gCRPoint q, float y) const {
  if (p.y == q.y) return kNoCrossing;
  return p.x + (y - p.y) / (q.y - p.y) * (q.x - p.x);
}

unsigned char CColorMixToolBase::StartQuad(CColorMixCanvas& canvas, gCRPoint a, gCRPoint b, gCRect& rect) {
  const gCRPoint x = DabSelfIntersect(rear_a, rear_b, a, b);
  if (x.x == kNoCrossing) {
    DrawQuad(canvas, rear_a, rear_b, a, b);
  } else {
    // The sign tells on which side of the line from b to the crossing rear_b lies, and so which
    // ends have to be exchanged or held.
    const float sigma = (rear_b.x - b.x) * (x.y - b.y) - (rear_b.y - b.y) * (x.x - b.x);
    // For unit directions the sum drops below 1.99 once they differ by more than about 11.5
    // degrees. Such a turn regroups the four corners; a straighter step holds one end of the new
    // edge at the rear one and takes the other halfway.
    if (TurnTest() < 1.99f) {
      if (sigma >= 0) DrawQuad(canvas, rear_a, b, a, rear_b);
      else DrawQuad(canvas, a, rear_b, rear_a, b);
    } else if (sigma >= 0) {
      a = rear_a, b = (rear_b + b) / 2;
      // The tiny offset gives the side at the held end a length and a direction instead of making
      // it a single point.
      DrawQuad(canvas, rear_a, rear_b, rear_a + (b - rear_b) / 10000, b);
    } else {
      b = rear_b, a = (rear_a + a) / 2;
      DrawQuad(canvas, rear_a, rear_b, a, rear_b + (a - rear_a) / 10000);
    }
  }
  // Uses a and b as adjusted above and must come before they replace the rear edge. The extra
  // pixel on each side leaves room for the soft edges.
  const float xs[4] = {rear_a.x, rear_b.x, a.x, b.x}, ys[4] = {rear_a.y, rear_b.y, a.y, b.y};
  rect.SetRect(RoundReal(*std::min_element(xs, xs + 4) - 1), RoundReal(*std::min_element(ys, ys + 4) - 1),
               RoundReal(*std::max_element(xs, xs + 4) + 1), RoundReal(*std::max_element(ys, ys + 4) + 1));
  rear_a = a, rear_b = b;
  return kMixOk;
}

namespace {

// One end of a row's span: where it lies, its (u, v), and the side that supplied it (0 P0-P2,
// 1 P1-P3) or -1 for the rear or front edge.
struct SpanEnd {
  float x, u, v;
  int side;
};

}  // namespace

// Fills the quad row by row: it finds the two ends of each row's span, interpolates (u, v) between
// them and hands each pixel to ApplyPaint. u runs from 0 on edge P0-P1 to 1 on P2-P3, v from 0 on
// side P0-P2 to 1 on P1-P3.
unsigned char CColorMixToolBase::DrawQuad(CColorMixCanvas& canvas, gCRPoint p0, gCRPoint p1, gCRPoint p2,
                                          gCRPoint p3) {
  const long pad_w = canvas.Width(), pad_h = canvas.Height();
  float ys[4] = {p0.y, p1.y, p2.y, p3.y};
  std::sort(ys, ys + 4);
  const float xs[4] = {p0.x, p1.x, p2.x, p3.x};
  if (ys[0] >= float(pad_h) || ys[3] < 0) return kMixOk;
  if (std::all_of(xs, xs + 4, [](float x) { return x < 0; })) return kMixOk;
  if (std::all_of(xs, xs + 4, [&](float x) { return x >= float(pad_w); })) return kMixOk;
  const long corner1 = RoundReal(ys[1]), corner2 = RoundReal(ys[2]);
  // The sides' slopes and ramp factors: P0-P2 then P1-P3.
  const gCRPoint sides[2][2] = {{p0, p2}, {p1, p3}};
  float slope[2], k[2];
  for (int i = 0; i < 2; ++i) {
    const gCRPoint d = sides[i][1] - sides[i][0];
    // Columns the side moves per row. A side moving 4 columns gets factor 0.25, so its ramp
    // spreads over about 4 pixels; steep sides stay at 1.
    slope[i] = d.y == 0 ? std::fabs(d.x) : std::fabs(d.x / d.y);
    k[i] = slope[i] == 0 ? 1.0f : std::min(1.0f, 1.0f / slope[i]);
  }
  auto fraction = [](float y, gCRPoint a, gCRPoint b) {
    const float dy = b.y - a.y;
    return (y - a.y) * (dy == 0 ? 1.0f : 1.0f / dy);
  };
  const long row0 = RoundReal(std::max(0.0f, ys[0] + 0.5f)), row1 = std::min(pad_h, RoundReal(ys[3] + 0.5f));
  for (long row = row0; row < row1; ++row) {
    const float y = float(row);
    SpanEnd ends[2];
    int count = 0;
    // There are two places and the rear and front edges are tried first, so on a row through a
    // corner they win over the sides.
    if (float x = RasterIntersect(p0, p1, y); x != kNoCrossing)
      ends[count++] = {x, 0, fraction(y, p0, p1), -1};
    if (float x = RasterIntersect(p2, p3, y); x != kNoCrossing && count < 2)
      ends[count++] = {x, 1, fraction(y, p2, p3), -1};
    for (int i = 0; i < 2 && count < 2; ++i)
      if (float x = RasterIntersect(sides[i][0], sides[i][1], y); x != kNoCrossing)
        ends[count++] = {x, fraction(y, sides[i][0], sides[i][1]), float(i), i};
    if (count < 2) continue;
    if (ends[1].x < ends[0].x) std::swap(ends[0], ends[1]);
    const SpanEnd& l = ends[0];
    const SpanEnd& r = ends[1];
    const float xl = l.x, xr = r.x;
    // The ramps: [ls, le) rising from the left end, [rs, re) falling to the right one.
    long ls = RoundReal(xl), le = ls, rs = RoundReal(xr), re = rs;
    float left_from = xl, right_from = xr, left_k = 1, right_k = 1;
    if (l.side >= 0) {
      // With xl = 10, slope 4 and factor 0.25, coverage is 0 at x = 10, 0.5 at 12 and 1 from 14
      // on.
      ls = RoundReal(xl - 0.5f), le = RoundReal(xl + slope[l.side] + 1.5f), left_k = k[l.side];
    }
    if (r.side >= 0) {
      rs = RoundReal(xr - slope[r.side] - 1.0f), re = RoundReal(xr + 0.5f), right_k = k[r.side];
    }
    // Beside a middle corner the span may end on the rear or front edge while a side's ramp still
    // reaches into the row. That side is extended to this row and its ramp continued from there;
    // otherwise the soft edge would break off at the corner.
    const bool near_corner = std::labs(row - corner1) <= 1 || std::labs(row - corner2) <= 1;
    if (near_corner && l.side < 0) {
      for (int i = 0; i < 2; ++i) {
        const float xe = RasterIntersectExtrapolate(sides[i][0], sides[i][1], y);
        if (xe != kNoCrossing && xe < xl && xl <= xe + slope[i] + 0.5f) {
          ls = RoundReal(xl), le = RoundReal(xe + slope[i] + 1.5f), left_from = xe, left_k = k[i];
          break;
        }
      }
    }
    if (near_corner && r.side < 0) {
      for (int i = 0; i < 2; ++i) {
        const float xe = RasterIntersectExtrapolate(sides[i][0], sides[i][1], y);
        if (xe != kNoCrossing && xe - slope[i] - 0.5f <= xr && xr < xe) {
          rs = RoundReal(xe - slope[i] - 1.0f), re = RoundReal(xr), right_from = xe, right_k = k[i];
          break;
        }
      }
    }
    ls = std::max(ls, 0L);
    re = std::min(re, pad_w);
    // In a thin quad the ramps overlap. The loop tests the rising one first, so it is cut short to
    // let the falling one have its pixels.
    if (rs < le) le = rs;
    const float span = xr - xl;
    // A span of almost no width takes its left end's (u, v) instead of dividing by nearly 0.
    const float rate = span < 0.0005f ? 0.0f : 1.0f / span;
    uint32_t* line = canvas.Row(row);
    for (long x = std::max(ls, 0L); x < re; ++x) {
      float coverage = 1;
      if (x < le) coverage = (float(x) - left_from) * left_k;
      else if (x >= rs) coverage = (right_from - float(x)) * right_k;
      coverage = std::clamp(coverage, 0.0f, 1.0f);
      const float along = (float(x) - xl) * rate;
      // Ramp pixels can lie outside the span, so the interpolated values are held to 0 to 1.
      const float u = std::clamp(l.u + (r.u - l.u) * along, 0.0f, 1.0f);
      const float v = std::clamp(l.v + (r.v - l.v) * along, 0.0f, 1.0f);
      // The width passed on is the distance between the two sides at this u, so it follows a quad
      // that narrows or widens.
      const gCRPoint side_b = p1 + (p3 - p1) * u, side_a = p0 + (p2 - p0) * u;
      ApplyPaint(canvas, line + x, {u, v}, (side_b - side_a).Length(), x, row, coverage);
    }
  }
  return kMixOk;
}

// The buffer holds one area and no record of where it came from, so a restore needs the same rect
// as the save. It is kept between calls and replaced only when too small.
unsigned char CColorMixToolBase::ProtectArea(CColorMixCanvas& canvas, gCRect rect, bool restore) {
  const long rw = rect.Width(), rh = rect.Height();
  if (protect && (!protect->BaseAddress() || protect->Width() < rw || protect->Height() < rh))
    protect.reset();
  if (!protect) {
    const CRect r(0, 0, std::max(rh, 64L), std::max(rw, 64L));
    protect.reset(new (std::nothrow) CPicture(&r));
    if (!protect || !protect->BaseAddress()) {
      protect.reset();
      return kMixNoMemory;
    }
    for (long y = 0; y < protect->Height(); ++y)
      std::memset(protect->RowPtr32(y), 0, size_t(protect->Width()) * 4);
  }
  // k is the matching area inside the buffer and is trimmed along with rect, so each pixel keeps
  // its place. For left -5 and right 15, k starts at 5, rect at 0, and both are 15 wide.
  gCRect k(0, 0, rw, rh);
  if (rect.left < 0) k.left -= rect.left, rect.left = 0;
  if (rect.top < 0) k.top -= rect.top, rect.top = 0;
  if (rect.right > canvas.Width()) k.right -= rect.right - canvas.Width(), rect.right = canvas.Width();
  if (rect.bottom > canvas.Height()) k.bottom -= rect.bottom - canvas.Height(), rect.bottom = canvas.Height();
  // An area wholly off the pad ends up inverted here and counts as success with nothing copied.
  if (rect.IsInverted() || k.IsInverted() || !canvas.Row(0)) return kMixOk;
  for (long y = 0; y < k.Height(); ++y) {
    uint32_t* pad = canvas.Row(rect.top + y) + rect.left;
    uint32_t* kept = protect->RowPtr32(k.top + y) + k.left;
    if (restore) std::memcpy(pad, kept, size_t(k.Width()) * 4);
    else std::memcpy(kept, pad, size_t(k.Width()) * 4);
  }
  return kMixOk;
}
