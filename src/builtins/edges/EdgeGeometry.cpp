/*
 * Turns the pixels of an EdgeGrid into contours that run along pixel corners, and lowers vertex_z
 * at nearby corners to their squared distance from those contours. prepare_vertex_array has to
 * flag the corners first, because the searches and walks read nothing else. shave_contours then
 * finds a start corner and hands it to a callback, and the counting walk supplies the length that
 * shave_segment_simple needs. The angle functions read one shared pair of tables, which
 * prepare_trigonometry_arrays must fill before they are used.
 */
#include "builtins/edges/EdgeGeometry.h"

#include <algorithm>
#include <cmath>

#include "raster/RandomStreams.h"

namespace BurnAndTear {

namespace {

// Directions run 0 east, 1 north, 2 west, 3 south, with y growing downward, so adding 1 turns left
// and adding 3 turns right.
constexpr int kStepX[4] = {1, 0, -1, 0}, kStepY[4] = {0, -1, 0, 1};
constexpr int kMaxContours = 1000;

void step(int direction, int& x, int& y) {
  x += kStepX[direction];
  y += kStepY[direction];
}

// Walks keep the inside on their left, so a convex corner turns left and a concave one right:
// heading east (0), convex gives north (1) and concave south (3).
int turned(uint8_t v, int direction) {
  if (v & kConvex) return (direction + 1) & 3;
  if (v & kConcave) return (direction + 3) & 3;
  return direction;
}

// The top byte counts against coverage: 0 gives 1, 255 gives 0. Pixels beyond the grid count as 0,
// so callers need not clip.
float coverage(EdgeGrid const& g, int x, int y) {
  if (x < 0 || y < 0 || x >= g.p_cols || y >= g.p_rows) return 0.f;
  return 1.f - float(g.pixels[size_t(y) * size_t(g.p_cols) + size_t(x)] >> 24) / 255.f;
}

}  // namespace

void EdgeGrid::resize(int rows, int cols) {
  p_rows = rows, p_cols = cols, v_rows = rows + 1, v_cols = cols + 1;
  pixels.assign(size_t(rows) * size_t(cols), 0);
  vertex.assign(size_t(v_rows) * size_t(v_cols), 0);
}

void prepare_vertex_array(EdgeGrid& g) {
  for (int y = 0; y < g.v_rows; ++y)
    for (int x = 0; x < g.v_cols; ++x) {
      // Corner (x, y) is the top left of pixel (x, y), so border corners ask about pixels at -1
      // and at p_cols or p_rows.
      bool const nw = g.inside(x - 1, y - 1), ne = g.inside(x, y - 1), sw = g.inside(x - 1, y),
                 se = g.inside(x, y);
      int const count = nw + ne + sw + se;
      uint8_t v = 0;
      if (count != 0 && count != 4) {
        v = kOnEdge;
        // Inside above and outside below means that a walk arrives here heading east. Every search
        // starts on such a corner, which is why walks begin with direction 0.
        if (nw && !sw) v |= kRunsEast;
        if (count == 1) v |= kConvex;
        // Two inside pixels touching only diagonally count as concave, so the walk crosses from
        // one to the other and passes this corner twice.
        if (count == 3 || (count == 2 && nw == se)) v |= kConcave;
      }
      g.corner(x, y) = v;
    }
}

bool find_exterior_contour(EdgeGrid const& g, int& x, int& y) {
  for (int v = g.v_rows - 1; v >= 0; --v)
    for (int u = g.v_cols - 1; u >= 0; --u)
      if (g.corner(u, v)) {
        x = u, y = v;
        return true;
      }
  return false;
}

// Searches backward from (x, y) inclusive and leaves both unchanged when nothing is found.
bool find_unvisited_contour(EdgeGrid const& g, int& x, int& y) {
  for (long i = long(y) * g.v_cols + x; i >= 0; --i) {
    uint8_t const v = g.vertex[size_t(i)];
    if (v >= kOnEdge && (v & kRunsEast)) {
      x = int(i % g.v_cols), y = int(i / g.v_cols);
      return true;
    }
  }
  return false;
}

void follow_contour(EdgeGrid const& g, int n, int& direction, int& x, int& y) {
  for (int i = 0; i < n; ++i) {
    direction = turned(g.corner(x, y), direction);
    step(direction, x, y);
  }
}

// Returns the number of steps around the contour, or 0 if the start is unmarked, the walk leaves
// the grid or it never closes. A lone pixel gives 4. Only kRunsEast is cleared, so the turn flags
// still serve later walks.
int count_and_mark_contour(EdgeGrid& g, int x, int y) {
  int direction = 0;
  long const limit = long(g.v_rows) * g.v_cols;
  for (long count = 0; count < limit; ++count) {
    if (x < 0 || y < 0 || x >= g.v_cols || y >= g.v_rows) return 0;
    uint8_t& v = g.corner(x, y);
    if (direction == 0) {
      // Arriving eastward at a corner whose mark is already gone means the loop has closed.
      if (!(v & kRunsEast)) return int(count);
      v = uint8_t(v & ~kRunsEast);
    }
    direction = turned(v, direction);
    step(direction, x, y);
  }
  return 0;
}

void shave_vertex_simple(EdgeGrid& g, int direction, int x, int y) {
  int const cx = kStepX[direction], cy = kStepY[direction];
  // The pixel on the contour's inside, just behind the corner.
  constexpr int kPixelX[4] = {-1, -1, 0, 0}, kPixelY[4] = {-1, 0, 0, -1};
  int px = x + kPixelX[direction], py = y + kPixelY[direction];
  uint8_t const v = g.corner(x, y);
  float nx = 0, ny = 0, inset = 0;
  // The corner is moved inward by partial coverage to place the edge within the pixel. A convex
  // corner heading east with coverage 0.5 gets inset 0.5, half a pixel up and left; a straight
  // edge between two fully covered pixels does not move.
  if (v & kConvex) {
    nx = float(cy - cx), ny = float(-cy - cx);
    inset = 1.f - std::sqrt(coverage(g, px, py) * 0.5f);
  } else if (v & kConcave) {
    px += cx, py += cy;
    nx = float(cx + cy), ny = float(cy - cx);
    inset = std::sqrt((1.f - coverage(g, px, py)) * 0.5f);
  } else {
    nx = float(cy), ny = float(-cx);
    inset = 1.f - (coverage(g, px, py) + coverage(g, px + cx, py + cy)) / 2.f;
  }
  float const ex = float(x) + inset * nx, ey = float(y) + inset * ny;
  // The window is a square around the unmoved corner, clipped to the grid.
  int const u0 = std::max(int(float(x) - g.cone_radius), 0),
            u1 = std::min(int(float(x) + g.cone_radius), g.v_cols - 1);
  int const w0 = std::max(int(float(y) - g.cone_radius), 0),
            w1 = std::min(int(float(y) + g.cone_radius), g.v_rows - 1);
  for (int w = w0; w <= w1; ++w) {
    float const dy2 = (float(w) - ey) * (float(w) - ey);
    float* row = g.vertex_z.data() + size_t(w) * size_t(g.v_cols);
    for (int u = u0; u <= u1; ++u) {
      float const d = (float(u) - ex) * (float(u) - ex) + dy2;
      // Keeps the smallest squared distance, so contours can be shaved in any order, but vertex_z
      // must start out with large values.
      if (d < row[u]) row[u] = d;
    }
  }
}

void shave_segment_simple(EdgeGrid& g, int n, int x, int y) {
  int direction = 0;
  for (int i = 0; i < n; ++i) {
    shave_vertex_simple(g, direction, x, y);
    follow_contour(g, 1, direction, x, y);
  }
}

void shave_contours(EdgeGrid& g, bool all, void (*one)(EdgeGrid&, int x, int y, void* context),
                    void* context) {
  int x = 0, y = 0;
  if (!all) {
    if (find_exterior_contour(g, x, y)) one(g, x, y, context);
    return;
  }
  x = g.v_cols - 1, y = g.v_rows - 1;
  // The callback has to clear the start's kRunsEast mark, as count_and_mark_contour does, or the
  // same contour is found again until kMaxContours runs out.
  for (int i = 0; i < kMaxContours && find_unvisited_contour(g, x, y); ++i) one(g, x, y, context);
}

TrigTables& trig() {
  static TrigTables t;
  return t;
}

void prepare_trigonometry_arrays() {
  TrigTables& t = trig();
  float s = 0.f, c = 1.f;
  for (int i = 0; i <= 45; ++i) {
    // Each step fills eight mirrored entries: i = 30 also sets 60, 120, 150, 210, 240, 300 and
    // 330. Index 360 is written too, so the tables need 361 entries.
    int const at[8] = {i, 90 - i, 90 + i, 180 - i, 180 + i, 270 - i, 270 + i, 360 - i};
    float const sv[8] = {s, c, c, s, -s, -c, -c, -s};
    float const cv[8] = {c, s, -s, -c, -c, -s, s, c};
    for (int k = 0; k < 8; ++k) t.sin_d[size_t(at[k])] = sv[k], t.cos_d[size_t(at[k])] = cv[k];
    // Rotates by one degree; s2 holds the new sine because the cosine line still needs the old
    // one.
    float const s2 = s * 0.9998477f + c * 0.0174524f;
    c = c * 0.9998477f - s * 0.0174524f;
    s = s2;
  }
}

int table_degree(int degrees) {
  degrees %= 360;
  return degrees < 0 ? degrees + 360 : degrees;
}

int arcTanD(float tangent) {
  TrigTables const& t = trig();
  float const a = std::fabs(tangent);
  int d = std::min(90, int(a * 40.f));
  while (d > 0 && a * t.cos_d[size_t(d)] > t.sin_d[size_t(d)]) --d;
  while (d < 90 && t.sin_d[size_t(d)] < a * t.cos_d[size_t(d)]) ++d;
  // Picks the nearer of two neighbouring degrees: for 0.5 the search stops at 27, whose tangent
  // 0.5095 is closer than 0.4877 at 26.
  if (d > 0) {
    auto const tan_of = [&](int k) {
      return t.cos_d[size_t(k)] == 0.f ? 1e30f : t.sin_d[size_t(k)] / t.cos_d[size_t(k)];
    };
    if (std::fabs(tan_of(d - 1) - a) < std::fabs(tan_of(d) - a)) --d;
  }
  return tangent < 0 ? 180 - d : d;
}

int AngleOfXY(float x, float y) {
  if (x == 0.f && y == 0.f) return 0;
  float const ax = std::fabs(x), ay = std::fabs(y);
  // Dividing the smaller side by the larger keeps the tangent at or below 1 and avoids a zero
  // divisor.
  int const a = ay > ax ? 90 - arcTanD(ax / ay) : arcTanD(ay / ax);
  if (x >= 0 && y >= 0) return a;
  if (x <= 0 && y >= 0) return 180 - a;
  if (x <= 0 && y <= 0) return 180 + a;
  // A tiny negative y with positive x rounds to 360, not 0.
  return 360 - a;
}

float hypotenuse_float(float x, float y) {
  float const ax = std::fabs(x), ay = std::fabs(y);
  if (ax == 0.f && ay == 0.f) return 0.f;
  // Scaling by the larger side keeps v between 1 and 2, so large inputs are never squared. For 3
  // and 4, v is 1.5625, its root 1.25 and the result 5.
  float const m = std::max(ax, ay), t = std::min(ax, ay) / m, v = 1.f + t * t;
  float e = v / 2.f + 0.5f;
  for (int i = 0; i < 6; ++i) {
    float const next = (e + v / e) / 2.f;
    // The first estimate is never below the root, so the values fall until rounding stops them.
    if (next >= e) break;
    e = next;
  }
  return e * m;
}

int32_t random_long(int32_t low, int32_t high) {
  // Both ends can occur: with 1 and 6, a draw of 65535 gives 1 + 5 = 6.
  return low + int32_t(double(FixRand()) / 65536.0 * double(high - low + 1));
}

float random_float(float low, float high) { return low + (high - low) * float(FixRand()) / 65535.f; }

}  // namespace BurnAndTear
