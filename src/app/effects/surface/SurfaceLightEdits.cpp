#include "app/effects/surface/SurfaceLightEdits.h"

#include <algorithm>
#include <cmath>

#include "effects/surface/SurfaceTexture.h"

namespace surface_editor {

Point sphere_point(const float d[3], const Rect& area) {
  const int W = area.right - area.left, H = area.bottom - area.top;
  double u = 0, v = 0;
  if (d[2] < 0.99999f) {
    const double r = std::sin(std::abs(std::acos(std::clamp(double(d[2]), -1.0, 1.0))) / 2);
    const double phi = std::atan2(double(d[1]), double(d[0]));
    u = r * std::cos(phi), v = r * std::sin(phi);
  }
  return Point{short(int(((1 - v) / 2) * (H - 1)) + area.top),
               short(int(((u + 1) / 2) * (W - 1)) + area.left)};
}

void sphere_direction(short c, short w, const Rect& area, float out[3]) {
  const int W = area.right - area.left, H = area.bottom - area.top;
  double u = 2.0 * (c - area.left) / (W - 1) - 1, v = 1 - 2.0 * (w - area.top) / (H - 1);
  const double rr = u * u + v * v;
  if (rr >= 1) {
    const double k = 0.99 / std::sqrt(rr);
    u *= k, v *= k;
  }
  const double theta = 2 * std::acos(std::sqrt(std::max(0.0, 1 - (u * u + v * v))));
  const double phi = std::atan2(v, u);
  out[0] = float(std::sin(theta) * std::cos(phi));
  out[1] = float(std::sin(theta) * std::sin(phi));
  out[2] = float(std::cos(theta));
}

bool add_light(CEmap& lights, const float d[3]) {
  const int capacity = std::min<int>(lights.max_lights, kMaxLights);
  if (lights.nlights >= capacity) return false;
  lights.lights[lights.nlights++] = illuminant{0, 4, 1.15f, d[0], d[1], d[2], 1, 1, 1};
  return true;
}

short delete_light(CEmap& lights, short current) {
  if (lights.nlights < 2) return current;
  std::copy(lights.lights + current + 1, lights.lights + lights.nlights, lights.lights + current);
  --lights.nlights;
  return std::min<short>(current, short(lights.nlights - 1));
}

short preset_light(CEmap& lights, short current, short preset) {
  if (lights.nlights < 1) return current;
  illuminant kept = lights.lights[current];
  std::copy(lights.lights + current + 1, lights.lights + lights.nlights, lights.lights + current);
  float d[3];
  effects::preset_direction(preset, d);
  const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  kept.x = d[0] / len, kept.y = d[1] / len, kept.z = d[2] / len;
  kept.flags = 0;
  lights.lights[lights.nlights - 1] = kept;
  return short(lights.nlights - 1);
}

}  // namespace surface_editor
