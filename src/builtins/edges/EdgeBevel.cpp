/*
 * Turns a record into bevel parameters and lights a grid of pixels from the shape they describe.
 * Distances to the edge are gathered at the pixels' corners, shifted to count from the bevel's
 * outer edge, turned into heights, smoothed, and read back as a normal for each pixel. One array,
 * vertex_z, holds these stages in turn, so the steps of render_bevel cannot change places. In the
 * top byte of a pixel 255 means empty and 0 opaque.
 */
#include "builtins/edges/EdgeBevel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "builtins/frame/BuiltinFrame.h"

namespace BurnAndTear {

namespace {

float fraction(const char* record, size_t at) { return float(builtin::read_native32(record + at)) / 65536.f; }
float component(const char* record, size_t at) {
  return float(uint16_t(builtin::read_native16(record + at))) / 65535.f;
}
// A 16.16 angle in whole degrees, half a degree rounding up.
int degrees(const char* record, size_t at) { return (builtin::read_native32(record + at) + 32768) >> 16; }
// The zero test keeps the quotient finite where the table's cosine is exactly 0.
float tangent(int d) {
  TrigTables const& t = trig();
  float const c = t.cos_d[size_t(table_degree(d))];
  return t.sin_d[size_t(table_degree(d))] / (c == 0.f ? 1e-6f : c);
}

void shave_one(EdgeGrid& g, int x, int y, void*) {
  int const n = count_and_mark_contour(g, x, y);
  shave_segment_simple(g, n, x, y);
}

// The channel lit by `term`: through the light's colour, then dimmed or moved toward white.
float lit(float channel, float light, float term) {
  // Both branches meet at term 1. With c = 0.8, a term of 0.5 gives 0.4, 1.5 gives 0.9 and 2 gives
  // full white.
  float const c = channel * light;
  return term <= 1.f ? c * term : c + (term - 1.f) * (1.f - c);
}

// The band outside the layer's edge takes the bevel colour, opaque from one pixel inside its outer
// edge; the layer's own pixels near it are mixed toward that colour.
void color_outer_bevel(BevelParams const& p, EdgeGrid& g) {
  for (int y = 0; y < g.p_rows; ++y)
    for (int x = 0; x < g.p_cols; ++x) {
      auto const d_at = [&](int u, int v) { return g.vertex_z[size_t(v) * size_t(g.v_cols) + size_t(u)]; };
      // Distances live on corners, so a pixel takes the mean of its four; the vertex array needs
      // one more row and column than the pixels.
      float const d = (d_at(x, y) + d_at(x + 1, y) + d_at(x, y + 1) + d_at(x + 1, y + 1)) / 4;
      if (d <= 0 || d >= p.imargin) continue;
      uint32_t& px = g.pixels[size_t(y) * size_t(g.p_cols) + size_t(x)];
      float const c = std::min(d, 1.f), mask = float(px >> 24) / 255.f;
      float wo = 0, wb = 1;
      // An empty pixel keeps wo = 0 and wb = 1, the pure bevel colour.
      if ((px >> 24) != 255) {
        if (c >= 1) wo = 1 - mask, wb = mask;
        else wo = (c - p.overhang) / c, wb = std::max(0.f, p.overhang / c);
      }
      // The top byte runs backwards: d = 0.25 gives 191, and from d = 1 on it is 0.
      uint32_t out = uint32_t((1 - c) * 255.999f) << 24;
      for (int k = 0; k < 3; ++k) {
        int const shift = 16 - 8 * k;
        float const v = wo * float((px >> shift) & 0xFF) / 255.f + wb * p.color[k];
        out |= uint32_t(std::clamp(v, 0.f, 1.f) * 255.999f) << shift;
      }
      px = out;
    }
}

}  // namespace

BevelParams bevel_params(const char* record) {
  BevelParams p;
  float const size = float(builtin::read_native16(record + 22));
  // Pixels from here on: a margin of 0.1 on a size of 200 makes a bevel 20 wide, and an overhang
  // of 0.25 puts 5 of them outside the edge.
  p.imargin = fraction(record, 28) * size;
  p.inv_imargin = p.imargin > 0 ? 1.f / p.imargin : 0.f;
  p.overhang = fraction(record, 60);
  p.overhang_d = p.imargin * p.overhang;
  p.height = fraction(record, 64);
  p.transition = fraction(record, 72);
  float const t = p.transition, h = p.height;
  float const tb = tangent(degrees(record, 80)), tw = tangent(degrees(record, 76));
  // The cliff is the cubic that starts at 0 with slope tb and reaches h at t with slope tw. With t
  // = 0.5, h = 0.25 and flat ends, r2 = 3 and r3 = -4, so its height at 0.5 is 0.75 - 0.5 = 0.25.
  // Without a cliff the division by t is skipped.
  if (t > 0) {
    p.cliff_r1 = tb;
    p.cliff_r2 = (3 * h / t - 2 * tb - tw) / t;
    p.cliff_r3 = (tb + tw - 2 * h / t) / (t * t);
  }
  float const tr = tangent(degrees(record, 68));
  // The rim is a parabola that leaves the cliff at height h with slope tr and is level at r = 1.
  // With t = 0.5, h = 0.25 and tr = 1 it climbs from 0.25 to 0.5. A cliff of full width leaves no
  // rim, and 1 - t could not divide.
  if (t >= 1) {
    p.rim_r0 = h;
  } else {
    p.rim_r0 = h + tr * 0.5f * (1 - t);
    p.rim_r2 = -0.5f * tr / (1 - t);
  }
  p.smooth_radius = int(p.imargin * 0.5f * fraction(record, 84) + 0.5f);
  p.intensity = fraction(record, 48);
  p.scatter = fraction(record, 100);
  p.scatter10 = (1 - p.scatter) * 10;
  p.shine = fraction(record, 104);
  TrigTables const& tt = trig();
  int const light = table_degree(degrees(record, 96)), dir = table_degree(degrees(record, 52));
  p.light_x = tt.cos_d[size_t(light)] * tt.cos_d[size_t(dir)];
  p.light_y = tt.cos_d[size_t(light)] * tt.sin_d[size_t(dir)];
  p.light_z = tt.sin_d[size_t(light)];
  p.reflection = fraction(record, 108);
  p.show_edger = record[11] != 0;
  for (int c = 0; c < 3; ++c) p.color[c] = component(record, 40 + size_t(2 * c));
  p.light_r = component(record, 88), p.light_g = component(record, 90), p.light_b = component(record, 92);
  return p;
}

void smooth_array(float* line, int n, int radius) {
  if (radius > 1) {
    // The spreads of two passes add as squares, and 0.71 is about 1 / sqrt(2): a radius of 10
    // becomes 7 twice, 49 + 49 being close to 100.
    smooth_convolve(line, n, radius * 71 / 100);
    smooth_convolve(line, n, radius * 71 / 100);
  } else {
    smooth_convolve(line, n, radius);
  }
}

float bevel_heightOfR(BevelParams const& p, float r) {
  if (r <= 0) return 0;
  // The cliff ends at the same height as the rim begins, so the profile has no step at the
  // transition; with a transition of 0 this line is never taken.
  if (r < p.transition) return ((p.cliff_r3 * r + p.cliff_r2) * r + p.cliff_r1) * r;
  if (r < 1) return (1 - r) * (1 - r) * p.rim_r2 + p.rim_r0;
  return p.rim_r0;
}

void smooth_convolve(float* line, int n, int r) {
  if (r <= 0 || n <= 0) return;
  std::vector<float> out(size_t(n), 0.f);
  // The weights add up to (r + 1) squared, for r = 2 as 1 + 2 + 3 + 2 + 1 = 9, so a level line
  // keeps its height. The sums go to a second buffer because later points still need the
  // unsmoothed values.
  float const norm = 1.f / float((r + 1) * (r + 1));
  for (int i = 0; i < n; ++i) {
    float sum = 0;
    for (int k = -r; k <= r; ++k) sum += float(r + 1 - std::abs(k)) * line[std::clamp(i + k, 0, n - 1)];
    out[size_t(i)] = sum * norm;
  }
  std::copy(out.begin(), out.end(), line);
}

void pattern_pixel(BevelPattern const& pattern, float x, float y, float rgb[3]) {
  int const rows = pattern.rows, cols = pattern.cols;
  float const fx = std::floor(x), fy = std::floor(y), tx = x - fx, ty = y - fy;
  // The second remainder brings negative positions into range: -1 in a pattern of 4 becomes 3.
  // Neither size may be 0, which render_bevel checks before it calls.
  auto const wrap = [](int v, int n) { return ((v % n) + n) % n; };
  int const x0 = wrap(int(fx), cols), x1 = wrap(int(fx) + 1, cols), y0 = wrap(int(fy), rows),
            y1 = wrap(int(fy) + 1, rows);
  auto const at = [&](int px, int py, int c) {
    return float((pattern.pixels[size_t(py) * size_t(cols) + size_t(px)] >> (16 - 8 * c)) & 0xFF) / 255.f;
  };
  for (int c = 0; c < 3; ++c) {
    float const top = at(x0, y0, c) + (at(x1, y0, c) - at(x0, y0, c)) * tx;
    float const bottom = at(x0, y1, c) + (at(x1, y1, c) - at(x0, y1, c)) * tx;
    rgb[c] = top + (bottom - top) * ty;
  }
}

void render_bevel(BevelParams const& p, EdgeGrid& g, bool all_contours, BevelPattern const& pattern) {
  g.cone_radius = std::max(p.overhang_d, p.imargin - p.overhang_d) + 1;
  // The starting value is a squared distance beyond the cone's reach: a radius of 16 gives 18 * 18
  // = 324.
  float const start = (g.cone_radius + 2) * (g.cone_radius + 2);
  g.vertex_z.assign(size_t(g.v_rows) * size_t(g.v_cols), start);
  prepare_vertex_array(g);
  if (p.show_edger) shave_vertex_simple(g, 0, g.p_cols / 2, g.p_rows / 2);
  else shave_contours(g, all_contours, shave_one, nullptr);
  // Squared distances to distances from the bevel's outer edge, then to heights.
  for (int y = 0; y < g.v_rows; ++y)
    for (int x = 0; x < g.v_cols; ++x) {
      float& z = g.vertex_z[size_t(y) * size_t(g.v_cols) + size_t(x)];
      bool const within =
          g.inside(x - 1, y - 1) && g.inside(x, y - 1) && g.inside(x - 1, y) && g.inside(x, y);
      // For a bevel 20 wide with 5 outside, a corner 3 pixels inside the edge becomes 8, one 3
      // outside becomes 2, and one 7 outside becomes -2, which the profile turns into height 0.
      z = within ? std::min(std::sqrt(z) + p.overhang_d, p.imargin) : p.overhang_d - std::sqrt(z);
    }
  // Must come before the next loop, which overwrites the distances with heights.
  if (p.overhang > 0 && p.overhang_d > 0) color_outer_bevel(p, g);
  // Scaled back to pixels so that differences between neighbouring corners are true slopes.
  for (float& z : g.vertex_z) z = bevel_heightOfR(p, z * p.inv_imargin) * p.imargin;
  if (p.smooth_radius >= 1) {
    for (int y = 0; y < g.v_rows; ++y)
      smooth_array(g.vertex_z.data() + size_t(y) * size_t(g.v_cols), g.v_cols, p.smooth_radius);
    // Columns are not contiguous in the array, so each is copied out, smoothed and copied back.
    std::vector<float> column(size_t(g.v_rows));
    for (int x = 0; x < g.v_cols; ++x) {
      for (int y = 0; y < g.v_rows; ++y)
        column[size_t(y)] = g.vertex_z[size_t(y) * size_t(g.v_cols) + size_t(x)];
      smooth_array(column.data(), g.v_rows, p.smooth_radius);
      for (int y = 0; y < g.v_rows; ++y)
        g.vertex_z[size_t(y) * size_t(g.v_cols) + size_t(x)] = column[size_t(y)];
    }
  }
  auto const z_at = [&](int x, int y) { return g.vertex_z[size_t(y) * size_t(g.v_cols) + size_t(x)]; };
  for (int y = 0; y < g.p_rows; ++y)
    for (int x = 0; x < g.p_cols; ++x) {
      uint32_t& px = g.pixels[size_t(y) * size_t(g.p_cols) + size_t(x)];
      if ((px >> 24) == 255) continue;
      // The two diagonal differences give both slopes. If height grows by 1 per pixel to the
      // right, pp and q are both -1, n is 0.707 and the normal is (-0.707, 0, 0.707), leaning away
      // from the climb.
      float const pp = z_at(x, y + 1) - z_at(x + 1, y), q = z_at(x, y) - z_at(x + 1, y + 1);
      float const n = 1.f / std::sqrt((pp * pp + q * q) * 0.5f + 1.f);
      float const nx = (pp + q) * n / 2, ny = (pp - q) * n / 2, nz = n;
      float diffuse = 0, specular = 0;
      float d = nx * p.light_x + ny * p.light_y + nz * p.light_z;
      if (d > 0) {
        d = std::min(d, 1.f);
        // The upward part of the light's mirrored ray: 1 when it goes straight up, where the
        // highlight reaches intensity times shine.
        float const t = std::clamp(2 * d * nz - p.light_z, 0.f, 1.f);
        diffuse = d * p.intensity;
        specular = p.intensity * p.shine * p.scatter / ((1 - t) * p.scatter10 + p.scatter);
      }
      float const light[3] = {p.light_r, p.light_g, p.light_b};
      float seen[3] = {0, 0, 0};
      bool const mirrored = p.reflection > 0 && pattern.pixels && pattern.rows > 0 && pattern.cols > 0;
      if (mirrored)
        pattern_pixel(pattern, (nx + 1) * float(pattern.cols) / 2, (1 - ny) * float(pattern.rows) / 2, seen);
      uint32_t out = px & 0xFF000000u;
      for (int c = 0; c < 3; ++c) {
        int const shift = 16 - 8 * c;
        float channel = float((px >> shift) & 0xFF) / 255.f;
        if (mirrored) channel = (1 - p.reflection) * channel + p.reflection * seen[c];
        // The highlight is lit from white, so it shows the light's colour whatever the surface's;
        // the sum is capped before it becomes a byte.
        float const v = std::min(1.f, lit(channel, light[c], diffuse) + lit(1.f, light[c], specular));
        out |= uint32_t(v * 255.999f) << shift;
      }
      px = out;
    }
}

}  // namespace BurnAndTear
