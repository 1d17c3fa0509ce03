// The speckle dab of the static bristle brush: an endless, periodically repeated point pattern
// cut out by the dab disc, each point drawn as a small cone; and the point set it repeats, read
// once at start-up.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "brushengine/dabs/BristlePointSet.h"
#include "brushengine/dabs/DabShapes.h"
#include "brushengine/core/HostRecords.h"
#include "brushlibrary/BrushDefinition.h"
#include "raster/RandomStreams.h"

int16_t npoints = 0;
double* pointbuf = nullptr;
double avgmindist = 0;
double s_scale = 0;

namespace {

constexpr int32_t kBristleSeed = 19088743;

// A pattern position that an int cannot hold: the scale is so small that the pattern would have
// more tiles than could ever be walked.
bool FitsInt(double v) { return std::abs(v) < double(std::numeric_limits<int32_t>::max() / 2); }

}  // namespace

double urand_local() {
  rnd();
  return rnd_seed() / 2147483647.0;
}

DabBuffer render_bristle_array(double radius, double h_phase, double v_phase, double scale, double factor,
                               double x_centre, double y_centre, bool cone, double rand_rad,
                               double avg_min_dist, int32_t seed, DabExtent& out) {
  const int xl = int(std::floor(-h_phase - radius)), xr = int(std::ceil(-h_phase + radius));
  const int yt = int(std::floor(-v_phase - radius)), yb = int(std::ceil(-v_phase + radius));
  const int cols = xr - xl + 2, rows = yb - yt + 2;
  if (cols <= 0 || rows <= 0 || cols > INT16_MAX || rows > INT16_MAX) return nullptr;
  const size_t bytes = size_t(rows) * size_t(cols);
  if (glbFunc.RIP_memory_prep && !glbFunc.RIP_memory_prep(bytes)) return nullptr;
  DabBuffer dab(new (std::nothrow) uint8_t[bytes]());
  if (!dab) return nullptr;
  out = {int16_t(rows), int16_t(cols), int16_t(xl - 1), int16_t(yt - 1)};

  // A scale of 0 (or one that is not a number) would make the pattern's tiles endless: the dab
  // stays empty.
  if (!(scale > 0) || !std::isfinite(scale)) return dab;
  const double inv = 1 / scale;
  const double cx = x_centre - h_phase / scale, cy = y_centre - v_phase / scale;
  const double pl = cx + inv * (xl - 1), pr = cx + inv * (xr + 1);
  const double pt = cy + inv * (yt - 1), pb = cy + inv * (yb + 1);
  if (!FitsInt(pl) || !FitsInt(pr) || !FitsInt(pt) || !FitsInt(pb)) return dab;
  const int tx0 = int(std::floor(pl)), tx1 = int(std::floor(pr));
  const int ty0 = int(std::floor(pt)), ty1 = int(std::floor(pb));
  const double rho2 = (radius / scale) * (radius / scale);
  const double mean_cone = avg_min_dist * factor;

  rnd_seed() = seed;
  for (int k = 0; k < npoints; ++k) {
    const double xk = pointbuf[2 * k], yk = pointbuf[2 * k + 1];
    for (int ty = ty0; ty <= ty1; ++ty) {
      for (int tx = tx0; tx <= tx1; ++tx) {
        const double px = tx + xk, py = ty + yk;
        const double d2 = (px - cx) * (px - cx) + (py - cy) * (py - cy);
        if (d2 >= rho2) continue;
        // Cones fade over the outer fifth of the dab.
        const double w = std::min(1.0, 5 * (1 - std::sqrt(d2 / rho2)));
        double c = ((urand_local() - 0.5) * rand_rad + 1) * mean_cone * w;
        double alpha = 1;
        if (c <= 0) continue;
        if (c < inv) {  // smaller than a pixel: a one-pixel cone, fainter
          alpha = c * scale;
          c = inv;
        }
        if (px + c < pl || px - c > pr || py + c < pt || py - c > pb) continue;
        const int row0 = std::max(0, int(std::ceil((py - c - pt) * scale)));
        const int row1 = std::min(rows, int(std::ceil((py + c - pt) * scale)));
        const int col0 = std::max(0, int(std::ceil((px - c - pl) * scale)));
        const int col1 = std::min(cols, int(std::ceil((px + c - pl) * scale)));
        const double c2 = c * c;
        for (int row = row0; row < row1; ++row) {
          const double dy = pt + row * inv - py;
          uint8_t* line = dab.get() + size_t(row) * cols;
          for (int col = col0; col < col1; ++col) {
            const double dx = pl + col * inv - px;
            const double q = dx * dx + dy * dy;
            if (q >= c2) continue;
            double value = 1 - std::sqrt(q / c2);
            if (cone) value = std::min(1.0, value * c * scale);
            line[col] = std::max(line[col], uint8_t(value * alpha * 255));
          }
        }
      }
    }
  }
  if (glbTessary.bdef->is_digital_wet_brush())
    for (size_t i = 0; i < bytes; ++i) dab[i] = dab[i] >= 10 ? 65 : 0;
  return dab;
}

DabBuffer compute_bristle_pen_dab(int32_t radius, int32_t /*angle*/, int32_t h_phase, int32_t v_phase,
                                  const uint8_t* /*rim_table*/, int32_t bristle_scale, DabExtent& out) {
  const BrushDefinition& d = *glbTessary.bdef;
  if (d.thinness == 0 || d.radius == 0) return nullptr;
  const double scale = d.speckle_scale * s_scale * std::pow(bristle_scale / 65536.0, double(d.scale_size));
  return render_bristle_array(radius / 65536.0, h_phase / 65536.0, v_phase / 65536.0, scale, d.factor, 0.5,
                              0.5, true, d.rand_rad, avgmindist, kBristleSeed, out);
}

bool install_speckle_fpu() {
  delete[] pointbuf;
  pointbuf = nullptr;
  npoints = 0;
  BristlePointSet set;
  if (!load_bristle_point_set(set)) return false;
  double* points = new (std::nothrow) double[set.xy.size()];
  if (!points) return false;
  std::copy(set.xy.begin(), set.xy.end(), points);
  pointbuf = points;
  npoints = set.count;
  avgmindist = set.mean_distance;
  s_scale = std::sqrt(double(set.count));
  return true;
}
