// The digital oil tool's dabs: when they are laid along the smoothed path, the edges they are
// built from, the correction of quadrilaterals that fold over themselves or grow too fast, and the
// rasteriser that hands every pixel of a quadrilateral to the paint model.
#include <algorithm>
#include <cmath>
#include <vector>

#include "brushengine/core/HostRecords.h"
#include "brushengine/core/TileWalk.h"
#include "brushengine/stores/Stores.h"
#include "brushes/DigitalOilTool.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/records/UserMask.h"
#include "raster/BrushState.h"
#include "raster/tiles/PictureDatabase.h"

namespace {

// Stands for "the row does not meet this edge". DrawQuad tests for it with ==, so it has to be
// passed on unchanged and not used in arithmetic first.
constexpr float kNoCrossing = -1e7f;

// Falls back to a default-constructed definition when no brush is set, so callers can read fields
// without a null test.
const BrushDefinition& Definition() {
  static const BrushDefinition none{};
  return glbTessary.bdef ? *glbTessary.bdef : none;
}

// Cloning needs the brush's flag and a source behind both levels of pointer; with either missing
// the brush is loaded without a sampling point.
bool CloneMode() { return Definition().clone_sample && glbTessary.clone_source && *glbTessary.clone_source; }

// A sharp turn: the path turned by more than about 90 degrees.
bool SharpTurn(const gCRPoint& motion, const gCRPoint& previous) {
  // For unit vectors the sum has length 2 cos(t/2): 2 when going straight on, about 1.414 at a
  // right angle, 0 for a full reversal. Both arguments must therefore have length 1.
  return (motion + previous).Length() < 1.42f;
}

// One smoothing pass for every 5 units of diameter, rounded up: a diameter of 12 gives 3 passes.
int FilterPasses(float diameter) { return int(std::ceil(diameter / 5)); }

long Round(float v) { return std::lround(v); }

// One end of a row's span: where the row meets an edge, and the quadrilateral's (u, v) there.
struct SpanEnd {
  // u runs from 0 on the back edge to 1 on the front edge, v from 0 on the start side to 1 on the
  // end side.
  float x = 0, u = 0, v = 0;
  bool side = false;  // on a side edge (start or end side), not on the back or front edge
  // For a side edge, slope is how many pixels its x moves per row, and fade is the coverage gained
  // per pixel inside it.
  float slope = 0, fade = 1;
};

}  // namespace

void CDigitalOilTool::FrontEdge(const gCRPoint& p, const gCRPoint& d, float r, CColorMixTabletPoint& s,
                                CColorMixTabletPoint& e) {
  // The edge is perpendicular to d and reaches r to each side of p. With p = (50, 50), d = (1, 0)
  // and r = 10, s is (50, 40) and e is (50, 60). Pressure, tilt and bearing come out as zero,
  // which is why callers set s.tilt afterwards.
  s = CColorMixTabletPoint(p.x + r * d.y, p.y - r * d.x, 0, 0, 0);
  e = CColorMixTabletPoint(p.x - r * d.y, p.y + r * d.x, 0, 0, 0);
}

// Lays the dab that opens a stroke. Returns true when the two points are too close and nothing was
// painted, false once the dab is down; the brush has been loaded in both cases.
bool CDigitalOilTool::DoFirstDab(const CColorMixTabletPoint& previous, const CColorMixTabletPoint& current,
                                 CRect& changed) {
  LoadBrush(CloneMode() ? &previous : nullptr);
  CColorMixTabletPoint q = previous;
  const CColorMixTabletPoint& p = current;
  // Two equal points give no direction, so a point 6 right and 6 down stands in for the earlier
  // one; the truncated length is then 8.
  if (q == p) q.x = p.x + 6, q.y = p.y + 6;
  gCRPoint d = gCRPoint(p) - gCRPoint(q);
  const int k = int(d.Length());
  if (k < minimumStep) return true;
  // Shortens d to a run-up of about 6 units. It comes out slightly longer than 6 because k was
  // truncated.
  d = d * 6.0f / float(k);
  // Feeds seven evenly spaced points, from one d short of p up to p itself. The directions and
  // previousSmoothed are read only after this loop.
  for (int j = 0; j <= 6; ++j) SimulateMouseMove(gCRPoint(p) - d * float(6 - j) / 6.0f);
  // The back edge lies a whole tilt-scaled diameter behind the previous smoothed point, so the
  // opening dab has room to fade in.
  const gCRPoint back = motionDirection * (diameter * GetTiltFactor(q.tilt));
  FrontEdge(previousSmoothed, brushDirection, radius, backStart, backEnd);
  backStart -= back, backEnd -= back;
  CColorMixTabletPoint s, e;
  FrontEdge(p, brushDirection, radius, s, e);
  // DoLastDab reads a zero count as a stroke that has laid no dab yet, and the height noise is
  // offset by this number, so it is raised before painting.
  ++dabCount;
  dabKind = 1;
  // Sampling has to come before DoQuad: it reads the canvas under the front edge before the
  // quadrilateral covers it, and keeps the former wells for the back edge to blend from.
  SampleCanvasPaint(s, e);
  for (int i = FilterPasses(diameter); i > 0; --i) FilterWells();
  // DrawQuad takes the tilt for the whole quadrilateral from the start of the front edge, so
  // setting it on s is enough.
  s.tilt = p.tilt;
  DoQuad(s, e, changed);
  // The noise moves on in proportion to the distance travelled: 6 units give 50 * 6 + 50 = 350.
  noiseOffset = ShiftNoise(Round(50 * (gCRPoint(smoothed) - gCRPoint(previousSmoothed)).Length() + 50));
  return false;
}

// Draws a straight segment without the spline: an opening dab about 6 units long, then evenly
// spaced dabs up to the end point. A segment shorter than minimumStep becomes a single stamp.
void CDigitalOilTool::DoLinetoDab(const CColorMixTabletPoint& previous, const CColorMixTabletPoint& current,
                                  CRect& changed) {
  gCRPoint d = gCRPoint(current) - gCRPoint(previous);
  const int k = int(d.Length());
  if (k < minimumStep) {
    DoDabDown(current, changed);
    return;
  }
  d = d * 6.0f / float(k);
  const gCRPoint m = gCRPoint(previous) + d;
  DoFirstDab(previous, m, changed);
  // About one dab for every 4 units. A length of 100 gives 25 dabs, spread over the 94 units left
  // after the opening dab, so 3.76 apart.
  const int c = k >> 2;
  const gCRPoint step = (gCRPoint(current) - m) / float(c);
  for (int i = 1; i <= c; ++i) DoDab(m + step * float(i), changed);
}

// Takes one new tablet point, newest first in history, and walks the spline behind it, laying a
// dab wherever the path has moved or bent enough since the last one.
void CDigitalOilTool::DoNextDabs(const CColorMixTabletPoint& p, CRect& changed) {
  auto& h = history;
  const int k = int((gCRPoint(h[0]) - gCRPoint(h[1])).Length() + 0.0001f);
  // Points closer than 2 units are merged: the newest is moved halfway towards p and no dab is
  // laid, which keeps jitter out of the spline.
  if (k < 2) {
    h[0] = (gCRPoint(h[1]) + gCRPoint(p)) / 2;
    return;
  }
  h[3] = h[2], h[2] = h[1], h[1] = h[0], h[0] = p;
  // The middle point is replaced by the mean of its neighbours to smooth the path. k was measured
  // on the pair that now sits in h[1] and h[2], before this change.
  h[1] = (gCRPoint(h[2]) + gCRPoint(h[0])) / 2;
  // The longest gap between dabs on a straight path: 6 units for small brushes, a sixteenth of the
  // diameter for larger ones, so 10 at a diameter of 160.
  const float limit = float(std::max(6L, Round(diameter) >> 4));
  for (int i = 0; i < k; ++i) {
    const float t = float(i) / float(k);
    const gCRPoint q = gCRPoint::Spline(h[3], h[2], h[1], h[0], t);
    const float D = (q - gCRPoint(smoothed)).Length();
    // Measures the bend between the last two dab directions: 2 means straight on, 1.9999 is a turn
    // of about 1 degree and 1.999 one of about 3.6 degrees.
    const float S = (gCRPoint(motionDirection) + gCRPoint(previousDirection)).Length();
    // The sharper the bend, the shorter the distance that triggers a dab. When D is zero none of
    // the three tests holds, so the division by D below is not reached.
    if (!(D > limit || (S < 1.9999f && D > 1.42f) || (S < 1.999f && D > 0))) continue;
    // The order matters: the old position and direction are saved first, the new direction is
    // measured from the old position, and only then does smoothed move to q. DoDab compares the
    // two directions to find sharp turns.
    previousSmoothed = smoothed;
    previousDirection = motionDirection;
    motionDirection = (q - gCRPoint(smoothed)) / D;
    brushDirection = motionDirection;
    // With an angle animator the edge is turned to the brush's own angle, while motionDirection
    // still follows the path.
    if (Definition().angle_animator != kAnimatorNone)
      brushDirection = CColorMixTabletPoint(std::cos(angle), -std::sin(angle), 0, 0, 0);
    smoothed = q;
    ++dabCount;
    DoDab(q, changed);
  }
}

// Lays one dab in the middle of a stroke, from the back edge left by the previous dab to a new
// front edge at p. A sharp turn takes two quadrilaterals, since a single one would fold.
void CDigitalOilTool::DoDab(const CColorMixTabletPoint& p, CRect& changed) {
  dabKind = 2;
  const float r = radius;
  CColorMixTabletPoint s, e;
  if (!SharpTurn(motionDirection, previousDirection)) {
    FrontEdge(p, brushDirection, r, s, e);
    SampleCanvasPaint(s, e);
    FilterWells();
    s.tilt = p.tilt;
    DoQuad(s, e, changed);
  } else {
    // The brush turns in two steps: its old back edge carried forward, then the new edge.
    skipRendered = false;
    // DoQuad tests the newest entry of recentQuads for a fold and DrawQuad skips pixels its
    // entries have rendered. Neither should link the two halves of a turn to what came before, so
    // the list is reset ahead of each half.
    recentQuads.Reset();
    dabKind = 3;
    CColorMixTabletPoint a = backStart, b = backEnd;
    const CColorMixTabletPoint ahead = previousDirection * r;
    // The edge carried forward becomes the back and the old edge itself the front. This
    // quadrilateral therefore runs against the old motion, and its fade-in lies at the far end.
    backStart = a + ahead, backEnd = b + ahead;
    SampleCanvasPaint(a, b);
    FilterWells();
    a.tilt = p.tilt;
    DoQuad(a, b, changed);
    // Reversing the motion swaps the sides of the edge: heading (1, 0) puts the start at y - r,
    // heading (-1, 0) at y + r. Flipping the well order keeps each bristle on its own side of the
    // canvas. It must happen before the new edge is sampled.
    wellsReversed ^= 1;
    FrontEdge(p, brushDirection, r, s, e);
    const CColorMixTabletPoint behind = motionDirection * r;
    backStart = s - behind, backEnd = e - behind;
    SampleCanvasPaint(s, e);
    FilterWells();
    s.tilt = p.tilt;
    recentQuads.Reset();
    DoQuad(s, e, changed);
    // From the next dab on, pixels covered by recent quadrilaterals are skipped again.
    skipRendered = true;
  }
  noiseOffset = ShiftNoise(Round(50 * (gCRPoint(smoothed) - gCRPoint(previousSmoothed)).Length() + 50));
}

// Lays a single stamp for a tap or a very short line. The canvas is not sampled here, so the stamp
// paints with the wells as they stand after loading.
void CDigitalOilTool::DoDabDown(const CColorMixTabletPoint& p, CRect& changed) {
  LoadBrush(CloneMode() ? &p : nullptr);
  CColorMixTabletPoint q = smoothed;
  // A default smoothed point means there is no earlier position; in that case, or when it equals
  // p, a made-up point gives the stamp a direction.
  if (q == CColorMixTabletPoint() || q == p)
    q = CColorMixTabletPoint(p.x + 6, p.y + 6, p.pressure, p.tilt, p.bearing);
  gCRPoint d = gCRPoint(p) - gCRPoint(q);
  const int k = int(d.Length());
  if (k >= minimumStep) {
    d = d * 6.0f / float(k);
    for (int j = 0; j <= 6; ++j) SimulateMouseMove(gCRPoint(p) - d * float(6 - j) / 6.0f);
  }
  gCRPoint u = motionDirection;
  if (Definition().angle_animator != kAnimatorNone) u = gCRPoint(std::cos(angle), -std::sin(angle));
  brushDirection = u;
  dabKind = 0;
  CColorMixTabletPoint s, e;
  FrontEdge(p, u, radius, s, e);
  // The front lies half a radius ahead of p and the back a full radius behind the front, so p ends
  // up in the middle. A radius of 20 gives a stamp 40 across and 20 along the motion.
  const CColorMixTabletPoint forward = CColorMixTabletPoint(u) * (radius / 2);
  s += forward, e += forward;
  const CColorMixTabletPoint behind = CColorMixTabletPoint(u) * radius;
  backStart = s - behind, backEnd = e - behind;
  DoQuad(s, e, changed);
  noiseOffset = ShiftNoise(Round(100 * (gCRPoint(smoothed) - gCRPoint(previousSmoothed)).Length() + 100));
}

// Ends the stroke: a stamp if no dab was laid, otherwise a closing dab reaching a tilt-scaled
// diameter past p, in which the paint fades out.
void CDigitalOilTool::DoLastDab(const CColorMixTabletPoint& p, CRect& changed) {
  if (dabCount == 0) {
    DoDabDown(p, changed);
  } else {
    dabKind = 4;
    CColorMixTabletPoint s, e;
    FrontEdge(p, brushDirection, radius, s, e);
    const CColorMixTabletPoint ahead = motionDirection * (diameter * GetTiltFactor(p.tilt));
    s += ahead, e += ahead;
    // After a sharp turn the new front edge has its start on the other side, so the ends of the
    // back edge and the well order are both swapped to match; doing only one would cross the sides
    // or mirror the colours.
    if (SharpTurn(motionDirection, previousDirection)) {
      std::swap(backStart, backEnd);
      wellsReversed ^= 1;
    }
    SampleCanvasPaint(s, e);
    for (int i = FilterPasses(diameter); i > 0; --i) FilterWells();
    s.tilt = p.tilt;
    DoQuad(s, e, changed);
    noiseOffset = ShiftNoise(Round(100 * (gCRPoint(smoothed) - gCRPoint(previousSmoothed)).Length() + 100));
  }
  if (!dirtyMode) return;
  // A dirty brush keeps the paint it ends with, and the mixer's copy is refreshed as well if it
  // has a hook for that.
  dirtyColorWells = colorWells;
  dirtyWellsPresent = true;
  if (!glbFunc.CopyToMixerBrushWells) return;
  // The mixer is handed at most kMixerWells wells; a wider brush is reduced into mixerWells first.
  if (bristleCount > kMixerWells) {
    DownsampleWellsForMixer();
    glbFunc.CopyToMixerBrushWells(mixerWells.data(), wellsReversed != 0);
  } else {
    glbFunc.CopyToMixerBrushWells(colorWells.data(), wellsReversed != 0);
  }
}

// Draws from the stored back edge to the front edge s-e, correcting the front if needed, then
// makes that front the next back edge. s and e are copies because the corrections change them.
void CDigitalOilTool::DoQuad(CColorMixTabletPoint s, CColorMixTabletPoint e, CRect& changed) {
  const CColorMixTabletPoint a = backStart, b = backEnd;
  CColorMixTabletPoint X;
  const CRenderedQuad* newest = recentQuads.At(0);
  // 85 percent of the diameter. It decides whether the split keeps the full front point or stops
  // halfway along the side.
  const float near = 2 * 0.85f * radius;
  if (newest && newest->SelfIntersect(s, e, X)) {
    // The quadrilateral would fold over itself: it is split at the crossing.
    const float o = (b.x - e.x) * (X.y - e.y) - (b.y - e.y) * (X.x - e.x);
    if (o >= 0) {
      const CColorMixTabletPoint m = (b + e) / 2;
      if ((gCRPoint(m) - gCRPoint(a)).Length() < near) {
        // Draws a fan about a: the start side shrinks to a sliver parallel to the end side, and
        // the end sweeps from b to e.
        DrawQuad(a, b, a + (e - b) * 0.0001f, e);
        // The next back edge keeps e but is shortened towards the length of the a-e edge just
        // drawn, so the width does not jump.
        s = e + (s - e) * float(GetSquishScale(a, e, s, e));
      } else {
        // The outer side is too far away for a fan, so the front stops at the midpoint of the end
        // side and the next dab covers the rest.
        s = a, e = m;
        DrawQuad(s, b, s + (e - b) * 0.0001f, e);
      }
    } else {
      const CColorMixTabletPoint m = (a + s) / 2;
      // The same two cases mirrored, with b as the pivot and the start side sweeping.
      if ((gCRPoint(b) - gCRPoint(m)).Length() < near) {
        DrawQuad(a, b, s, b + (s - a) * 0.0001f);
        e = s + (e - s) * float(GetSquishScale(b, s, s, e));
      } else {
        s = m, e = b;
        DrawQuad(a, e, s, e + (s - a) * 0.0001f);
      }
    }
  } else if (!DrawSquishedQuad(s, e)) {
    DrawQuad(a, b, s, e);
  }
  const float xs[] = {a.x, b.x, s.x, e.x}, ys[] = {a.y, b.y, s.y, e.y};
  const auto [xmin, xmax] = std::minmax_element(std::begin(xs), std::end(xs));
  const auto [ymin, ymax] = std::minmax_element(std::begin(ys), std::end(ys));
  CRect box(Round(*ymin - 1), Round(*xmin - 1), Round(*ymax + 1), Round(*xmax + 1));
  if (doDepth) box.left -= 5, box.bottom += 5;
  changed.Add(box);
  // The front edge becomes the next back edge, so consecutive quadrilaterals share an edge without
  // a gap.
  backStart = s, backEnd = e;
  currentQuad.SetPoints(s, e, motionDirection);
  // Pushed only after drawing, so DrawQuad does not test a quadrilateral against its own pixels.
  recentQuads.Push(currentQuad);
  recentQuads.FilterQuads();
}

// Returns nine tenths of the ratio of edge a-b to edge c-d, plus a tenth, so a front edge
// approaches the back's length without fully matching it. Lengths 20 and 40 give 0.5, then 0.55. A
// zero-length c-d gives 1.
double CDigitalOilTool::GetSquishScale(const gCRPoint& a, const gCRPoint& b, const gCRPoint& c,
                                       const gCRPoint& d) {
  const double cd = (c - d).Length();
  const double r = cd == 0 ? 1 : (a - b).Length() / cd;
  return r + 0.1 * (1 - r);
}

// The edges may run in opposite directions, so both ways of pairing their ends are summed and the
// smaller total counts.
double CDigitalOilTool::GetMinDistance(const gCRPoint& a, const gCRPoint& b, const gCRPoint& c,
                                       const gCRPoint& d) {
  return std::min(double((a - c).Length()) + (b - d).Length(), double((a - d).Length()) + (b - c).Length());
}

void CDigitalOilTool::GetStartAndEndPoints(CColorMixTabletPoint& s, CColorMixTabletPoint& e,
                                           const gCRPoint& back_start, const gCRPoint& back_end,
                                           float scale) {
  // Keeps one end of the front edge and lays the scaled length to either side of it. With s at 0,
  // e at 40 and a scale of 0.55 the pairs are (18, 40), (62, 40), (0, -22) and (0, 22); the pair
  // closest to the back edge wins, the earlier one on a tie.
  const CColorMixTabletPoint candidates[4][2] = {
      {e + (s - e) * scale, e},
      {e + (e - s) * scale, e},
      {s, s + (s - e) * scale},
      {s, s + (e - s) * scale},
  };
  int best = 0;
  double nearest = GetMinDistance(candidates[0][0], candidates[0][1], back_start, back_end);
  for (int i = 1; i < 4; ++i) {
    const double d = GetMinDistance(candidates[i][0], candidates[i][1], back_start, back_end);
    if (d < nearest) nearest = d, best = i;
  }
  s = candidates[best][0], e = candidates[best][1];
}

bool CDigitalOilTool::DrawSquishedQuad(CColorMixTabletPoint& s, CColorMixTabletPoint& e) {
  const double scale = GetSquishScale(backStart, backEnd, s, e);
  // A front no more than about 1 percent longer than the back is left alone, and false tells
  // DoQuad to draw it as it is.
  if (scale > 0.99) return false;
  GetStartAndEndPoints(s, e, backStart, backEnd, float(scale));
  DrawQuad(backStart, backEnd, s, e);
  return true;
}

// x where row y meets the segment, both ends included. From (10, 0) to (20, 10), row 5 gives 15. A
// horizontal edge counts as not met, which also avoids dividing by zero.
float CDigitalOilTool::RasterIntersect(const gCRPoint& p, const gCRPoint& q, long y) {
  const float fy = float(y);
  if (p.y == q.y || fy < std::min(p.y, q.y) || fy > std::max(p.y, q.y)) return kNoCrossing;
  return p.x + (fy - p.y) * (q.x - p.x) / (q.y - p.y);
}

// The same line carried past its ends, used to continue a side's soft ramp just beyond a corner.
float CDigitalOilTool::RasterIntersectExtrapolate(const gCRPoint& p, const gCRPoint& q, long y) {
  if (p.y == q.y) return kNoCrossing;
  return p.x + (float(y) - p.y) * (q.x - p.x) / (q.y - p.y);
}

// Saves each tile the quadrilateral may change, before anything is written. False means a tile
// could not be saved, and DrawQuad then paints nothing; an area wholly outside the picture is a
// success. Both end coordinates are treated as inclusive.
bool CDigitalOilTool::TouchTilesForUndo(long x0, long x1, long y0, long y1) {
  if (fMask) {
    // The mask's packed plane: tiles of 960 mask values by 240 rows over the drawing buffer.
    IPictureDatabase* plane = fMask->database;
    if (!fCanvas || !plane || y0 >= fCanvas->height || y1 < 0 || x0 >= fCanvas->width || x1 < 0) return true;
    if (!glbFunc.touch_tile) return false;
    const long columns = (fCanvas->width + kTileRowBytes - 1) / kTileRowBytes;
    const long rows = (fCanvas->height + kTileSide - 1) / kTileSide;
    for (long row = std::max(0L, y0 / kTileSide); row <= std::min(rows - 1, y1 / kTileSide); ++row)
      for (long column = std::max(0L, x0 / kTileRowBytes);
           column <= std::min(columns - 1, x1 / kTileRowBytes); ++column)
        if (glbFunc.touch_tile(plane, short(column), short(row), true, nullptr)) return false;
    return true;
  }
  picture* p = fPicture;
  if (!p || y0 >= p->height || y1 < 0 || x0 >= p->width || x1 < 0) return true;
  // Rounded up so a partly filled last tile counts: 500 pixels at 240 a tile need 3.
  const long columns = (p->width + kTileSide - 1) / kTileSide, rows = (p->height + kTileSide - 1) / kTileSide;
  tileinfo t;
  for (long row = std::max(0L, y0 / kTileSide); row <= std::min(rows - 1, y1 / kTileSide); ++row)
    for (long column = std::max(0L, x0 / kTileSide); column <= std::min(columns - 1, x1 / kTileSide);
         ++column) {
      t.column = int16_t(column), t.row = int16_t(row);
      t.origin_h = int16_t(column * kTileSide), t.origin_v = int16_t(row * kTileSide);
      t.width = t.height = kTileSide;
      // Colour and height live in separate planes, and each is saved only if this brush paints it.
      if (doColor && !save_plane_tile_for_undo(p, p->color_db, &t)) return false;
      if (doDepth && !save_plane_tile_for_undo(p, p->depth_db, &t)) return false;
    }
  return true;
}

void CDigitalOilTool::DrawQuad(const CColorMixTabletPoint& a, const CColorMixTabletPoint& b,
                               const CColorMixTabletPoint& c, const CColorMixTabletPoint& d) {
  picture* pict = fPicture;
  // Into a mask entry the mask values ride in the red byte of the drawing buffer's colour row; the
  // entry needs a plane of its own and its colour stays unpainted without one.
  IPictureDatabase* mask_plane = fMask ? static_cast<IPictureDatabase*>(fMask->database) : nullptr;
  if (!pict || (fMask ? !mask_plane || !fCanvas || !fCanvas->color_db.valid() : !pict->color_db.valid()))
    return;
  const long W = pict->width, H = pict->height;
  float ys[] = {a.y, b.y, c.y, d.y}, xs[] = {a.x, b.x, c.x, d.x};
  std::sort(std::begin(ys), std::end(ys));
  // The sorted copies give the bounding box; the two middle values of ys are used again below as
  // the rows of the inner corners.
  std::sort(std::begin(xs), std::end(xs));
  if (ys[0] >= float(H) || ys[3] < 0 || xs[3] < 0 || xs[0] >= float(W)) return;

  const gCRPoint F = gCRPoint(d) - gCRPoint(c), B = gCRPoint(b) - gCRPoint(a);
  const gCRPoint A = gCRPoint(c) - gCRPoint(a), E = gCRPoint(d) - gCRPoint(b);
  // Pixels the side moves in x for each row; a horizontal side uses its whole width. At 4 pixels a
  // row, fade makes coverage rise by a quarter per pixel, which smooths the staircase.
  auto slope = [](const gCRPoint& v) { return v.y == 0 ? std::fabs(v.x) : std::fabs(v.x / v.y); };
  auto fade = [](float s) { return s == 0 ? 1.0f : std::min(1.0f, 1 / s); };
  auto inverse = [](float h) { return h == 0 ? 1.0f : 1 / h; };
  const float sA = slope(A), cA = fade(sA), sE = slope(E), cE = fade(sE);
  const float iF = inverse(F.y), iB = inverse(B.y), iA = inverse(A.y), iE = inverse(E.y);

  // Half-open ranges clipped to the picture. A top at 10.2 starts at row 11 and a bottom at 20.7
  // gives y1 = 21, so row 20 is the last.
  const long y0 = Round(std::max(0.0f, ys[0] + 0.5f)), y1 = std::min(H, Round(ys[3] + 0.5f));
  const long x0 = Round(std::max(0.0f, xs[0] - 0.5f)), x1 = std::min(W, Round(xs[3] + 0.5f));
  if (x1 <= x0 || y1 <= y0) return;
  const long count = x1 - x0;
  std::vector<uint32_t> colour, height, under;
  std::vector<uint8_t> grain;
  try {
    colour.resize(size_t(count));
    if (doDepth) height.resize(size_t(count));
  } catch (const std::bad_alloc&) {
    return;  // without its rows the quadrilateral is skipped
  }
  const BrushStateRec* state = pBSR;
  const uint8_t mix = state ? state->mix_mode : 1;
  const bool floating = !pict->is_document;
  canvas* buffer = fCanvas;
  const bool read_under =
      !fMask && floating && mix != 1 && buffer && buffer != pict && buffer->color_db.valid();
  // Grain is fetched only where ApplyGrain uses it: at 1 or above it returns at once, and at 0 or
  // below its target is zero whatever the grain.
  const bool with_grain = inverseGrain > 0 && inverseGrain < 1 && glbFunc.grain_get;
  if (read_under) under.assign(size_t(count), 0);
  if (with_grain) grain.assign(size_t(count), 0);

  // The extents have to be set before the row loop, which records its spans by row number counted
  // from y0.
  currentQuad.SetExtents(x0, x1, y0, y1);
  if (!TouchTilesForUndo(x0, x1, y0, y1)) return;
  backEdgeLength = B.Length();
  // How many wells fall on one pixel of the back edge: 60 wells over 40 pixels give 1.5. A back
  // edge without length puts them all on one pixel.
  samplesPerPixel = backEdgeLength > 0 ? bristleCountF / backEdgeLength : bristleCountF;
  const short org_h = floating ? pict->origin_h : 0, org_v = floating ? pict->origin_v : 0;

  for (long y = y0; y < y1; ++y) {
    // The span's ends: the back and front edges first, the sides while fewer than two are known.
    SpanEnd ends[2];
    int known = 0;
    auto take = [&](float x, float u, float v, bool side, float s, float f) {
      // The first two crossings win, so the order of the calls below decides which edges bound the
      // row.
      if (x == kNoCrossing || known == 2) return;
      ends[known++] = {x, std::clamp(u, 0.0f, 1.0f), std::clamp(v, 0.0f, 1.0f), side, s, f};
    };
    const float fy = float(y);
    take(RasterIntersect(a, b, y), 0, (fy - a.y) * iB, false, 0, 1);
    take(RasterIntersect(c, d, y), 1, (fy - c.y) * iF, false, 0, 1);
    take(RasterIntersect(a, c, y), (fy - a.y) * iA, 0, true, sA, cA);
    take(RasterIntersect(b, d, y), (fy - b.y) * iE, 1, true, sE, cE);
    if (known < 2) continue;
    // From here on L is the left end; the ramps and the interpolation rely on that.
    if (ends[1].x < ends[0].x) std::swap(ends[0], ends[1]);
    SpanEnd& L = ends[0];
    SpanEnd& R = ends[1];

    // Ramps: [lA, lB) on the left with reference rl, [rA, rB) on the right with reference rr.
    long lA = 0, lB = 0, rA = 0, rB = 0;
    float rl = L.x, rr = R.x, fl = L.fade, fr = R.fade;
    // With L.x = 100 and a slope of 2 the ramp covers 100 to 103: 100 is left out, 101 gets half
    // coverage, 102 and 103 full.
    if (L.side) lA = Round(L.x - 0.5f), lB = Round(L.x + L.slope + 1.5f);
    else lA = lB = Round(L.x);
    if (R.side) rA = Round(R.x - R.slope - 1), rB = Round(R.x + 0.5f);
    else rA = rB = Round(R.x);
    // Next to an inner corner the row may end on the back or front edge while a side's ramp is
    // still unfinished. Extending that side's line lets the fade run out instead of stopping at
    // the corner.
    const bool near_corner = std::fabs(fy - ys[1]) <= 1 || std::fabs(fy - ys[2]) <= 1;
    if (near_corner && (!L.side || !R.side)) {
      float line = RasterIntersectExtrapolate(a, c, y);
      float s = sA, f = cA;
      if (line == kNoCrossing) line = RasterIntersectExtrapolate(b, d, y), s = sE, f = cE;
      if (line != kNoCrossing) {
        if (!L.side && L.x > line && L.x - line <= s + 0.5f)
          lA = Round(L.x), lB = Round(line + s + 1.5f), rl = line, fl = f;
        if (!R.side && R.x < line && line - R.x <= s + 0.5f)
          rA = Round(line - s - 1), rB = Round(R.x), rr = line, fr = f;
      }
    }
    auto clip = [&](long v) { return std::clamp(v, x0, x1); };
    lA = clip(lA), lB = clip(std::max(lA, lB));
    // Forces lA <= lB <= rA <= rB, so no pixel is painted by two of the loops; on a narrow span
    // the left ramp takes precedence.
    rA = clip(std::max(rA, lB)), rB = clip(std::max(rA, rB));

    const int first_col = int(x0), run = int(count);
    if (fMask) {
      if (!fCanvas->color_db->pb_get(y, first_col, run, colour.data()) ||
          !mask_plane->pb_get_mask(y, first_col, run, colour.data(), kMaskByte, false))
        continue;
    } else if (!pict->color_db->pb_get(y, first_col, run, colour.data())) {
      continue;
    }
    if (doDepth && !pict->depth_db->pb_get(y, first_col, run, height.data())) continue;
    if (read_under) {
      const long uy = y + org_v, ux = x0 + org_h;
      // The row beneath is read only if the whole run fits in the buffer; otherwise it counts as
      // zero.
      if (uy >= 0 && uy < buffer->height && ux >= 0 && ux + count <= buffer->width)
        buffer->color_db->pb_get(int(uy), int(ux), run, under.data());
      else std::fill(under.begin(), under.end(), 0u);
    }
    // Grain is addressed in canvas coordinates, so its pattern does not shift with a layer's
    // origin.
    if (with_grain) glbFunc.grain_get(short(y + org_v), short(x0 + org_h), short(run), grain.data());

    const float span = R.x - L.x;
    // u and v change linearly along the row; a span of almost no width uses the left end's values.
    const float du = span < 0.0005f ? 0 : (R.u - L.u) / span, dv = span < 0.0005f ? 0 : (R.v - L.v) / span;
    auto paint = [&](long x, float coverage, bool edge) {
      const size_t i = size_t(x - x0);
      const float fx = float(x) - L.x;
      const CColorMixTabletPoint uv(std::clamp(L.u + fx * du, 0.0f, 1.0f),
                                    std::clamp(L.v + fx * dv, 0.0f, 1.0f), 0, c.tilt, 0);
      uint32_t alpha = (read_under ? under[i] : colour[i]) >> 24;
      // Mode 2 inverts the value that is later taken off the stroke's alpha, so a top byte of 255
      // holds nothing back.
      if (mix == 2) alpha = 255 - alpha;
      return ApplyPaint(&colour[i], doDepth ? &height[i] : nullptr, alpha, with_grain ? grain[i] : 0, uv,
                        coverage, x, y, edge);
    };
    for (long x = lA; x < lB; ++x)
      if (float(x) > rl) paint(x, std::clamp((float(x) - rl) * fl, 0.0f, 1.0f), true);
    long first = -1, last = -1;
    for (long x = lB; x < rA; ++x) {
      // Overlapping dabs would otherwise build up paint twice on the same pixel. The search ends
      // at the first empty slot.
      if (skipRendered) {
        bool rendered = false;
        for (int q = 0; q < CQuadArray::kSlots && !rendered; ++q) {
          const CRenderedQuad* quad = recentQuads.At(q);
          if (!quad) break;
          rendered = x >= quad->Left() && x <= quad->Right() && quad->IsRendered(x, y);
        }
        if (rendered) continue;
      }
      // Only pixels that ApplyPaint reports as solidly covered widen the recorded span; the ramps
      // are not recorded, so a later dab can still paint over them.
      if (paint(x, 1, false)) {
        if (first < 0) first = x;
        last = x;
      }
    }
    for (long x = rA; x < rB; ++x)
      if (float(x) < rr) paint(x, std::clamp((rr - float(x)) * fr, 0.0f, 1.0f), true);

    if (fMask) mask_plane->pb_put_mask(int(y), first_col, run, colour.data(), kMaskByte, false);
    else if (doColor) pict->color_db->pb_put(int(y), first_col, run, colour.data());
    if (doDepth) pict->depth_db->pb_put(int(y), first_col, run, height.data());
    // No solid pixel: since rA is at least lB, first exceeds last and the recorded span is empty.
    if (first < 0) first = rA, last = lB - 1;
    currentQuad.SetLineInfo((unsigned long)(y - y0), y, first, last);
  }
}
