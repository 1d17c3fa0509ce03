#include "builtins/edges/EdgeLighting.h"

#include <algorithm>
#include <cmath>

#include "builtins/edges/EdgeGeometry.h"

namespace BurnAndTear {

LightVector light_from_xy(float x, float y) {
  float z = 0;
  float const r2 = x * x + y * y;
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
  x = width > 1 ? 2.f * float(column - left) / float(width - 1) - 1 : 0.f;
  y = height > 1 ? 1 - 2.f * float(row - top) / float(height - 1) : 0.f;
}

void light_angles(LightVector const& light, int& direction, int& height) {
  direction = 180 - ((AngleOfXY(light.x, -light.y) + 180) % 360);
  height = AngleOfXY(hypotenuse_float(light.x, light.y), light.z);
}

EmapEntry emap_compute_lighting(EmapLight const& light, float nx, float ny, float nz) {
  LightVector const& l = light.l;
  float const dot = nx * l.x + ny * l.y + nz * l.z;
  float const k = dot >= 0 ? dot * light.brightness : 0.f;
  float const hx = l.x, hy = l.y, hz = l.z + 1;
  float const t = nx * hx + ny * hy + nz * hz;
  float specular = 0;
  if (t >= 0 && t * t >= 1e-10f) {
    float const s = t * t / (hx * hx + hy * hy + hz * hz);
    specular = s;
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

}  // namespace BurnAndTear
