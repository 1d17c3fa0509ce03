#include "outside/lumivane/Emap.h"

#include <algorithm>
#include <cmath>

namespace {

struct Vec3 {
  float x, y, z;
};

Vec3 normalised(Vec3 v) {
  float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (len <= 0.0f) return {0.0f, 0.0f, 1.0f};
  return {v.x / len, v.y / len, v.z / len};
}

float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Light reaching a surface with normal nrm, per channel: diffuse and highlight.
struct Received {
  float diffuse[3];
  float highlight[3];
};

Received receive(const std::vector<CLight>& lights, Vec3 nrm) {
  Received r{{0, 0, 0}, {0, 0, 0}};
  const Vec3 viewer{0.0f, 0.0f, 1.0f};
  for (const CLight& l : lights) {
    Vec3 to_light = normalised({l.x, l.y, l.z});
    float d = std::max(0.0f, dot(nrm, to_light)) * l.diffuse;
    Vec3 half = normalised({to_light.x + viewer.x, to_light.y + viewer.y, to_light.z + viewer.z});
    float s = 0.0f;
    if (l.specular > 0.0f && dot(nrm, to_light) > 0.0f)
      s = l.specular * std::pow(std::max(0.0f, dot(nrm, half)), l.shininess);
    const float colour[3] = {l.red, l.green, l.blue};
    for (int c = 0; c < 3; ++c) {
      r.diffuse[c] += d * colour[c];
      r.highlight[c] += s * colour[c];
    }
  }
  return r;
}

}  // namespace

CEmap::CEmap() {
  const CLight upper_left{-0.5f, -0.5f, 0.70710678f, 1.0f, 1.0f, 1.0f, 1.0f, 0.35f, 24.0f};
  lights_.push_back(upper_left);
  Build();
}

CEmap::CEmap(const CLight* lights, int count, float ambient) {
  ambient_ = std::max(ambient, 0.01f);
  SetLights(lights, count);
}

void CEmap::SetLights(const CLight* lights, int count) {
  lights_.assign(lights, lights + std::max(count, 0));
  Build();
}

void CEmap::SetAmbient(float ambient) {
  ambient_ = std::max(ambient, 0.01f);
  Build();
}

uint32_t CEmap::PackNormal(float nx, float ny) {
  auto q = [](float v) {
    v = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
    return uint32_t(uint16_t(int16_t(int32_t(v + (v >= 0.0f ? 0.5f : -0.5f)))));
  };
  return q(ny) << 16 | q(nx);
}

void CEmap::Build() {
  if (!lights_.empty()) {
    const CLight& key = lights_.front();
    Vec3 dir = normalised({key.x, key.y, key.z});
    const float parts[3] = {dir.x, dir.y, dir.z};
    for (int i = 0; i < 3; ++i) light_components[i] = int16_t(std::lround(parts[i] * 4096.0f));
  }
  map_.assign(size_t(kSide) * kSide, Entry{});
  const Received flat = receive(lights_, {0.0f, 0.0f, 1.0f});
  float flat_total[3];
  for (int c = 0; c < 3; ++c) flat_total[c] = ambient_ + flat.diffuse[c];

  for (int iy = 0; iy < kSide; ++iy) {
    for (int ix = 0; ix < kSide; ++ix) {
      float nx = float(ix - 128) / 128.0f;
      float ny = float(iy - 128) / 128.0f;
      float planar = nx * nx + ny * ny;
      if (planar > 1.0f) {
        float s = 1.0f / std::sqrt(planar);
        nx *= s;
        ny *= s;
        planar = 1.0f;
      }
      Vec3 nrm{nx, ny, std::sqrt(std::max(0.0f, 1.0f - planar))};
      Received here = receive(lights_, nrm);
      uint32_t gain = 0, shine = 0;
      for (int c = 0; c < 3; ++c) {
        float g = (ambient_ + here.diffuse[c]) / flat_total[c];
        uint32_t gi = uint32_t(std::clamp(std::lround(g * 256.0f), 0L, 1023L));
        float h = std::max(0.0f, here.highlight[c] - flat.highlight[c]);
        uint32_t hi = uint32_t(std::clamp(std::lround(h * 255.0f), 0L, 255L));
        gain |= gi << (20 - 10 * c);
        shine |= hi << (16 - 8 * c);
      }
      map_[size_t(iy) * kSide + ix] = Entry{gain, shine};
    }
  }
}

void CEmap::compute_normals(const uint32_t* depth, const uint32_t* depth_before, uint32_t* normal,
                            uint32_t depth_beside, short n) const {
  const float k = DepthScale();
  int32_t left = int32_t(depth_beside & 0xFFFFFF);
  for (int i = 0; i < n; ++i) {
    int32_t h = int32_t(depth[i] & 0xFFFFFF);
    int32_t above = int32_t(depth_before[i] & 0xFFFFFF);
    float gx = float(left - h) * k;
    float gy = float(above - h) * k;
    float inv = 1.0f / std::sqrt(gx * gx + gy * gy + 1.0f);
    normal[i] = PackNormal(gx * inv, gy * inv);
    left = h;
  }
}

uint32_t CEmap::xrender_shade(const int16_t normal[2], const photvecent* /*rt*/,
                              const uint16_t colour[3]) const {
  // To the packed normal's unit (1/32767), y turned to point down as there.
  auto to_packed = [](int v, int sign) {
    v = std::clamp(v, -2047, 2047) * sign;
    return int16_t(std::clamp(int(std::lround(float(v) * 32767.0f / kNormalUnit)), -32767, 32767));
  };
  const int16_t nx = to_packed(normal[0], 1), ny = to_packed(normal[1], -1);
  const Entry& e = map_[size_t(Cell(ny)) * kSide + Cell(nx)];
  uint32_t out = 0;
  for (int ch = 0; ch < 3; ++ch) {
    uint32_t v = std::min<uint32_t>(colour[ch] >> 4, 255);
    uint32_t g = (e.gain >> (20 - 10 * ch)) & 0x3FF;
    uint32_t s = (e.highlight >> (16 - 8 * ch)) & 0xFF;
    out |= std::min<uint32_t>(255, ((v * g + 128) >> 8) + s) << (16 - 8 * ch);
  }
  return out;
}

void CEmap::render_shaded(const uint32_t* colour, const uint32_t* normal, uint32_t* result, short n) const {
  for (int i = 0; i < n; ++i) {
    uint32_t nw = normal[i];
    const Entry& e = map_[size_t(Cell(int16_t(nw >> 16))) * kSide + Cell(int16_t(nw & 0xFFFF))];
    uint32_t c = colour[i];
    uint32_t out = c & 0xFF000000u;
    for (int ch = 0; ch < 3; ++ch) {
      uint32_t v = (c >> (16 - 8 * ch)) & 0xFF;
      uint32_t g = (e.gain >> (20 - 10 * ch)) & 0x3FF;
      uint32_t s = (e.highlight >> (16 - 8 * ch)) & 0xFF;
      uint32_t r = std::min<uint32_t>(255, ((v * g + 128) >> 8) + s);
      out |= r << (16 - 8 * ch);
    }
    result[i] = out;
  }
}
