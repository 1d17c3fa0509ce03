// The line motifs of Custom Tile's patterned grout: a small figure of unit-length segments,
// scaled, turned and repeated over a lattice centred on the rectangle, drawn one pixel wide into
// a bit set (one bit a pixel, rows of bytes, the most significant bit first; a set bit is grout).
// Only the lattice cells whose motif box meets the rectangle are drawn, found by a seed fill over
// cell coordinates from the centre cell.
#pragma once

#include <cstdint>

#include "picture/records/CompositionGrids.h"  // DPoint: y grows downwards

struct Seg {
  int32_t from = 0, to = 0;  // indices into the motif's points
};

struct VShape {
  DPoint* points = nullptr;
  Seg* segments = nullptr;
  int32_t point_count = 0;
  int32_t segment_count = 0;
  double lattice_a[2] = {0, 0};  // the two period vectors (x, y)
  double lattice_b[2] = {0, 0};
  double base_size = 0;  // added to the user's scale: pixels per motif unit
};

// (x, y) -> (x a + y c + e, x b + y d + f).
struct Lxf {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

// Zeroed, with zeroed arrays; null when memory is short.
VShape* create_vshape(int32_t point_count, int32_t segment_count);
void destroy_vshape(VShape* shape);

VShape* build_12s_6_4_vshape();
VShape* build_12_6_4_vshape();
VShape* build_hex_vshape();
VShape* build_triangle_vshape();
VShape* build_cross_vshape();
VShape* build_square_vshape();

// result = (x + cos(angle) r, y - sin(angle) r): degrees anticlockwise on the screen.
void dpoint_polar(const DPoint& point, DPoint& result, double r, double angle);
void dpoint_diff(const DPoint& a, const DPoint& b, DPoint& result);
void dpoint_mid(const DPoint& a, const DPoint& b, DPoint& result);
void fill_seg(Seg& seg, int32_t from, int32_t to);

void lxf_scale(Lxf& m, double sx, double sy);
void lxf_build_rotate(Lxf& m, double degrees);
// The transform that applies m1 and then m2; result may be either.
void lxf_lxf(const Lxf& m1, const Lxf& m2, Lxf& result);
void lxf_dpoint(const Lxf& m, const DPoint& point, DPoint& result);

// The bit set drawn into and its size in pixels (ct_width x ct_height).
void init_bit_drawing(uint8_t* bits, long bytes_per_row);
void set_bit_drawing_size(int width, int height);
// Sets one bit; points outside the bit set are ignored.
void bit_plot(int x, int y);
// Bresenham's line, both ends included.
void bit_line(int x0, int y0, int x1, int y1);

// The motif over the whole bit set of ct_width x ct_height at Custom Tile's scale and angle
// (pixels per unit are ct_scale + base_size, turned by ct_angle degrees), cell (0, 0) at the
// centre; false when the transformed points cannot be had (nothing drawn).
bool fill_bitset_with_vector_pattern(const VShape* shape, uint8_t* bits, long bytes_per_row);
