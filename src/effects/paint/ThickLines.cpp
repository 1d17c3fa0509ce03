/*
 * Draws a polyline of varying width as segments, joints and round caps, into a picture plane or a
 * preview buffer. A start function chooses the target; render_line then draws the previous segment
 * and holds back the new one, because the cut at its far end depends on the next direction.
 * render_line_end draws the segment held back and its cap, and must come before
 * end_line_rendering, which takes the target away. The shapes reach pixels through Clip, Scan and
 * Cover, and Cover keeps the higher level, so overlaps do not build up. All of it shares one
 * static State, so one line can be in progress at a time.
 */
#include "effects/paint/ThickLines.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "brushlibrary/BrushState.h"
#include "picture/model/Picture.h"
#include "raster/BrushState.h"
#include "raster/colour/ColourMix.h"
#include "raster/tiles/PictureDatabase.h"

namespace {

struct Vec {
  double x = 0, y = 0;
};
Vec Of(const int32_t* p) { return Vec{double(p[0]) / 65536.0, double(p[1]) / 65536.0}; }
// A unit vector as a 16.16 pair, then back, as the routines hand them to each other.
Vec Unit16(Vec v) {
  return Vec{std::trunc(v.x * 65536.0 + 0.5) / 65536.0, std::trunc(v.y * 65536.0 + 0.5) / 65536.0};
}
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }

// The start functions do not touch pending, so a segment left without render_line_end would be
// joined to the next line.
struct State {
  bool preview = false;
  uint32_t* scanptr = nullptr;
  short rows = 0, cols = 0;
  picture* pic = nullptr;
  picture_database* plane = nullptr;
  bool coverage = false;
  std::vector<uint32_t> scanline, scanline2;
  std::unique_ptr<uint8_t[]> profile;
  short profile_type = -1;
  // The pending segment.
  bool pending = false;
  int32_t p1[2] = {0, 0}, p2[2] = {0, 0};
  Vec uv;
  double len = 0;
  int32_t hw1 = 0, hw2 = 0;
  Vec hv1;
};
State& S() {
  static State s;
  return s;
}

// Half-width in pixels. Hard edges get half a pixel more, and nothing goes below 0.5, so the
// thinnest line still covers pixels.
double Adjusted(int32_t w, bool hard) {
  double v = double(w) / 65536.0;
  if (hard) v += 0.5;
  return std::max(v, 0.5);
}

// The box's pixels clipped to the target; false when nothing of it lies inside.
bool Clip(double xmin, double ymin, double xmax, double ymax, Rect* r) {
  const State& s = S();
  // Bottom and right are exclusive: a ymax of 7.2 gives 8, and row 7 is the last one scanned.
  int top = dfloor(ymin), bottom = dceiling(ymax), left = dfloor(xmin), right = dceiling(xmax);
  if (bottom < 1 || right < 1 || top >= s.rows || left >= s.cols) return false;
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, int(s.rows));
  right = std::min(right, int(s.cols));
  *r = Rect{short(top), short(left), short(bottom), short(right)};
  return true;
}

// One pixel covered to depth v (1 - distance / half-width) of a shape whose half-width there is w.
void Cover(uint32_t& px, double v, double w, bool hard) {
  const State& s = S();
  bool full = false;
  double value = v;
  // v * w is the distance in pixels from the shape's edge, so a hard line is full from one pixel
  // inwards and ramps only over the last. With w 4, a pixel 2.5 from the axis is full and one at
  // 3.6 gets 0.4; a soft line gives the latter 0.1.
  if (hard) {
    if (v >= 1.0 / w) full = true;
    else value = v * w;
  }
  // Coverage mode changes the top byte alone and leaves the colour bits as they were. The profile
  // table is used only here.
  if (s.coverage) {
    if (full) {
      px |= 0xFF000000u;
      return;
    }
    const uint32_t level = s.profile ? s.profile[size_t(std::clamp<int>(dround(value * 4096.0), 0, 4096))]
                                     : uint32_t(std::clamp<int>(dround(value * 255.0), 0, 255));
    // Raising but never lowering the level lets caps, joints and segments overlap without a seam
    // or a darker patch.
    if (level > px >> 24) px = (px & 0x00FFFFFFu) | level << 24;
    return;
  }
  const uint32_t colour = pBSR ? pBSR->cur_color & 0xFFFFFF : 0;
  if (full) {
    px = 0xFF000000u | colour;
    return;
  }
  // Outside coverage mode the top byte holds the level and the rest the brush colour mixed over
  // white; level * 257 stretches 0..255 to 0..65535.
  const uint32_t level = uint32_t(std::clamp<int>(dround(value * 255.0), 0, 255));
  if (level > px >> 24)
    px = level << 24 | (mix_colors(0xFFFFFF, colour, (unsigned short)(level * 257)) & 0xFFFFFF);
}

// Scans `r` row by row; `pixel(q, px)` covers what the shape gives pixel q.
template <class Pixel>
void Scan(const Rect& r, Pixel pixel) {
  State& s = S();
  const short n = short(r.right - r.left);
  for (short y = r.top; y < r.bottom; ++y) {
    uint32_t* row = nullptr;
    if (s.preview) {
      row = s.scanptr + ptrdiff_t(y) * s.cols + r.left;
    } else {
      // Clip limits r to the picture's width, which is the size the buffer was given, so n pixels
      // fit. The row is read first because pixels outside the shape are written back unchanged.
      row = s.scanline.data();
      (*s.plane)->pb_get(y, r.left, n, row);
    }
    for (short i = 0; i < n; ++i) pixel(Vec{double(r.left + i), double(y)}, row[i]);
    if (!s.preview) (*s.plane)->pb_put(y, r.left, n, row);
  }
}

bool Ready() {
  const State& s = S();
  return s.rows > 0 && s.cols > 0 && (s.preview ? s.scanptr != nullptr : (s.plane && s.plane->valid()));
}

// The body between p0 and p1, cut at each end by the line across g0 and g1 as well as square to
// the segment. True means the box met the target, even if no pixel was covered.
bool Interior(Vec p0, Vec p1, Vec g0, Vec g1, int32_t hw0, int32_t hw1, Rect* out, bool hard) {
  if (!Ready()) return false;
  const double w0 = Adjusted(hw0, hard), w1 = Adjusted(hw1, hard);
  Rect r;
  if (!Clip(std::min(p1.x - w1, p0.x - w0), std::min(p1.y - w1, p0.y - w0), std::max(p1.x + w1, p0.x + w0),
            std::max(p1.y + w1, p0.y + w0), &r))
    return false;
  const Vec d{p1.x - p0.x, p1.y - p0.y};
  const double l2 = Dot(d, d), l = std::sqrt(l2);
  if (l2 == 0) return false;
  Scan(r, [&](Vec q, uint32_t& px) {
    const Vec a{q.x - p0.x, q.y - p0.y}, b{q.x - p1.x, q.y - p1.y};
    const double s0 = Dot(d, a), s1 = Dot(d, b), t0 = Dot(g0, a), t1 = Dot(g1, b);
    if (s0 < 0 || s1 > 0 || t0 < 0 || t1 > 0) return;
    const double dist = std::fabs(-d.y * a.x + d.x * a.y) / l;
    // The half-width runs linearly along the segment: from 2 to 6, it is 4 halfway.
    const double w = w0 + (w1 - w0) * s0 / l2;
    if (dist < w) Cover(px, 1.0 - dist / w, w, hard);
  });
  *out = r;
  return true;
}

// The half of the disc on the side n points to; n must be a unit vector, as it also places the
// ends of the diameter.
bool HalfCircle(Vec c, int32_t hw, Vec n, Rect* out, bool hard) {
  if (!Ready()) return false;
  const double w = Adjusted(hw, hard);
  const Vec e1{c.x + w * n.y, c.y - w * n.x}, e2{c.x - w * n.y, c.y + w * n.x};
  double xmin = std::min({e1.x, e2.x, c.x}), xmax = std::max({e1.x, e2.x, c.x});
  double ymin = std::min({e1.y, e2.y, c.y}), ymax = std::max({e1.y, e2.y, c.y});
  // The diameter's ends do not bound the arc, which reaches a full w along each axis on n's side.
  if (n.x > 0) xmax = std::max(xmax, c.x + w);
  else xmin = std::min(xmin, c.x - w);
  if (n.y > 0) ymax = std::max(ymax, c.y + w);
  else ymin = std::min(ymin, c.y - w);
  Rect r;
  if (!Clip(xmin, ymin, xmax, ymax, &r)) return false;
  Scan(r, [&](Vec q, uint32_t& px) {
    const Vec a{q.x - c.x, q.y - c.y};
    const double r2 = Dot(a, a) / (w * w);
    if (Dot(n, a) >= 0 && r2 < 1) Cover(px, 1.0 - std::sqrt(r2), w, hard);
  });
  *out = r;
  return true;
}

// Fills the gap on the outer side of a joint: pixels behind the start of the new direction a and
// past the end of the old one b. Going right and then down, a is (0,1) and b (1,0), which leaves
// the quadrant up and to the right.
bool CircularSection(Vec c, int32_t hw, Vec a, Vec b, Rect* out, bool hard) {
  if (!Ready()) return false;
  const double w = Adjusted(hw, hard);
  // Picks the side of the bend on which the wedge's two corners lie, for the bounding box.
  const double sign = a.x * b.y - a.y * b.x >= 0 ? -1.0 : 1.0;
  std::vector<Vec> points = {
      c, {c.x + sign * w * a.y, c.y - sign * w * a.x}, {c.x + sign * w * b.y, c.y - sign * w * b.x}};
  // The axis extremes that lie on the wedge's arc.
  for (Vec dir : {Vec{1, 0}, Vec{-1, 0}, Vec{0, 1}, Vec{0, -1}})
    if (Dot(a, dir) <= 0 && Dot(b, dir) >= 0) points.push_back(Vec{c.x + w * dir.x, c.y + w * dir.y});
  double xmin = c.x, xmax = c.x, ymin = c.y, ymax = c.y;
  for (Vec p : points) {
    xmin = std::min(xmin, p.x);
    xmax = std::max(xmax, p.x);
    ymin = std::min(ymin, p.y);
    ymax = std::max(ymax, p.y);
  }
  Rect r;
  if (!Clip(xmin, ymin, xmax, ymax, &r)) return false;
  Scan(r, [&](Vec q, uint32_t& px) {
    const Vec v{q.x - c.x, q.y - c.y};
    const double dist = std::sqrt(Dot(v, v));
    if (Dot(a, v) <= 0 && Dot(b, v) >= 0 && dist < w) Cover(px, 1.0 - dist / w, w, hard);
  });
  *out = r;
  return true;
}

// Adds a shape's rectangle to the union of a call.
void Unite(bool drew, const Rect& r, bool& any, Rect* out) {
  if (!drew) return;
  // The first shape replaces *out, so it needs no initial value, but it holds a rectangle only
  // when the call returns true.
  if (!any) *out = r;
  else
    *out = Rect{std::min(out->top, r.top), std::min(out->left, r.left), std::max(out->bottom, r.bottom),
                std::max(out->right, r.right)};
  any = true;
}

}  // namespace

short dfloor(double x) { return short(std::clamp(std::floor(x), -32768.0, 32767.0)); }
short dceiling(double x) { return short(std::clamp(std::ceil(x), -32768.0, 32767.0)); }
// Rounds to the nearest whole number with halves towards zero: 2.5 gives 2 and 2.6 gives 3.
short dround(double x) {
  const short t = short(std::clamp(std::trunc(x), -32768.0, 32767.0));
  const double f = x - t;
  if (f < -0.5) return short(t - 1);
  if (f > 0.5) return short(t + 1);
  return t;
}

void compute_profile_table() {
  State& s = S();
  const short k = get_brush_profile();
  // These kinds have no table, and Cover then uses the linear level.
  if (k == 3 || k == 5 || k == 6) {
    s.profile.reset();
  } else if (k == 1 || k == 2 || k == 4) {
    if (!s.profile || s.profile_type != k) {
      if (!s.profile) s.profile.reset(new (std::nothrow) uint8_t[4097]);
      if (!s.profile) return;
      for (int i = 0; i <= 4096; ++i) {
        // 16 * i is the position x in 16.16, and sq is x squared. The curves are x^2 for 1, 3x^2 -
        // 2x^3 for 2 and 1 - (1 - x)^2 for 4; at i = 2048 they give 64, 128 and 191.
        const int64_t sq = int64_t(16 * i) * (16 * i) / 65536;
        int64_t v = 0;
        if (k == 1) {
          v = (sq * 255 + 32768) >> 16;
        } else if (k == 2) {
          const int64_t c = int64_t(16 * i) * sq / 65536;
          v = ((3 * sq - 2 * c) * 255 + 32768) >> 16;
        } else {
          const int64_t t = 65536 - 16 * i;
          v = ((65536 - t * t / 65536) * 255 + 32768) >> 16;
        }
        s.profile[size_t(i)] = uint8_t(std::clamp<int64_t>(v, 0, 255));
      }
    }
  }
  s.profile_type = k;
}

const uint8_t* line_profile_table() { return S().profile.get(); }

bool start_picture_line_rendering(canvas*, picture* pic, picture_database* plane, bool coverage, bool) {
  State& s = S();
  if (!pic || !plane) return false;
  // Allocation comes before the target is changed, so a failure leaves the earlier target fields
  // as they were.
  try {
    s.scanline.assign(size_t(pic->width), 0);
    s.scanline2.assign(size_t(pic->width), 0);
  } catch (const std::bad_alloc&) {
    s.scanline.clear();
    s.scanline2.clear();
    return false;
  }
  s.rows = pic->height;
  s.cols = pic->width;
  s.preview = false;
  s.scanptr = nullptr;
  s.pic = pic;
  s.plane = plane;
  s.coverage = coverage;
  if (coverage) compute_profile_table();
  return true;
}

bool start_preview_line_rendering(uint32_t* buffer, short rows, short cols) {
  State& s = S();
  s.scanptr = buffer;
  s.rows = rows;
  s.cols = cols;
  s.preview = true;
  s.coverage = false;
  s.pic = nullptr;
  s.plane = nullptr;
  // White at level 0, so that the first level above 0 drawn on a pixel replaces it.
  if (buffer && rows > 0 && cols > 0) std::fill(buffer, buffer + ptrdiff_t(rows) * cols, 0x00FFFFFFu);
  return true;
}

void end_line_rendering() {
  State& s = S();
  if (!s.preview) {
    s.scanline = {};
    s.scanline2 = {};
  }
  // With no rows or columns Ready refuses, so later shapes draw nothing. The preview buffer stays
  // with the caller; only the pointer is dropped.
  s.rows = s.cols = 0;
  s.scanptr = nullptr;
  s.plane = nullptr;
  s.pic = nullptr;
}

bool render_line(const int32_t* p0, const int32_t* p1, int32_t w0, int32_t w1, Rect* out, bool hard, bool) {
  State& s = S();
  if (!p0 || !p1 || !out) return false;
  const Vec a = Of(p0), b = Of(p1);
  const Vec d{b.x - a.x, b.y - a.y};
  // A segment without length has no direction; it is refused and the pending one stays as it was.
  if (d.x == 0 && d.y == 0) return false;
  const double l = std::sqrt(Dot(d, d));
  const Vec u{d.x / l, d.y / l};
  bool any = false;
  Rect r;
  Vec start;
  if (s.pending) {
    // When the start disc reaches past the end disc, its front half shows too: half-widths 10 and
    // 3 over a length of 5 give 10 > 8.
    if (double(s.hw1) / 65536.0 > double(s.hw2) / 65536.0 + s.len)
      Unite(HalfCircle(Of(s.p1), s.hw1, Unit16(s.uv), &r, hard), r, any, out);
    const Vec sum{u.x + s.uv.x, u.y + s.uv.y};
    const double sl = std::sqrt(Dot(sum, sum));
    // The bisector of both directions cuts the old segment's end and the new one's start, so they
    // meet along one line. This takes p0 to be the previous p1, which is not checked.
    const Vec j = Unit16(sl > 0 ? Vec{sum.x / sl, sum.y / sl} : u);  // a reversal: the new direction
    Unite(Interior(Of(s.p1), Of(s.p2), s.hv1, j, s.hw1, s.hw2, &r, hard), r, any, out);
    Unite(CircularSection(a, w0, Unit16(u), Unit16(s.uv), &r, hard), r, any, out);
    start = j;
  } else {
    Unite(HalfCircle(a, w0, Unit16(Vec{-u.x, -u.y}), &r, hard), r, any, out);
    start = Unit16(u);
  }
  // The new segment is stored only after the old one has been drawn from the same fields.
  s.p1[0] = p0[0];
  s.p1[1] = p0[1];
  s.p2[0] = p1[0];
  s.p2[1] = p1[1];
  s.uv = u;
  s.len = l;
  s.hw1 = w0;
  s.hw2 = w1;
  s.hv1 = start;
  s.pending = true;
  return any;
}

bool render_line_end(Rect* out, bool hard, bool) {
  State& s = S();
  bool any = false;
  if (s.pending && out) {
    const Vec e = Unit16(s.uv);
    Rect r;
    Unite(Interior(Of(s.p1), Of(s.p2), s.hv1, e, s.hw1, s.hw2, &r, hard), r, any, out);
    Unite(HalfCircle(Of(s.p2), s.hw2, e, &r, hard), r, any, out);
  }
  // Cleared even when out is null, so the next render_line starts a new line with its own cap.
  s.pending = false;
  return any;
}

// Draws nothing and leaves the pending segment alone: it gives the clipped box around the discs at
// both ends, and also accepts two equal points.
bool render_line_rect(const int32_t* p0, const int32_t* p1, int32_t hw0, int32_t hw1, Rect* out, bool hard) {
  if (!p0 || !p1 || !out || S().rows <= 0 || S().cols <= 0) return false;
  const Vec a = Of(p0), b = Of(p1);
  const double w0 = Adjusted(hw0, hard), w1 = Adjusted(hw1, hard);
  return Clip(std::min(b.x - w1, a.x - w0), std::min(b.y - w1, a.y - w0), std::max(b.x + w1, a.x + w0),
              std::max(b.y + w1, a.y + w0), out);
}
