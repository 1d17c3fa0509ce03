/*
 * Computes the two preview pictures pixel by pixel from the current gradient's colour table. Both
 * functions refresh the table first and leave the picture untouched when there is none. The square
 * turns each pixel's position into a table index by the gradient's type, with linear ones
 * projected on the gradient's direction and the others measured from the centre; the bar only
 * spreads the table over its columns.
 */
#include "materials/gradients/GradientPreviews.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "materials/gradients/Gradient.h"
#include "materials/gradients/RampScan.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/math/IntegerRoot.h"

namespace {

constexpr short kPreviewMode = 2;
constexpr short kSquareWidth = 64;
constexpr int64_t kFullTurn = 411776;    // 2 pi in 16.16
constexpr int64_t kCornerReach = 23170;  // half of 65536 / sqrt 2: the corners reach the ramp's end

// The angle of the gradient in 1/65536 turn.
int32_t angle_offset() { return int32_t(int64_t(gradient_state.ramp_angle) * 65536 / kFullTurn); }

// The distance of a pixel from the centre as a table index, 0 at the centre, 4096 at a corner.
int32_t radial_entry(int dy, int dx) {
  // The shift makes the root 256 times the distance. At the corner (-32, -32) the sum is 2048,
  // which shifted is 2^27 and still fits 32 bits; its root 11585 becomes 11585 * 23170 / 65536 =
  // 4095.
  const int32_t len = isqrt(int32_t((dy * dy + dx * dx) << 16));
  return int32_t(int64_t(len) * kCornerReach / 65536);
}

void draw_linear(uint32_t* out, int height, const uint32_t* table) {
  const double a = double(gradient_state.ramp_angle) / 65536.0;
  // The sine is negated because y grows downwards in the picture while angles turn anticlockwise.
  const double c = std::cos(a), s = -std::sin(a);
  // A 32-high picture shows the middle of the square: its vertical extent is halved.
  const double halfW = kSquareWidth / 2.0, halfH = height / 2.0;
  // Projecting the four corners gives the lowest and highest value in the picture, so the ramp
  // just spans it at any angle. At angle 0 they are -32 and 32.
  double low = 1e9, high = -1e9;
  for (double x : {-halfW, halfW})
    for (double y : {-halfH, halfH}) {
      low = std::min(low, x * c + y * s);
      high = std::max(high, x * c + y * s);
    }
  const double span = high - low > 0 ? high - low : 1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < kSquareWidth; ++x) {
      const double p = (x - halfW + 0.5) * c + (y - halfH + 0.5) * s;
      const int entry = std::clamp(int((p - low) / span * kRampSteps), 0, kRampSteps);
      out[y * kSquareWidth + x] = table[entry];
    }
}

}  // namespace

void compute_grad_square(char** picture, Rect*, short mode) {
  if (mode != kPreviewMode || !picture) return;
  const short height = pic_rows(picture);
  if (pic_columns(picture) != kSquareWidth || (height != 32 && height != 64)) return;
  test_update_ramp();
  const uint32_t* table = ramp_table();
  if (!table) return;
  uint32_t* out = pic_pixels(picture);
  const int16_t type = get_global_ramp_type();
  if (type == kRampLinear) {
    draw_linear(out, height, table);
    return;
  }
  const int32_t offset = angle_offset();
  for (int row = 0; row < height; ++row) {
    const int y = row - height / 2;
    for (int x = -kSquareWidth / 2; x < kSquareWidth / 2; ++x) {
      int32_t entry = 0;
      const int32_t angle = (frac_atan2(y, x) + offset) & 0xFFFF;
      if (type == kRampCircular) {
        entry = (angle >> 4) & 0xFFF;
      } else if (type == kRampRadial) {
        entry = radial_entry(y, x);
      } else {
        const int64_t radial = int64_t(radial_entry(y, x)) << 4;
        // Spirality is 16.16 turns from centre to corner. With 2.0 and a radial index of 2048, the
        // turn is 32768 * 2 = 65536, a whole one, so the colour is that of the angle alone. The
        // mask below also wraps negative sums.
        const int64_t sum = radial * gradient_state.ramp_spirality / 65536 + angle;
        entry = int32_t((sum & 0xFFFF) >> 4);
      }
      out[row * kSquareWidth + x + kSquareWidth / 2] = table[std::clamp(entry, 0, kRampTableSize - 1)];
    }
  }
}

void compute_linear_grad(char** picture, Rect*, short mode) {
  if (mode != kPreviewMode || !picture) return;
  test_update_ramp();
  const uint32_t* table = ramp_table();
  if (!table) return;
  const short rows = pic_rows(picture), columns = pic_columns(picture);
  if (columns <= 0) return;
  uint32_t* out = pic_pixels(picture);
  for (short x = 0; x < columns; ++x) {
    // The index is taken once a column, in 64 bits, and the colour is copied down; rows follow
    // each other without a gap, `columns` words apart.
    const uint32_t colour = table[int64_t(kRampSteps) * x / columns];
    for (short y = 0; y < rows; ++y) out[std::size_t(y) * columns + x] = colour;
  }
}
