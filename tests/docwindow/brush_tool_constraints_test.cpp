// Holding a Shift stroke to a line: the direction chosen from the first point past the jitter
// circle, and the projection of later points onto the line.
#include <gtest/gtest.h>

#include <cmath>

#include "docwindow/brushtool/BrushTool.h"
#include "docwindow/brushtool/BrushToolConstraints.h"
#include "docwindow/input/DocEvent.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr long kOne = 65536;

double Deg(double radians) { return radians * 180 / kPi; }

TEST(BrushToolConstraints, TheDirectionKeepsToAnAxisNearItAndTakesTheDiagonalsBetween) {
  struct Case {
    double pointer;   // degrees, y upwards
    double expected;  // degrees
  } const cases[] = {
      {0, 0},       {29.9, 0},     {30, 45},     {45, 45},     {59.9, 45},    {60, 45},
      {60.1, 90},   {90, 90},      {119.9, 90},  {120, 135},   {150, 135},    {150.1, 180},
      {180, 180},   {-150.1, 180}, {-150, -135}, {-120, -135}, {-119.9, -90}, {-90, -90},
      {-60.1, -90}, {-60, -45},    {-30, -45},   {-29.9, 0},
  };
  for (Case const& c : cases) EXPECT_EQ(constraint_direction(c.pointer), c.expected) << c.pointer;
  // From picture offsets, whose y runs down.
  struct Offset {
    double dx, dy, expected;
  } const offsets[] = {{10, -10, 45}, {-10, -10, 135}, {0, 10, -90}, {-10, 1, 180}, {10, 1, 0}};
  for (Offset const& o : offsets)
    EXPECT_NEAR(Deg(choose_constraint_angle(o.dx, o.dy)), o.expected, 1e-9) << o.dx << "," << o.dy;
}

TEST(BrushToolConstraints, PointsAreProjectedOntoTheLineAndRoundedHalfUp) {
  struct Case {
    double angle;   // degrees
    double px, py;  // pixels, relative to the origin (10, 20)
    double ex, ey;
  } const cases[] = {
      {0, 7, 3, 7, 0},
      {90, 7, -3, 0, -3},
      {180, -7, 3, -7, 0},
      {45, 4, -2, 3, -3},  // onto x = -y in picture coordinates
      {-45, 0.5, 0.25, 0.375, 0.375},
  };
  for (Case const& c : cases) {
    long origin[2] = {10 * kOne, 20 * kOne};
    long point[2] = {long((10 + c.px) * kOne), long((20 + c.py) * kOne)};
    snap_fixed_to_angle(origin, point, c.angle * kPi / 180);
    EXPECT_EQ(point[0], long(std::floor((10 + c.ex) * kOne + 0.5))) << c.angle;
    EXPECT_EQ(point[1], long(std::floor((20 + c.ey) * kOne + 0.5))) << c.angle;
  }
}

TEST(BrushToolConstraints, TheDirectionChosenFirstHoldsForTheWholeStroke) {
  BrushStrokeState& s = brush_stroke_state();
  s.constraintAngleSet = false;
  long origin[2] = {0, 0};
  long first[2] = {20 * kOne, -20 * kOne};  // up and to the right: 45°
  snap_fixed_to_nearest_octant(origin, first);
  EXPECT_TRUE(s.constraintAngleSet);
  long later[2] = {30 * kOne, 0};  // would be 0° on its own
  snap_fixed_to_nearest_octant(origin, later);
  EXPECT_EQ(later[0], 15 * kOne);
  EXPECT_EQ(later[1], -15 * kOne);
  s.constraintAngleSet = false;
}

TEST(BrushToolConstraints, TheJitterCirclePassesBeyondTenPixels) {
  struct Case {
    double dx, dy;
    bool passed;
  } const cases[] = {{10, 0, false}, {0, -10, false}, {6, 8, false}, {10.01, 0, true}, {7.1, 7.1, true}};
  DocEvent event;  // no edit area: the window is the picture at 100 %
  for (Case const& c : cases) {
    long origin[2] = {50 * kOne, 50 * kOne};
    long point[2] = {long((50 + c.dx) * kOne), long((50 + c.dy) * kOne)};
    EXPECT_EQ(IsDistanceGreaterThanJitter(event, origin, point), c.passed) << c.dx << "," << c.dy;
  }
}

}  // namespace
