/*
 * Builds the point pattern for Place Elements and projects it into records. set_view must come
 * first, because both the relaxation display and the leaves project through the view held in
 * SphereRun. grow_fractal_sphere_surface makes and relaxes one set of points, reuses it at every
 * level, and hands each final point to pe_proc. Records are appended in the order of the
 * recursion, so sorting is left to the caller. After a failed allocation, memory_error makes the
 * remaining calls return at once.
 */
#include "effects/paint/FractalSphere.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <new>
#include <thread>

#include "picture/hooks/PictureHooks.h"
#include "brushengine/dabs/DabShapes.h"
#include "kvcore/KVPlatformUtilities.h"
#include "raster/RandomStreams.h"

namespace {

constexpr short kAlertNoRecords = 11;

void WaitTicks(short ticks) {
  if (ticks <= 0) return;
  // Ticks are sixtieths of a second: 2 ticks wait 33 ms.
  std::this_thread::sleep_for(std::chrono::milliseconds(1000 * ticks / 60));
}

Point Screen(const SphereRun& run, const float* p) {
  float q[3] = {p[0], p[1], p[2]};
  view_transform(run, q);
  // Point takes the vertical coordinate first, hence q[1] before q[0].
  return Point{short(std::trunc(q[1] + 0.5f)), short(std::trunc(q[0] + 0.5f))};
}

}  // namespace

// Draws from a cube and keeps only points between radius 0.5 and 1. Rejecting the corners keeps
// directions even, and the inner limit avoids dividing by a tiny length. (0.9, 0.9, 0) has r2 =
// 1.62 and is drawn again; a little under half of the tries pass.
void compute_random_sphere_point(float* p) {
  double x, y, z, r2;
  do {
    x = 2 * urand_local() - 1;
    y = 2 * urand_local() - 1;
    z = 2 * urand_local() - 1;
    r2 = x * x + y * y + z * z;
  } while (r2 < 0.25 || r2 > 1.0);
  const double r = std::sqrt(r2);
  p[0] = float(x / r);
  p[1] = float(y / r);
  p[2] = float(z / r);
}

spt* create_sphere_points(short n) {
  if (n < 4) return nullptr;
  spt* points = new (std::nothrow) spt[size_t(n)];
  if (!points) return nullptr;
  const int32_t ticks = int32_t(TKVPlatformUtilities::TickCount() & 0x7FFFFFFF);
  // Replaces the seed of the shared generator, so its other users continue from here too. Two
  // calls within one tick give the same points.
  rnd_seed() = ticks != 0 ? ticks : 0x01234567;
  for (short i = 0; i < n; ++i) {
    compute_random_sphere_point(points[i].position);
    std::copy(points[i].position, points[i].position + 3, points[i].next);
  }
  return points;
}

void dispose_sphere_points(spt* points) { delete[] points; }

void iterate_sphere_points(short n, spt* pts, short dotpower) {
  if (n <= 0 || !pts) return;
  for (short i = 0; i < n; ++i) {
    const float* p = pts[i].position;
    double f[3] = {0, 0, 0};
    for (short j = 0; j < n; ++j) {
      if (j == i) continue;
      const float* q = pts[j].position;
      const double d = double(p[0]) * q[0] + double(p[1]) * q[1] + double(p[2]) * q[2];
      if (d <= 0) continue;
      double w = d;
      // Each round squares the weight: dotpower 3 gives d^8, about 0.43 at d = 0.9 but only 0.004
      // at d = 0.5.
      for (short k = 0; k < dotpower; ++k) w *= w;
      for (int c = 0; c < 3; ++c) f[c] += (double(q[c]) - p[c]) * w;
    }
    // The negative factor turns the pull towards the neighbours into a push. Results go to next,
    // so every point is moved by the old positions whatever the loop order.
    for (int c = 0; c < 3; ++c) pts[i].next[c] = float(p[c] + f[c] * -0.2);
  }
  // The push leaves the sphere's surface, so each point is brought back to unit length before it
  // counts as a position.
  for (short i = 0; i < n; ++i) {
    float len = 0;
    vec3unit(pts[i].next, &len);
    std::copy(pts[i].next, pts[i].next + 3, pts[i].position);
  }
}

// Leaves the old view untouched when `at` equals `eye` or `up` is parallel to the line between
// them, as no axes can be formed then.
void set_view(SphereRun& run, const float* at, const float* eye, const float* up, float size,
              const Rect& rect) {
  float z[3] = {at[0] - eye[0], at[1] - eye[1], at[2] - eye[2]}, len = 0;
  vec3unit(z, &len);
  if (len == 0) return;
  float x[3];
  vec3cross(up, z, x);
  vec3unit(x, &len);
  if (len == 0) return;
  std::copy(eye, eye + 3, run.eye_org);
  std::copy(z, z + 3, run.eye_z);
  std::copy(x, x + 3, run.eye_x);
  vec3cross(run.eye_z, run.eye_x, run.eye_y);
  const float w = float(rect.right - rect.left), h = float(rect.bottom - rect.top);
  run.esmag = w / size;
  // Works out as h / size, so `size` units fill the height as well as the width: a 300 by 200
  // rectangle with size 2 gets 150 pixels per unit across and 100 down.
  run.esmag_y = w != 0 ? run.esmag * (h / w) : run.esmag;
  run.ssorg[0] = float(rect.left + rect.right) * 0.5f;
  run.ssorg[1] = float(rect.top + rect.bottom) * 0.5f;
}

void view_transform(const SphereRun& run, float* p) {
  const float v[3] = {p[0] - run.eye_org[0], p[1] - run.eye_org[1], p[2] - run.eye_org[2]};
  float x, y, z;
  vec3dot(v, run.eye_x, &x);
  vec3dot(v, run.eye_y, &y);
  vec3dot(v, run.eye_z, &z);
  p[0] = x * run.esmag + run.ssorg[0];
  // Subtracted because screen rows count downwards while eye_y points up.
  p[1] = run.ssorg[1] - y * run.esmag_y;
  p[2] = -z;
}

void pe_proc(SphereRun& run, const float* position, const float* normal) {
  if (run.memory_error) return;
  float q[3] = {position[0], position[1], position[2]};
  view_transform(run, q);
  pe_sort r;
  r.x = short(std::trunc(q[0] + 0.5f));
  r.y = short(std::trunc(q[1] + 0.5f));
  r.depth = q[2];
  std::copy(normal, normal + 3, r.normal);
  try {
    if (run.records.size() == run.records.capacity()) {
      const size_t cap = run.records.capacity();
      // Grows by 100 records up to 400, then by a quarter: 400, 500, 625.
      run.records.reserve(cap < 400 ? cap + 100 : cap + cap / 4);
    }
    run.records.push_back(r);
  } catch (const std::bad_alloc&) {
    // A partial arrangement is dropped, and the flag keeps the alert from appearing again for each
    // remaining point.
    run.records = {};
    run.memory_error = true;
    host_stop_alert(kAlertNoRecords);
  }
}

// Call it with level 0 and no parent; deeper levels borrow the points made there. The leaf is
// found by equality with nlevels - 1, so nlevels must be greater than the starting level.
void grow_fractal_sphere_surface(SphereRun& run, short level, fss_parms* parms, const fss_parms* parent) {
  if (run.memory_error || !parms) return;
  const SphereSettings& s = run.settings;
  const bool cull = s.cull_interiors && parent;
  if (level == 0) {
    parms->points = create_sphere_points(parms->npoints);
    if (!parms->points) return;
    std::vector<Point> shown;
    for (short i = 0; i < s.n_iterations; ++i) {
      if (s.display_iteration && run.show && !shown.empty()) run.show(shown);  // hide the last step's
      iterate_sphere_points(parms->npoints, parms->points, s.dotpower);
      if (s.display_iteration && run.show) {
        shown.clear();
        for (short j = 0; j < parms->npoints; ++j) shown.push_back(Screen(run, parms->points[j].position));
        run.show(shown);
        WaitTicks(s.delaytime);
      }
    }
    // Hides the last step's points, so that every showing is paired with a hiding.
    if (!shown.empty() && run.show) run.show(shown);
  }
  const float r2 = cull ? parent->radius * parent->radius : 0.0f;
  auto culled = [&](const float* c) {
    if (!cull) return false;
    float d2 = 0;
    for (int k = 0; k < 3; ++k) d2 += (c[k] - parent->centre[k]) * (c[k] - parent->centre[k]);
    return d2 <= r2;
  };
  for (short i = 0; i < parms->npoints && !run.memory_error; ++i) {
    const float* p = parms->points[i].position;
    float c[3];
    for (int k = 0; k < 3; ++k) c[k] = p[k] * parms->radius + parms->centre[k];
    // Drops points on or inside the parent's sphere, and above the leaf level everything that
    // would grow on them. With a parent of radius 1 and a child of radius 0.5 on its surface, the
    // child's innermost point lies at 0.5 and goes, its outermost at 1.5 and stays.
    if (culled(c)) continue;
    if (level != parms->nlevels - 1) {
      fss_parms child = *parms;
      std::copy(c, c + 3, child.centre);
      // With radius_fraction 1, n disks of this radius have together the area of the sphere: 100
      // points on radius 1 give 0.2.
      child.radius = parms->radius_fraction * 2.0f * parms->radius / std::sqrt(float(parms->npoints));
      grow_fractal_sphere_surface(run, short(level + 1), &child, parms);
    } else {
      pe_proc(run, c, p);
    }
  }
  if (level == 0) {
    dispose_sphere_points(parms->points);
    parms->points = nullptr;
  }
}

bool pe_gtr(void* a, void* b) { return static_cast<pe_sort*>(a)->depth < static_cast<pe_sort*>(b)->depth; }

// Finds the range by scanning, so it does not rely on the order; factor i belongs to record i.
// Depths -3, -2 and -1 give 1, 0.5 and 0.
std::vector<float> depth_factors(const std::vector<pe_sort>& sorted) {
  std::vector<float> f;
  if (sorted.empty()) return f;
  float lo = sorted.front().depth, hi = lo;
  for (const pe_sort& r : sorted) {
    lo = std::min(lo, r.depth);
    hi = std::max(hi, r.depth);
  }
  const float span = hi - lo;
  for (const pe_sort& r : sorted) f.push_back(span > 0 ? 1.0f - (r.depth - lo) / span : 1.0f);
  return f;
}

void vec3dot(const float* a, const float* b, float* out) { *out = a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void vec3cross(const float* a, const float* b, float* out) {
  // Computed in full before writing, so `out` may be one of the inputs.
  const float x = a[1] * b[2] - a[2] * b[1], y = a[2] * b[0] - a[0] * b[2], z = a[0] * b[1] - a[1] * b[0];
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

// A zero vector stays as it is and reports length 0, which set_view tests for. `length` may be
// null.
void vec3unit(float* v, float* length) {
  const float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (l > 0) {
    v[0] /= l;
    v[1] /= l;
    v[2] /= l;
  }
  if (length) *length = l;
}
