/*
 * Grows strokes that run along luminance edges and prepares the blurred plane they read. low_pass
 * smooths the plane, then DoStrokes takes each start position, repeatedly asks load_gradient for a
 * nearby edge and steps one pixel across the gradient until the stroke has its length. The
 * finished points go to the draw callback, and the grower's single point buffer is cleared for the
 * next stroke. Positions are fractions of the plane on input and 16.16 pixels in the points.
 */
#include "autopaint/SmartStrokes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int kLongestLook = 239;  // the farthest a stroke looks for an edge, in pixels

std::int32_t Fixed(double v) { return std::int32_t(std::trunc(v * 65536.0 + 0.5)); }

}  // namespace

std::uint8_t smart_luminance(std::uint32_t rgb) {
  const std::uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  // The weights sum to 100 and the 50 rounds to nearest, so white gives 25550 / 100 = 255 and the
  // result fits a byte.
  return std::uint8_t((30 * r + 59 * g + 11 * b + 50) / 100);
}

std::vector<int> disc_half_widths(float radius) {
  const int r = std::max(0, int(std::floor(radius)));
  std::vector<int> half(std::size_t(2 * r + 1));
  for (int k = 0; k < r; ++k) {
    // The half chord k rows below the disc's top. Radius 3 gives 0, 2, 2, 3, 2, 2, 0. No half
    // width exceeds r, which keeps low_pass's spans inside its padding.
    const int w = int(std::floor(std::sqrt((2.0 * radius - k) * k)));
    half[std::size_t(k)] = w;
    half[std::size_t(2 * r - k)] = w;
  }
  half[std::size_t(r)] = r;
  return half;
}

bool low_pass(LumaPlane& plane, float radius, const std::function<bool(double)>& progress) {
  const int w = plane.width, h = plane.height;
  if (w <= 0 || h <= 0) return true;
  const std::vector<int> half = disc_half_widths(radius);
  const int r = int(half.size() / 2);
  std::uint64_t area = 0;
  for (int s : half) area += std::uint64_t(2 * s + 1);
  // The mean's division as a multiplication, exact for every sum a disc of bytes can reach.
  const std::uint64_t reciprocal = ((std::uint64_t(1) << 40) + area - 1) / area;
  // Each row's running sums of its pixels widened by r on both sides with its edge pixels: a
  // span's sum is the difference of two of them, so a disc row costs two reads a pixel.
  const int padded = w + 2 * r + 1;
  std::vector<std::uint32_t> prefix(std::size_t(padded) * std::size_t(h));
  std::vector<std::uint32_t> total(static_cast<std::size_t>(w));
  constexpr int kPasses = 4;
  for (int pass = 0; pass < kPasses; ++pass) {
    for (int y = 0; y < h; ++y) {
      const std::uint8_t* in = &plane.luma[std::size_t(y) * std::size_t(w)];
      std::uint32_t* p = &prefix[std::size_t(y) * std::size_t(padded)];
      std::uint32_t sum = 0;
      p[0] = 0;
      for (int x = 0; x < padded - 1; ++x) {
        // Entry x + 1 holds the sum of padded columns 0..x. A row 5, 7 with r = 1 is padded to 5,
        // 5, 7, 7 and gives 0, 5, 10, 17, 24.
        sum += in[std::clamp(x - r, 0, w - 1)];
        p[x + 1] = sum;
      }
    }
    // Output overwrites the plane, which is safe only because all the rows' sums for this pass
    // were taken beforehand.
    for (int y = 0; y < h; ++y) {
      if (progress && !progress((pass * double(h) + y) / (kPasses * double(h)))) return false;
      // Starting from half the area makes the division round to nearest: with area 29, a sum of 43
      // gives 1 and 44 gives 2.
      std::fill(total.begin(), total.end(), std::uint32_t(area / 2));
      for (std::size_t d = 0; d < half.size(); ++d) {
        const int sy = std::clamp(y + int(d) - r, 0, h - 1);
        const std::uint32_t* p = &prefix[std::size_t(sy) * std::size_t(padded)];
        // Column x's span covers padded columns x + r - half .. x + r + half.
        const std::uint32_t* hi = p + r + half[d] + 1;
        const std::uint32_t* lo = p + r - half[d];
        std::uint32_t* t = total.data();
        for (int x = 0; x < w; ++x) t[x] += hi[x] - lo[x];
      }
      std::uint8_t* out = &plane.luma[std::size_t(y) * std::size_t(w)];
      for (int x = 0; x < w; ++x)
        out[x] = std::uint8_t((std::uint64_t(total[std::size_t(x)]) * reciprocal) >> 40);
    }
  }
  return true;
}

bool load_gradient(const LumaPlane& plane, double fx, double fy, int step, int threshold, double& gx,
                   double& gy) {
  if (plane.width <= 0 || plane.height <= 0) return false;
  // The clamp matters at fraction 1.0, which would otherwise index one past the last row.
  const int row = std::clamp(int(std::trunc(plane.height * fy)), 0, plane.height - 1);
  const int column = std::clamp(int(std::trunc(plane.width * fx)), 0, plane.width - 1);
  const int c = plane.at(row, column);
  const int u = plane.at(std::clamp(row - step, 0, plane.height - 1), column);
  const int r = plane.at(row, std::clamp(column + step, 0, plane.width - 1));
  // The vector points towards darker pixels. It is stored before the threshold test, so a caller
  // holds the last difference even after a false return.
  gx = c - r;
  gy = u - c;
  if (std::abs(u - c) + std::abs(r - c) < threshold) return false;
  return gx != 0 || gy != 0;
}

StrokeLengths stroke_lengths(double radius, double avg, double min, double max, int width, int height) {
  StrokeLengths l;
  l.avg = std::max(10.0, radius * avg);
  l.min = std::max(10.0, radius * min);
  // Only max is capped by the plane, and last, so it can fall below min: a 16 pixel side gives max
  // 8 against min 10.
  l.max = std::min(std::max(10.0, radius * max), std::min(width, height) / 2.0);
  return l;
}

double automatic_radius(int width, int height, int positions, double thinness) {
  if (positions <= 0 || thinness <= 0) return 1.0;
  // Treats each position's share of the picture as a disc's area, scaled by 8 / thinness. 800 x
  // 600 with 1000 positions and thinness 8 gives sqrt(480 / pi), about 12.4.
  return std::sqrt(double(width) * double(height) / positions * 8.0 / thinness / std::numbers::pi);
}

int drawing_step(int pointCount, double sampling) {
  const int step = int(std::trunc(pointCount * sampling));
  return std::max(1, step);
}

bool SmartStrokeGrower::AddPointToStroke(double x, double y, std::int32_t pressure, std::int32_t tilt,
                                         std::int32_t bearing, std::int32_t rotation, std::int32_t wheel) {
  if (Count() >= kRoom) return false;
  BrushSavePnt p;
  p.x = Fixed(x);
  p.y = Fixed(y);
  p.pressure = pressure;
  p.tilt = tilt;
  p.bearing = bearing;
  p.rotation = rotation;
  p.wheel = wheel;
  points_.push_back(p);
  return true;
}

bool SmartStrokeGrower::AddOffsetPointToStroke(double dx, double dy) {
  if (Count() >= kRoom || points_.empty()) return false;
  // Copies the last point, so pressure, tilt and the other pen values carry along the stroke.
  BrushSavePnt p = points_.back();
  p.x += Fixed(dx);
  p.y += Fixed(dy);
  points_.push_back(p);
  return true;
}

long SmartStrokeGrower::DoStrokes(const LumaPlane& plane, const std::vector<double>& positions,
                                  const SmartLevelParams& p, const SmartStrokeCalls& calls, bool& cancelled) {
  cancelled = false;
  const std::size_t starts = positions.size() / 2;
  if (starts == 0 || plane.width <= 0 || plane.height <= 0) return 0;
  // An endless run leaves `pass` at 0, so only calls.cancelled can end it.
  const bool endless = p.loops <= 0;
  const bool jitter = p.loops != 1;
  const StrokeLengths lens = stroke_lengths(p.radius, p.avg, p.min, p.max, plane.width, plane.height);
  auto urand = [&] { return calls.urand ? calls.urand() : 0.5; };
  long count = 0;
  for (int pass = 0; endless || pass < p.loops; pass += endless ? 0 : 1) {
    // One offset of up to 0.1 of the plane each way shifts a whole pass, so repeated passes do not
    // start at the same places. A single pass uses the positions as given.
    const double jx = jitter ? (urand() - 0.5) * 0.2 : 0.0;
    const double jy = jitter ? (urand() - 0.5) * 0.2 : 0.0;
    for (std::size_t k = 0; k < starts; ++k) {
      if (calls.cancelled && calls.cancelled()) {
        cancelled = true;
        break;
      }
      // The upper bound is raised to min because std::clamp needs ordered bounds. Avg 20, min 10,
      // max 32, rand 0.25 and a draw of 0.9 give 20 + 22 x 0.4 x 0.25 = 22.2, hence 23 points.
      const double len = std::clamp(lens.avg + (lens.max - lens.min) * (urand() - 0.5) * p.rand, lens.min,
                                    std::max(lens.min, lens.max));
      const double x = std::clamp(positions[2 * k] + jx, 0.0, 1.0) * plane.width;
      const double y = std::clamp(positions[2 * k + 1] + jy, 0.0, 1.0) * plane.height;
      Clear();
      AddPointToStroke(x, y, 65536, 0, 0, 0, 65536);
      bool keep = true;
      double gx = 0, gy = 0;
      while (len > Count()) {
        const int n = len < kLongestLook ? int(std::trunc(len)) : kLongestLook;
        const int limit = int(std::ceil(n * p.detail));
        const BrushSavePnt& last = points_.back();
        const double fx = last.x / 65536.0 / plane.width, fy = last.y / 65536.0 / plane.height;
        for (int s = 2; s <= n; ++s) {
          // With n 22 and detail 0.5 the limit is 11, so an edge must show within 11 pixels or the
          // stroke is not drawn. Without dropWeak the weak gradient of the farthest look is used.
          if (p.dropWeak && s > limit) {
            keep = false;
            break;
          }
          if (load_gradient(plane, fx, fy, s, p.threshold, gx, gy)) break;
        }
        // A quarter turn from the gradient follows the edge; the random part adds up to 9 degrees
        // either way. A zero gradient heads roughly towards +y.
        const double dir =
            std::atan2(gy, gx) + std::numbers::pi / 2 + (urand() - 0.5) * std::numbers::pi * 0.1;
        if (!AddOffsetPointToStroke(std::cos(dir), std::sin(dir))) break;
      }
      if (keep) {
        // The points live in the grower's buffer, which the next stroke reuses, so `draw` must not
        // keep the pointer.
        if (calls.draw) calls.draw(Points(), Count(), drawing_step(Count(), p.sampling));
        ++count;
      }
      Clear();
    }
    if (cancelled) break;
  }
  return count;
}
