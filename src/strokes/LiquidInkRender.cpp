// A liquid-ink layer's visible image drawn from its ink planes: the ink height is cut at the
// layer's threshold by marching squares over the 2 x 2 corners of every pixel, the covered share
// of the pixel becomes its opacity, and the ink colour shows through it, lit as a relief when the
// layer has an amount.
#include <cmath>
#include <cstring>
#include <new>
#include <algorithm>
#include <utility>

#include "picture/model/Canvas.h"
#include "picture/records/RectOps.h"
#include "raster/math/FixedMath.h"
#include "strokes/EmapImpasto.h"
#include "strokes/MediaLayers.h"

namespace {

// Where between p and q the height crosses t, as the share of the way from p.
// 1.0 in 4.12 fixed point.
constexpr float kNormalOne = 4096.0f;

float GetHeightDeltaFrac(float p, float q, float t) { return (p - t) / (p - q); }
// The transparency of a pixel covered by the share f.
uint32_t GetMaskGivenFrac(float f) { return uint32_t(uint16_t(myround((1.0f - f) * 255.0f))) & 0xFF; }

// The covered share of a pixel by its case (bit 0 a, 1 b, 2 c, 3 d above the threshold): a the
// top-left corner, b top-right, c bottom-left, d bottom-right.
float covered(int kase, float a, float b, float c, float d, float t) {
  auto H = [t](float p, float q) { return GetHeightDeltaFrac(p, q, t); };
  switch (kase) {
    case 1:
      return H(a, b) * H(a, c) * 0.5f;
    case 2:
      return H(b, a) * H(b, d) * 0.5f;
    case 3:
      return (H(a, c) + H(b, d)) * 0.5f;
    case 4:
      return H(c, a) * H(c, d) * 0.5f;
    case 5:
      return (H(a, b) + H(c, d)) * 0.5f;
    case 6:
      return H(b, a) * H(b, d) * 0.5f + H(c, a) * H(c, d) * 0.5f;
    case 7:
      return 1.0f - H(d, b) * H(d, c) * 0.5f;
    case 8:
      return H(d, b) * H(d, c) * 0.5f;
    case 9:
      return H(a, b) * H(a, c) * 0.5f + H(d, b) * H(d, c) * 0.5f;
    case 10:
      return (H(b, a) + H(d, c)) * 0.5f;
    case 11:
      return 1.0f - H(c, a) * H(c, d) * 0.5f;
    case 12:
      return (H(c, a) + H(d, b)) * 0.5f;
    case 13:
      return 1.0f - H(b, a) * H(b, d) * 0.5f;
    case 14:
      return 1.0f - H(a, b) * H(a, c) * 0.5f;
    default:
      return 1.0f;
  }
}

// Heights of row y, columns left .. right (right included), each moved away from the threshold by
// the square root of its distance so that the edge stays sharp; at the layer's right edge the
// missing column repeats the last one.
void read_heights(picture_database const& plane, short y, short left, short right, short width, float t,
                  float* out) {
  short const n = short(right - left + 1);
  short const read = right == width ? short(n - 1) : n;
  static_assert(sizeof(float) == sizeof(uint32_t));
  plane->pb_get(y, left, read, reinterpret_cast<uint32_t*>(out));
  if (read < n) out[n - 1] = out[n - 2];
  for (short i = 0; i < n; ++i) {
    float const h = out[i];
    out[i] = h > t ? t + std::sqrt(h - t) : t - std::sqrt(t - h);
  }
}

}  // namespace

uint32_t liquid_ink_layer::texture_point(float a, float b, float c, uint32_t colour) const {
  canvas const* doc = canvas::main_buffer;
  if (!doc || !doc->impasto) return colour;
  float const gx = (b - a) * amount, gy = (c - a) * amount;
  float const r = 1.0f / std::sqrt(gx * gx + gy * gy + 1.0f);
  // The surface normal in 4.12 fixed point; x points right, y toward the top, z (4096 r) implied.
  float const s = kNormalOne * r;
  int16_t const normal[2] = {int16_t(int32_t(-gx * s)), int16_t(int32_t(gy * s))};
  uint16_t const rgb[3] = {uint16_t(((colour >> 16) & 0xFF) << 4), uint16_t(((colour >> 8) & 0xFF) << 4),
                           uint16_t((colour & 0xFF) << 4)};
  return doc->impasto->xrender_shade(normal, &shading, rgb, kNormalOne) & 0xFFFFFFu;
}

void liquid_ink_layer::m2d_draw_R(const Rect* r) {
  if (!color_db.valid() || !depth_db.valid() || !mask_db.valid()) return;
  if (!assure_private_buffers()) return;
  Rect const whole{0, 0, height, width};
  Rect a = r ? *r
             : Rect{short(bounds.top - origin_v), short(bounds.left - origin_h),
                    short(bounds.bottom - origin_v), short(bounds.right - origin_h)};
  if (!sect_rect(a, whole, &a)) return;
  if (canvas* doc = canvas::main_buffer; doc && !doc->impasto) {
    if (auto* lighting = new (std::nothrow) emap_impasto) {
      lighting->init_lightvec();
      lighting->compute_map();
      doc->impasto = lighting;
    }
  }

  // The two rolling rows of heights and the row of pixels, shared by all liquid-ink layers.
  auto* above = reinterpret_cast<float*>(gRowVal1);
  auto* below = reinterpret_cast<float*>(gRowVal2);
  uint32_t* row = gScanBuf;
  short const n = short(a.right - a.left);
  float const t = threshold;
  read_heights(depth_db, a.top, a.left, a.right, width, t, above);
  for (short y = a.top; y < a.bottom; ++y) {
    if (y + 1 < height) read_heights(depth_db, short(y + 1), a.left, a.right, width, t, below);
    else std::copy(above, above + n + 1, below);
    mask_db->pb_get(y, a.left, n, row);
    for (short x = 0; x < n; ++x) {
      float const ha = above[x], hb = above[x + 1];
      float const hc = below[x], hd = below[x + 1];
      int const kase = (ha > t) | (hb > t) << 1 | (hc > t) << 2 | (hd > t) << 3;
      uint32_t& pixel = row[x];
      if (kase == 0) {
        pixel |= 0xFF000000u;
        continue;
      }
      uint32_t const opacity = GetMaskGivenFrac(covered(kase, ha, hb, hc, hd, t)) << 24;
      uint32_t const colour = amount > 0 ? texture_point(ha, hb, hc, pixel & 0xFFFFFFu) : pixel & 0xFFFFFFu;
      pixel = opacity | colour;
    }
    color_db->pb_put(y, a.left, n, row);
    std::swap(above, below);
  }
}
