/*
 * Keeps one shared set of spot lights, ambient light and exposure, and multiplies the pixels of a
 * rectangle by the light that reaches them. Before a rendering each light is placed in the
 * rectangle and then given its cone and power terms, and those that shine are gathered. Each row
 * then sets its starting terms and steps them across the columns. These terms are stored in the
 * shared lights, so two renderings must not overlap. The picture and buffer paths differ in where
 * rows come from and in the precision of the row terms.
 */
#include "effects/surface/Lighting.h"

#include <cmath>
#include <new>

#include "effects/core/EffectRows.h"

namespace effects {

LightingState& lighting_state() {
  static LightingState state;
  return state;
}

void init_lights() { lighting_state() = LightingState{}; }

// The returned pointer stays valid while other lights are added, since list nodes do not move, and
// dies with term_lights or init_lights. Null means no memory, with the list unchanged. A direction
// of (3, 0, 4) has length 5 and is stored as (0.6, 0, 0.8).
lighting_record* create_light(float x, float y, float dist, float vx, float vy, float vz, float spread,
                              float brightness, uint32_t color) {
  std::list<lighting_record>& list = lights();
  try {
    list.emplace_front();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  lighting_record& l = list.front();
  const float length = std::sqrt(vx * vx + vy * vy + vz * vz);
  const float scale = length != 0 ? 1.0f / length : 1.0f;
  l.x = x, l.y = y, l.dist = dist;
  l.vx = vx * scale, l.vy = vy * scale, l.vz = vz * scale;
  l.spread = spread, l.brightness = brightness, l.color = color;
  return &l;
}

void term_lights() { lights().clear(); }

// Must run before update_dependents, which reads the target and reach set here. With left 100 and
// right 300, x = 0.5 aims at column 200 and dist = 1 gives a reach of 200. Reach follows the width
// alone, so the height does not alter the light's distance.
void update_rectangle_dependents(lighting_record* l, const Rect* rect) {
  const float width = float(rect->right - rect->left), height = float(rect->bottom - rect->top);
  l->target_x = float(rect->left) + l->x * width;
  l->target_y = float(rect->top) + l->y * height;
  l->reach = l->dist * width;
}

void update_dependents(lighting_record* l) {
  constexpr float kByte = 0.003921569f;
  l->light_x = l->target_x + l->vx * l->reach;
  l->light_y = l->target_y + l->vy * l->reach;
  l->light_z = l->vz * l->reach;
  l->cos_spread = std::cos(l->spread);
  l->light_z_sq = l->light_z * l->light_z;
  l->light_z_vz = l->light_z * l->vz;
  // Scales the falloff so that the aimed-at point gets exactly the light's power. With a unit
  // direction the distance there is reach and the cosine 1, so LightRow's weight is (1 / reach^3)
  // * (vz * reach) * (1 - cos_spread) * norm, which comes to 1.
  l->norm = (l->reach * l->reach / (l->light_z / l->reach)) / (1.0f - l->cos_spread);
  const float scale = l->brightness * kByte;
  l->red_power = float(l->color >> 16 & 0xFF) * scale;
  l->green_power = float(l->color >> 8 & 0xFF) * scale;
  l->blue_power = float(l->color & 0xFF) * scale;
  // A spread so small that its cosine rounds to 1 divides by zero above, and a reach of zero gives
  // NaN; both fail the finite test.
  l->shines = l->vz > 0 && std::isfinite(l->norm);
}

// The top byte passes through untouched. With exposure 1 and a total of 1.5, a channel of 100
// becomes 150 and one of 200 is held at 255.
uint32_t lit_pixel(uint32_t pixel, float red, float green, float blue, float exposure) {
  auto channel = [exposure](uint32_t v, float total) -> uint32_t {
    const float out = float(v) * total * exposure;
    if (!(out >= 0)) return 0;  // NaN too
    if (out > 255) return 255;
    return uint32_t(out + 0.5f);
  };
  return (pixel & 0xFF000000u) | channel(pixel >> 16 & 0xFF, red) << 16 |
         channel(pixel >> 8 & 0xFF, green) << 8 | channel(pixel & 0xFF, blue);
}

namespace {

// Lights that shine, with their derived fields for `rect`.
void Prepare(const Rect& rect, std::vector<lighting_record*>& out) {
  out.clear();
  for (lighting_record& l : lights()) {
    update_rectangle_dependents(&l, &rect);
    update_dependents(&l);
    if (l.shines) out.push_back(&l);
  }
}

// The row terms of every light for row `r` from column `left`, in the precision `Real` gives.
template <class Real>
void RowTerms(const std::vector<lighting_record*>& shining, short r, short left) {
  // Starting afresh from the row number keeps the rounding of the stepped terms from building up
  // down the picture. LightRow leaves scan_dx and scan_neg_dot past the row's end, so this must
  // precede each call of it.
  for (lighting_record* l : shining) {
    const Real dy = Real(l->light_y) - Real(r);
    const Real dx = Real(l->light_x) - Real(left);
    l->scan_dy = float(dy);
    l->scan_dyz2 = float(dy * dy + Real(l->light_z_sq));
    l->scan_neg_dot = float(-(dx * Real(l->vx) + dy * Real(l->vy) + Real(l->light_z_vz)));
    l->scan_dx = float(dx);
  }
}

// The channel totals and each light's stepped terms of one row.
struct RowScratch {
  std::vector<float> red, green, blue, dx, neg_dot;
  explicit RowScratch(size_t n) : red(n), green(n), blue(n), dx(n), neg_dot(n) {}
};

// One row in place. Each light's terms are stepped along the row as they always are (the dot
// product grows by vx, the distance in x falls by 1 per pixel), then its light is added to every
// pixel's totals in one pass without branches, lights in list order.
void LightRow(const std::vector<lighting_record*>& shining, uint32_t* row, short count, RowScratch& t) {
  const LightingState& s = lighting_state();
  const size_t n = size_t(count);
  std::fill_n(t.red.data(), n, s.red_ambient);
  std::fill_n(t.green.data(), n, s.green_ambient);
  std::fill_n(t.blue.data(), n, s.blue_ambient);
  for (lighting_record* l : shining) {
    float sdx = l->scan_dx, snd = l->scan_neg_dot;
    for (size_t i = 0; i < n; ++i) {
      t.dx[i] = sdx, t.neg_dot[i] = snd;
      snd += l->vx;
      sdx -= 1.0f;
    }
    l->scan_dx = sdx, l->scan_neg_dot = snd;
    const float dyz2 = l->scan_dyz2, cs = l->cos_spread, lz = l->light_z, norm = l->norm;
    const float rp = l->red_power, gp = l->green_power, bp = l->blue_power;
    const float* dx = t.dx.data();
    const float* nd = t.neg_dot.data();
    float* red = t.red.data();
    float* green = t.green.data();
    float* blue = t.blue.data();
    for (size_t i = 0; i < n; ++i) {
      // The weight is inverse square falloff times the slant lz * inv, times how far the pixel's
      // cosine k exceeds the cone's edge. With cs = 0.5, a pixel at k = 0.75 gets half of what k =
      // 1 would give at the same distance and height.
      const float d2 = dx[i] * dx[i] + dyz2;
      const float inv = float(1.0 / std::sqrt(double(d2)));
      const float k = -nd[i] * inv;
      // Outside the cone (k below cs) nothing; at the light itself (no distance) the full power.
      const float w = d2 > 0 ? inv * inv * inv * lz * std::max(k - cs, 0.0f) * norm : 1.0f;
      red[i] += w * rp, green[i] += w * gp, blue[i] += w * bp;
    }
  }
  for (size_t i = 0; i < n; ++i) row[i] = lit_pixel(row[i], t.red[i], t.green[i], t.blue[i], s.exposure);
}

}  // namespace

bool compute_lighting(picture* pic, const Rect* rect, bool use_mask) {
  // An empty rectangle counts as success, and the sizes below can then be cast to size_t without
  // wrapping.
  if (rect->right - rect->left < 1 || rect->bottom - rect->top < 1) return true;
  std::vector<lighting_record*> shining;
  Prepare(*rect, shining);
  RowScratch scratch{size_t(rect->right - rect->left)};
  return effect_rows(pic, *rect, use_mask, false, kLightingProgressTitle,
                     [&](uint32_t* row, short y, short left, short count) {
                       RowTerms<float>(shining, y, left);
                       LightRow(shining, row, count, scratch);
                     });
}

void compute_subsamples(const uint32_t* source, uint32_t* destination, short rows, short columns, bool) {
  if (rows < 1 || columns < 1) return;
  const Rect rect{0, 0, rows, columns};
  std::vector<lighting_record*> shining;
  Prepare(rect, shining);
  RowScratch scratch{size_t(columns)};
  for (short r = 0; r < rows; ++r) {
    const size_t at = size_t(r) * size_t(columns);
    uint32_t* row = destination + at;
    // LightRow works in place, so the source row is copied first; when both buffers are the same
    // one the copy is skipped.
    if (row != source + at)
      for (short i = 0; i < columns; ++i) row[i] = source[at + size_t(i)];
    RowTerms<double>(shining, r, 0);
    LightRow(shining, row, columns, scratch);
  }
}

}  // namespace effects
