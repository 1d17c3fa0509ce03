// Freehand entry into the entry path: the window points converted to the picture at the view's
// zoom with a dot for each, the bounds covering exactly the points taken, the 5001st point
// ignored; the area a path covers invalidated; and the closed copy the selection takes.
#include <gtest/gtest.h>

#include <vector>

#include "ScopedRestore.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/records/Frisket.h"
#include "selection/paths/FrisketFreehand.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketSet.h"
#include "selection/paths/PathSelection.h"

namespace {

// Each test opens a picture at zoom 2 and feeds window points through a FreehandView, whose dot
// callback appends to the fixture's vector. The points gather in one shared entry path,
// frisket_set_state.entry_frisket, which the tests read back directly, so frisket_init must run
// before a test and frisket_term after it. A path starts with frisket_first_point_pressure and
// grows with frisket_next_point_pressure, and copy_entry_path then hands out a separate closed
// copy.
struct Dot {
  Point at;
  bool first;
};

class FrisketFreehand : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(frisket_init());
    doc = make_picture(200, 300, TKVStringUTF8("freehand"), 0, false);
    ASSERT_TRUE(doc);
    // 0x20000 is 2.0 in 16.16 fixed point. The zoom has to be set before init_view_transforms,
    // which builds the window-to-picture mapping from it.
    doc->zoom = 0x20000;
    doc->init_view_transforms();
    // The lambda captures nothing and reaches the vector through the untyped pointer passed beside
    // it, so that pointer must be the address of a std::vector<Dot>.
    view = FreehandView{doc,
                        [](void* dots, Point at, bool first) {
                          static_cast<std::vector<Dot>*>(dots)->push_back({at, first});
                        },
                        &dots};
  }
  void TearDown() override {
    dispose_picture(doc);
    frisket_term();
  }
  // A window point in whole pixels, and where it lands in the picture.
  static std::vector<int32_t> Window(double h, double v) { return {int32_t(h * 65536), int32_t(v * 65536)}; }
  // Uses the picture's own transform, so expected values carry the same rounding as the stored
  // points.
  std::vector<int32_t> Picture(std::vector<int32_t> w) const {
    std::vector<int32_t> p(2);
    doc->_window_fixed_to_picture_fixed(w.data(), p.data());
    return p;
  }
  frisket* entry() const { return frisket_set_state.entry_frisket; }

  ScopedRestore<CanvasHooks> hooks{canvas_hooks()};
  canvas* doc = nullptr;
  std::vector<Dot> dots;
  FreehandView view;
};

TEST_F(FrisketFreehand, PointsArriveInThePictureWithADotEach) {
  ASSERT_NE(entry(), nullptr);
  EXPECT_EQ(entry()->points, nullptr) << "the point buffer waits for the first point";
  EXPECT_EQ(entry_point_pressure(0), 0);
  ASSERT_FALSE(frisket_next_point_pressure(view, Window(1, 1).data(), 9)) << "nothing started yet";
  ASSERT_TRUE(frisket_first_point_pressure(view, Window(40, 30).data(), 0x8000));
  ASSERT_TRUE(frisket_next_point_pressure(view, Window(60.6, 20).data(), 0x9000));
  ASSERT_TRUE(frisket_next_point_pressure(view, Window(50, 70.4).data(), 0xA000));
  ASSERT_EQ(entry()->npoints, 3);
  std::vector<int32_t> const p0 = Picture(Window(40, 30)), p1 = Picture(Window(60.6, 20)),
                             p2 = Picture(Window(50, 70.4));
  // Points are stored as h, v pairs: point i sits at 2i and 2i + 1, so points[5] is the v of the
  // third point.
  EXPECT_EQ(entry()->points[0], p0[0]);
  EXPECT_EQ(entry()->points[5], p2[1]);
  EXPECT_NEAR(p1[0] - p0[0], 20.6 * 65536 / 2, 2) << "zoom 2 halves window distances";
  // Left comes from point 0 (40), top and right from point 1 (20 and 60.6), bottom from point 2
  // (70.4), so no single point sets the whole box.
  EXPECT_EQ(entry()->bounds, (Bounds{p0[0], p1[1], p1[0], p2[1]}));
  EXPECT_EQ(entry_point_pressure(1), 0x9000);
  EXPECT_TRUE(entry()->flags & kFrisketLocked) << "locked while it is drawn";
  ASSERT_EQ(dots.size(), 3u);
  EXPECT_TRUE(dots[0].first);
  EXPECT_FALSE(dots[1].first);
  EXPECT_EQ(dots[1].at.h, 61) << "rounded to whole window pixels";
  EXPECT_EQ(dots[2].at.v, 70);
}

TEST_F(FrisketFreehand, TheFiveThousandAndFirstPointIsIgnored) {
  ASSERT_TRUE(frisket_first_point_pressure(view, Window(0, 0).data(), 1));
  // Point 0 came from the call above. The rest fill rows of 100, so point 4999 lands at (99, 49),
  // the far corner expected below.
  for (int i = 1; i < kEntryPointCapacity; ++i)
    ASSERT_TRUE(frisket_next_point_pressure(view, Window(i % 100, i / 100).data(), 1)) << i;
  Bounds const full = entry()->bounds;
  // (500, 500) lies far outside the box, so merging a refused point into the bounds would show in
  // the comparison.
  EXPECT_FALSE(frisket_next_point_pressure(view, Window(500, 500).data(), 1));
  EXPECT_EQ(entry()->npoints, kEntryPointCapacity);
  EXPECT_EQ(entry()->bounds, full) << "exactly the points taken";
  std::vector<int32_t> const low = Picture(Window(0, 0)), high = Picture(Window(99, 49));
  EXPECT_EQ(full, (Bounds{low[0], low[1], high[0], high[1]}));
  EXPECT_EQ(dots.size(), std::size_t(kEntryPointCapacity));
}

TEST_F(FrisketFreehand, TheAreaAPathCoversIsInvalidatedWithWholePixels) {
  // Static, because a lambda without captures can still write to it.
  static Rect invalidated;
  canvas_hooks().inval_back = [](canvas*, Rect* r, cruiser*, bool all, bool now) {
    if (all && now) invalidated = *r;
  };
  // Left 1.5 and top 2.25 round down to 1 and 2; right, one unit past 10, rounds up to 11, while a
  // whole 20 stays 20.
  Bounds const b{int32_t(1.5 * 65536), int32_t(2.25 * 65536), 10 * 65536 + 1, 20 * 65536};
  inval_bounds(doc, b);
  EXPECT_EQ(invalidated.top, 2);
  EXPECT_EQ(invalidated.left, 1);
  EXPECT_EQ(invalidated.bottom, 20);
  EXPECT_EQ(invalidated.right, 11);
}

TEST_F(FrisketFreehand, TheSelectionTakesAClosedCopyOfThreePointsOrMore) {
  ASSERT_TRUE(frisket_first_point_pressure(view, Window(10, 10).data(), 1));
  ASSERT_TRUE(frisket_next_point_pressure(view, Window(50, 10).data(), 1));
  EXPECT_EQ(copy_entry_path(), nullptr) << "two points enclose nothing";
  ASSERT_TRUE(frisket_next_point_pressure(view, Window(30, 40).data(), 1));
  frisket* copy = copy_entry_path();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->npoints, 3);
  // The closing point is stored after the three counted ones, at index 3, and npoints leaves it
  // out.
  EXPECT_EQ(copy->points[6], copy->points[0]);
  EXPECT_EQ(copy->points[7], copy->points[1]);
  EXPECT_EQ(copy->bounds, entry()->bounds);
  EXPECT_FALSE(copy->flags & kFrisketLocked);
  EXPECT_EQ(copy->name[0], entry()->name[0]);
  freefrisket(copy);
}

}  // namespace
