// The geometry of Place Elements: points spread evenly over a unit sphere by relaxing random points
// under a mutual repulsion, spheres of that pattern placed on the points of a sphere (up to three
// levels deep), and every final point projected through a fixed orthographic view onto the target
// rectangle with its depth and its normal.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "raster/RasterTypes.h"

struct spt {
  float position[3];  // a unit vector
  float next[3];      // the work copy of one relaxation step
};

struct fss_parms {
  short nlevels = 1;
  short npoints = 0;
  spt* points = nullptr;  // shared by every level
  float radius_fraction = 1.0f;
  float centre[3] = {0, 0, 0};
  float radius = 1.0f;
};

struct pe_sort {
  short y = 0, x = 0;
  float depth = 0;
  float normal[3] = {0, 0, 0};
};

// What the arrangement reads of Place Elements' settings.
struct SphereSettings {
  short n_iterations = 100;
  short dotpower = 3;
  bool display_iteration = true;
  short delaytime = 2;
  bool cull_interiors = true;
};

struct SphereRun {
  SphereSettings settings;
  std::vector<pe_sort> records;
  bool memory_error = false;
  // Shows (or, called again, hides) the relaxation's points; none draws nothing.
  std::function<void(const std::vector<Point>& points)> show;
  // The view.
  float eye_org[3] = {0, 0, 0}, eye_x[3] = {1, 0, 0}, eye_y[3] = {0, 1, 0}, eye_z[3] = {0, 0, 1};
  float esmag = 1, esmag_y = 1;
  float ssorg[2] = {0, 0};
};

// Draws from the raster engine's generator (urand_local of the brush engine: its new state over
// 2^31 - 1).
void compute_random_sphere_point(float* p);
// Null below 4 points or without memory; the generator is seeded from the tick count.
spt* create_sphere_points(short n);
void dispose_sphere_points(spt* points);
// One relaxation step: neighbours on the same hemisphere push each other apart, nearer ones
// much harder (the weight is d^(2^dotpower)).
void iterate_sphere_points(short n, spt* points, short dotpower);

void set_view(SphereRun& run, const float* at, const float* eye, const float* up, float size,
              const Rect& rect);
// In place: screen x, screen y, depth (larger is farther).
void view_transform(const SphereRun& run, float* p);
// The leaf: projects the point and appends its record.
void pe_proc(SphereRun& run, const float* position, const float* normal);
void grow_fractal_sphere_surface(SphereRun& run, short level, fss_parms* parms, const fss_parms* parent);

// Far to near.
bool pe_gtr(void* a, void* b);
// Depth factors for records sorted far to near: 1 for the nearest, 0 for the farthest; all 1 when
// every element lies at one depth.
std::vector<float> depth_factors(const std::vector<pe_sort>& sorted);

void vec3dot(const float* a, const float* b, float* out);
void vec3cross(const float* a, const float* b, float* out);
void vec3unit(float* v, float* length);
