// Guides: their sorted lists and how they pull window points, at several zooms.
#include <gtest/gtest.h>

#include <vector>

#include "docwindow/Documents.h"
#include "docwindow/view/Guides.h"
#include "document_fixture.h"

namespace {

std::vector<one_guide_rec*> list_of(queue& list) {
  std::vector<one_guide_rec*> out;
  for (queue* e = list.next; e != &list; e = e->next) out.push_back(static_cast<one_guide_rec*>(e));
  return out;
}

constexpr int32_t px(double v) { return int32_t(v * 65536); }

class Guides : public OpenDocument {
 protected:
  // The window point of a picture point.
  Point window_of(double x, double y) {
    int32_t at[2] = {px(x), px(y)};
    Point w;
    area->picture_fixed_to_window_point(at, &w);
    return w;
  }
  void guides_on() {
    doc->guides->shown = 1;
    doc->guides->snap = 1;
  }
};

TEST_F(Guides, ANewGuideGoesAfterGuidesOfTheSamePositionAndBeforeGreaterOnes) {
  one_guide_rec* a = add_guide_direct(doc, px(50), true);
  one_guide_rec* b = add_guide_direct(doc, px(10), true);
  one_guide_rec* c = add_guide_direct(doc, px(50), true);
  one_guide_rec* d = add_guide_direct(doc, px(30), true);
  one_guide_rec* h = add_guide_direct(doc, px(5), false);
  ASSERT_TRUE(a && b && c && d && h);
  EXPECT_EQ(list_of(doc->guides->vertical), (std::vector<one_guide_rec*>{b, d, a, c}));
  EXPECT_EQ(list_of(doc->guides->horizontal), (std::vector<one_guide_rec*>{h}));
  EXPECT_EQ(a->color, 0u);
  EXPECT_EQ(a->locked, 0);
  EXPECT_EQ(add_guide_direct(nullptr, 0, true), nullptr);
}

TEST_F(Guides, OnlyShownGuidesWithSnappingOnPullPoints) {
  add_guide_direct(doc, px(100), true);
  struct Case {
    uint8_t shown, snap;
    bool pulls;
  } const cases[] = {{0, 0, false}, {1, 0, false}, {0, 1, false}, {1, 1, true}};
  for (auto const& c : cases) {
    doc->guides->shown = c.shown;
    doc->guides->snap = c.snap;
    EXPECT_EQ(guides_snap(doc), c.pulls) << int(c.shown) << int(c.snap);
  }
  EXPECT_FALSE(guides_snap(nullptr));
}

// The reach is six window pixels whatever the zoom, tried in list order.
TEST_F(Guides, APointWithinSixWindowPixelsMovesOntoTheFirstGuideInReach) {
  struct Case {
    long zoom;
    double x, y;            // the pointer, in picture pixels
    double want_x, want_y;  // where it ends, in picture pixels
  } const cases[] = {
      {0x10000, 105, 200, 100, 200},    // 5 pixels right of the guide at 100
      {0x10000, 95, 200, 100, 200},     // 5 pixels left
      {0x10000, 94, 200, 94, 200},      // 6 pixels: out of reach
      {0x10000, 102, 200, 100, 200},    // between 100 and 104: the first in the list
      {0x10000, 109, 200, 104, 200},    // out of the first one's reach, in the second's
      {0x10000, 300, 52, 300, 50},      // the horizontal guide at 50
      {0x10000, 103, 47, 100, 50},      // both at once
      {0x20000, 102.5, 200, 100, 200},  // 5 window pixels at twice the size
      {0x20000, 97, 200, 97, 200},      // 6 window pixels
      {0x8000, 110, 200, 100, 200},     // 5 window pixels at half the size
      {0x8000, 88, 200, 88, 200},       // 6 window pixels
  };
  add_guide_direct(doc, px(100), true);
  add_guide_direct(doc, px(104), true);
  add_guide_direct(doc, px(50), false);
  guides_on();
  for (auto const& c : cases) {
    zoom_window(c.zoom, area, nullptr);
    Point p = window_of(c.x, c.y);
    snap_to_guides(doc, &p);
    Point const want = window_of(c.want_x, c.want_y);
    EXPECT_EQ(p.h, want.h) << c.zoom << " " << c.x << "," << c.y;
    EXPECT_EQ(p.v, want.v) << c.zoom << " " << c.x << "," << c.y;
    int32_t at[2];
    area->window_point_to_picture_fixed(&p, at);
    if (c.want_x != c.x) {
      EXPECT_EQ(at[0], px(c.want_x)) << "the point lands on the guide itself";
    }
  }
}

TEST_F(Guides, AWindowlessDocumentLeavesThePointAlone) {
  canvas* bare = make_picture(100, 100, "bare", 0x00FFFFFF, false);
  ASSERT_TRUE(bare && bare->guides);
  add_guide_direct(bare, px(10), true);
  bare->guides->shown = bare->guides->snap = 1;
  Point p{20, 12};
  snap_to_guides(bare, &p);
  EXPECT_EQ(p.h, 12);
  EXPECT_EQ(p.v, 20);
  delete bare;
}

}  // namespace
