#include "shapes/float/AALine.h"

#include <algorithm>
#include <cmath>

#include "raster/Picture.h"
#include "raster/math/Geometry.h"

namespace {

// Coordinates are 16.16 in 64 bits: an end 2 pixels past a 32767-pixel picture does not fit 32.
int64_t Fixed(double v) { return int64_t(v * 65536.0 + 0.5); }
int64_t Up(int64_t v) { return (v + 0x10000) & ~int64_t(0xFFFF); }
int64_t Down(int64_t v) { return (v - 1) & ~int64_t(0xFFFF); }

struct Box {
  double left, top, right, bottom;
};

int Outcode(double x, double y, Box const& b) {
  int code = 0;
  if (x > b.right) code |= 1;
  else if (x < b.left) code |= 2;
  if (y < b.top) code |= 4;
  else if (y > b.bottom) code |= 8;
  return code;
}

// Cohen-Sutherland: the ends moved along the segment onto the box; false when it misses the box
// or is not settled within 8 moves.
bool ClipToBox(double& x0, double& y0, double& x1, double& y1, Box const& b) {
  for (int pass = 0;; ++pass) {
    const int c0 = Outcode(x0, y0, b), c1 = Outcode(x1, y1, b);
    if (!(c0 | c1)) return true;
    if (c0 & c1 || pass == 8) return false;
    const int code = c0 ? c0 : c1;
    double x, y;
    if (code & 1) x = b.right, y = y0 + (y1 - y0) * (b.right - x0) / (x1 - x0);
    else if (code & 2) x = b.left, y = y0 + (y1 - y0) * (b.left - x0) / (x1 - x0);
    else if (code & 4) y = b.top, x = x0 + (x1 - x0) * (b.top - y0) / (y1 - y0);
    else y = b.bottom, x = x0 + (x1 - x0) * (b.bottom - y0) / (y1 - y0);
    if (code == c0) x0 = x, y0 = y;
    else x1 = x, y1 = y;
  }
}

// Where the stepper's major (stepped) and minor (covered) coordinates lie in the picture, and the
// clip in those terms (the high ends exclusive).
struct Axes {
  CPixel* origin;  // pixel (0, 0)
  long majorStep, minorStep;
  int64_t majorLo, majorHi, minorLo, minorHi;
};

// A line's end thins the coverage of its column by e, the part of the column the line reaches
// (256 whole). At the end where the line was begun, the coverage is raised back by what the
// segment before it laid there, so that a polyline's joint is not drawn twice as dark.
int Joining(int e, int c) {
  const int d = ((256 - e) * c) >> 8;
  const int k = d == 256 ? 256 : (e * (65536 / (256 - d))) >> 8;
  return (k * c) >> 8;
}
int Ending(int e, int c) { return (e * c) >> 8; }

// Steps the major axis from a0 to a1 (a0 < a1), covering the minor axis one pixel thick across the
// line. forward: (a0, b0) is the end LineTo was given first. strength is 0 to 65536, or -1 for full.
void Step(Axes const& ax, double a0, double b0, double a1, double b1, bool forward, int strength,
          uint32_t colour) {
  const double da = a1 - a0, db = b1 - b0;
  int64_t h = 0x8000;
  if (b1 != b0) h = std::max<int64_t>(Fixed(std::sqrt(da * da + db * db) / da * 0.5), 0x8000);
  const int64_t A0 = Fixed(a0), B0 = Fixed(b0), A1 = Fixed(a1), M = Fixed(db / da);
  const int64_t first = A0 >> 16, end = (A1 + 0xFFFF) >> 16, last = end - 1;
  const int64_t from = std::max(first, ax.majorLo), to = std::min(end, ax.majorHi) - 1;
  if (from > to) return;
  int64_t yc = B0 + ((M * ((from << 16) - A0)) >> 16);
  // The minor coordinates every drawn column can touch (the walk is linear in yc), against the clip.
  const int64_t yEnd = yc + (to - from) * M;
  const int64_t rowLo = (std::min(yc, yEnd) - h) >> 16, rowHi = (std::max(yc, yEnd) + h + 0xFFFF) >> 16;
  if (rowHi <= ax.minorLo || rowLo >= ax.minorHi) return;
  const bool test = rowLo < ax.minorLo || rowHi > ax.minorHi;
  const int eFirst = int((Up(A0) - A0) >> 8), eLast = int((A1 - Down(A1)) >> 8);

  for (int64_t c = from; c <= to; ++c, yc += M) {
    const int64_t lo = yc - h, hi = yc + h;
    const int a = int((Up(lo) - lo) >> 9), b = int((hi - Down(hi)) >> 9);
    const int64_t top = lo >> 16, bottom = ((hi + 0xFFFF) >> 16) - 1;
    int cover[3];
    int n;
    if (top == bottom) cover[0] = 2 * a, n = 1;
    else if (bottom == top + 1) cover[0] = 2 * a, cover[1] = 2 * b, n = 2;
    else cover[0] = a, cover[1] = int(std::min<int64_t>(255, (hi - lo) >> 8)), cover[2] = b, n = 3;
    CPixel* column = ax.origin + c * ax.majorStep;
    // Steps down a column meet a new row, and a cache miss, each time: ask for it early.
    if (c + 8 <= to) __builtin_prefetch(column + 8 * ax.majorStep + top * ax.minorStep, 1);
    for (int k = 0; k < n; ++k) {
      int v = cover[k];
      if (strength >= 0) v = (v * strength) >> 16;
      if (c == first) v = forward ? Joining(eFirst, v) : Ending(eFirst, v);
      if (c == last) v = forward ? Ending(eLast, v) : Joining(eLast, v);
      const int64_t row = top + k;
      if (v <= 0 || (test && (row < ax.minorLo || row >= ax.minorHi))) continue;
      CPixel& p = column[row * ax.minorStep];
      p.v = cmix(colour, p.v, v);
    }
  }
}

}  // namespace

void CAALine::LineTo(float fx0, float fy0, float fx1, float fy1, float strength, uint32_t colour) {
  if (!picture_ || !clip_ || !picture_->BaseAddress() || !(strength > 0)) return;
  if (!std::isfinite(fx0) || !std::isfinite(fy0) || !std::isfinite(fx1) || !std::isfinite(fy1)) return;
  CRect clip = *clip_;
  clip.Intersect(CRect(0, 0, picture_->Height(), picture_->Width()));
  if (clip.right <= clip.left || clip.bottom <= clip.top) return;
  double x0 = fx0, y0 = fy0, x1 = fx1, y1 = fy1;
  const Box box{clip.left - 2.0, clip.top - 2.0, clip.right + 2.0, clip.bottom + 2.0};
  if (!ClipToBox(x0, y0, x1, y1, box)) return;
  const int S = strength <= 65536.0f ? int(strength) : -1;
  Axes ax{picture_->RowPointer(0), 1, picture_->RowInc32(), clip.left, clip.right, clip.top, clip.bottom};
  if (std::fabs(x0 - x1) > std::fabs(y0 - y1)) {
    y0 += 0.5, y1 += 0.5;
    const bool forward = x0 < x1;
    if (forward) Step(ax, x0, y0, x1, y1, true, S, colour);
    else Step(ax, x1, y1, x0, y0, false, S, colour);
    return;
  }
  x0 += 0.5, x1 += 0.5;
  if (y0 == y1) return;
  std::swap(ax.majorStep, ax.minorStep);
  ax.majorLo = clip.top, ax.majorHi = clip.bottom, ax.minorLo = clip.left, ax.minorHi = clip.right;
  const bool forward = y0 < y1;
  if (forward) Step(ax, y0, x0, y1, x1, true, S, colour);
  else Step(ax, y1, x1, y0, x0, false, S, colour);
}
