// What the selection adjuster computes before it draws: hot spots and their hit square, which
// path's hot spot wins, the picks under the pointer, the paths a rubber band takes, and the factors
// of the scale, skew and rotate drags.
#include <gtest/gtest.h>

#include <cmath>

#include "frisket_test_support.h"
#include "picture/model/Picture.h"
#include "selection/SelectionTranslate.h"
#include "selection/paths/FrisketAdjust.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketSet.h"

using namespace frisket_test;

namespace {

constexpr int32_t kOne = 0x10000;

frisket* Box(double l, double t, double r, double b, uint16_t flags = kFrisketRendered | kFrisketSelected) {
  frisket* f = Outline({{l, t}, {r, t}, {r, b}, {l, b}}, flags);
  frisket_bounds(f);
  return f;
}

struct Paths {
  picture pic;
  Paths() = default;
  ~Paths() { free_frisket_queue(&pic.friskets); }
  frisket* add(frisket* f) {
    insqueue(pic.friskets.prev, f);
    return f;
  }
};

TEST(FrisketHotspots, LieOnTheBoundsInTheirNumbering) {
  int32_t spots[8][2];
  frisket_hotspot_points(Bounds{Fx(0), Fx(0), Fx(10), Fx(5)}, spots);
  int32_t const expected[8][2] = {{0, 0},          {0, Fx(2.5)},      {0, Fx(5)},  {Fx(5), Fx(5)},
                                  {Fx(10), Fx(5)}, {Fx(10), Fx(2.5)}, {Fx(10), 0}, {Fx(5), 0}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(spots[i][0], expected[i][0]) << i;
    EXPECT_EQ(spots[i][1], expected[i][1]) << i;
  }
  // The middle is the integer half of the two 16.16 bounds.
  frisket_hotspot_points(Bounds{0, 0, 3, 3}, spots);
  EXPECT_EQ(spots[1][1], 1);
}

TEST(FrisketHotspots, AreHitTwoPixelsBeforeAndLessThanThreeAfterTheCentre) {
  int32_t const s[2] = {Fx(10), Fx(10)};
  struct Case {
    int32_t dx, dy;
    bool hit;
  } const cases[] = {
      {0, 0, true},
      {-2 * kOne + 1, 0, true},
      {-2 * kOne, 0, false},  // strict on the near side
      {3 * kOne - 1, 0, true},
      {3 * kOne, 0, false},
      {0, -2 * kOne + 1, true},
      {0, -2 * kOne, false},
      {0, 3 * kOne - 1, true},
      {0, 3 * kOne, false},
      {3 * kOne - 1, 3 * kOne - 1, true},
  };
  for (Case const& c : cases) {
    int32_t const p[2] = {s[0] + c.dx, s[1] + c.dy};
    EXPECT_EQ(frisket_pt_in_hotspot(kOne, p, s), c.hit) << c.dx << ", " << c.dy;
  }
  // At 4x zoom one screen pixel is a quarter picture pixel.
  int32_t const near[2] = {s[0] + kOne, s[1]};
  EXPECT_FALSE(frisket_pt_in_hotspot(kOne / 4, near, s));
}

TEST(FrisketHotspots, TheNewestPathWinsAndWithinOneTheLowerNumber) {
  Paths paths;
  paths.add(Box(0, 0, 10, 10));   // its hot spot 6 (right, top) lies at (10, 0)
  paths.add(Box(10, 0, 20, 10));  // newest: its hot spot 0 lies there too
  int32_t const corner[2] = {Fx(10), 0};
  EXPECT_EQ(frisket_hotspot_at(&paths.pic.friskets, corner, kOne), 0);

  Paths flat;
  flat.add(Box(0, 4, 10, 4));  // no height: hot spots 0, 1 and 2 coincide
  int32_t const left[2] = {0, Fx(4)};
  EXPECT_EQ(frisket_hotspot_at(&flat.pic.friskets, left, kOne), 0);
  int32_t const right[2] = {Fx(10), Fx(4)};
  EXPECT_EQ(frisket_hotspot_at(&flat.pic.friskets, right, kOne), 4);
}

TEST(FrisketHotspots, OwnersAreSelectedPathsAndClosedGroupsAndTheMembersOfOpenGroups) {
  Paths paths;
  paths.add(Box(0, 0, 10, 10, kFrisketRendered));  // not selected: no hot spots
  frisket* member = Box(30, 0, 40, 10);
  frisket* open = paths.add(Group({member}));
  open->open = 1;
  frisket_bounds(open);
  frisket* closed = paths.add(Group({Box(60, 0, 70, 10, kFrisketRendered)}, kFrisketSelected));
  frisket_bounds(closed);
  struct Case {
    double x, y;
    short handle;
  } const cases[] = {
      {0, 0, kNoFrisketHotspot},  // the unselected path
      {30, 0, 0},                 // a selected member of an unselected open group
      {60, 10, 2},                // the selected closed group itself
  };
  for (Case const& c : cases) {
    int32_t const p[2] = {Fx(c.x), Fx(c.y)};
    EXPECT_EQ(frisket_hotspot_at(&paths.pic.friskets, p, kOne), c.handle) << c.x;
  }
  int owners = 0;
  for_each_hotspot_owner(
      &paths.pic.friskets, [](frisket*, void* n) { ++*static_cast<int*>(n); }, &owners);
  EXPECT_EQ(owners, 2);
}

TEST(FrisketPicks, TheOutlineWithinTwoPixelsFirstThenTheNewestPathHoldingThePoint) {
  Paths paths;
  frisket* older = paths.add(Box(0, 0, 40, 40, kFrisketRendered));
  frisket* newer = paths.add(Box(10, 10, 30, 30, kFrisketRendered | kFrisketSelected));
  struct Case {
    double x, y;
    frisket* found;
  } const cases[] = {
      {20, 20, newer},    // inside both: the newest
      {5, 5, older},      // inside the older only
      {41.5, 20, older},  // outside, 1.5 pixels from its edge
      {43, 20, nullptr},  // 3 pixels away
      {10, 20, newer},    // on the newer outline
  };
  for (Case const& c : cases) {
    int32_t const p[2] = {Fx(c.x), Fx(c.y)};
    EXPECT_EQ(pick_frisket_at(&paths.pic, p, kOne), c.found) << c.x << ", " << c.y;
  }
  bool selected = false;
  int32_t const inside[2] = {Fx(20), Fx(20)};
  EXPECT_EQ(rt_pick_frisket(&paths.pic, inside, &selected), newer);
  EXPECT_TRUE(selected);
  picture none;
  EXPECT_EQ(rt_pick_frisket(&none, inside, &selected), nullptr);
  EXPECT_FALSE(selected);
}

TEST(FrisketRubberBand, PicksWhatItTouchesAndShiftTogglesItOff) {
  Bounds b;
  convert_rect(Rect{20, 30, 10, 5}, &b);  // top, left, bottom, right out of order
  EXPECT_EQ(b, (Bounds{Fx(5), Fx(10), Fx(30), Fx(20)}));

  Paths paths;
  frisket* touched = paths.add(Box(0, 0, 10, 10, kFrisketRendered));
  frisket* apart = paths.add(Box(12, 0, 20, 10, kFrisketRendered));
  frisket* member = Box(30, 30, 40, 40, kFrisketRendered);
  frisket* open = paths.add(Group({member}));
  open->open = 1;
  frisket_bounds(open);
  Bounds band;
  convert_rect(Rect{10, 10, 50, 11}, &band);  // touches the first path's corner only
  frisket_set_state.pick_shift = false;
  pick_friskets_within(&paths.pic.friskets, band);
  EXPECT_TRUE(touched->flags & kFrisketSelected);
  EXPECT_FALSE(apart->flags & kFrisketSelected);
  EXPECT_FALSE(member->flags & kFrisketSelected) << "out of reach";
  convert_rect(Rect{0, 0, 50, 50}, &band);
  pick_friskets_within(&paths.pic.friskets, band);
  EXPECT_TRUE(member->flags & kFrisketSelected) << "an open group's member is picked for itself";
  EXPECT_FALSE(open->flags & kFrisketSelected);
  // With Shift the same band takes them off again.
  frisket_set_state.pick_shift = true;
  pick_friskets_within(&paths.pic.friskets, band);
  EXPECT_FALSE(touched->flags & kFrisketSelected);
  EXPECT_FALSE(member->flags & kFrisketSelected);
  frisket_set_state.pick_shift = false;
}

TEST(FrisketScaleDrag, FactorsCarryThePressPointToThePointer) {
  Bounds const wide{0, 0, Fx(20), Fx(10)};  // twice as wide as high
  struct Case {
    const char* what;
    short handle;
    double px, py;  // the pointer
    bool shift;
    bool taken;
    double xf, yf;
  } const cases[] = {
      // Handle 4 (right, bottom) about (left, top).
      {"both axes", 4, 30, 5, false, true, 1.5, 0.5},
      {"Shift: the wider side's magnitude", 4, 30, 5, true, true, 1.5, 1.5},
      {"Shift keeps the y sign: a flip stays possible", 4, 30, -5, true, true, 1.5, -1.5},
      {"crossing the fixed point mirrors", 4, -10, 10, false, true, -0.5, 1},
      {"the pointer on the fixed point is ignored", 4, 0, 0, false, false, 0, 0},
      // Handle 5 (right, middle): x only; y is left alone.
      {"an edge scales its own axis", 5, 10, 99, false, true, 0.5, 1},
      // Handle 0 (left, top) about (right, bottom).
      {"the opposite corner", 0, 10, 5, false, true, 0.5, 0.5},
  };
  for (auto const& c : cases) {
    FrisketScaleHandle const h = frisket_scale_handle(wide, c.handle);
    int32_t spots[8][2];
    frisket_hotspot_points(wide, spots);
    int32_t const p[2] = {Fx(c.px), Fx(c.py)};
    int32_t xf = 0, yf = 0;
    ASSERT_EQ(frisket_scale_factors(h, spots[c.handle], p, c.shift, wide, &xf, &yf), c.taken) << c.what;
    if (!c.taken) continue;
    EXPECT_EQ(xf, Fx(c.xf)) << c.what;
    if (h.y_scales) {
      EXPECT_EQ(yf, Fx(c.yf)) << c.what;
    }
  }
  // The press on the fixed point's line in one axis holds that axis at 1.0.
  FrisketScaleHandle const corner = frisket_scale_handle(wide, 4);
  int32_t const press[2] = {Fx(20), 0};
  int32_t const p[2] = {Fx(40), Fx(7)};
  int32_t xf = 0, yf = 0;
  ASSERT_TRUE(frisket_scale_factors(corner, press, p, false, wide, &xf, &yf));
  EXPECT_EQ(xf, Fx(2));
  EXPECT_EQ(yf, Fx(1));
  int32_t const on_anchor[2] = {0, 0};
  EXPECT_FALSE(frisket_scale_factors(corner, on_anchor, p, false, wide, &xf, &yf)) << "both axes divide by 0";
}

TEST(FrisketScaleDrag, HandlesFixTheOppositePointAndTheirCursor) {
  Bounds const b{Fx(2), Fx(4), Fx(10), Fx(8)};
  struct Case {
    short handle;
    double ax, ay;
    bool xs, ys;
    short cursor;
  } const cases[] = {
      {0, 10, 8, true, true, 117}, {1, 10, 6, true, false, 118}, {2, 10, 4, true, true, 120},
      {3, 6, 4, false, true, 119}, {4, 2, 4, true, true, 121},   {5, 2, 6, true, false, 118},
      {6, 2, 8, true, true, 116},  {7, 6, 8, false, true, 119},
  };
  for (auto const& c : cases) {
    FrisketScaleHandle const h = frisket_scale_handle(b, c.handle);
    EXPECT_EQ(h.anchor[0], Fx(c.ax)) << c.handle;
    EXPECT_EQ(h.anchor[1], Fx(c.ay)) << c.handle;
    EXPECT_EQ(h.x_scales, c.xs) << c.handle;
    EXPECT_EQ(h.y_scales, c.ys) << c.handle;
    EXPECT_EQ(h.cursor, c.cursor) << c.handle;
  }
}

TEST(FrisketSkewAndRotateDrags, FactorsAndMatrix) {
  Bounds const b{0, 0, Fx(20), Fx(10)};
  // Handle 5 (right edge) skews about the left middle; moving it down shears vertically.
  FrisketSkewHandle const right = frisket_skew_handle(b, 5);
  EXPECT_TRUE(right.x_apply);
  EXPECT_EQ(right.cursor, 123);
  int32_t const s[2] = {Fx(20), Fx(5)};
  int32_t const down[2] = {Fx(20), Fx(15)};
  int32_t xf = 1, yf = 1;
  ASSERT_TRUE(frisket_skew_factors(right, s, down, &xf, &yf));
  EXPECT_EQ(xf, 0);
  EXPECT_EQ(yf, Fx(0.5));
  int32_t const on_anchor_x[2] = {0, Fx(9)};
  EXPECT_FALSE(frisket_skew_factors(right, s, on_anchor_x, &xf, &yf)) << "a zero distance is ignored";
  EXPECT_FALSE(frisket_skew_factors(right, s, s, &xf, &yf));
  FrisketSkewHandle const top = frisket_skew_handle(b, 7);
  EXPECT_FALSE(top.x_apply);
  EXPECT_EQ(top.cursor, 122);
  EXPECT_EQ(top.anchor[1], Fx(10));

  // A quarter turn about the centre: the press east of it, the pointer south (y down).
  int32_t const a[2] = {Fx(10), Fx(10)};
  int32_t const east[2] = {Fx(20), Fx(10)};
  int32_t const south[2] = {Fx(10), Fx(20)};
  int32_t m[4];
  ASSERT_TRUE(frisket_rotation_matrix(a, east, south, m));
  EXPECT_NEAR(m[0], 0, 4);
  EXPECT_NEAR(m[1], -kOne, 4);
  EXPECT_NEAR(m[2], kOne, 4);
  EXPECT_NEAR(m[3], 0, 4);
  EXPECT_FALSE(frisket_rotation_matrix(a, east, a, m));
}

TEST(RepresentativeFriskets, EveryPathMustStandForMaskPixels) {
  struct Case {
    const char* what;
    std::vector<uint16_t> flags;  // top-level paths; a second level makes a group
    bool grouped;
    bool all;
  } const cases[] = {
      {"empty", {}, false, true},
      {"all representative",
       {kFrisketRepresentative, kFrisketRepresentative | kFrisketSelected},
       false,
       true},
      {"one drawn path", {kFrisketRepresentative, kFrisketRendered}, false, false},
      {"a group of representatives", {kFrisketRepresentative, kFrisketRepresentative}, true, true},
      {"a group with a drawn member", {kFrisketRepresentative, 0}, true, false},
  };
  for (auto const& c : cases) {
    Paths paths;
    frisket* group = c.grouped ? paths.add(Group({})) : nullptr;
    for (uint16_t f : c.flags) {
      frisket* p = Box(0, 0, 1, 1, f);
      insqueue(group ? group->holes.prev : paths.pic.friskets.prev, p);
    }
    EXPECT_EQ(all_representative_friskets(&paths.pic.friskets), c.all) << c.what;
  }
}

}  // namespace
