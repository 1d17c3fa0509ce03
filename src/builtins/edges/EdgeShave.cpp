/*
 * Burns or tears a layer's edge by stamping a kernel along its contours and blending the resulting
 * heights into the pixels. render_burn_tear builds the kernel, then has each contour passed to
 * shave_one, which splits it recursively into pieces; shave_vertex collects the stamps in
 * ShaveWork's z. Blending comes last because it scales by the largest height found. The
 * trigonometry tables must be built beforehand, since the sloped kernel and the forks read them.
 */
#include "builtins/edges/EdgeShave.h"

#include <algorithm>
#include <cmath>

#include "builtins/edges/BurnAndTear.h"
#include "builtins/frame/BuiltinFrame.h"

namespace BurnAndTear {

namespace {

float fraction(const char* record, size_t at) { return float(builtin::read_native32(record + at)) / 65536.f; }
float component(const char* record, size_t at) {
  return float(uint16_t(builtin::read_native16(record + at))) / 65535.f;
}

struct Point {
  float x, y;
};

// Splits the line at a random point, recursing on the first part and looping on the second. Both
// parts are at most three quarters of the length, so this ends. The far end of each final piece is
// stamped; the near end is left to the caller.
void shave_segment_interior(ShaveWork& w, float length, float r1, Point p1, float r2, Point p2) {
  while (length > 3) {
    float const t = random_float(0.25f, 0.75f);
    Point const pm{p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y)};
    float const rm = jagged_radiusMid(w.p, length, t, r1, r2);
    shave_segment_interior(w, length * t, r1, p1, rm, pm);
    length = (1 - t) * length, r1 = rm, p1 = pm;
  }
  if (r2 > 0.25f) shave_vertex(w, int(std::floor(p2.x + 0.5f)), int(std::floor(p2.y + 0.5f)), int(r2));
}

bool fork_it(ShaveWork& w, Point normal, float& length, float& radius, Point& point) {
  TrigTables const& t = trig();
  // Adding 360.5 keeps the sum positive, so the cast rounds to the nearest degree. At full wind
  // the weakness is 0 and the fork follows the wind exactly; with no wind it may take any angle.
  int const angle =
      table_degree(int(random_float(-180.f, 180.f) * w.p.wind_weakness + float(w.p.direction) + 360.5f));
  Point const d{t.cos_d[size_t(angle)], -t.sin_d[size_t(angle)]};
  if (d.x * normal.x + d.y * normal.y <= 0) return false;  // it would point into the layer
  float const l = random_float(0.5f, 1.f) * w.p.jaggedness * length;
  // The fork's tip narrows with its length: from radius 10, a fork 8 long ends between 3 and 5,
  // while one 4 long ends at exactly 6.
  float const low = std::max(radius - l, 0.3f * radius), high = std::max(low, 0.5f * radius);
  radius = random_float(low, high);
  point = {point.x + d.x * l, point.y + d.y * l};
  length = l;
  return true;
}

// Stamps the start, then walks n corners, leaving direction, x and y at the end so that the second
// half carries on where the first stopped. Pieces of more than 4 corners are split, with a new
// thickness at the split.
float shave_segment_contour(ShaveWork& w, float r1, float r2, int n, int& direction, int& x, int& y) {
  int const x0 = x, y0 = y;
  if (r1 > 0.5f) shave_vertex(w, x, y, int(r1 + 0.5f));
  int xm = x, ym = y;
  float rm = 0;
  if (n <= 4) {
    follow_contour(*w.grid, n, direction, x, y);
  } else {
    float const t = random_float(0.25f, 0.75f);
    // Even for n = 5 this gives 1 to 4, so neither half is empty and the recursion ends.
    int const k = int(t * float(n) + 0.5f);
    rm = jagged_radiusMid(w.p, float(n), t, r1, r2);
    shave_segment_contour(w, r1, rm, k, direction, x, y);
    xm = x, ym = y;
    shave_segment_contour(w, rm, r2, n - k, direction, x, y);
  }
  float const length = hypotenuse_float(float(x - x0), float(y - y0));
  // A walk round a whole contour returns to its start and has length 0. Dividing by 1 then avoids
  // a division by zero, and the length test below grows no fork for it.
  float const by = length == 0 ? 1.f : length;
  Point const normal{float(y - y0) / by, -float(x - x0) / by};
  if (n > 4 && length > 3) {
    float fork_length = rm * w.p.jaggedness * w.p.intensity, fork_radius = rm;
    // The fork starts at the split corner with that corner's thickness and tapers to the radius
    // fork_it chose.
    Point end{float(xm), float(ym)};
    if (fork_it(w, normal, fork_length, fork_radius, end))
      shave_segment_interior(w, fork_length, rm, Point{float(xm), float(ym)}, fork_radius, end);
  }
  return length;
}

void shave_one(EdgeGrid& g, int x, int y, void* context) {
  ShaveWork& w = *static_cast<ShaveWork*>(context);
  // Counting also clears the contour's east marks, so the search for unvisited contours does not
  // find it again.
  int const n = count_and_mark_contour(g, x, y);
  if (n <= 0) return;
  int direction = 0;
  // A random starting corner moves the splits around the contour. The radius is the same at both
  // ends, so the thickness meets itself where the contour closes.
  follow_contour(g, random_long(0, n - 1), direction, x, y);
  float const r = float(w.p.edger_radius) * 0.5f;
  shave_segment_contour(w, r, r, n, direction, x, y);
}

// The kernel stamped once at the centre, crossed by two dashed lines two pixels thick.
void present_edger(ShaveWork& w, EdgeGrid const& g) {
  shave_vertex(w, g.p_cols / 2, g.p_rows / 2, int(w.p.jaggedness * float(w.p.edger_radius) + 0.5f));
  auto const dash = [](int at, float& z) {
    // The pattern repeats every 8 pixels: two untouched by the effect, two showing the kernel, two
    // removed and two showing the kernel again.
    if ((at / 2) % 4 == 0) z = 0;
    if ((at / 2) % 4 == 2) z = -1;
  };
  for (int row : {g.p_rows / 2 - 1, g.p_rows / 2}) {
    if (row < 0) continue;
    for (int col = 0; col < g.p_cols; ++col) dash(col, w.z[size_t(row) * size_t(g.p_cols) + size_t(col)]);
  }
  for (int col : {g.p_cols / 2 - 1, g.p_cols / 2}) {
    if (col < 0) continue;
    for (int row = 0; row < g.p_rows; ++row) dash(row, w.z[size_t(row) * size_t(g.p_cols) + size_t(col)]);
  }
}

uint32_t channel(uint32_t px, int c) { return (px >> (16 - 8 * c)) & 0xFF; }

void blend_burn(ShaveWork const& w, EdgeGrid& g, const uint8_t* paper, float largest) {
  ShaveParams const& p = w.p;
  // Heights from here up are burnt through. Without an outer margin the threshold falls from 0.9
  // of the largest height at intensity 0 to 0.3 at intensity 1.
  float const top = p.outer_margin ? 0.9f * largest : 0.6f * largest * (1.5f - p.intensity);
  float const mid = 0.6f * top;
  for (size_t i = 0; i < g.pixels.size(); ++i) {
    uint32_t& px = g.pixels[i];
    float z = w.z[i];
    if ((px >> 24) == 255 || z == 0) continue;
    if (z < 0) z = largest;
    if (paper && largest > 0) {
      float const u = 1 - z / largest;
      // Dark grain raises the height, most of all where it is low: a grain byte of 0 at half the
      // largest height multiplies it by about 1.375. The removed core has u = 0 and is unaffected.
      z *= 1 + 1.5f * float(255 - paper[i]) * 0.00392f * u * u;
    }
    if (z >= top) {
      // With an outer margin the pixel becomes fully transparent; without one it becomes opaque
      // black, as a mask byte of 0 is opaque.
      px = p.outer_margin ? (px | 0xFF000000u) : 0u;
      continue;
    }
    uint32_t out = px & 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
      // The factor runs from 1 at the inner end to the burn colour at mid, then to 0 at top. With
      // top = 90, mid = 54 and a component of 0.5, height 27 gives 0.75 and height 72 gives 0.25.
      float const f = z < mid ? 1 - (1 - p.color[c]) * z / mid : p.color[c] * (top - z) / (top - mid);
      out |= uint32_t(std::clamp(float(channel(px, c)) * f + 0.5f, 0.f, 255.f)) << (16 - 8 * c);
    }
    px = out;
  }
}

void blend_tear(ShaveWork const& w, EdgeGrid& g, const uint8_t* paper, float largest) {
  ShaveParams const& p = w.p;
  uint32_t tint = 0;
  for (int c = 0; c < 3; ++c) tint |= uint32_t(p.color[c] * 65535.f * 0.0039063f) << (16 - 8 * c);
  float const thr = 0.8f * largest, k = largest > 0 ? p.intensity / largest : 0.f;
  // t stays at or below 0.8 for an intensity up to 1, so a cut of 1 turns the tint off.
  float const cut = p.tear_color_on ? 0.4f * p.intensity * thr : 1.f;
  for (size_t i = 0; i < g.pixels.size(); ++i) {
    uint32_t& px = g.pixels[i];
    float z = w.z[i];
    if ((px >> 24) == 255 || z == 0) continue;
    if (z < 0) z = largest;
    if (paper) z += float(255 - paper[i]) * 0.00392f * p.intensity * z;
    if (z > thr) {
      px |= 0xFF000000u;
      continue;
    }
    float const t = k * z;
    float const m = float(px >> 24);
    // Moves the mask towards transparent by the share t: an opaque pixel with t = 0.4 gets 102.
    uint32_t const mask = uint32_t(std::clamp(m + (255 - m) * t + 0.5f, 0.f, 255.f));
    uint32_t const colour = t > cut ? tint : (px & 0x00FFFFFFu);
    px = (mask << 24) | colour;
  }
}

}  // namespace

// Reads a native-order record, turning 16.16 fractions into floats and margins into multiples of
// the size at offset 22. The core's radius is at least 1. With a core of 5 and an inner margin of
// 7.6, the kernel radius is truncated to 12.
ShaveParams shave_params(const char* record) {
  ShaveParams p;
  p.kind = builtin::read_native32(record + kKind);
  float const size = float(builtin::read_native16(record + 22));
  p.imargin = fraction(record, kMargin) * size;
  p.outer_margin = builtin::read_native32(record + 32) > 0;
  p.omargin = fraction(record, 32) * size;
  p.jaggedness = fraction(record, 36);
  p.direction = table_degree((builtin::read_native32(record + kDirection) + 32768) >> 16);
  p.wind = fraction(record, 56);
  p.wind_weakness = 1 - p.wind;
  p.intensity = fraction(record, kIntensity);
  p.edger_core = std::max(p.omargin * p.intensity, 1.f);
  p.edger_radius = int(p.edger_core + p.imargin);
  p.inv_edger_radius = p.edger_radius ? 1.f / float(p.edger_radius) : 1.f;
  p.minimum_radius = (p.edger_core + p.imargin) * 0.5f * p.intensity;
  p.tear_color_on = record[25] != 0;
  p.use_paper = p.kind == kTear || record[26] != 0;
  p.show_edger = record[kShowEdger] != 0;
  for (int c = 0; c < 3; ++c) p.color[c] = component(record, kColor + size_t(2 * c));
  return p;
}

std::vector<float> edger_core_only(ShaveParams const& p) {
  int const span = 2 * p.edger_radius + 1;
  std::vector<float> e(size_t(span) * size_t(span));
  for (int j = 0; j < span; ++j)
    for (int i = 0; i < span; ++i) {
      // Offsets are measured from a pixel corner, as contour points are corners: for radius 2 they
      // run -1.5, -0.5, 0.5, 1.5, 2.5.
      float const x = float(i) + 0.5f - float(p.edger_radius), y = float(j) + 0.5f - float(p.edger_radius);
      e[size_t(j) * size_t(span) + size_t(i)] = std::sqrt(x * x + y * y) - p.edger_core <= 0 ? -1.f : 0.f;
    }
  return e;
}

std::vector<float> edger_ski_slope(ShaveParams const& p, float slope_part) {
  int const span = 2 * p.edger_radius + 1;
  std::vector<float> e(size_t(span) * size_t(span), 0.f);
  float const im = p.imargin, a_len = slope_part * im, b_len = im - a_len;
  // This k gives the straight part and the parabola the same slope where they join. With im = 10
  // and slope_part 0.7, k is 3/17 and both slopes are 2/17. The inner margin must be above 0,
  // which render_burn_tear checks before choosing this kernel.
  float const k = b_len / (2 * im - b_len);
  float const a = a_len > 0 ? (1 - k) / a_len : 0.f, b = b_len > 0 ? k / (b_len * b_len) : 0.f;
  TrigTables const& t = trig();
  float const w = p.kind == kBurn && p.wind >= 0 ? p.wind : 0.f;
  float const wx = w * t.cos_d[size_t(p.direction)], wy = w * t.sin_d[size_t(p.direction)];
  for (int j = 0; j < span; ++j)
    for (int i = 0; i < span; ++i) {
      float const x = float(i) + 0.5f - float(p.edger_radius), y = float(j) + 0.5f - float(p.edger_radius);
      float const h = std::sqrt(x * x + y * y), d = h - p.edger_core;
      float v = 0;
      if (d <= 0 && p.edger_core > 0) {
        v = -1;
      } else if (d < im && h > 0) {
        // f runs from 0 against a full wind to 2 along it. Downwind the distance is shortened, so
        // the burn reaches further; the factor 1 - q fades this to nothing at the margin's end.
        // With h = 15, d = 10, im = 20 and f = 2, m is 0.5.
        float const f = (x * wx - y * wy) / h + 1, g = -0.25f * f * f * d / h, q = d * d / (im * im);
        float const m = g * (1 - q) + 1;
        float const h2 = std::sqrt(m * x * m * x + m * y * m * y) - (a_len + p.edger_core);
        if (h2 <= 0 && a_len > 0) v = k - h2 * a;
        else if (h2 < b_len) v = b * (b_len - h2) * (b_len - h2);
      }
      e[size_t(j) * size_t(span) + size_t(i)] = v;
    }
  return e;
}

void shave_vertex(ShaveWork& w, int x, int y, int r) {
  EdgeGrid const& g = *w.grid;
  // Maps the stamp's pixels onto the kernel's cells. With a kernel radius of 10 and r = 4, pixel x
  // - 5 reads cell 0 and pixel x + 4 reads cell 19.
  float const big_r = float(w.p.edger_radius), a = big_r - 0.5f, s = a / (float(r) + 0.5f);
  int const c0 = std::max(x - r - 1, 0), c1 = std::min(x + r, g.p_cols - 1);
  int const r0 = std::max(y - r - 1, 0), r1 = std::min(y + r, g.p_rows - 1);
  auto const cell = [&](int at, int centre) {
    return std::clamp(int((float(at - centre) + 0.5f) * s + a + 0.5f), 0, w.span - 1);
  };
  for (int row = r0; row <= r1; ++row) {
    int const j = cell(row, y);
    for (int col = c0; col <= c1; ++col) {
      float const e = w.edger[size_t(j) * size_t(w.span) + size_t(cell(col, x))];
      float& z = w.z[size_t(row) * size_t(g.p_cols) + size_t(col)];
      // Keeps the larger height, with -1 overriding both, so the order of the stamps does not
      // change the result.
      if (z < 0 || e < 0) z = -1;
      else if (e > z) z = e;
    }
  }
}

float jagged_radiusMid(ShaveParams const& p, float length, float t, float r1, float r2) {
  float const j = p.jaggedness;
  // The thickness may differ from each end by at most the jaggedness times the distance to it.
  // With both ends at 10, length 8, t = 0.5 and jaggedness 0.5, the range is 8 to 12.
  float const low = std::max({r1 - length * j * t, r2 - length * j * (1 - t), p.minimum_radius});
  float const high = std::min({r1 + length * j * t, r2 + length * j * (1 - t), float(p.edger_radius)});
  float const s =
      std::clamp(((1 - (r1 + r2) * p.inv_edger_radius) * 3 + random_float(-1.f, 2.f)) * j + 0.5f, 0.f, 1.f);
  return low + (high - low) * s;
}

void render_burn_tear(ShaveParams const& p, EdgeGrid& g, bool all_contours, const uint8_t* paper) {
  ShaveWork w;
  w.p = p;
  w.grid = &g;
  w.z.assign(g.pixels.size(), 0.f);
  w.edger = p.imargin <= 0 ? edger_core_only(p) : edger_ski_slope(p, p.kind == kTear ? 1.f : 0.7f);
  w.span = 2 * p.edger_radius + 1;
  if (p.show_edger) {
    present_edger(w, g);
  } else {
    prepare_vertex_array(g);
    shave_contours(g, all_contours, shave_one, &w);
  }
  float largest = 0;
  for (float z : w.z) largest = std::max(largest, z);
  if (p.kind == kTear) blend_tear(w, g, paper, largest);
  else blend_burn(w, g, paper, largest);
}

}  // namespace BurnAndTear
