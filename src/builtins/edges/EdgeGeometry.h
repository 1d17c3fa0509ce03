// Where a layer's opaque area ends, on the grid of pixel corners: corners classified, contours
// traced and counted, and the bevel's exact distance to the edge stamped around each edge corner.
// Also the effect's whole-degree tables and its numeric helpers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace BurnAndTear {

// Corner flags, on top of kOnEdge.
constexpr uint8_t kOnEdge = 248, kRunsEast = 4, kConvex = 2, kConcave = 1;

// One rendering's pixels and corners. Corner (x, y) is the top-left corner of pixel (x, y).
struct EdgeGrid {
  int p_rows = 0, p_cols = 0, v_rows = 0, v_cols = 0;
  std::vector<uint32_t> pixels;  // the top byte is the mask: 255 fully transparent
  std::vector<uint8_t> vertex;
  std::vector<float> vertex_z;  // the bevel's squared distance to the nearest edge point
  float cone_radius = 0;

  void resize(int rows, int cols);
  bool inside(int x, int y) const {
    return x >= 0 && y >= 0 && x < p_cols && y < p_rows &&
           (pixels[std::size_t(y) * std::size_t(p_cols) + std::size_t(x)] >> 24) != 255;
  }
  uint8_t& corner(int x, int y) { return vertex[std::size_t(y) * std::size_t(v_cols) + std::size_t(x)]; }
  uint8_t corner(int x, int y) const { return vertex[std::size_t(y) * std::size_t(v_cols) + std::size_t(x)]; }
};

void prepare_vertex_array(EdgeGrid& g);
// The last edge corner in row order (bottom row first, right to left).
bool find_exterior_contour(EdgeGrid const& g, int& x, int& y);
// From (x, y) backwards in row order, the first corner still marked as running east.
bool find_unvisited_contour(EdgeGrid const& g, int& x, int& y);
// Turns at the corner (convex counter-clockwise, concave clockwise), then moves; n times.
void follow_contour(EdgeGrid const& g, int n, int& direction, int& x, int& y);
// The contour's corners from (x, y), its east marks cleared; 0 for a walk that does not close.
int count_and_mark_contour(EdgeGrid& g, int x, int y);
// The exact distance stamp of one corner reached going `direction`, and of n corners from (x, y).
void shave_vertex_simple(EdgeGrid& g, int direction, int x, int y);
void shave_segment_simple(EdgeGrid& g, int n, int x, int y);
// Every contour (at most 1000), or the outer one only; `one` shaves the contour through (x, y).
void shave_contours(EdgeGrid& g, bool all, void (*one)(EdgeGrid&, int x, int y, void* context),
                    void* context);

struct TrigTables {
  std::array<float, 361> sin_d{}, cos_d{};
};
TrigTables& trig();
void prepare_trigonometry_arrays();
// Whole degrees into 0 to 360, for the tables.
int table_degree(int degrees);
int arcTanD(float tangent);
int AngleOfXY(float x, float y);
float hypotenuse_float(float x, float y);
int32_t random_long(int32_t low, int32_t high);
float random_float(float low, float high);

}  // namespace BurnAndTear
