// Guides edited from the rulers: moved from window coordinates, put back in order, kept only on
// the picture, and rectangles dragged onto them by an edge or the grab point.
#include <gtest/gtest.h>

#include <vector>

#include "docwindow/document_fixture.h"
#include "docwindow/grids/GuideEdits.h"
#include "docwindow/view/Guides.h"

namespace {

constexpr int32_t px(int v) { return v * 65536; }

class GuideEdits : public OpenDocument {
 protected:
  std::vector<int32_t> Positions(queue& list) {
    std::vector<int32_t> out;
    for (queue* e = list.next; e != &list; e = e->next)
      out.push_back(static_cast<one_guide_rec*>(e)->position);
    return out;
  }
  Point Window(int x, int y) {
    int32_t at[2] = {px(x), px(y)};
    Point w;
    area->picture_fixed_to_window_point(at, &w);
    return w;
  }
};

TEST_F(GuideEdits, AMovedGuideTakesThePointersPlaceAndGoesBackInOrder) {
  one_guide_rec* a = add_guide_direct(doc, px(10), true);
  add_guide_direct(doc, px(50), true);
  ASSERT_TRUE(a);
  // Hidden rulers or guides: a move does nothing.
  move_guide(*area, a, true, Window(80, 0).h);
  EXPECT_EQ(a->position, px(10));
  doc->rulers->shown = doc->guides->shown = 1;
  move_guide(*area, a, true, Window(80, 0).h);
  EXPECT_EQ(a->position, px(80));
  readd_guide(doc, a, true);
  EXPECT_EQ(Positions(doc->guides->vertical), (std::vector<int32_t>{px(50), px(80)}));
}

TEST_F(GuideEdits, AGuideOnThePicturesEdgeStaysAndOnePixelBeyondGoes) {
  struct Case {
    bool vertical;
    int32_t position;
    bool kept;
  } const cases[] = {{true, px(600), true},  {true, px(601), false},  {true, -1, false},
                     {false, px(400), true}, {false, px(401), false}, {false, 0, true}};
  for (Case const& c : cases) {
    one_guide_rec g;
    g.position = c.position;
    EXPECT_EQ(guide_on_picture(*doc, g, c.vertical), c.kept) << c.vertical << " " << c.position;
  }
  add_guide_direct(doc, px(5), true);
  add_guide_direct(doc, px(6), false);
  set_all_guide_colors(doc, 0x00123456u);
  EXPECT_EQ(static_cast<one_guide_rec*>(doc->guides->horizontal.next)->color, 0x00123456u);
  delete_all_guides(doc);
  EXPECT_TRUE(emptyqueue(&doc->guides->vertical) && emptyqueue(&doc->guides->horizontal));
}

TEST_F(GuideEdits, ADraggedRectangleSnapsByItsLeftEdgeTheGrabPointOrItsRightEdge) {
  add_guide_direct(doc, px(100), true);
  add_guide_direct(doc, px(200), false);
  Rect const rect{0, 0, 40, 30};  // 30 wide, 40 high, grabbed 10 from its left and 5 from its top
  struct Snap {
    int x, y, to_x, to_y;
  } const snaps[] = {
      {113, 150, 110, 150},  // left edge at 103: onto the guide, the point 10 right of it
      {97, 150, 100, 150},   // left edge at 87 is too far; the point itself lies 3 away
      {78, 150, 80, 150},    // the right edge at 98 goes onto it: the point 20 left of it
      {150, 204, 150, 205},  // the top edge at 199 goes onto 200, the point 5 below it
      {150, 163, 150, 165},  // the bottom edge at 198 goes onto 200
      {150, 150, 150, 150},  // nothing near
  };
  for (Snap const& c : snaps) {
    Point p = Window(c.x, c.y);
    snap_rect_to_guides(*area, &p, rect, 10, 5);
    Point const expected = Window(c.to_x, c.to_y);
    EXPECT_EQ(p.h, expected.h) << c.x << "," << c.y;
    EXPECT_EQ(p.v, expected.v) << c.x << "," << c.y;
  }
}

}  // namespace
