// The Gradients card's previews: the bar runs through the gradient's colours from left to right
// whatever its type, the square shows the type at its angle (circular turning clockwise from the
// right, radial from the centre out to the corners), and neither draws outside mode 2 or into a
// picture of a size it does not know.

#include <gtest/gtest.h>

#include <vector>

#include "ScopedRestore.h"
#include "materials/gradients/Gradient.h"
#include "materials/gradients/GradientPreviews.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/MemoryHelpers.h"

namespace {

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kUntouched = 0x00123456;

// Red to blue, two points joined straight in RGB, of the given type.
void UseRedToBlue(int16_t type) {
  GradientRecord r;
  r.kind = kGradientPoints;
  r.type = type;
  r.count = 2;
  r.points = {{0, 0, kRed, 0}, {0, 65536, kBlue, 0}};
  r.transitions = {{kTransitionStraight, kMixRgb, 32768}};
  set_current_gradient(gradient_record_bytes(r), "Red to blue");
}

class GradientPreviews : public ::testing::Test {
 protected:
  ScopedRestore<GradientState> keep{gradient_state};
  struct Pic {
    char** pic;
    Pic(short rows, short columns) : pic(make_new_pic(rows, columns)) {
      std::fill(pic_pixels(pic), pic_pixels(pic) + rows * columns, kUntouched);
    }
    ~Pic() { FullDisposeHandle(pic); }
    uint32_t at(int row, int column) const {
      return pic_pixels(pic)[row * pic_columns(pic) + column] & 0xFFFFFF;
    }
  };
  static int red(uint32_t c) { return int(c >> 16 & 0xFF); }
  static int blue(uint32_t c) { return int(c & 0xFF); }
};

TEST_F(GradientPreviews, TheBarRunsFromTheFirstColourAcrossWhateverTheType) {
  for (int16_t type : {kRampLinear, kRampCircular, kRampRadial, kRampSpiral}) {
    SCOPED_TRACE(type);
    UseRedToBlue(type);
    Pic bar(3, 40);
    compute_linear_grad(bar.pic, nullptr, 2);
    EXPECT_EQ(bar.at(0, 0), kRed);
    for (int x = 1; x < 40; ++x) {
      EXPECT_GT(blue(bar.at(0, x)), blue(bar.at(0, x - 1))) << x;
      EXPECT_EQ(bar.at(2, x), bar.at(0, x)) << "every row alike";
    }
    EXPECT_GE(blue(bar.at(0, 39)), 0xF0) << "the last column comes near the end";
  }
}

TEST_F(GradientPreviews, CircularTurnsClockwiseFromTheRightAtAngleZero) {
  UseRedToBlue(kRampCircular);
  Pic square(64, 64);
  compute_grad_square(square.pic, nullptr, 2);
  const uint32_t right = square.at(32, 63), below = square.at(63, 32), left = square.at(32, 0),
                 above = square.at(0, 32);
  EXPECT_EQ(right, kRed) << "the ramp starts toward +x";
  // A quarter turn down, a half to the left, three quarters up.
  EXPECT_GT(red(below), red(left));
  EXPECT_GT(red(left), red(above));
  EXPECT_GT(blue(above), blue(left));
}

TEST_F(GradientPreviews, RadialRunsFromTheCentreToTheCorners) {
  UseRedToBlue(kRampRadial);
  Pic square(64, 64);
  compute_grad_square(square.pic, nullptr, 2);
  EXPECT_EQ(square.at(32, 32), kRed) << "the centre is the first colour";
  // The top left corner is sqrt(2048) pixels out: 11585 / 65536 of 23170 reaches entry 4095 of 4096.
  EXPECT_GE(blue(square.at(0, 0)), 0xFC);
  EXPECT_EQ(square.at(0, 63), square.at(63, 0)) << "the other corners alike";
  EXPECT_EQ(square.at(32, 0), square.at(0, 32)) << "as far left as up";
}

TEST_F(GradientPreviews, LinearAtAngleZeroRunsLeftToRightInEveryRow) {
  UseRedToBlue(kRampLinear);
  Pic square(32, 64);
  compute_grad_square(square.pic, nullptr, 2);
  EXPECT_LE(blue(square.at(0, 0)), 4);
  EXPECT_GE(blue(square.at(0, 63)), 0xF8);
  EXPECT_EQ(square.at(31, 20), square.at(0, 20));
}

TEST_F(GradientPreviews, OtherModesAndSizesLeaveThePicture) {
  UseRedToBlue(kRampRadial);
  struct Case {
    short rows, columns, mode;
  } const cases[] = {{64, 64, 3}, {64, 64, 1}, {48, 64, 2}, {64, 32, 2}};
  for (const Case& c : cases) {
    Pic square(c.rows, c.columns);
    compute_grad_square(square.pic, nullptr, c.mode);
    EXPECT_EQ(square.at(c.rows / 2, c.columns / 2), kUntouched)
        << c.rows << "x" << c.columns << " mode " << c.mode;
  }
  Pic bar(4, 20);
  compute_linear_grad(bar.pic, nullptr, 3);
  EXPECT_EQ(bar.at(0, 0), kUntouched);
}

}  // namespace
