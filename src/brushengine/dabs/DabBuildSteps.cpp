#include "brushengine/dabs/DabBuildSteps.h"

#include <algorithm>
#include <cmath>

#include "brushengine/dabs/DabBuild.h"
#include "brushengine/core/HostRecords.h"
#include "brushlibrary/BrushDefinition.h"
#include "raster/math/FixedMath.h"

namespace {

constexpr int32_t kOne = 0x10000;
constexpr int64_t kMaxCount = 32767;     // the host keeps the counts and nvector in 16 bits
constexpr int32_t kMinAngleStep = 2288;  // about 2 degrees

int64_t trunc64(double v) { return int64_t(std::trunc(v)); }

// round(L / round16(ln base)): how many steps of the log base cover the log span L. A base of 1.0
// or less (or within rounding of it) has no steps to take.
int64_t log_steps(int64_t span, float base) {
  if (!(base > 1.0f)) return 0;
  int64_t step = round16(std::log(double(base)));
  if (step <= 0) return 0;
  double q = std::trunc(double(span) / double(step) * 65536.0);
  if (!(std::fabs(q) < 0x1p62)) return kMaxCount + 1;
  return (int64_t(q) + 32768) >> 16;
}

bool fits(int64_t steps) { return steps + 1 <= kMaxCount; }

bool radius_steps(const BrushDefinition& d, DabSteps& out) {
  float r = d.radius, f = d.min_radius_fraction;
  float product = r * f;
  out.min_radius16 = round16(product);
  if (f == 1.0f) {
    out.first_radius = out.min_radius16;
    return true;
  }
  int64_t span;
  if (product < 1.0f) {
    out.grow_from_one = true;
    span = round16(std::log(double(r)));
    out.first_radius = kOne;
  } else {
    span = -int64_t(round16(std::log(double(f))));
    out.first_radius = out.min_radius16;
  }
  int64_t steps = log_steps(span, d.radius_log);
  if (!fits(steps)) return false;
  if (steps <= 0) return true;  // a span that shrinks (radius below a pixel, fraction above 1): one step
  out.n_rad = int(steps + 1);
  out.radius_factor = FixExp(int32_t(trunc64(double(span) / (double(steps) * 65536.0) * 65536.0)));
  return true;
}

bool angle_steps(const BrushDefinition& d, DabSteps& out) {
  out.first_angle = round16(d.base_angle);
  if (d.delta_angle == 0) return true;
  int32_t m = std::max(round16(d.min_angle), kMinAngleStep);
  int32_t span = round16(d.delta_angle);
  int64_t steps = (trunc64(double(span) / double(m) * 65536.0) + 32768) >> 16;
  if (!fits(steps)) return false;
  if (steps <= 0) return true;  // less than half a step to turn through: one angle
  out.n_ang = int(steps + 1);
  out.angle_increment = int32_t(trunc64(double(span) / (double(steps) * 65536.0) * 65536.0));
  return true;
}

bool squeeze_steps(const BrushDefinition& d, DabSteps& out) {
  int32_t max_x = round16(d.max_x_squeeze), max_y = round16(d.max_y_squeeze);
  if (max_x == kOne && max_y == kOne) return true;
  out.squeezed = true;
  float lowest = std::min(d.max_x_squeeze, d.max_y_squeeze);
  if (!(lowest > 0.0f)) return false;  // an axis of no width has no dab
  int64_t span = -int64_t(round16(std::log(double(lowest))));
  int64_t steps = log_steps(span, d.squeeze_log);
  if (!fits(steps)) return false;
  if (steps <= 0) steps = 1;
  out.n_squeeze = int(steps + 1);
  out.x_squeeze_increment = round16((double(d.min_x_squeeze) - double(d.max_x_squeeze)) / double(steps));
  out.y_squeeze_increment = round16((double(d.min_y_squeeze) - double(d.max_y_squeeze)) / double(steps));
  out.first_x_squeeze = max_x;
  out.first_y_squeeze = max_y;
  return true;
}

// The pencil's bend: the x limits of the definition map onto logistic(-1) and logistic(2), and the
// logit of that brings the factor back between the limits.
int32_t pencil_squeeze(int32_t q, double mx, double mn) {
  static const double lo = 1.0 / (1.0 + std::exp(1.0)), hi = 1.0 / (1.0 + std::exp(-2.0));
  double p = map_between_intervals(q / 65536.0, mx, mn, lo, hi);
  double lambda = -std::log(1.0 / p - 1.0);
  double mapped = map_between_intervals(lambda, -1.0, 2.0, mx, mn);
  double fixed = std::trunc(mapped * 65536.0 + 0.5);
  // Equal limits (or a factor far outside them) have no curve to follow: the factor stays.
  if (!std::isfinite(fixed) || std::fabs(fixed) >= 0x1p31) return q;
  return int32_t(fixed);
}

void map_pencil(const BrushDefinition& d, int32_t xs, int32_t ys, int32_t& x_out, int32_t& y_out) {
  x_out = pencil_squeeze(xs, d.max_x_squeeze, d.min_x_squeeze);
  y_out = pencil_squeeze(ys, d.max_x_squeeze, d.min_x_squeeze);
}

}  // namespace

int32_t round16(double x) {
  double v = std::trunc(x * 65536.0 + 0.5);
  if (!(std::fabs(v) < 0x1p31)) return 0;
  return int32_t(v);
}

bool compute_dab_steps(const BrushDefinition& d, DabSteps& out) {
  out = DabSteps{};
  out.radius16 = round16(d.radius);
  out.thinness16 = round16(d.thinness);
  // An unset record: the radius table would take ln 0 and the matrices divide by zero.
  if (out.radius16 <= 0 || out.thinness16 == 0) return false;
  if (!radius_steps(d, out) || !angle_steps(d, out) || !squeeze_steps(d, out)) return false;
  int64_t n = int64_t(out.n_rad) * out.n_ang * out.n_squeeze;
  if (n > kMaxCount) return false;
  out.nvector = int(n);
  return true;
}

void prepare_squeeze_step(const BrushDefinition& d, const DabSteps& steps, int32_t& xs, int32_t& ys) {
  if (!steps.squeezed) return;
  int32_t r0 = steps.grow_from_one ? kOne : steps.min_radius16;
  if (d.profile == kProfilePencil) map_pencil(d, xs, ys, xs, ys);
  fix_squeeze_for_small_radius(xs, ys, r0);
}

void compute_dab_matrices(const DabSteps& steps, int32_t angle, int32_t xs, int32_t ys, int32_t forward[4],
                          int32_t backward[4]) {
  int64_t c = FracCos(angle) >> 14, s = FracSin(angle) >> 14;
  if (!steps.squeezed) {
    int64_t t = steps.thinness16;
    const int32_t f[4] = {int32_t(c), int32_t(-s), int32_t(s * kOne / t), int32_t(c * kOne / t)};
    const int32_t b[4] = {int32_t(c), int32_t(s * t / kOne), int32_t(-s), int32_t(c * t / kOne)};
    std::copy(f, f + 4, forward);
    std::copy(b, b + 4, backward);
    return;
  }
  const int32_t f[4] = {int32_t(c * kOne / xs), int32_t(-s * kOne / xs), int32_t(s * kOne / ys),
                        int32_t(c * kOne / ys)};
  const int32_t b[4] = {int32_t(c * xs / kOne), int32_t(s * ys / kOne), int32_t(-s * xs / kOne),
                        int32_t(c * ys / kOne)};
  std::copy(f, f + 4, forward);
  std::copy(b, b + 4, backward);
}

int dab_phase_count(int32_t dab_type, bool squeezed, int32_t r, int32_t xs, int32_t ys) {
  if (dab_type == 2) return 4;
  if (squeezed) {
    int64_t e = int64_t(std::max(xs, ys)) * r / kOne;
    return e <= 131071 ? 4 : e <= 655359 ? 2 : 1;
  }
  return r <= 131071 ? 8 : r <= 655359 ? 4 : r <= 1966079 ? 2 : 1;
}

void fix_squeeze_for_small_radius(int32_t& x_squeeze, int32_t& y_squeeze, int32_t radius) {
  if (radius <= 0) return;
  bool x_smaller = x_squeeze < y_squeeze;
  int32_t& m = x_smaller ? x_squeeze : y_squeeze;
  int32_t& o = x_smaller ? y_squeeze : x_squeeze;
  if (int64_t(radius) * m / kOne > 65535) return;
  int32_t m_old = m;
  m = int32_t(std::min<int64_t>(trunc64(65536.0 / radius * 65536.0), INT32_MAX));
  // A zero (or negative) axis widened to a pixel: the ratio is unbounded, so the other one caps.
  int64_t other = m_old > 0 ? trunc64(double(m) / m_old * 65536.0) * o / kOne : kOne;
  o = int32_t(std::min<int64_t>(other, kOne));
}

void map_squeeze_for_pencil(int32_t x_squeeze, int32_t y_squeeze, int32_t& x_out, int32_t& y_out) {
  static const BrushDefinition unset{};
  map_pencil(glbTessary.bdef ? *glbTessary.bdef : unset, x_squeeze, y_squeeze, x_out, y_out);
}

double map_between_intervals(double x, double a0, double a1, double b0, double b1) {
  return (b1 - b0) * x / (a1 - a0) + (b0 * a1 - b1 * a0) / (a1 - a0);
}
