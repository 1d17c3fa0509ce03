// Smart strokes' own work, apart from the brush that lays them: the smoothed luminance of the
// clone source, the luminance gradient strokes turn along, stroke lengths and the automatic
// radius, and strokes grown one pixel at a time from a table of start positions.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "brushengine/core/BrushTracking.h"

// One byte of luminance a pixel, row by row.
struct LumaPlane {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> luma;

  LumaPlane() = default;
  LumaPlane(int w, int h) : width(w), height(h), luma(std::size_t(w) * std::size_t(h), 0) {}
  std::uint8_t at(int row, int column) const {
    return luma[std::size_t(row) * std::size_t(width) + std::size_t(column)];
  }
};

// A pixel's luminance: (30 R + 59 G + 11 B + 50) / 100 of its 0x00RRGGBB.
std::uint8_t smart_luminance(std::uint32_t rgb);

// The disc of a blur radius: for each of its 2r + 1 rows (r the radius rounded down) the half
// width of its span.
std::vector<int> disc_half_widths(float radius);

// The disc blur, four passes over the whole plane; rows and columns outside repeat the nearest
// edge. `progress`, given the fraction done before each output row, stops the blur when it
// answers false (false then, the plane partly blurred).
bool low_pass(LumaPlane& plane, float radius, const std::function<bool(double)>& progress = {});

// The gradient at a point given as fractions of the plane, over `step` pixels up and right: false
// when the edge is weaker than `threshold` or flat.
bool load_gradient(const LumaPlane& plane, double fx, double fy, int step, int threshold, double& gx,
                   double& gy);

struct StrokeLengths {
  double avg, min, max;
};
// In pixels from lengths in brush radii: at least 10, at most half the plane's smaller side.
StrokeLengths stroke_lengths(double radius, double avg, double min, double max, int width, int height);

// The first automatic level's radius: enough for the start positions to cover the picture.
double automatic_radius(int width, int height, int positions, double thinness);

// The drawing step of a stroke: every step-th point is drawn; at least 1.
int drawing_step(int pointCount, double sampling);

// What one level of strokes asks.
struct SmartLevelParams {
  int loops = 1;  // 0 or less: passes until cancelled
  bool dropWeak = false;
  int threshold = 15;
  double detail = 0;
  double radius = 1;
  double avg = 5, min = 2, max = 8, rand = 0.25, sampling = 0.25;
};

// Where strokes start and how they are laid. `draw` lays the points with a drawing step and
// answers false when it could not; `cancelled` is asked before every stroke; `urand` gives
// numbers in [0, 1).
struct SmartStrokeCalls {
  std::function<bool(const BrushSavePnt* points, int count, int every)> draw;
  std::function<bool()> cancelled;
  std::function<double()> urand;
};

class SmartStrokeGrower {
 public:
  static constexpr int kRoom = 1200;

  // False once the stroke holds its room of points.
  bool AddPointToStroke(double x, double y, std::int32_t pressure, std::int32_t tilt, std::int32_t bearing,
                        std::int32_t rotation, std::int32_t wheel);
  bool AddOffsetPointToStroke(double dx, double dy);
  void Clear() { points_.clear(); }
  int Count() const { return int(points_.size()); }
  const BrushSavePnt* Points() const { return points_.data(); }

  // Passes over the start positions (pairs of fractions), growing a stroke from each and laying
  // those kept; the strokes laid. `cancelled` is set when the calls' cancel ended it.
  long DoStrokes(const LumaPlane& plane, const std::vector<double>& positions, const SmartLevelParams& p,
                 const SmartStrokeCalls& calls, bool& cancelled);

 private:
  std::vector<BrushSavePnt> points_;
};
