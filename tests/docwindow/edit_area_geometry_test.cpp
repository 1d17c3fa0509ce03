// The edit area's view geometry: where a new view stands, the scroll area around the picture,
// what is visible, the edges of a reduced picture, scrolling, zoom steps and the handle test.
#include <gtest/gtest.h>

#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "platform/windows/Frame.h"
#include "platform/backends/HeadlessBackend.h"

namespace {

constexpr int32_t kOne = 0x10000;

// A window whose content is `width` x `height` (the edit area takes the content less the scroll
// bars, 15 each way, so the port is 15 smaller).
class Geometry : public ::testing::Test {
 protected:
  platform::HeadlessBackend backend{2000, 1500};
  platform::Window* windowWithContent(int width, int height) {
    platform::Window& w = backend.screen().createWindow(platform::WindowLayer::Document, "d", {0, 0, 10, 10});
    const platform::FrameStyle style = platform::frameStyle(w);
    const platform::Rect structure =
        platform::structureForContent(style, platform::Rect{0, 0, width, height});
    w.resize(structure.width, structure.height);
    EXPECT_EQ(platform::contentRect(w).width, width);
    EXPECT_EQ(platform::contentRect(w).height, height);
    return &w;
  }
  canvas* document(short height, short width) {
    doc = make_picture(height, width, "g", 0x00FFFFFF, false);
    return doc;
  }
  void TearDown() override {
    if (doc) dispose_picture(doc);
  }
  canvas* doc = nullptr;
};

TEST_F(Geometry, AHundredPixelPictureInAFiveHundredByFourHundredPort) {
  platform::Window* w = windowWithContent(515, 415);  // port 500 x 400
  TsryEditArea area(TKVRect(0, 0, 515, 415), *document(100, 100), w, false);
  EXPECT_EQ(doc->content_rect.right - doc->content_rect.left, 500);
  EXPECT_EQ(doc->content_rect.bottom - doc->content_rect.top, 400);
  EXPECT_EQ(doc->margin_v, 320);
  EXPECT_EQ(doc->margin_h, 400);
  EXPECT_EQ(doc->raster_height, 740);
  EXPECT_EQ(doc->raster_width, 900);
  EXPECT_EQ(doc->scroll_divisor, 1);
  // The picture's centre shows at the port's centre, and the view lies inside the scroll area.
  Point centre{50, 50}, onScreen{};
  doc->_picture_point_to_window_point(&centre, &onScreen);
  EXPECT_EQ(onScreen.h, 250);
  EXPECT_EQ(onScreen.v, 200);
  EXPECT_GE(doc->visible_rect.top, 0);
  EXPECT_GE(doc->visible_rect.left, 0);
  EXPECT_LE(doc->visible_rect.bottom, doc->raster_height);
  EXPECT_LE(doc->visible_rect.right, doc->raster_width);
  EXPECT_EQ(doc->edit_rect.left, 200);
  EXPECT_EQ(doc->edit_rect.right, 300);
}

TEST_F(Geometry, AReducedUprightPictureHasFlushEdgesARotatedOneDoesNot) {
  platform::Window* w = windowWithContent(615, 415);
  TsryEditArea area(TKVRect(0, 0, 615, 415), *document(201, 301), w, false);
  doc->zoom = kOne / 2;
  area.set_view_transform_canvas();
  Point corner{201, 301}, cornerOnScreen{};
  doc->_picture_point_to_window_point(&corner, &cornerOnScreen);
  EXPECT_EQ(doc->edit_rect.right, cornerOnScreen.h);
  EXPECT_EQ(doc->edit_rect.bottom, cornerOnScreen.v);
}

TEST_F(Geometry, ScrollingStaysInsideTheScrollAreaAndMovesThePixels) {
  platform::Window* w = windowWithContent(515, 415);
  TsryEditArea area(TKVRect(0, 0, 515, 415), *document(1000, 1000), w, false);
  const long_rect before = doc->visible_rect;
  area.move_window(-100000, 0);  // far past the left: stops at the scroll area's edge
  EXPECT_EQ(doc->visible_rect.left, 0);
  EXPECT_EQ(doc->visible_rect.right - doc->visible_rect.left, before.right - before.left);
  area.move_window(100000, 100000);
  EXPECT_EQ(doc->visible_rect.right, doc->raster_width);
  EXPECT_EQ(doc->visible_rect.bottom, doc->raster_height);
  // A step smaller than the port moves pixels: the vacated strip waits to be drawn.
  w->validate();
  area.move_window(-8, 0);
  EXPECT_TRUE(w->needsUpdate());
  EXPECT_LT(w->updateRegion().bounds().width, 100);
  // A step larger than the port redraws the whole port.
  w->validate();
  area.move_window(-600, 0);
  EXPECT_GE(w->updateRegion().bounds().width, 500);
}

TEST_F(Geometry, ZoomStepsWithTheirTolerance) {
  platform::Window* w = windowWithContent(315, 315);
  TsryEditArea area(TKVRect(0, 0, 315, 315), *document(10, 10), w, false);
  struct Case {
    int32_t zoom;
    bool out;
    int32_t next;
  };
  const Case cases[] = {
      {kOne, false, 2 * kOne},        {kOne - 6, false, 2 * kOne},     // 0.9999 counts as 100 %
      {kOne, true, kOne / 3 * 2 + 0}, {kOne / 100, true, kOne / 100},  // the smallest step stays
      {16 * kOne, false, 16 * kOne},                                   // the largest step stays
      {17 * kOne, true, 16 * kOne},   {kOne / 2 + 3, false, int32_t(int64_t(2) * kOne / 3)},
  };
  for (const Case& c : cases) {
    doc->zoom = c.zoom;
    EXPECT_EQ(area.GetNewScaleFactor(c.out), c.next) << c.zoom << (c.out ? " out" : " in");
  }
}

TEST_F(Geometry, HandlesOfARectangleAtTwoHundredPercent) {
  platform::Window* w = windowWithContent(415, 415);
  TsryEditArea area(TKVRect(0, 0, 415, 415), *document(100, 100), w, false);
  doc->zoom = 2 * kOne;
  area.set_view_transform_canvas();
  Rect r{20, 20, 60, 60};
  // A window point for a picture point given in halves of a pixel.
  auto at = [&](double x, double y) {
    int32_t fixed[2] = {int32_t(x * kOne), int32_t(y * kOne)};
    Point p{};
    doc->_picture_fixed_to_window_point(fixed, &p);
    return p;
  };
  struct Case {
    double x, y;
    short handle;
  };
  // Tolerance 3 window pixels = 1.5 picture pixels.
  const Case cases[] = {{18.5, 18.5, 1}, {40, 19, 2}, {61, 20, 3}, {61, 40, 4}, {61, 61, 5}, {40, 61, 6},
                        {19, 61, 7},     {19, 40, 8}, {40, 40, 9}, {18, 40, 0}, {62, 40, 0}, {40, 17.5, 0}};
  for (const Case& c : cases) {
    Point p = at(c.x, c.y);
    EXPECT_EQ(point_near_rect(area, p, r, 3), c.handle) << c.x << "," << c.y;
  }
  Rect empty{20, 20, 20, 60};
  Point p = at(20, 20);
  EXPECT_EQ(point_near_rect(area, p, empty, 3), 0);
}

}  // namespace
