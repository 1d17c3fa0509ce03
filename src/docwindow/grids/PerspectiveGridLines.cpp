/*
 * Works out the perspective grid in whole picture pixels and passes each segment to the callback
 * in 16.16 fixed point. It first settles the record's points and spacing, then draws the horizon
 * marks, the floor cells and the wall cells. Floor and wall share one projection: offsets shrink
 * by half / (half + depth), so lines close in on the vanishing point.
 */
#include "docwindow/grids/PerspectiveGridLines.h"

#include <cmath>
#include <cstdlib>

#include "picture/records/GridDefinition.h"

namespace {

constexpr int32_t kOnePixel = 0x10000;

// Adding a half before the cast rounds to the nearest 1/65536; 1.5 becomes 98304.
int32_t Fixed(double v) { return int32_t(v * 65536.0 + 0.5); }

struct Emit {
  void* context;
  GridSegmentProc proc;
  void operator()(double x1, double y1, double x2, double y2, uint32_t colour) const {
    int32_t const a[2] = {Fixed(x1), Fixed(y1)}, b[2] = {Fixed(x2), Fixed(y2)};
    proc(context, a, b, colour, kOnePixel);
  }
};

}  // namespace

void enumerate_perspective_grid_lines(grid_def& def, int32_t H, int32_t W, Rect const& visible, void* context,
                                      GridSegmentProc proc) {
  if (!proc || H <= 0 || W <= 0) return;
  // A request is used up by the first call that gets here. For H = 400 and W = 800 the vanishing
  // point becomes (200, 100) and the corner (600, 300).
  if (def.resetToDocument) {
    def.vanishingY = int16_t(H / 4);
    def.vanishingX = int16_t(W / 4);
    def.cornerY = int16_t((H / 4) * 3);
    def.cornerX = int16_t((W / 4) * 3);
    def.resetToDocument = 0;
  }
  if (def.perspectiveSpacing == 0) def.perspectiveSpacing = 10;
  long const c = std::labs(long(def.perspectiveSpacing));
  long const vpx = def.vanishingX, vpy = def.vanishingY, gy = def.cornerY, gx = def.cornerX;
  // hb and gb are heights measured up from the bottom edge. If a cell is wider than the picture, n
  // is 0 and neither grid has cells.
  long const hb = H - vpy, gb = H - gy, half = W / 2, n = W / c;
  // The number of depth rows: H = 1000 gives 35 rows at spacing 100 and 50 rows at spacing 50.
  double const depth = double(H / c) <= 10 ? double(H / c) * 3.5 : double(H / c) * 2.5;
  Emit const emit{context, proc};

  if (def.toolActive) {
    emit(visible.left, vpy, visible.right, vpy, def.horizontalColor);
    // The short mark points away from the corner's side of the horizon.
    emit(vpx, vpy, vpx, gb > hb ? vpy + 10 : vpy - 10, def.verticalColor);
  }
  if (def.horizontalLines) {
    for (long k = -3 * n; k < 3 * n; ++k) {
      long const A = k * c - vpx + (W - c) / 2, B = k * c - vpx + (W + c) / 2;
      bool have = false;
      double fxa = 0, fxb = 0, fy = 0, lxa = 0, lxb = 0, ly = 0;
      for (long j = 0; double(j) < depth; ++j) {
        long const d = j * c, den = d + half;
        if (den == 0) continue;  // a picture under 2 pixels wide has no depth at j = 0
        // Runs from the corner's height at j = 0 towards the horizon. With hb = 300, gb = 100 and
        // half = 400, a depth of 400 gives 200, which is halfway.
        long const r = ((hb - gb) * d) / den + gb;
        long const xa = vpx - (-half * A) / den, xb = vpx - (-half * B) / den;
        double const y = double(H - r);
        emit(xa, y, xb, y, def.horizontalColor);
        if (!have) fxa = xa, fxb = xb, fy = y, have = true;
        lxa = xa, lxb = xb, ly = y;
      }
      if (!have) continue;
      // Neighbouring cells share an edge, so only the first cell draws its left one.
      if (k == -3 * n) emit(lxa, ly, fxa, fy, def.horizontalColor);
      emit(lxb, ly, fxb, fy, def.horizontalColor);
    }
  } else if (def.toolActive) {
    emit(visible.left, gy, visible.right, gy, def.horizontalColor);
  }
  if (def.verticalLines) {
    // The wall starts at the corner's height and is built towards the horizon and on past it.
    long const s = gb > hb ? -1 : 1, L = 3 * n;
    for (long k = 0; std::labs(k) < L; k += s) {
      double const A = double(half) * double(k * c + gb - hb),
                   B = double(half) * double((k + s) * c + gb - hb);
      bool have = false;
      double fx = 0, fa = 0, fb = 0, lx = 0, la = 0, lb = 0;
      for (long j = 0; double(j) < depth; ++j) {
        long const den = half + j * c;
        if (den == 0) continue;
        double const ra = A / double(den) + double(hb), rb = B / double(den) + double(hb);
        long const x = vpx - (-half * (gx - vpx)) / den;
        emit(x, H - ra, x, H - rb, def.verticalColor);
        if (!have) fx = double(x), fa = H - ra, fb = H - rb, have = true;
        lx = double(x), la = H - ra, lb = H - rb;
      }
      if (!have) continue;
      if (k == 0) emit(lx, la, fx, fa, def.verticalColor);
      emit(lx, lb, fx, fb, def.verticalColor);
    }
  }
}
