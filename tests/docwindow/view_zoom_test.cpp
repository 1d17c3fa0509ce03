// The view's arithmetic: the zoom menu's steps, a wheel notch, what each modifier word makes of
// the wheel, a magnifier click and rectangle, the page angle of a rotation drag and its matrix,
// and the 45-degree hold of a straight segment.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "docwindow/brushtool/BrushTool.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/view/ViewTools.h"
#include "docwindow/view/ViewZoom.h"
#include "picture/model/Canvas.h"

namespace {

TEST(ViewZoom, TheZoomMenuRunsFromOneTwentyFourthToSixteenTimes) {
  struct Case {
    short index;
    double scale;
  } const cases[] = {
      {-11, 1.0 / 24},
      {-10, 1.0 / 20},
      {-9, 1.0 / 15},
      {-8, 1.0 / 12},
      {-7, 1.0 / 10},
      {-6, 1.0 / 8},
      {-5, 1.0 / 6},
      {-4, 1.0 / 5},
      {-3, 1.0 / 4},
      {-2, 1.0 / 3},
      {-1, 1.0 / 2},
      {0, 1},
      {1, 2},
      {2, 3},
      {3, 4},
      {4, 5},
      {5, 6},
      {6, 8},
      {7, 10},
      {8, 12},
      {9, 16},
      // Outside the menu: 100 %.
      {10, 1},
      {-12, 1},
      {100, 1},
  };
  for (auto const& c : cases) EXPECT_DOUBLE_EQ(convert_zoom(c.index), c.scale) << c.index;
}

TEST(ViewZoom, AWheelNotchIsTenNinthsUpToSixteenAndNineTenthsDownToAHundredth) {
  struct Case {
    int32_t scale;
    long delta;
    int32_t expected;
  } const cases[] = {
      {65536, 1, 72817},      // 655360 / 9, truncated
      {65536, 2, 80907},      // 728170 / 9
      {65536, -1, 58982},     // 589824 / 10
      {65536, 0, 65536},      // re-applies the scale
      {1000000, 1, 1048576},  // past 16: held at 16
      {1048576, 5, 1048576},  // at 16 nothing grows
      {65536, 200, 1048576},  // many notches stop at 16
      {700, -1, 655},         // 630 would be below 1/100
      {655, -3, 655},         // at 1/100 nothing shrinks
      {65536, -200, 655},     // many notches stop at 1/100
  };
  for (auto const& c : cases)
    EXPECT_EQ(wheel_zoom_scale(c.scale, c.delta), c.expected) << c.scale << " " << c.delta;
}

// Runs of notches over one document: each ends where the notches, counted from the scale before
// the run, put it; a run that comes back comes back to that scale exactly, also from a limit.
TEST(ViewZoom, WheelNotchesThatComeBackReturnToTheExactScale) {
  struct Case {
    const char* name;
    int32_t start;
    std::vector<long> notches;
    int32_t expected;
  } const cases[] = {
      {"one in, one out", 65536, {1, -1}, 65536},
      {"one out, one in", 65536, {-1, 1}, 65536},
      {"three in, two out, one out", 65536, {1, 1, 1, -2, -1}, 65536},
      {"a turn of five and back", 65536, {5, -5}, 65536},
      {"from a third", 21845, {2, -1, -1}, 21845},
      {"in, out and out again", 65536, {1, -1, -1}, 58982},
      {"past 16 and one back", 65536, {40, -1}, wheel_zoom_scale(65536, 26)},
      {"past a hundredth and one back", 65536, {-60, 1}, wheel_zoom_scale(65536, -43)},
  };
  for (auto const& c : cases) {
    WheelSteps view;
    int32_t scale = c.start;
    for (long n : c.notches) scale = wheel_zoom_from(view, scale, n);
    EXPECT_EQ(scale, c.expected) << c.name;
  }
}

// A zoom that is not the wheel's own (a menu step, zoom to fit) starts a new run from its scale;
// each view counts its own notches.
TEST(ViewZoom, AnotherZoomBetweenNotchesStartsTheirCountAfresh) {
  WheelSteps view, other;
  EXPECT_EQ(wheel_zoom_from(view, 65536, 1), 72817);
  EXPECT_EQ(wheel_zoom_from(view, 2 * 65536, -1), 2 * 65536 * 9 / 10) << "zoomed to 200 % meanwhile";
  EXPECT_EQ(wheel_zoom_from(other, 65536, 1), 72817);
  EXPECT_EQ(wheel_zoom_from(other, 72817, -1), 65536);
}

TEST(ViewZoom, OnlyTheExactModifierWordsSteerTheWheelAwayFromZooming) {
  struct Case {
    std::uint32_t modifiers;
    WheelAction action;
  } const cases[] = {
      {0, WheelAction::kZoom},
      {kDocCommandKey | kDocOptionKey, WheelAction::kBrushSize},
      {kDocShiftKey, WheelAction::kLayerStep},
      {kDocCommandKey, WheelAction::kLayerOpacity},
      {kDocCommandKey | kDocShiftKey | kDocOptionKey, WheelAction::kBrushOpacity},
      // Any other bit, Caps Lock included, zooms.
      {kDocCommandKey | kDocOptionKey | kDocCapsLockKey, WheelAction::kZoom},
      {kDocShiftKey | kDocCapsLockKey, WheelAction::kZoom},
      {kDocCommandKey | kDocCapsLockKey, WheelAction::kZoom},
      {kDocCommandKey | kDocShiftKey | kDocOptionKey | kDocCapsLockKey, WheelAction::kZoom},
      {kDocCapsLockKey, WheelAction::kZoom},
      {kDocOptionKey, WheelAction::kZoom},
      {kDocControlKey, WheelAction::kZoom},
      {kDocCommandKey | kDocControlKey, WheelAction::kZoom},
      {kDocCommandKey | kDocShiftKey, WheelAction::kZoom},
      {kDocShiftKey | kDocOptionKey, WheelAction::kZoom},
  };
  for (auto const& c : cases) EXPECT_EQ(wheel_action(c.modifiers), c.action) << std::hex << c.modifiers;
}

TEST(ViewZoom, AMagnifierClickStepsByAQuarterWithinItsLimits) {
  struct Case {
    int32_t scale;
    bool zoomIn, brushLab;
    int32_t expected;
  } const cases[] = {
      {65536, true, false, 81920},     {65536, false, false, 49152},
      {1048576, true, false, 1048576},  // at 16: nothing
      {1040000, true, false, 1048576},  // held at 16
      {655, false, false, 655},         // at 1/100: nothing
      {10000, false, false, 655},       // held at 1/100
      {500000, true, true, 516384},     // the scratch pad's limits: 8 and 1/4
      {520000, true, true, 524288},    {20000, false, true, 16384},
  };
  for (auto const& c : cases)
    EXPECT_EQ(magnifier_click_scale(c.scale, c.zoomIn, c.brushLab), c.expected) << c.scale << " " << c.zoomIn;
}

TEST(ViewZoom, AMagnifierRectangleZoomsToFitItUnlessItIsTiny) {
  struct Case {
    int w, h, pw, ph;
    int32_t expected;
  } const cases[] = {
      {10, 40, 400, 300, 491520},                                // 7.5: the height decides
      {100, 50, 400, 300, 262144},                               // 4: the width decides
      {10, 10, 400, 300, 0},                                     // a click's wobble, not a rectangle
      {14, 14, 400, 300, 0},       {15, 10, 300, 300, 1048576},  // 20 is held at 16
  };
  for (auto const& c : cases)
    EXPECT_EQ(magnifier_rect_scale(c.w, c.h, c.pw, c.ph), c.expected) << c.w << "x" << c.h;
}

TEST(PageRotation, ADragTurnsThePageAgainstThePointerAndSnapsUpright) {
  constexpr double pi = M_PI;
  struct Case {
    double r0, a0, a;
    bool shift;
    double expected;
  } const cases[] = {
      {0, 0, -pi / 2, false, pi / 2},
      {0, 0, pi / 2, false, 3 * pi / 2},
      {0, 0, -0.09, false, 0},               // within 0.03 pi of upright
      {0, 0, 0.09, false, 0},                // the same from the other side
      {0, 0, -0.1, false, 0.1},              // just past it
      {1.0, 0.3, 0.3 + 2 * pi, false, 1.0},  // a full turn comes back
      {0, 0, -0.7, true, 0},                 // quarter turns with Shift
      {0, 0, -0.8, true, pi / 2},
      {0, 0, -2.4, true, pi},
      {0, 0, -3.9, true, pi},
      {0, 0, -4.0, true, 3 * pi / 2},
      {0, 0, -5.5, true, 0},
  };
  for (auto const& c : cases)
    EXPECT_NEAR(dragged_page_angle(c.r0, c.a0, c.a, c.shift), c.expected, 1e-12) << c.a << " " << c.shift;
}

TEST(PageRotation, TheMatrixRoundsAwayFromZeroAndQuarterTurnsAreExact) {
  struct Case {
    double radians;
    int32_t rotation;
    int32_t matrix[4];
  } const cases[] = {
      {0, 0, {65536, 0, 0, 65536}},
      {M_PI / 6, 34315, {56756, 32768, -32768, 56756}},
      {-M_PI / 6, -34315, {56756, -32768, 32768, 56756}},
      {M_PI / 2, 102944, {0, 65536, -65536, 0}},
      {M_PI, 205887, {-65536, 0, 0, -65536}},
  };
  for (auto const& c : cases) {
    canvas doc;
    set_page_rotation(&doc, c.radians);
    EXPECT_EQ(doc.rotation, c.rotation) << c.radians;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(doc.rotation_matrix[i], c.matrix[i]) << c.radians << " " << i;
  }
}

TEST(StraightLines, SegmentsHoldToTheNearestOfEightDirections) {
  struct Case {
    short dh, dv;        // the offset asked for (window: v grows downwards)
    short wantH, wantV;  // the offset kept
  } const cases[] = {
      // Around 22.5 degrees (limit 25558): horizontal below, diagonal above.
      {1000, -411, 1000, 0},
      {1000, -412, 706, -706},
      {1000, 411, 1000, 0},
      {1000, 412, 706, 706},
      // Around 67.5 degrees (77331).
      {413, -1000, 706, -706},
      {412, -1000, 0, -1000},
      // Around 112.5 degrees (128450).
      {-410, -1000, 0, -1000},
      {-411, -1000, -705, -705},
      {-410, 1000, 0, 1000},
      {-411, 1000, -705, 705},
      // Around 157.5 degrees (180222).
      {-1000, -413, -706, -706},
      {-1000, -412, -1000, 0},
      {-1000, 413, -706, 706},
      {-1000, 412, -1000, 0},
      // Whole halves only.
      {5, 9, 7, 7},
      {-7, 3, -5, 5},
      {10, -3, 10, 0},
      {3, -10, 0, -10},
      // Already on a direction: kept as they are.
      {0, 50, 0, 50},
      {50, 0, 50, 0},
      {30, -30, 30, -30},
      {-20, -20, -20, -20},
      {0, 0, 0, 0},
  };
  for (auto const& c : cases) {
    Point from{100, 200};
    Point to{short(100 + c.dv), short(200 + c.dh)};
    constrain45(&from, &to);
    EXPECT_EQ(to.h - 200, c.wantH) << c.dh << "," << c.dv;
    EXPECT_EQ(to.v - 100, c.wantV) << c.dh << "," << c.dv;
    EXPECT_EQ(from.h, 200);
    EXPECT_EQ(from.v, 100);
  }
}

TEST(ViewTools, AHandClickIsQuickAndStill) {
  struct Case {
    int dx, dy;
    std::uint64_t ticks;
    bool click;
  } const cases[] = {
      {0, 0, 0, true},   {2, -2, 29, true}, {3, 0, 5, false},
      {0, -3, 5, false}, {0, 0, 30, false}, {-2, 2, 29, true},
  };
  for (auto const& c : cases)
    EXPECT_EQ(hand_click(c.dx, c.dy, c.ticks), c.click) << c.dx << "," << c.dy << " " << c.ticks;
}

}  // namespace
