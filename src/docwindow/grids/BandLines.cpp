#include "docwindow/grids/BandLines.h"

#include <algorithm>
#include <cmath>

namespace {

uint32_t Mix(uint32_t under, uint32_t over, double cover) {
  if (cover >= 1) return (under & 0xFF000000u) | (over & 0x00FFFFFFu);
  auto const k = unsigned(cover * 256);
  uint32_t out = under & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    unsigned const a = (under >> shift) & 255, b = (over >> shift) & 255;
    out |= ((a * (256 - k) + b * k) >> 8) << shift;
  }
  return out;
}

double Clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// How much of the pixel centred at `at` (covering at - 0.5 to at + 0.5) lies in [from, to).
double Overlap(double at, double from, double to) {
  return Clamp01(std::min(at + 0.5, to) - std::max(at - 0.5, from));
}

// A horizontal or vertical line, the grid's and the guides' own case: each pixel row (or column)
// across it has one coverage, and the run between its ends is filled at that coverage.
void AxisLine(BandPixels const& band, double x1, double y1, double x2, double y2, double thickness,
              uint32_t colour) {
  bool const horizontal = y1 == y2;
  double const half = std::max(thickness, 0.0) / 2;
  // Across: the line covers [c - half, c + half); along: [a - 0.5, b - 0.5), as the general case.
  double const c = horizontal ? y1 : x1;
  double a = horizontal ? x1 : y1, b = horizontal ? x2 : y2;
  if (a > b) std::swap(a, b);
  int const across_limit = horizontal ? band.rows : band.width,
            along_limit = horizontal ? band.width : band.rows;
  int const c0 = std::max(0, int(std::floor(c - half - 1))),
            c1 = std::min(across_limit - 1, int(std::ceil(c + half + 1)));
  int const a0 = std::max(0, int(std::floor(a - 1))), a1 = std::min(along_limit - 1, int(std::ceil(b)));
  if (c0 > c1 || a0 > a1) return;
  uint32_t const bits = colour & 0x00FFFFFFu;
  for (int k = c0; k <= c1; ++k) {
    double const across = Overlap(k, c - half, c + half);
    if (across <= 0) continue;
    // The whole pixels of the run, and the two ends at their own coverage.
    int const full0 = std::max(a0, int(std::ceil(a - 1e-9))),
              full1 = std::min(a1, int(std::floor(b - 1 + 1e-9)));
    auto const pixel = [&](int i) -> uint32_t& {
      return horizontal ? band.pixels[long(k) * band.stride + i] : band.pixels[long(i) * band.stride + k];
    };
    for (int i = a0; i <= a1 && i < full0; ++i) {
      double const cover = across * Overlap(i, a - 0.5, b - 0.5);
      if (cover > 0) pixel(i) = Mix(pixel(i), colour, cover);
    }
    if (across >= 1) {
      if (horizontal) {
        uint32_t* row = band.pixels + long(k) * band.stride;
        for (int i = full0; i <= full1; ++i) row[i] = (row[i] & 0xFF000000u) | bits;
      } else {
        for (int i = full0; i <= full1; ++i) {
          uint32_t& p = band.pixels[long(i) * band.stride + k];
          p = (p & 0xFF000000u) | bits;
        }
      }
    } else {
      for (int i = full0; i <= full1; ++i) pixel(i) = Mix(pixel(i), colour, across);
    }
    for (int i = std::max(full1 + 1, a0); i <= a1; ++i) {
      double const cover = across * Overlap(i, a - 0.5, b - 0.5);
      if (cover > 0) pixel(i) = Mix(pixel(i), colour, cover);
    }
  }
}

}  // namespace

void band_line(BandPixels const& band, double x1, double y1, double x2, double y2, double thickness,
               uint32_t colour) {
  if (!band.pixels || band.width <= 0 || band.rows <= 0) return;
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  double const dx = x2 - x1, dy = y2 - y1, length = std::hypot(dx, dy);
  if (length <= 0) return;
  if (dx == 0 || dy == 0) {
    AxisLine(band, x1, y1, x2, y2, thickness, colour);
    return;
  }
  double const ux = dx / length, uy = dy / length;  // along
  double const half = std::max(thickness, 0.0) / 2;
  // Along: [-0.5, length - 0.5] so that integer ends cover whole pixels; across: |d| < half + 0.5.
  double const reach = half + 0.5;
  double const top = std::min(y1, y2) - reach - 1, bottom = std::max(y1, y2) + reach + 1;
  int const r0 = std::max(0, int(std::floor(top))), r1 = std::min(band.rows - 1, int(std::ceil(bottom)));
  double const left = std::min(x1, x2) - reach - 1, right = std::max(x1, x2) + reach + 1;
  for (int j = r0; j <= r1; ++j) {
    double const py = j - y1;
    // The columns whose centres can lie within reach, from the across and along limits.
    double lo = left, hi = right;
    if (std::fabs(uy) > 1e-9) {
      // across: |(-uy) * px + ux * py| < reach, px = x - x1
      double const a = (ux * py - reach) / uy, b = (ux * py + reach) / uy;
      lo = std::max(lo, x1 + std::min(a, b)), hi = std::min(hi, x1 + std::max(a, b));
    }
    if (std::fabs(ux) > 1e-9) {
      double const a = (-1.0 - uy * py) / ux, b = (length + 1.0 - uy * py) / ux;
      lo = std::max(lo, x1 + std::min(a, b)), hi = std::min(hi, x1 + std::max(a, b));
    }
    int const c0 = std::max(0, int(std::floor(lo))), c1 = std::min(band.width - 1, int(std::ceil(hi)));
    uint32_t* row = band.pixels + long(j) * band.stride;
    for (int i = c0; i <= c1; ++i) {
      double const px = i - x1;
      double const across = std::fabs(-uy * px + ux * py);
      double const along = ux * px + uy * py;
      double const cover = Clamp01(reach - across) * Clamp01(std::min(along + 1.0, length - along));
      if (cover > 0) row[i] = Mix(row[i], colour, cover);
    }
  }
}
