/*
 * Turns the settings of the two composition grids into straight segments for a callback. Each
 * drawing function first works out an unrotated rectangle from the picture bounds, then sets the
 * angle and centre of an Emitter, which rotates both ends of every segment and converts them to
 * 16.16. Settings may come from files, so sizes, offsets, angles and division counts are brought
 * into range before they drive a loop or an integer conversion.
 */
#include "picture/records/CompositionGridLines.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPhi = 1.618033989;
constexpr double kPi = std::numbers::pi;

// Truncation toward zero into a range that cannot overflow; a value that is no number is 0.
int32_t Trunc(double v, double limit) {
  // Converting a NaN or an out-of-range double to an integer is undefined, so both cases are
  // settled before the cast.
  if (!std::isfinite(v)) return 0;
  return int32_t(std::clamp(v, -limit, limit));
}
int32_t Short(double v) { return Trunc(v, 32767.0); }

int32_t Fixed(double v) {
  double const f = v * 65536.0 + 0.5;
  if (!std::isfinite(f)) return 0;
  // Coordinates beyond about 32768 pixels stick at the edge of the 16.16 range instead of wrapping
  // to the other side.
  return int32_t(std::clamp(f, -2147483647.0, 2147483647.0));
}

// `turn` must have its angle and centre set before the first call. The coordinates are taken by
// value, so rotating them leaves the caller's unrotated ones intact for the next segment.
struct Emitter {
  CRotateHelper turn;
  void* context;
  GridLineProc line;
  int32_t alpha;

  void operator()(double x0, double y0, double x1, double y1, uint32_t color) const {
    turn.Rotate(x0, y0);
    turn.Rotate(x1, y1);
    // These arrays live only for the call, so a callback that keeps the points must copy them.
    int32_t from[2] = {Fixed(x0), Fixed(y0)}, to[2] = {Fixed(x1), Fixed(y1)};
    line(context, from, to, color, alpha);
  }
};

// 75 percent gives 49152, and 100 percent gives 65536, which is 1.0.
int32_t AlphaOf(uint16_t opacity) { return int32_t(opacity) * 65536 / 100; }

// The largest golden rectangle of the picture, long side as the orientation says.
void GoldenRectangle(Rect const& b, bool odd, int32_t& l, int32_t& t, int32_t& r, int32_t& bo) {
  int32_t const W = b.right - b.left, H = b.bottom - b.top;
  l = b.left, t = b.top, r = b.right, bo = b.bottom;
  if (!odd) {
    // Too wide for its height, so the sides are trimmed: 1000 x 500 gives m = (1000 - 809) / 2 =
    // 95 and a width of 810. For 1000 x 800 the other branch trims 91 from top and bottom and
    // leaves a height of 618.
    if (H < int32_t(W / kPhi)) {
      int32_t const m = (W - int32_t(H * kPhi)) / 2;
      l += m, r -= m;
    } else {
      int32_t const m = (H - int32_t(W / kPhi)) / 2;
      t += m, bo -= m;
    }
  } else if (W < int32_t(H / kPhi)) {
    int32_t const m = (H - int32_t(W * kPhi)) / 2;
    t += m, bo -= m;
  } else {
    int32_t const m = (W - int32_t(H / kPhi)) / 2;
    l += m, r -= m;
  }
}

int32_t Round(double v) { return Trunc(std::floor(v + 0.5), 1e9); }

}  // namespace

void draw_golden_grid(GoldenGridParam const& g, Rect const& bounds, void* context, GridLineProc line) {
  if (!g.enabled || !line) return;
  // An orientation out of range (a damaged file) is read by its low three bits.
  int const orientation = g.orientation & 7;
  int32_t l, t, r, b;
  GoldenRectangle(bounds, orientation & 1, l, t, r, b);
  int32_t const W = bounds.right - bounds.left, H = bounds.bottom - bounds.top;
  double const s = g.size / 100.0;
  // Only the size of the fitted rectangle is used from here on; the position comes from the
  // picture's size and the offsets.
  int32_t const w = Short(r * s) - Short(l * s), h = Short(b * s) - Short(t * s);
  int32_t const x0 = Trunc(W / 2 + W * g.offsetX - w / 2, 1e6), x1 = x0 + w;
  int32_t const y0 = Trunc(H / 2 + H * g.offsetY - h / 2, 1e6), y1 = y0 + h;

  Emitter emit{{}, context, line, AlphaOf(g.opacity)};
  emit.turn.SetRotateAngle(std::isfinite(g.angle) ? g.angle : 0.0);
  emit.turn.SetRotateCenter((x0 + x1) / 2, (y0 + y1) / 2);

  if (g.gridShown) {
    emit(x0, y0, x1, y0, g.gridColor);
    emit(x0, y1, x1, y1, g.gridColor);
    emit(x0, y1, x0, y0, g.gridColor);
    emit(x1, y0, x1, y1, g.gridColor);
  }

  // L, T, R and B hold the part not yet subdivided, while x0 to y1 keep the outer rectangle for
  // the axis lines.
  int32_t L = x0, T = y0, R = x1, B = y1;
  int state = orientation;
  // Stops when the remainder is narrower than 6 pixels, or after `levels` steps, whichever comes
  // first.
  for (int counter = g.levels; R - L >= 6 && counter > 0; --counter) {
    // q is the side of the square cut off at this level and also the radius of its arc.
    int32_t const wdt = R - L, hgt = B - T, q = std::min(wdt, hgt);
    struct Arc {
      double cx, cy, a0;
    };
    // Indexed by state: the arc's centre, a corner of the square being cut, and its start angle.
    // State 0 cuts the right-hand square, with the centre at its top left corner and the arc
    // running from its bottom left to its top right.
    Arc const arcs[8] = {{double(R - q), double(T), -kPi / 2}, {double(R), double(B - q), kPi},
                         {double(L + q), double(B), kPi / 2},  {double(L), double(T + q), 0},
                         {double(L + q), double(T), kPi},      {double(L), double(B - q), -kPi / 2},
                         {double(R - q), double(B), 0},        {double(R), double(T + q), kPi / 2}};
    Arc const arc = arcs[state];
    if (g.spiralShown) {
      double a = arc.a0;
      double px = arc.cx + q * std::cos(a), py = arc.cy - q * std::sin(a);
      // 157 steps of 0.01 make 1.57 radians, just under a quarter turn.
      for (int i = 0; i < 157; ++i) {
        a += 0.01;
        // The sine is subtracted because y grows downward.
        double const nx = arc.cx + q * std::cos(a), ny = arc.cy - q * std::sin(a);
        emit(px, py, nx, ny, g.spiralColor);
        px = nx, py = ny;
      }
    }
    switch (state) {
      case 0:
      case 6:
        // Keeps the left part: a remainder of 1000 x 618 becomes 382 wide, the 618 square having
        // gone.
        R = L + Round(hgt / kPhi);
        if (g.gridShown) emit(R, T, R, B, g.gridColor);
        break;
      case 1:
      case 5:
        B = T + Round(wdt / kPhi);
        if (g.gridShown) emit(L, B, R, B, g.gridColor);
        break;
      case 2:
      case 4:
        L = R - Round(hgt / kPhi);
        if (g.gridShown) emit(L, T, L, B, g.gridColor);
        break;
      default:  // 3 and 7
        T = B - Round(wdt / kPhi);
        if (g.gridShown) emit(L, T, R, T, g.gridColor);
        break;
    }
    // States cycle within 0..3 or within 4..7, so a mirrored spiral stays mirrored.
    state = state == 3 ? 0 : state == 7 ? 4 : state + 1;
  }

  if (g.axisShown) {
    uint32_t const c = g.axisColor;
    switch (orientation) {
      case 0:
      case 2:
        // The first line is the diagonal of the whole rectangle. Each of the others is a diagonal
        // of what remains when a square of side h is taken off one end; with golden proportions
        // they cross the first at right angles.
        emit(x0, y0, x1, y1, c);
        emit(x1 - h + 1, y0, x0, y1, c);
        emit(x1, y0, x0 + h - 1, y1, c);
        break;
      case 1:
      case 3:
        emit(x0, y1, x1, y0, c);
        emit(x0, y0, x1, y1 - w + 1, c);
        emit(x1, y1, x0, y0 + w - 1, c);
        break;
      case 4:
      case 6:
        emit(x1, y0, x0, y1, c);
        emit(x1 - h + 1, y1, x0, y0, c);
        emit(x0 + h - 1, y0, x1, y1, c);
        break;
      default:  // 5 and 7
        emit(x1, y1, x0, y0, c);
        emit(x0, y1 - w + 1, x1, y0, c);
        emit(x1, y0 + w - 1, x0, y1, c);
        break;
    }
  }
}

void draw_layout_grid(LayoutGridParam const& lg, Rect const& bounds, void* context, GridLineProc line) {
  if (!lg.enabled || !line) return;
  double const W = bounds.right - bounds.left, H = bounds.bottom - bounds.top;
  double const w = Trunc(W * lg.horizontalSize / 100.0, 1e6), h = Trunc(H * lg.verticalSize / 100.0, 1e6);
  double const cx = bounds.left + Trunc((lg.offsetX + 0.5) * W, 1e6);
  double const cy = bounds.top + Trunc((lg.offsetY + 0.5) * H, 1e6);
  double const x0 = cx - w / 2, y0 = cy - h / 2;
  Emitter emit{{}, context, line, AlphaOf(lg.opacity)};
  emit.turn.SetRotateAngle(std::isfinite(lg.angle) ? lg.angle : 0.0);
  emit.turn.SetRotateCenter(cx, cy);
  // At least one division keeps the divisor below from being 0, and the upper limit bounds the
  // number of callbacks.
  int const columns = std::clamp<int>(lg.verticalDivisions, 1, kMostLayoutDivisions);
  int const rows = std::clamp<int>(lg.horizontalDivisions, 1, kMostLayoutDivisions);
  if (lg.verticalColorShown)
    for (int i = 0; i <= columns; ++i) {
      // Computed from the index, so rounding does not build up. A width of 300 in 3 columns gives
      // lines at 0, 100, 200 and 300 from x0.
      double const x = x0 + w * i / columns;
      emit(x, y0, x, y0 + h, lg.verticalColor);
    }
  // The two colours switch independently, so with one hidden, the two border sides drawn in it are
  // missing as well.
  if (lg.horizontalColorShown)
    for (int i = 0; i <= rows; ++i) {
      double const y = y0 + h * i / rows;
      emit(x0, y, x0 + w, y, lg.horizontalColor);
    }
}
