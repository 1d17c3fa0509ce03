// The reach of a shape's outline: the snapping distance in the focused window, the hit at a pixel,
// and the locked point buffer.

#include <gtest/gtest.h>

#include <memory>

#include "picture/model/Canvas.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/hooks/ScopedHook.h"
#include "shape_fixture.h"
#include "shapes/BezierBuffer.h"
#include "shapes/ShapeDistance.h"

using shapetest::px;

namespace {

// What the hooked edit_area_document hands out. It stays null except while a FocusedDocument
// lives, which is how a test gets the case of no focused window.
canvas* focused = nullptr;

// The hook holds a plain function pointer, so its lambda can capture nothing and reaches the
// document through the file-level pointer. Use one instance at a time: the destructor clears that
// pointer whichever document it names.
struct FocusedDocument {
  FocusedDocument() {
    doc.zoom = 0x10000;
    focused = &doc;
  }
  ~FocusedDocument() { focused = nullptr; }
  canvas doc;
  ScopedHook<canvas* (*)()> hook{layer_command_hooks().edit_area_document, [] { return focused; }};
};

TEST(ShapeDistance, TheOutlineIsInReachInWindowPixels) {
  FocusedDocument area;
  std::unique_ptr<shape> square(shapetest::rectangle(0, 0, px(100), px(100)));
  // y grows downward, so the sides drawn are left, bottom and right, and the missing one is the
  // top. (50, -5) is then about 50 pixels from the outline, while (105, -5) is 7.07 from the end
  // at (100, 0).
  std::unique_ptr<shape> open(
      shapetest::polygon({{0, 0}, {0, px(100)}, {px(100), px(100)}, {px(100), 0}}, true));
  struct Case {
    char const* name;
    shape* s;
    double x, y;  // the point, picture pixels
    double zoom;
    double reach;  // window pixels
    bool hidden, flag, in_reach;
  };
  Case const cases[] = {
      {"outside a side", square.get(), 109.5, 50, 1, 10, false, false, true},
      {"exactly the reach away: not nearer than it", square.get(), 110, 50, 1, 10, false, false, false},
      {"just beyond", square.get(), 110.5, 50, 1, 10, false, false, false},
      {"inside, near a side", square.get(), 50, 92, 1, 10, false, false, true},
      {"the middle", square.get(), 50, 50, 1, 10, false, false, false},
      {"off a corner", square.get(), 106, 107, 1, 10, false, false, true},
      {"off a corner by exactly the reach", square.get(), 106, 108, 1, 10, false, false, false},
      {"zoomed in twice", square.get(), 106, 50, 2, 10, false, false, false},
      {"zoomed out by half", square.get(), 118, 50, 0.5, 10, false, false, true},
      {"hidden", square.get(), 105, 50, 1, 10, true, false, false},
      {"hidden, flag given", square.get(), 105, 50, 1, 10, true, true, true},
      {"the open path's missing side", open.get(), 50, -5, 1, 10, false, false, false},
      {"the open path's end", open.get(), 105, -5, 1, 10, false, false, true},
  };
  for (Case const& c : cases) {
    // The reach is in window pixels, so a distance counts times the zoom: 6 picture pixels at zoom
    // 2 are 12 and miss a reach of 10, while 18 at zoom 0.5 are 9 and fall within it.
    area.doc.zoom = int32_t(c.zoom * 65536);
    // The rows share their shapes, so the hidden bit set for one row must come off again before
    // the next.
    uint32_t const saved = c.s->flags;
    if (c.hidden) c.s->flags |= kCruiserHidden;
    int32_t const point[2] = {px(c.x), px(c.y)};
    EXPECT_EQ(IsShapeInDistance(c.s, point, px(c.reach), c.flag), c.in_reach) << c.name;
    c.s->flags = saved;
  }
}

TEST(ShapeDistance, NothingIsInReachWithoutAFocusedWindowAShapeOrAPoint) {
  std::unique_ptr<shape> square(shapetest::rectangle(0, 0, px(100), px(100)));
  // One pixel off the right side, well within the reach of 10, so each false below comes from the
  // one thing that is missing.
  int32_t const point[2] = {px(101), px(50)};
  EXPECT_FALSE(IsShapeInDistance(square.get(), point, px(10), true)) << "no focused window";
  FocusedDocument area;
  EXPECT_TRUE(IsShapeInDistance(square.get(), point, px(10), true));
  EXPECT_FALSE(IsShapeInDistance(nullptr, point, px(10), true));
  EXPECT_FALSE(IsShapeInDistance(square.get(), nullptr, px(10), true));
  shape empty;
  EXPECT_FALSE(IsShapeInDistance(&empty, point, px(10), true)) << "a shape without points";
}

TEST(ShapeDistance, AShapeIsHitWhereItsOutlinePassesNearThePixel) {
  std::unique_ptr<shape> square(shapetest::rectangle(0, 0, px(100), px(100)));
  // Point takes the row before the column. The centre of row -4 is at y -3.5, a hit on the top
  // side; that of row -5 is at -4.5, a miss.
  struct Case {
    short v, h;
    bool hit;
  };
  // Pixel centres: (103.5, 50.5) is 3.5 from the right side, (104.5, 50.5) 4.5.
  for (Case c : {Case{50, 103, true}, Case{50, 104, false}, Case{50, 50, false}, Case{-4, 50, true},
                 Case{-5, 50, false}, Case{97, 3, true}}) {
    EXPECT_EQ(shape_hit_at(square.get(), Point{c.v, c.h}), c.hit ? square.get() : nullptr)
        << c.v << "," << c.h;
  }
  cruiser not_a_shape;
  EXPECT_EQ(shape_hit_at(&not_a_shape, Point{0, 0}), nullptr);
  EXPECT_EQ(shape_hit_at(nullptr, Point{0, 0}), nullptr);
}

TEST(ShapeDistance, TheBufferIsLockedByOneUserAtATime) {
  ASSERT_TRUE(lock_bez());
  EXPECT_FALSE(lock_bez());
  FocusedDocument area;
  std::unique_ptr<shape> square(shapetest::rectangle(0, 0, px(100), px(100)));
  int32_t const point[2] = {px(101), px(50)};
  // The point is one pixel off the outline, so false here means that the buffer could not be had,
  // not that the point is far away.
  EXPECT_FALSE(IsShapeInDistance(square.get(), point, px(10), false))
      << "the holder's points stay as they are";
  unlock_bez();
  EXPECT_TRUE(IsShapeInDistance(square.get(), point, px(10), false));
  // Locking once more shows that the call above gave the buffer back.
  ASSERT_TRUE(lock_bez());
  unlock_bez();

  int32_t const p0[2] = {0, 0}, p3[2] = {px(30), 0};
  EXPECT_EQ(bezeval(p0, p0, p3, p3, 0x10000), 2) << "a straight segment gives its ends";
  int32_t const w1[2] = {px(10), px(20)}, w2[2] = {px(20), px(20)};
  EXPECT_GT(bezeval(p0, w1, w2, p3, 0x10000), 2);
}

TEST(ShapeDistance, GetDistanceRounds) {
  struct Case {
    int32_t a[2], b[2], d;
  };
  // In units of 1/65536 pixel, sqrt(2) = 1.41 gives 1 and sqrt(13) = 3.61 gives 4. The rows in
  // whole pixels have squares past 32 bits: px(6) is 393216, its square about 1.5e11.
  for (Case const& c : {Case{{0, 0}, {px(3), px(4)}, px(5)}, Case{{0, 0}, {1, 1}, 1}, Case{{0, 0}, {2, 3}, 4},
                        Case{{px(-6), 0}, {0, px(-8)}, px(10)}})
    EXPECT_EQ(GetDistance(c.a, c.b), c.d);
}

}  // namespace
