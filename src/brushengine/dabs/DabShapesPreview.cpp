// The brush previews: the current definition's dab as grey on white, and the outline of the
// brush size, each drawn centred into a 32-bit image.
#include <algorithm>
#include <cmath>

#include "brushengine/dabs/DabShapes.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/core/PenSet.h"
#include "brushlibrary/BrushDefinition.h"
#include "raster/math/FixedMath.h"

namespace {

constexpr int kSinglePixelDab = 1;
constexpr int kBristleDab = 2;
constexpr int kCapturedDab = 3;
constexpr int kRenderedDab = 13;
constexpr int kLastDabType = 27;
constexpr double kPreviewRimRadius = 6.0;

// Copies g, 0 to 255, into the three colour bytes and leaves the alpha byte 0: 128 becomes
// 0x808080. A larger g would carry into the byte above.
uint32_t Grey(int g) { return uint32_t(g) * 0x010101u; }

uint32_t* Row(uint32_t* destination, int row_bytes, int y) {
  return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(destination) + ptrdiff_t(y) * row_bytes);
}

}  // namespace

// Pixels outside the dab's box keep what the destination held, and nothing at all is written when
// no dab comes back.
void display_brush_dab(PenPicture pen_picture, int32_t radius, int32_t angle, uint32_t* destination, int rows,
                       int cols, int row_bytes) {
  const BrushDefinition& d = *glbTessary.bdef;
  if (d.thinness == 0 || d.radius == 0) return;
  uint8_t rim[kRimTableSize];
  if (d.is_digital_wet_brush() || d.profile == 5) fill_rim_table(rim, kPreviewRimRadius);

  DabExtent e;
  DabBuffer dab;
  // The dabs are asked for at squeeze 65536, which is 1.0, and phase 0. A captured dab that has a
  // picture skips the pencil branch and goes to the circular one.
  if (d.dab_type == kSinglePixelDab)
    dab = compute_single_pixel_pen_dab(pen_picture, radius, angle, 65536, 65536, 0, 0, rim, 0, e, false);
  else if (d.dab_type == kBristleDab) dab = compute_bristle_pen_dab(radius, angle, 0, 0, rim, 65536, e);
  else if (d.dab_type == kRenderedDab) dab = compute_rectangular_pen_dab(2 * radius, 65536, e);
  else if (d.dab_type <= kLastDabType && circular_dab_draws_pencil(d) &&
           !(d.dab_type == kCapturedDab && pen_picture))
    dab = compute_pencil_preview_dab(radius, angle, e);
  else if (d.dab_type <= kLastDabType)
    dab = compute_circular_pen_dab(pen_picture, radius, angle, 65536, 65536, 0, 0, rim, 0, e, false);
  if (!dab) return;

  // Where the dab's first row and column land; a dab larger than the image loses its edges.
  const int y0 = rows / 2 + e.top, x0 = cols / 2 + e.left;
  // With 100 rows and a 24-row dab whose top is -12, y0 is 38 and rows 38 to 61 are written.
  const int first_row = std::max(0, y0), last_row = std::min(rows, y0 + e.rows);
  const int first_col = std::max(0, x0), last_col = std::min(cols, x0 + e.cols);
  for (int y = first_row; y < last_row; ++y) {
    const uint8_t* src = dab.get() + size_t(y - y0) * e.cols;
    uint32_t* dst = Row(destination, row_bytes, y);
    for (int x = first_col; x < last_col; ++x) dst[x] = Grey(255 - src[x - x0]);
  }
}

// Each pixel's offset from the centre goes through the pdef_forwards matrix before it is compared
// with the two radii. Pixels beyond the outer edge keep their old value.
void brush_fpu(uint32_t* destination, int rows, int cols, int row_bytes, float scale) {
  const BrushDefinition& d = *glbTessary.bdef;
  const double r1 = double(d.radius) * scale;
  const double r0 = double(d.radius * d.min_radius_fraction) * scale;
  const double f0 = pdef_forwards[0] / 65536.0, f1 = pdef_forwards[1] / 65536.0;
  const double f2 = pdef_forwards[2] / 65536.0, f3 = pdef_forwards[3] / 65536.0;
  for (int row = 0; row < rows; ++row) {
    uint32_t* dst = Row(destination, row_bytes, row);
    const double y = row - rows / 2;
    for (int col = 0; col < cols; ++col) {
      const double x = col - cols / 2;
      const double pixel_length = std::hypot(x, y);
      // The centre has no length to divide by below.
      if (pixel_length == 0) {
        dst[col] = Grey(0);
        continue;
      }
      const double l = std::hypot(f0 * x + f1 * y, f2 * x + f3 * y);
      // Where the matrix doubles lengths, a pixel 10 from the centre has l = 20 and h = 1.
      const double h = 0.5 * l / pixel_length;  // half a pixel, in the same units as l
      if (l > r1 + h) continue;
      int g = 0;
      // Equal radii leave no grey ring: the disc is black and its edge runs from 0 at r1 - h to
      // 255 at r1 + h.
      if (r1 == r0) {
        if (l > r1 - h) g = trueround((l - r1 + h) * 127.5 / h);
      } else if (l > r1 - h) {
        // Runs from 128 at r1 - h to 255 at r1 + h, so it meets the grey ring without a step.
        g = trueround((l - r1 + h) * 63.5 / h) + 128;
      } else if (l > r0 + h) {
        g = 128;
      } else if (l > r0 - h) {
        // Runs from black at r0 - h to the ring's 128 at r0 + h.
        g = trueround((l - r0 + h) * 64 / h);
      }
      dst[col] = Grey(g);
    }
  }
}
