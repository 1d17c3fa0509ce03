/*
 * Turns a drawn stroke into a path of cubic segments. The points are thinned and scaled to
 * samples, each sample gets directions and a measure of bending, and a walk along them cuts the
 * stroke into stretches that are fitted one by one, halving those that fit badly. The fitting
 * functions find the samples through one file-wide record, which is set before the walk and
 * cleared after it, so they append nothing outside a running fit. Records must be appended in path
 * order, since a segment's end anchor is the next record's anchor.
 */
#include "shapes/QuickCurveFit.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "raster/RIP.h"
#include "shapes/ShapeCreate.h"
#include "shapes/ShapeMemory.h"
#include "shapes/ShapeOrientation.h"

namespace {

using bezier_path::sample;

// The samples of the fit under way.
struct Fit {
  // Borrowed from the caller of convert_to_splines, never freed here.
  sample* samples = nullptr;
  int count = 0;
} fit;

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kNearStart = 20.0;

// For unit vectors this is the sine of the angle from u to v, its sign giving the side of the
// turn; dot gives the cosine.
float cross(double const* u, double const* v) { return float(u[0] * v[1] - u[1] * v[0]); }
float dot(double const* u, double const* v) { return float(u[0] * v[0] + u[1] * v[1]); }

void normalize(double* v) {
  float const x = float(v[0]), y = float(v[1]);
  float const len = std::sqrt(x * x + y * y);
  // A zero vector stays zero instead of being divided by its length.
  if (len > 0) v[0] = x / len, v[1] = y / len;
}

int32_t fixed_of(float v) { return int32_t(std::trunc(double(v) * 65536.0 + 0.5)); }

// Room for one more record and the record after it.
bool make_room(shape* s) {
  try {
    // Index point_count takes the new record and the one after it the closing copy of the first
    // record.
    s->points.resize(size_t(s->point_count) + 2);
  } catch (...) {
    return false;
  }
  return true;
}

void append(shape* s, uint32_t flags, double const* anchor, double const* w1, double const* w2) {
  if (!make_room(s)) return;
  control_point& cp = s->points[size_t(s->point_count)];
  cp = control_point{};
  cp.flags = flags;
  for (int k = 0; k < 2; ++k) {
    cp.anchor[k] = fixed_of(float(anchor[k]));
    cp.wing1[k] = fixed_of(float(w1[k]));
    cp.wing2[k] = fixed_of(float(w2[k]));
  }
  ++s->point_count;
}

bool strictly_monotone(double a, double b, double c) { return (a < b && b < c) || (a > b && b > c); }

}  // namespace

int remove_coincident_points(int32_t* points, int32_t* pressures, int n) {
  auto remove = [&](int i) {
    for (int k = i; k + 1 < n; ++k) {
      points[2 * k] = points[2 * k + 2];
      points[2 * k + 1] = points[2 * k + 3];
      if (pressures) pressures[k] = pressures[k + 1];
    }
    --n;
  };
  // The earlier point of a close pair goes, so the last point of the stroke survives. After a
  // removal i stays put, because the point that moved into its place has a new neighbour to be
  // compared with.
  for (int i = 0; i < n - 1;) {
    if (std::llabs(int64_t(points[2 * i + 2]) - points[2 * i]) <= 4096 &&
        std::llabs(int64_t(points[2 * i + 3]) - points[2 * i + 1]) <= 4096)
      remove(i);
    else ++i;
  }
  for (int i = 0; i < n - 2;) {
    int32_t const *a = points + 2 * i, *b = a + 2, *c = a + 4;
    // Equal slopes are tested by cross-multiplying, which needs no division. For (0,0), (1,1),
    // (2,2) in whole pixels both sides are 65536 and the middle point goes; the truncation also
    // lets tiny deviations pass as collinear.
    double const left = std::trunc(double(b[0] - a[0]) * double(c[1] - b[1]) / 65536.0);
    double const right = std::trunc(double(c[0] - b[0]) * double(b[1] - a[1]) / 65536.0);
    if (left == right) remove(i + 1);
    else ++i;
  }
  return n;
}

shape* points2shape(canvas* doc, int32_t one_pixel, int32_t* points, int32_t* pressures, int n) {
  n = remove_coincident_points(points, pressures, n);
  if (n < 1) return nullptr;
  RIP_memory_prep((unsigned long long)(n + 1) * sizeof(sample));
  std::vector<sample> samples;
  try {
    samples.resize(size_t(n) + 1);
  } catch (...) {
    return nullptr;
  }
  for (int i = 0; i < n; ++i) {
    samples[size_t(i)].x = points[2 * i] / 65536.0;
    samples[size_t(i)].y = points[2 * i + 1] / 65536.0;
  }
  // With one_pixel at 65536 the limit is 4.0 document units; at 32768 it is 2.0.
  double const near = 4.0 * one_pixel / 65536.0;
  sample const &first = samples.front(), &last = samples[size_t(n - 1)];
  bool const closed = n > 1 && std::abs(last.x - first.x) < near && std::abs(last.y - first.y) < near;
  if (closed) {
    // The end point gives way to an exact copy of the start, so the path closes without a small
    // gap.
    --n;
    samples[size_t(n)].x = samples[0].x;
    samples[size_t(n)].y = samples[0].y;
  }
  return convert_to_splines(doc, samples.data(), n, closed);
}

shape* convert_to_splines(canvas* doc, sample* S, int n, bool closed) {
  if (!doc) return nullptr;
  shape* s = make_shape(doc, nullptr, kShapeFreePath, 0, -1);
  if (!s) return nullptr;
  insqueue(doc->members.prev, s);
  fit.samples = S;
  fit.count = n;
  auto next_of = [&](int i) { return i + 1 < n ? i + 1 : 0; };
  // Chord directions.
  for (int i = closed ? 0 : 1; i < n; ++i) {
    // On a closed curve sample 0 follows the last one, which brings in the closing chord.
    int const prev = i == 0 ? n - 1 : i - 1;
    double d[2] = {S[i].x - S[prev].x, S[i].y - S[prev].y};
    normalize(d);
    S[i].in[0] = S[prev].out[0] = d[0];
    S[i].in[1] = S[prev].out[1] = d[1];
  }
  // Tangents: the mean of the chords, but at the ends of an open curve.
  for (int i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
    // The mean of two unit chords halves the angle between them: (1,0) and (0,1) give about
    // (0.707, 0.707).
    double t[2] = {(S[i].in[0] + S[i].out[0]) * 0.5, (S[i].in[1] + S[i].out[1]) * 0.5};
    normalize(t);
    S[i].in[0] = S[i].out[0] = t[0];
    S[i].in[1] = S[i].out[1] = t[1];
  }
  // Straightness and turn towards the next sample.
  for (int i = 0; i < (closed ? n : n - 1); ++i) {
    sample const& next = S[next_of(i)];
    float const c = dot(S[i].out, next.in);
    S[i].turn = cross(S[i].out, next.in);
    // The high power keeps only nearly straight places near 1: a bend of 10 degrees gives about
    // 0.61, one of 20 degrees about 0.14. Being even, it would make a sharp reversal look
    // straight, hence the test of the sign.
    S[i].weight = c >= 0 ? std::pow(double(c), 32.0) : 0.0;
  }
  // Smoothing from the values before it.
  {
    std::vector<double> w(size_t(n) + 1), t(size_t(n) + 1);
    // Copies are needed because smoothing in place would feed already smoothed neighbours into the
    // next sample.
    for (int i = 0; i < n; ++i) w[size_t(i)] = S[i].weight, t[size_t(i)] = S[i].turn;
    auto smooth = [&](int i, int p, int q) {
      S[i].weight = (w[size_t(p)] + 2 * w[size_t(i)] + w[size_t(q)]) * 0.25;
      S[i].turn = (t[size_t(p)] + 2 * t[size_t(i)] + t[size_t(q)]) * 0.25;
    };
    if (closed) {
      for (int i = 0; i < n; ++i) smooth(i, i == 0 ? n - 1 : i - 1, next_of(i));
      // Made only now, so that the copy also has the final tangents, turn and weight.
      S[n] = S[0];
    } else {
      // The last sample of an open curve has no turn of its own, so n - 2 must not average it in.
      for (int i = 2; i <= n - 3; ++i) smooth(i, i - 1, i + 1);
    }
  }
  // Segmentation at inflections and extrema.
  int start = 0;
  for (int i = 1; i < n; ++i) {
    sample const& prev = S[i - 1];
    sample const& next = S[i + 1 < n ? i + 1 : (closed ? 0 : i)];
    // Keeps a new cut at least 20 units from the previous one; the last sample passes through to
    // end the loop.
    if (i < n - 1 && std::hypot(S[i].x - S[start].x, S[i].y - S[start].y) < kNearStart) continue;
    if (closed || (i >= 2 && i <= n - 3)) {
      // An inflection is where the curve is locally straightest and its turn changes sign.
      if (S[i].weight > prev.weight && S[i].weight > next.weight &&
          (S[i].turn * prev.turn < 0 || S[i].turn * next.turn < 0)) {
        if (i == n - 1) break;
        makespline(s, start, i);
        start = i;
        continue;
      }
    }
    if (i == n - 1) break;
    bool const mx = strictly_monotone(prev.x, S[i].x, next.x);
    bool const my = strictly_monotone(prev.y, S[i].y, next.y);
    // One coordinate runs on while the other turns back: x 1, 2, 3 with y 5, 7, 5 cuts at the 7.
    if (mx != my) {
      makespline(s, start, i);
      start = i;
    }
  }
  if (closed) {
    if (n > 1) makespline(s, start, n);
    orient_shape(s, 1);
  } else {
    // With a single sample n - 1 is 0, which makespline would take to mean the sample count.
    if (n > 1) makespline(s, start, n - 1);
    make_terminal_point(s, n - 1);
    s->flags |= kShapeOpen;
  }
  if (s->point_count > 0 && s->points.size() > size_t(s->point_count))
    s->points[size_t(s->point_count)] = s->points[0];
  shape_bounds(s);
  shape_inval_with_wings(s);
  host_mask_list_reset();
  fit = Fit{};
  return s;
}

void makespline(shape* s, int first, int last) {
  sample const* S = fit.samples;
  if (!S) return;
  if (last == 0) last = fit.count;
  auto split = [&] {
    int const mid = (first + last) / 2;
    makespline(s, first, mid);
    makespline(s, mid, last);
  };
  // Adds up sines, close to radians for small turns, of the inner samples only.
  double turning = 0;
  for (int k = first + 1; k < last; ++k) turning += std::abs(S[k].turn);
  if (turning > kHalfPi) {
    split();
    return;
  }
  sample const& p0 = S[first];
  sample const& p3 = S[last];
  double d[2] = {p3.x - p0.x, p3.y - p0.y};
  double const length = std::hypot(d[0], d[1]);
  bezier_path::arm_fit arms = bezier_path::search_arms(S, first, last);
  if (!arms.found) {
    // Without a solution the arms are a third of the chord, and the error is set to the limit
    // itself, which does not cause a split.
    arms.a0 = arms.a3 = length / 3.0;
    arms.normal = 327680.0;
  }
  if (arms.normal > 327680.0) {
    split();
    return;
  }
  if (length != 0) d[0] /= length, d[1] /= length;
  // An arm may not reach past the chord when projected on it: with a chord of 30, an arm of 40
  // passes at 60 degrees (20) but splits at 0 degrees.
  if ((d[0] * p0.out[0] + d[1] * p0.out[1]) * arms.a0 > length ||
      (d[0] * p3.in[0] + d[1] * p3.in[1]) * arms.a3 > length) {
    split();
    return;
  }
  double const anchor[2] = {p0.x, p0.y};
  double const w1[2] = {p0.x + arms.a0 * p0.out[0], p0.y + arms.a0 * p0.out[1]};
  double const w2[2] = {p3.x - arms.a3 * p3.in[0], p3.y - arms.a3 * p3.in[1]};
  append(s, kSegmentBezier, anchor, w1, w2);
}

void make_terminal_point(shape* s, int i) {
  sample const* S = fit.samples;
  if (!S) return;
  double const at[2] = {S[i].x, S[i].y};
  append(s, 0, at, at, at);
  if (s->points.size() > size_t(s->point_count)) s->points[size_t(s->point_count)] = s->points[0];
}
