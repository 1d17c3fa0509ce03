// The shapes' editing display and the point drags' timing: the 5-pixel hotspot, the handles'
// sizes, the polyline clipper's outcodes and cuts, which shapes are outlined at rest, and when a
// point drag starts to count.
#include <gtest/gtest.h>

#include <vector>

#include "docwindow/shapetools/ShapeDisplay.h"
#include "docwindow/shapetools/ShapeDragTracking.h"
#include "picture/model/Shape.h"

namespace {

// Coordinates are 16.16 fixed point, and the cast truncates toward zero: 2.5 becomes 163840, and
// 4.99 becomes 327024, just under the 327680 of five pixels.
constexpr int32_t px(double pixels) { return int32_t(pixels * 65536.0); }

// The limit is five times one_pixel, tested strictly and on each axis by itself. At 50 % a screen
// pixel covers two picture pixels, so 9.98 hits and 10 misses; at 200 % the limit falls to 2.5.
TEST(ShapeDisplay, AHandleIsHitWithinFiveScreenPixels) {
  struct Case {
    char const* name;
    int32_t one_pixel;  // picture units a screen pixel covers
    double dx, dy;      // picture pixels from the handle
    bool hit;
  } const cases[] = {
      {"4.99 across at 100 %", px(1), 4.99, 0, true}, {"5 across at 100 %", px(1), 5, 0, false},
      {"5 down at 100 %", px(1), 0, -5, false},       {"4.99 both ways", px(1), -4.99, 4.99, true},
      {"9.98 at 50 %", px(2), 9.98, 0, true},         {"10 at 50 %", px(2), 10, 0, false},
      {"2.5 at 200 %", px(0.5), 2.5, 0, false},
  };
  int32_t const hot[2] = {px(100), px(100)};
  for (Case const& c : cases) {
    int32_t const p[2] = {hot[0] + px(c.dx), hot[1] + px(c.dy)};
    EXPECT_EQ(pt_in_hotspot(c.one_pixel, p, hot), c.hit) << c.name;
  }
}

TEST(ShapeDisplay, HandlesAreFourPixelsSmallAndFiveOrSevenLarge) {
  struct Case {
    short style;
    bool large;
    short size;
  } const cases[] = {{kAnchorHandle, false, 4}, {kSelectedAnchor, false, 4}, {kWingHandle, false, 4},
                     {kAnchorHandle, true, 5},  {kSelectedAnchor, true, 5},  {kWingHandle, true, 7}};
  for (Case const& c : cases) {
    // A handle is placed by half its size, rounded down, before the point: sizes 4 and 5 start at
    // 50 - 2 = 48, the large wing handle of 7 at 50 - 3 = 47.
    Rect const r = hotspot_rect(50, 60, c.style, c.large);
    EXPECT_EQ(r.right - r.left, c.size) << c.style << (c.large ? " large" : " small");
    EXPECT_EQ(r.bottom - r.top, c.size);
    EXPECT_EQ(r.left, c.style == kWingHandle && c.large ? 47 : 48);
  }
}

TEST(ShapeDisplay, TheClipperCutsPolylinesToTheRectangle) {
  // The order is left, top, right, bottom. The outcode bits are 1 left, 2 right, 4 above and 8
  // below, and they add up at corners: (101, 51) gives 2 + 8 = 10.
  int32_t const rect[4] = {px(0), px(0), px(100), px(50)};
  struct Outcode {
    double x, y;
    short code;
  } const codes[] = {{50, 25, 0}, {-1, 25, 1}, {101, 25, 2}, {50, -1, 4},
                     {50, 51, 8}, {-1, -1, 5}, {101, 51, 10}};
  for (Outcode const& c : codes) EXPECT_EQ(clip_outcode(rect, px(c.x), px(c.y)), c.code) << c.x << "," << c.y;

  using Lines = std::vector<std::vector<WindowPoint>>;
  // Each stretch inside the rectangle is a polyline of its own, so leaving and returning gives
  // two. On the way back from (50, 80) to (60, 25) the line meets y = 50 at x = 55.45, drawn as
  // 55. The corner case yields nothing because both ends lie above the top edge.
  struct Case {
    char const* name;
    std::vector<int32_t> points;
    Lines drawn;
  } const cases[] = {
      {"inside", {px(10), px(10), px(90), px(40)}, {{{10, 10}, {90, 40}}}},
      {"wholly left", {px(-50), px(10), px(-10), px(40)}, {}},
      {"far outside on both sides of a corner", {px(-5000), px(-10), px(10), px(-9000)}, {}},
      {"across the whole view", {px(-100), px(25), px(200), px(25)}, {{{0, 25}, {100, 25}}}},
      {"out and back in",
       {px(50), px(25), px(50), px(80), px(60), px(25)},
       {{{50, 25}, {50, 50}}, {{55, 50}, {60, 25}}}},
      {"from far away", {px(-30000), px(25), px(50), px(25)}, {{{0, 25}, {50, 25}}}},
  };
  for (Case const& c : cases) EXPECT_EQ(clip_polyline(rect, c.points), c.drawn) << c.name;
}

// A stroke flag with width 0 paints nothing, so it counts as no stroke. Selection overrides the
// rest: the filled shape gains its outline once selected.
TEST(ShapeDisplay, OnlyShapesThatWouldNotShowAreOutlinedUnselected) {
  struct Case {
    char const* name;
    uint32_t flags;
    int32_t stroke_width;
    bool selected, outlined;
  } const cases[] = {
      {"neither filled nor stroked", 0, px(3), false, true},
      {"stroked with width 0", kCruiserStroked, 0, false, true},
      {"stroked", kCruiserStroked, px(1), false, false},
      {"filled", kCruiserFilled, 0, false, false},
      {"filled and selected", kCruiserFilled, 0, true, true},
  };
  for (Case const& c : cases) {
    shape s;
    s.flags = c.flags;
    s.stroke_width = c.stroke_width;
    s.selected = c.selected;
    EXPECT_EQ(shape_outlined(&s), c.outlined) << c.name;
  }
}

// Time or distance alone is enough: 30 ticks start the drag with no movement at all. The axes are
// not combined, so 6 across and 6 up at 29 ticks still does not count, though the diagonal is over
// 8 pixels.
TEST(ShapeDisplay, APointDragCountsAfterThirtyTicksOrSevenPixels) {
  struct Case {
    uint64_t ticks;
    int dh, dv;
    bool started;
  } const cases[] = {{0, 6, 0, false}, {29, 6, -6, false}, {29, 7, 0, true},
                     {0, 0, -7, true}, {30, 1, 0, true},   {30, 0, 0, true}};
  for (Case const& c : cases)
    EXPECT_EQ(point_drag_started(c.ticks, c.dh, c.dv), c.started)
        << c.ticks << " ticks " << c.dh << "," << c.dv;
}

}  // namespace
