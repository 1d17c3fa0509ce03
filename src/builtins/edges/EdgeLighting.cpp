/*
 * Converts between a point in the lighting box, a light direction and slider degrees, and shades a
 * sphere under that light. A drag goes through box_xy and light_from_xy, and marker_position goes
 * the other way, from light to box pixel. For the preview, compute_map fills a table of lit
 * normals through emap_compute_lighting, and display_emap_preview reads it back through get_emap,
 * so the map must be computed first. No state is kept between calls.
 */
#include "builtins/edges/EdgeLighting.h"

#include <algorithm>
#include <cmath>

#include "builtins/edges/EdgeGeometry.h"

namespace BurnAndTear {

LightVector light_from_xy(float x, float y) {
  float z = 0;
  float const r2 = x * x + y * y;
  // Points outside the unit circle, such as the box's corners, are pulled onto the rim with z = 0.
  // Inside, (0.5, 0) has z = 0.866, so a is 30 degrees, and doubling it gives the light (0.866, 0,
  // 0.5).
  if (r2 >= 1) {
    float const r = std::sqrt(r2);
    x /= r, y /= r;
  } else {
    z = std::sqrt(1 - r2);
  }
  // The angle from straight above is doubled, so the rim lights from behind.
  float const a = std::fabs(std::acos(std::clamp(z, -1.f, 1.f)));
  float const phi = std::atan2(y, x);
  return LightVector{std::cos(phi) * std::sin(2 * a), std::sin(phi) * std::sin(2 * a), std::cos(2 * a)};
}

void box_xy(int column, int row, int left, int top, int width, int height, float& x, float& y) {
  column = std::clamp(column, left, left + width - 1);
  row = std::clamp(row, top, top + height - 1);
  // The first column gives -1 and the last 1; a side one pixel long gives 0 instead of dividing by
  // zero. Width and height must be at least 1 for the clamps above.
  x = width > 1 ? 2.f * float(column - left) / float(width - 1) - 1 : 0.f;
  y = height > 1 ? 1 - 2.f * float(row - top) / float(height - 1) : 0.f;
}

void light_angles(LightVector const& light, int& direction, int& height) {
  // The remainder turns the angle about: 90 gives 180 - 270 = -90, and 270 gives 180 - 90 = 90.
  direction = 180 - ((AngleOfXY(light.x, -light.y) + 180) % 360);
  height = AngleOfXY(hypotenuse_float(light.x, light.y), light.z);
}

EmapEntry emap_compute_lighting(EmapLight const& light, float nx, float ny, float nz) {
  LightVector const& l = light.l;
  float const dot = nx * l.x + ny * l.y + nz * l.z;
  float const k = dot >= 0 ? dot * light.brightness : 0.f;
  // The half vector between the light and a viewer straight above, left unnormalised; dividing by
  // its squared length below makes up for that.
  float const hx = l.x, hy = l.y, hz = l.z + 1;
  float const t = nx * hx + ny * hy + nz * hz;
  float specular = 0;
  // A light from directly behind makes the half vector zero, and this test then also avoids
  // dividing 0 by 0.
  if (t >= 0 && t * t >= 1e-10f) {
    float const s = t * t / (hx * hx + hy * hy + hz * hz);
    specular = s;
    // Each pass squares the value, so exponent 4 raises the squared cosine to the 16th power.
    for (int i = 0; i < light.exponent && specular >= 1e-10f; ++i) specular *= specular;
    if (specular < 1e-10f) specular = 0;
    specular *= light.brightness;
  }
  auto const fixed = [](float v) { return int16_t(int32_t(v * 4096.f * kOverallExposure)); };
  return EmapEntry{fixed(specular), fixed(k * light.r), fixed(k * light.g), fixed(k * light.b)};
}

void compute_map(EmapLight const& light, std::vector<EmapEntry>& map) {
  map.assign(size_t(kEmapSide) * size_t(kEmapSide), EmapEntry{});
  float const step = 2.f / float(kEmapSide - 1);
  for (int j = 0; j < kEmapSide; ++j)
    for (int i = 0; i < kEmapSide; ++i) {
      // The step is 1/32, so cell 32 is exactly 0. Row 0 is y = -1, the sphere's lower edge.
      float const x = -1 + float(i) * step, y = -1 + float(j) * step, d = 1 - x * x - y * y;
      float nx = x, ny = y, nz = 0;
      if (d > 0) {
        nz = std::sqrt(d);
      } else {
        float const r = std::sqrt(x * x + y * y);
        nx /= r, ny /= r;
      }
      map[size_t(j) * size_t(kEmapSide) + size_t(i)] = emap_compute_lighting(light, nx, ny, nz);
    }
}

EmapEntry get_emap(std::vector<EmapEntry> const& map, int nx, int ny) {
  auto const cell = [](int n, int& index, int& fraction) {
    // Taking 1 off at 4096 gives cell 63 with fraction 4095, so the neighbour read at index + 1
    // stays within the map's 65 entries.
    int const v = n * 32 - (n == 4096 ? 1 : 0);
    index = std::clamp(32 + (v >> 12), 0, kEmapSide - 2);
    fraction = v & 0xFFF;
  };
  int i = 0, fi = 0, j = 0, fj = 0;
  cell(nx, i, fi);
  cell(ny, j, fj);
  auto const at = [&map](int row, int column) -> EmapEntry const& {
    return map[size_t(row) * size_t(kEmapSide) + size_t(column)];
  };
  EmapEntry out{};
  for (size_t c = 0; c < 4; ++c) {
    int const left = at(j, i)[c] + (((at(j + 1, i)[c] - at(j, i)[c]) * fj) >> 12);
    int const right = at(j, i + 1)[c] + (((at(j + 1, i + 1)[c] - at(j, i + 1)[c]) * fj) >> 12);
    out[c] = int16_t(left + (((right - left) * fi) >> 12));
  }
  return out;
}

void display_emap_preview(std::vector<EmapEntry> const& map, int width, int height,
                          std::vector<uint32_t>& pixels) {
  pixels.assign(size_t(std::max(width, 0)) * size_t(std::max(height, 0)), 0);
  if (map.size() < size_t(kEmapSide) * size_t(kEmapSide)) return;
  int const cy = std::max((height - 1) / 2, 1), cx = std::max((width - 1) / 2, 1);
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) {
      int const ny = (cy - row) * 4096 / cy, nx = (column - cx) * 4096 / cx;
      // This also keeps nx and ny within get_emap's range: in a box 100 wide, column 99 gives 50 *
      // 4096 / 49 = 4179 and is skipped.
      if (int64_t(nx) * nx + int64_t(ny) * ny > int64_t(4096) * 4096) continue;
      EmapEntry const e = get_emap(map, nx, ny);
      auto const channel = [&e](size_t c) {
        return uint32_t(std::clamp((e[0] + e[c]) * 255 / 4096, 0, 255));
      };
      pixels[size_t(row) * size_t(width) + size_t(column)] = channel(1) << 16 | channel(2) << 8 | channel(3);
    }
}

void marker_position(LightVector const& light, int left, int top, int width, int height, int& column,
                     int& row) {
  if (light.z >= 0.99999f) {
    column = left + (width - 1) / 2, row = top + (height - 1) / 2;
    return;
  }
  float const a = std::acos(std::clamp(light.z, -1.f, 1.f));
  // Halving the angle undoes light_from_xy's doubling: the light (1, 0, 0) gives s = 0.7071, which
  // is column 85 in a box 101 wide.
  float const s = std::sin(std::fabs(a) / 2), phi = std::atan2(light.y, light.x);
  column = left + int(0.5f * (1 + s * std::cos(phi)) * float(width - 1));
  row = top + int(0.5f * (1 - s * std::sin(phi)) * float(height - 1));
}

}  // namespace BurnAndTear
