// The six motifs, computed step by step in double precision so the drawn lines come from the
// computed points rather than rounded tables, the affine arithmetic, and the lattice walk.
#include "effects/esoterica/TilePatterns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <unordered_set>

#include "effects/core/FloodFill.h"
#include "effects/esoterica/CustomTileSettings.h"

namespace {

constexpr double kDegrees = 0.017453292519943295;

// The bit set drawn into and the pattern being drawn: valid during one TheDrawing().
struct Drawing {
  uint8_t* bits = nullptr;
  long bytes_per_row = 0;
  int width = 0, height = 0;
  const VShape* shape = nullptr;
  DPoint* points = nullptr;  // the motif through the scale and rotation
  Lxf grid;                  // lattice cell (i, j) -> its origin in the bit set
  double org_x = 0, org_y = 0, box_width = 0, box_height = 0;
  std::unordered_set<uint64_t> drawn;  // cells handed to the span routine
};
Drawing& TheDrawing() {
  static Drawing d;
  return d;
}

// Each index passes through uint32_t so that a negative j cannot spread its sign over i: cell (1,
// -1) becomes 0x00000001FFFFFFFF.
uint64_t CellKey(int i, int j) { return uint64_t(uint32_t(i)) << 32 | uint32_t(j); }

// Halves move away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
double RoundAway(double v) { return v >= 0 ? std::floor(v + 0.5) : std::ceil(v - 0.5); }

// Origin and point are added before rounding, so each end is off by at most half a pixel and
// errors do not build up across the lattice.
void DrawShapeAt(double x, double y) {
  for (int32_t k = 0; k < TheDrawing().shape->segment_count; ++k) {
    const Seg& s = TheDrawing().shape->segments[k];
    const DPoint& p = TheDrawing().points[s.from];
    const DPoint& q = TheDrawing().points[s.to];
    bit_line(int(RoundAway(x + p.x)), int(RoundAway(y + p.y)), int(RoundAway(x + q.x)),
             int(RoundAway(y + q.y)));
  }
}

// A cell is inside when its motif box meets the bit set; it is drawn as it is found.
int VectorFillVisit(int i, int j) {
  // A cell recorded by VectorFillSpan reports 0 when asked about again, so it is not drawn twice.
  if (TheDrawing().drawn.count(CellKey(i, j))) return 0;
  DPoint origin;
  lxf_dpoint(TheDrawing().grid, DPoint{double(i), double(j)}, origin);
  const double left = std::floor(origin.x + TheDrawing().org_x),
               top = std::floor(origin.y + TheDrawing().org_y);
  const double right = std::ceil(origin.x + TheDrawing().org_x + TheDrawing().box_width);
  const double bottom = std::ceil(origin.y + TheDrawing().org_y + TheDrawing().box_height);
  // The edges are strict: in a bit set 100 wide, a box starting at 99 counts and one starting at
  // 100 does not.
  if (!(left < TheDrawing().width && right > 0 && top < TheDrawing().height && bottom > 0)) return 0;
  DrawShapeAt(origin.x, origin.y);
  return 1;
}

// Both ends of the span are included.
void VectorFillSpan(int left, int right, int j) {
  for (int i = left; i <= right; ++i) TheDrawing().drawn.insert(CellKey(i, j));
}

// A motif of `points` and `segments` with its lattice and size; the points and segments are
// filled by the caller.
VShape* Motif(int32_t points, int32_t segments, double base) {
  VShape* v = create_vshape(points, segments);
  if (v) v->base_size = base;
  return v;
}

// The vectors are the steps for i and j in motif units; scale and rotation are applied during the
// fill.
void SetLattice(VShape* v, double ax, double ay, double bx, double by) {
  v->lattice_a[0] = ax;
  v->lattice_a[1] = ay;
  v->lattice_b[0] = bx;
  v->lattice_b[1] = by;
}

// The dodecagon tiling's 18 points and 18 segments into `v`, and its lattice.
void Dodecagons(VShape* v) {
  DPoint* p = v->points;
  // Eleven unit steps, each turned 30 degrees further, place the twelve corners starting from
  // p[0], which create_vshape left at the origin. Segment 11 closes the outline.
  for (int k = 1; k <= 11; ++k) dpoint_polar(p[k - 1], p[k], 1, -30.0 * (k - 1));
  // Six spokes from corners 1 to 6 complete the cell's 18 edges. Neighbouring dodecagons supply
  // the remaining sides of the squares and hexagons.
  dpoint_polar(p[1], p[12], 1, 60);
  dpoint_polar(p[2], p[13], 1, 60);
  dpoint_polar(p[3], p[14], 1, 0);
  dpoint_polar(p[4], p[15], 1, 0);
  dpoint_polar(p[5], p[16], 1, -60);
  dpoint_polar(p[6], p[17], 1, -60);
  for (int k = 0; k <= 10; ++k) fill_seg(v->segments[k], k, k + 1);
  fill_seg(v->segments[11], 11, 0);
  for (int k = 1; k <= 6; ++k) fill_seg(v->segments[11 + k], k, 11 + k);
  DPoint a, b;
  // The spoke end p[14] is corner 10 of the dodecagon to the right, so the difference is the step
  // to it, about (4.73, 0). In the same way p[8] and p[12] give about (-2.37, 4.10).
  dpoint_diff(p[14], p[10], a);
  dpoint_diff(p[8], p[12], b);
  SetLattice(v, a.x, a.y, b.x, b.y);
}

}  // namespace

VShape* create_vshape(int32_t point_count, int32_t segment_count) {
  VShape* v = new (std::nothrow) VShape();
  if (!v) return nullptr;
  // The trailing parentheses zero the arrays, and the builders rely on that for point 0. A count
  // of 0 still allocates one element.
  v->points = new (std::nothrow) DPoint[size_t(std::max(point_count, 1))]();
  v->segments = new (std::nothrow) Seg[size_t(std::max(segment_count, 1))]();
  if (!v->points || !v->segments) {
    destroy_vshape(v);
    return nullptr;
  }
  v->point_count = point_count;
  v->segment_count = segment_count;
  return v;
}

void destroy_vshape(VShape* shape) {
  if (!shape) return;
  delete[] shape->points;
  delete[] shape->segments;
  delete shape;
}

VShape* build_12_6_4_vshape() {
  VShape* v = Motif(18, 18, 1.0);
  if (v) Dodecagons(v);
  return v;
}

VShape* build_12s_6_4_vshape() {
  VShape* v = Motif(24, 21, 1.0);
  if (!v) return nullptr;
  Dodecagons(v);
  DPoint* p = v->points;
  // Rows k and k + 3 are opposite sides, so joining their midpoints draws three lines through the
  // centre, 60 degrees apart.
  const int ends[6][2] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 0}};
  for (int k = 0; k < 6; ++k) dpoint_mid(p[ends[k][0]], p[ends[k][1]], p[18 + k]);
  for (int k = 0; k < 3; ++k) fill_seg(v->segments[18 + k], 18 + k, 21 + k);
  return v;
}

VShape* build_hex_vshape() {
  VShape* v = Motif(4, 3, 2.0);
  if (!v) return nullptr;
  DPoint* p = v->points;
  dpoint_polar(p[0], p[1], 1, -30);
  dpoint_polar(p[1], p[2], 1, -90);
  dpoint_polar(p[2], p[3], 1, -150);
  // Three sides per cell are enough, since two hexagons share each side and neighbours draw the
  // others. The lattice steps are about (1.73, 0) and (0.87, 1.5).
  for (int k = 0; k < 3; ++k) fill_seg(v->segments[k], k, k + 1);
  DPoint side, down;
  dpoint_diff(p[1], p[0], side);
  dpoint_diff(p[2], p[0], down);
  SetLattice(v, 2 * side.x, 0, down.x, down.y);
  return v;
}

VShape* build_triangle_vshape() {
  VShape* v = Motif(3, 3, 3.0);
  if (!v) return nullptr;
  DPoint* p = v->points;
  dpoint_polar(p[0], p[1], 1, 0);
  dpoint_polar(p[1], p[2], 1, -120);
  // One triangle is drawn per cell; the gaps between them form the triangles facing the other way.
  fill_seg(v->segments[0], 0, 1);
  fill_seg(v->segments[1], 1, 2);
  fill_seg(v->segments[2], 2, 0);
  DPoint b;
  dpoint_diff(p[2], p[0], b);
  SetLattice(v, 1, 0, b.x, b.y);
  return v;
}

VShape* build_cross_vshape() {
  VShape* v = Motif(12, 12, 1.0);
  if (!v) return nullptr;
  const DPoint outline[12] = {{0, 0}, {1, 0}, {1, 1}, {2, 1},  {2, 2},  {1, 2},
                              {1, 3}, {0, 3}, {0, 2}, {-1, 2}, {-1, 1}, {0, 1}};
  for (int k = 0; k < 12; ++k) {
    v->points[k] = outline[k];
    fill_seg(v->segments[k], k, (k + 1) % 12);
  }
  // The cell's area is 3 * 3 + 1 * 1 = 10 and a cross covers 5, so the gaps are crosses too and no
  // edge is drawn twice.
  SetLattice(v, 3, 1, -1, 3);
  return v;
}

VShape* build_square_vshape() {
  VShape* v = Motif(3, 2, 1.0);
  if (!v) return nullptr;
  v->points[1] = DPoint{1, 0};
  v->points[2] = DPoint{1, 1};
  // The top and right sides suffice; the left side comes from the cell to the left and the bottom
  // from the cell below.
  fill_seg(v->segments[0], 0, 1);
  fill_seg(v->segments[1], 1, 2);
  SetLattice(v, 1, 0, 0, 1);
  return v;
}

// The sine is subtracted because y grows downward, so positive angles turn counterclockwise on
// screen and -90 points down.
void dpoint_polar(const DPoint& point, DPoint& result, double r, double angle) {
  const double t = angle * kDegrees;
  result = DPoint{point.x + std::cos(t) * r, point.y - std::sin(t) * r};
}

void dpoint_diff(const DPoint& a, const DPoint& b, DPoint& result) { result = DPoint{a.x - b.x, a.y - b.y}; }

void dpoint_mid(const DPoint& a, const DPoint& b, DPoint& result) {
  result = DPoint{(a.x + b.x) * 0.5, (a.y + b.y) * 0.5};
}

void fill_seg(Seg& seg, int32_t from, int32_t to) { seg = Seg{from, to}; }

// Scales the diagonal alone, so m must not hold a rotation yet.
void lxf_scale(Lxf& m, double sx, double sy) {
  m.a *= sx;
  m.d *= sy;
}

void lxf_build_rotate(Lxf& m, double degrees) {
  const double t = degrees * kDegrees;
  m = Lxf{std::cos(t), std::sin(t), -std::sin(t), std::cos(t), 0, 0};
}

// Applies m1 first and m2 second. The product is complete before it is assigned, so result may be
// m1 or m2 itself.
void lxf_lxf(const Lxf& m1, const Lxf& m2, Lxf& result) {
  const Lxf r{m1.a * m2.a + m1.b * m2.c, m1.a * m2.b + m1.b * m2.d,        m1.c * m2.a + m1.d * m2.c,
              m1.c * m2.b + m1.d * m2.d, m1.e * m2.a + m1.f * m2.c + m2.e, m1.e * m2.b + m1.f * m2.d + m2.f};
  result = r;
}

void lxf_dpoint(const Lxf& m, const DPoint& point, DPoint& result) {
  result = DPoint{point.x * m.a + point.y * m.c + m.e, point.x * m.b + point.y * m.d + m.f};
}

void init_bit_drawing(uint8_t* bits, long bytes_per_row) {
  TheDrawing().bits = bits;
  TheDrawing().bytes_per_row = bytes_per_row;
}

void set_bit_drawing_size(int width, int height) {
  TheDrawing().width = width;
  TheDrawing().height = height;
}

void bit_plot(int x, int y) {
  if (!TheDrawing().bits || x < 0 || x >= TheDrawing().width || y < 0 || y >= TheDrawing().height) return;
  // The leftmost pixel is the top bit: x = 10 sets 0x20 in byte 1 of the row.
  TheDrawing().bits[long(y) * TheDrawing().bytes_per_row + (x >> 3)] |= uint8_t(0x80u >> (x & 7));
}

void bit_line(int x0, int y0, int x1, int y1) {
  const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  const int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
  int x = x0, y = y0;
  bit_plot(x, y);
  if (dx < dy) {
    int error = 2 * dx - dy;
    while (y != y1) {
      y += sy;
      if (error >= 0) {
        x += sx;
        error += 2 * (dx - dy);
      } else {
        error += 2 * dx;
      }
      bit_plot(x, y);
    }
  } else {
    // The longer axis advances every step, and the sign of error decides when the shorter one
    // follows. From (0, 0) to (4, 2) error starts at 0 and alternates with -4, plotting (1, 1),
    // (2, 1), (3, 2) and (4, 2).
    int error = 2 * dy - dx;
    while (x != x1) {
      x += sx;
      if (error >= 0) {
        y += sy;
        error += 2 * (dy - dx);
      } else {
        error += 2 * dy;
      }
      bit_plot(x, y);
    }
  }
}

bool fill_bitset_with_vector_pattern(const VShape* shape, uint8_t* bits, long bytes_per_row) {
  if (!shape || !bits) return false;
  // Sets the bits and row length but not the size, so set_bit_drawing_size has to be called
  // beforehand.
  init_bit_drawing(bits, bytes_per_row);
  // The base size is added to the user's scale: at a ct_scale of 10.0 a hexagon side is 12 pixels
  // long and a triangle side 13.
  const double s = double(effects::ct_scale) / 65536.0 + shape->base_size;
  Lxf scale, rotation, m;
  lxf_scale(scale, s, s);
  lxf_build_rotate(rotation, double(effects::ct_angle) / 65536.0);
  lxf_lxf(scale, rotation, m);
  const Lxf lattice{shape->lattice_a[0], shape->lattice_a[1], shape->lattice_b[0], shape->lattice_b[1], 0, 0};
  lxf_lxf(lattice, m, TheDrawing().grid);
  // Puts cell (0, 0), where the flood fill starts, at the middle of the bit set.
  TheDrawing().grid.e += TheDrawing().width * 0.5;
  TheDrawing().grid.f += TheDrawing().height * 0.5;

  DPoint* points = new (std::nothrow) DPoint[size_t(std::max(shape->point_count, 1))];
  if (!points) return false;
  double minX = 100000, minY = 100000, maxX = -100000, maxY = -100000;
  for (int32_t k = 0; k < shape->point_count; ++k) {
    // The box is measured after rotation, so it is upright in the bit set and VectorFillVisit can
    // test it with plain comparisons.
    lxf_dpoint(m, shape->points[k], points[k]);
    minX = std::min(minX, points[k].x);
    minY = std::min(minY, points[k].y);
    maxX = std::max(maxX, points[k].x);
    maxY = std::max(maxY, points[k].y);
  }
  TheDrawing().shape = shape;
  TheDrawing().points = points;
  TheDrawing().org_x = minX;
  TheDrawing().org_y = minY;
  TheDrawing().box_width = maxX - minX;
  TheDrawing().box_height = maxY - minY;
  TheDrawing().drawn.clear();
  flood_fill(0, 0, VectorFillVisit, VectorFillSpan);
  TheDrawing().drawn.clear();
  // The shared state outlives this call, so its pointers to the caller's shape and the local array
  // are cleared before the array is freed.
  TheDrawing().shape = nullptr;
  TheDrawing().points = nullptr;
  delete[] points;
  return true;
}
