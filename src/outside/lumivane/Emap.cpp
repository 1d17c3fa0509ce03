/*
 * Turns a set of lights into tables indexed by surface normal, so that shading a pixel takes a
 * lookup instead of a sum over lights. init_lightvec converts the light settings into working
 * lights, and Build must run after a change to these or to the ambient level, since the shading
 * calls read the finished tables. compute_normals makes packed normals from depth rows for
 * render_shaded to use with a colour run, while xrender_shade takes one unpacked normal at a time.
 * get_emap interpolates in a map that its caller supplies.
 */
#include "outside/lumivane/Emap.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

struct Vec3 {
  float x, y, z;
};

// A zero vector becomes one pointing at the viewer, which avoids a division by zero.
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

// Sums the lights for a unit normal, with the viewer straight above the canvas. A highlight peaks
// where the normal lies halfway between light and viewer. It is skipped on surfaces turned away
// from the light, where the halfway vector alone could still give a glint. The sums are not
// limited here; the callers clamp what they store.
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
  nlights = 1;
  lights[0] = illuminant{0, 4, 1.0f, -0.5f, 0.5f, 0.70710678f, 1.0f, 1.0f, 1.0f};
  // The working lights must exist before compute_map, which reads lights_ and not the settings in
  // lights.
  init_lightvec();
  compute_map();
}

// Refills lights_ only; the tables keep their old contents until compute_map runs.
void CEmap::init_lightvec() {
  lights_.clear();
  const int n = std::clamp<int>(nlights, 0, kMaxLights);
  const float shine_share = std::clamp(float(shine) / 4096.0f, 0.0f, 1.0f);
  for (int i = 0; i < n; ++i) {
    const illuminant& l = lights[i];
    const float strength = l.brightness * exposure;
    // The shading's y points down the picture; a light's y points up.
    const float sharpness = float(2 << std::clamp<int>(l.conc, 0, 7));
    // The exponent doubles with each step of conc, from 2 at 0 to 256 at 7, so conc 4 gives 32. A
    // higher exponent makes a smaller, sharper highlight.
    lights_.push_back(
        CLight{l.x, -l.y, l.z, l.red, l.green, l.blue, strength, strength * shine_share, sharpness});
  }
}

// Reports running out of memory as false; SetLights and SetAmbient let the exception through to
// their caller.
bool CEmap::compute_map() {
  try {
    Build();
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool CEmap::get_clone_color(long, long, short*) { return false; }

CEmap::CEmap(const CLight* given, int count, float ambient) {
  // The floor keeps the divisor in Build above zero when no light reaches the flat canvas. It is
  // set before SetLights because that call already builds the tables.
  ambient_ = std::max(ambient, 0.01f);
  SetLights(given, count);
}

// Replaces the working lights directly, so a later init_lightvec discards them. Their y must
// already point down the picture, since no flip happens here. A negative count means no lights.
void CEmap::SetLights(const CLight* given, int count) {
  lights_.assign(given, given + std::max(count, 0));
  Build();
}

void CEmap::SetAmbient(float ambient) {
  ambient_ = std::max(ambient, 0.01f);
  Build();
}

// x goes in the low half and y in the high half, each a signed 16-bit value with 1.0 as 32767. The
// half added before truncation rounds away from zero: -0.5 scales to -16383.5 and is stored as
// -16384, or 0xC000.
uint32_t CEmap::PackNormal(float nx, float ny) {
  auto q = [](float v) {
    v = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
    return uint32_t(uint16_t(int16_t(int32_t(v + (v >= 0.0f ? 0.5f : -0.5f)))));
  };
  return q(ny) << 16 | q(nx);
}

void CEmap::Build() {
  BuildLightingMap();
  // Without lights, light_components keeps its earlier values.
  if (!lights_.empty()) {
    const CLight& key = lights_.front();
    Vec3 dir = normalised({key.x, key.y, key.z});
    const float parts[3] = {dir.x, dir.y, dir.z};
    for (int i = 0; i < 3; ++i) light_components[i] = int16_t(std::lround(parts[i] * 4096.0f));
  }
  map_.assign(size_t(kSide) * kSide, Entry{});
  // Gains are measured against the flat canvas, so the entry for a flat normal holds a gain of
  // 256, meaning one, and no highlight: unrelieved paint keeps its colour.
  const Received flat = receive(lights_, {0.0f, 0.0f, 1.0f});
  float flat_total[3];
  for (int c = 0; c < 3; ++c) flat_total[c] = ambient_ + flat.diffuse[c];

  for (int iy = 0; iy < kSide; ++iy) {
    for (int ix = 0; ix < kSide; ++ix) {
      float nx = float(ix - 128) / 128.0f;
      float ny = float(iy - 128) / 128.0f;
      float planar = nx * nx + ny * ny;
      // Corners of the grid lie outside the unit disc. They are pulled back to the rim in the same
      // direction, so a lookup that lands there still finds a sensible entry.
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
        // A gain has ten bits per channel, the first channel highest, and so stops at 1023, just
        // under four times. Highlights have eight bits each.
        gain |= gi << (20 - 10 * c);
        shine |= hi << (16 - 8 * c);
      }
      map_[size_t(iy) * kSide + ix] = Entry{gain, shine};
    }
  }
}

// Slopes come from the left and upper neighbours: depth_beside is the word left of the run,
// depth_before the row above. A higher left neighbour gives a positive x, so the normal leans
// right, downhill; equal heights give 0, 0. The top byte of each word is masked off because it is
// not height.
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

uint32_t CEmap::xrender_shade(const int16_t normal[2], const photvecent* /*rt*/, const uint16_t colour[3],
                              float unit) const {
  // To the packed normal's unit (1/32767), y turned to point down as there.
  const int limit = int(unit) + 15;
  auto to_packed = [unit, limit](int v, int sign) {
    v = std::clamp(v, -limit, limit) * sign;
    return int16_t(std::clamp(int(std::lround(float(v) * 32767.0f / unit)), -32767, 32767));
  };
  // With unit 4096, a component of 2048 becomes 16384. A slight overshoot of the unit passes the
  // first clamp and ends at 32767 in the second.
  const int16_t nx = to_packed(normal[0], 1), ny = to_packed(normal[1], -1);
  const Entry& e = map_[size_t(Cell(ny)) * kSide + Cell(nx)];
  uint32_t out = 0;
  for (int ch = 0; ch < 3; ++ch) {
    uint32_t v = std::min<uint32_t>(colour[ch] >> 4, 255);
    uint32_t g = (e.gain >> (20 - 10 * ch)) & 0x3FF;
    uint32_t s = (e.highlight >> (16 - 8 * ch)) & 0xFF;
    // A colour of 100 with gain 384 gives (38400 + 128) >> 8 = 150, and a highlight of 20 makes
    // 170. The top byte of the result stays 0.
    out |= std::min<uint32_t>(255, ((v * g + 128) >> 8) + s) << (16 - 8 * ch);
  }
  return out;
}

uint32_t CEmap::xrender_shade(const int16_t normal[2], int16_t specular, int16_t diffuse, int16_t,
                              const uint16_t colour[3], float unit) const {
  const int limit = int(unit) + 15;
  auto to_packed = [unit, limit](int v, int sign) {
    v = std::clamp(v, -limit, limit) * sign;
    return int16_t(std::clamp(int(std::lround(float(v) * 32767.0f / unit)), -32767, 32767));
  };
  const int16_t nx = to_packed(normal[0], 1), ny = to_packed(normal[1], -1);
  const Entry& e = map_[size_t(Cell(ny)) * kSide + Cell(nx)];
  uint32_t out = 0;
  for (int ch = 0; ch < 3; ++ch) {
    const int v = std::min<int>(colour[ch] >> 4, 255);
    // Moves the gain from 256, no change, at diffuse 0 to the table's value at 4096: gain 384 at
    // diffuse 2048 gives 320. Values outside that range extrapolate and can go negative, hence the
    // floor at zero below.
    const int g = 256 + (int((e.gain >> (20 - 10 * ch)) & 0x3FF) - 256) * diffuse / 4096;
    const int s = int((e.highlight >> (16 - 8 * ch)) & 0xFF) * specular / 4096;
    out |= uint32_t(std::clamp(((v * std::max(g, 0) + 128) >> 8) + s, 0, 255)) << (16 - 8 * ch);
  }
  return out;
}

// Each pixel's colour and normal are read before its result is written, so result may be the same
// row as either. The colour's top byte passes through unchanged.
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

void CEmap::BuildLightingMap() {
  // At least 3, so that centre is 1 or more and can divide below.
  const int n = std::max<int>(map_size, 3);
  std::vector<emap_entry> built(size_t(n) * size_t(n));
  const int centre = (n - 1) / 2;
  // Terms relative to a normal that faces every light fully: the brightest a surface can be lit.
  float strongest = ambient_;
  for (const CLight& l : lights_) strongest += std::max(0.0f, l.diffuse);
  const float colour_share = std::clamp(float(picture) / 4096.0f, 0.0f, 1.0f) / std::max(strongest, 0.01f);
  auto term = [](float v) { return uint16_t(std::clamp(std::lround(v * 4096.0f), 0L, 65535L)); };
  for (int row = 0; row < n; ++row) {
    for (int col = 0; col < n; ++col) {
      float nx = float(col - centre) / float(centre), ny = float(row - centre) / float(centre);
      float planar = nx * nx + ny * ny;
      if (planar > 1.0f) {
        const float s = 1.0f / std::sqrt(planar);
        nx *= s, ny *= s, planar = 1.0f;
      }
      // Rows of this map run upwards while the working lights' y points down, hence -ny.
      const Received got = receive(lights_, {nx, -ny, std::sqrt(std::max(0.0f, 1.0f - planar))});
      float white = 0.0f;
      for (int c = 0; c < 3; ++c) white = std::max(white, got.highlight[c]);
      built[size_t(row) * size_t(n) + size_t(col)] = emap_entry{
          term(white), term((ambient_ + got.diffuse[0]) * colour_share),
          term((ambient_ + got.diffuse[1]) * colour_share), term((ambient_ + got.diffuse[2]) * colour_share)};
    }
  }
  // Swapped in only when complete, so a failed allocation above leaves the old map with its
  // matching size and centre.
  map.swap(built);
  map_size = int16_t(n);
  map_centre = int16_t(centre);
}

// Blends the four entries around point, whose coordinates run from -4096 to 4096 with 0 at the
// centre. A null map or a size below 2 gives zeros.
void CEmap::get_emap(const emap_entry* m, int16_t size, int16_t centre, const int16_t point[2],
                     emap_entry* out) {
  if (!m || size < 2 || !out) {
    if (out) *out = emap_entry{0, 0, 0, 0};
    return;
  }
  // Cell and 12-bit fraction of one coordinate; the far end falls into the last cell.
  auto cell = [size, centre](int v, int& index, int& frac) {
    v = std::clamp(v, -4096, 4096);
    // With size 5 and centre 2, 4096 scales to 8191: cell 3, fraction 4095, almost the last entry.
    // Without the 1 taken off, the index would be clamped from 4 to 3 with fraction 0, a whole
    // entry short.
    int scaled = v * centre - (v == 4096 ? 1 : 0);
    index = std::clamp(centre + (scaled >> 12), 0, size - 2);
    frac = scaled & 4095;
  };
  int col, fx, row, fy;
  cell(point[0], col, fx);
  cell(point[1], row, fy);
  const emap_entry* p = m + size_t(row) * size_t(size) + size_t(col);
  const emap_entry* q = p + size;
  auto lerp = [](int a, int b, int f) { return a + (((b - a) * f) >> 12); };
  auto one = [&](uint16_t emap_entry::*term) {
    const int left = lerp(p->*term, q->*term, fy), right = lerp(p[1].*term, q[1].*term, fy);
    return uint16_t(std::clamp(lerp(left, right, fx), 0, 65535));
  };
  *out = emap_entry{one(&emap_entry::w), one(&emap_entry::r), one(&emap_entry::g), one(&emap_entry::b)};
}
