// The standard dab (a quadrant of distances and the four profile curves) and the value of each
// profile at one position of the unit disc.
#include <algorithm>
#include <cmath>
#include <new>

#include "brushengine/dabs/DabProfiles.h"
#include "brushengine/dabs/DabSampling.h"
#include "brushengine/dabs/DabShapes.h"
#include "brushengine/core/HostRecords.h"
#include "raster/math/FixedMath.h"

namespace {

constexpr int kGridSize = 129;  // cells of 1/128 dab radius, the radius included
constexpr int kCurveSize = 4097;

struct StandardDab {
  uint16_t grid[kGridSize][kGridSize];  // row i, column j: about 128 * sqrt(i^2 + j^2)
  uint8_t curves[kCurveCount][kCurveSize];
};
static_assert(sizeof(StandardDab) == 49670);

// Kept for the whole run once built.
StandardDab* the_standard_dab = nullptr;

int32_t Clamp255(double v) { return int32_t(std::clamp(v, 0.0, 255.0)); }

}  // namespace

void build_standard_dab() {
  if (the_standard_dab) return;
  auto* dab = new (std::nothrow) StandardDab{};
  if (!dab) return;
  for (int i = 0; i < kGridSize; ++i)
    for (int j = 0; j < kGridSize; ++j) dab->grid[i][j] = uint16_t(quick_length(short(i), short(j)) >> 9);
  for (int k = 0; k < kCurveCount; ++k)
    for (int i = 0; i < kCurveSize; ++i)
      dab->curves[k][i] =
          uint8_t(std::clamp<int>(trueround(255.0 * kDabCurves[k].value(i / 4096.0)), 0, 255));
  the_standard_dab = dab;
}

const uint8_t* standard_dab_data() { return reinterpret_cast<const uint8_t*>(the_standard_dab); }

const uint8_t* standard_dab_curve(int k) {
  if (!the_standard_dab || k < 1 || k > kCurveCount) return nullptr;
  return the_standard_dab->curves[k - 1];
}

int16_t standard_dab_lookup(int32_t u, int32_t v) {
  u = std::abs(u);
  v = std::abs(v);
  if (u > 65535 || v > 65535 || !the_standard_dab) return 16384;
  const auto& g = the_standard_dab->grid;
  const int i = v >> 9, j = u >> 9;
  const int32_t fv = v & 511, fu = u & 511;
  int32_t a = g[i][j], b = g[i][j + 1];
  if (fv != 0) {
    a += (fv * (g[i + 1][j] - a)) >> 9;
    b += (fv * (g[i + 1][j + 1] - b)) >> 9;
  }
  if (fu != 0) a += ((b - a) * fu) >> 9;
  return int16_t(a);
}

uint8_t GetDabValueAtPosition(int32_t u, int32_t v, int32_t radius, int32_t soft, const uint8_t* rim_table,
                              const uint8_t* curve, int kind, int32_t /*x_squeeze*/, int32_t /*y_squeeze*/) {
  const int32_t d = standard_dab_lookup(u, v);
  if (d > 16383) return 0;
  switch (kind) {
    case 1:
    case 2:
    case 3:
    case 4:
      return curve ? curve[d >> 2] : 0;
    case 5: {
      if (!rim_table) return 0;
      // Distance from the edge, 16.16 pixels, in steps of 1/16 pixel.
      const int64_t e = radius - int64_t(4) * d * radius / 65536;
      const int64_t i = e >> 12;
      if (i < 0) return 0;
      if (i >= kRimTableSize) return 65;
      return rim_table[i];
    }
    case 6: {
      const int64_t d4 = int64_t(4) * d;
      if (d4 < soft) return 255;
      const int64_t value = ((65536 - (d4 - soft) * radius / 65536) * 255) >> 16;
      return uint8_t(std::clamp<int64_t>(value, 0, 255));
    }
    default:
      return 0;
  }
}

uint8_t water_profile(double x, double r) {
  // Small dabs squeeze the full band and the fall to the interior into what they have.
  const double w = r - 1;
  double m = 2, e = 4;
  if (w < 4) {
    m = std::min(w, 2.0);
    e = w;
  }
  if (x >= 0 && x <= 1.3) {
    const double s = (std::sin(x / 1.3 * M_PI - M_PI / 2) + 1) * 0.5 * 255 + 0.5;
    return uint8_t(Clamp255(s) & ~1);
  }
  if (x > 1.3 && x < m) return 255;
  if (x >= m && x < e) {
    const double p = std::pow((x - m) / (e - m), 0.6);
    const double s = ((std::sin(p * M_PI + M_PI / 2) + 1) * 0.75 * 0.5 + 0.25) * 255 + 0.5;
    return uint8_t(Clamp255(s) | 1);
  }
  return 65;
}

void fill_rim_table(uint8_t* rim_table, double r) {
  for (int i = 0; i < kRimTableSize; ++i) rim_table[i] = water_profile(i / 16.0, r);
}

uint8_t GetPencilDabValueAtPosition(int32_t u, int32_t v, double a, double tip_at, double tip_scale,
                                    double tail_scale) {
  if (standard_dab_lookup(u, v) > 16383) return 0;
  const double x = u / 65536.0;
  const double y = std::abs(v / 65536.0);
  double f = 1;
  if (x < tip_at) f = 1 + (a - x) * tail_scale;
  else if (x > tip_at) f = 1 - std::sqrt((x - a) * tip_scale);
  double value = 255 * f;
  const double h = 0.5 * std::sqrt(std::max(0.0, 1 - x * x));
  if (y > h) value *= 1 - (y - h) / h;
  // The grid's distances are approximate: near the edge the factor dips below 0, which must not
  // wrap round to a bright byte.
  return uint8_t(std::lround(std::clamp(value, 0.0, 255.0)));
}

uint8_t GetCapturedDabValueAtPosition(int32_t u, int32_t v, PenPicture pen_picture) {
  if (u < -65536 || u > 65536 || v < -65536 || v > 65536) return 0;
  // The square [-1, 1]^2 covers the whole picture.
  return penpic_get_tmap(pen_picture, ((u + 65536) >> 1) * *glbTessary.penpic_ncols,
                         ((v + 65536) >> 1) * *glbTessary.penpic_nrows);
}
