// A document's conversions through its view: a new document of 301 rows by 400 columns shows its
// middle (200.0, 150.5) at window point (200.0, 200.0), so at zoom 1.0 a picture point lies 49.5
// pixels lower in the window and at the same column.
#include <vector>

#include "picture/hooks/CanvasHooks.h"
#include "picture_test_support.h"

namespace {

using namespace picturetest;

class CanvasViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = make_picture(301, 400, "view", 0, false);
    ASSERT_NE(doc, nullptr);
    doc->raster_height = 301;
    doc->raster_width = 400;
  }
  void TearDown() override { dispose_picture(doc); }
  void zoom_to(int32_t zoom) {
    doc->zoom = zoom;
    doc->init_view_transforms();
  }
  canvas* doc = nullptr;
};

TEST_F(CanvasViewTest, PointsAndRectanglesIntoTheWindow) {
  Point p{0, 0};
  Point w{};
  doc->_picture_point_to_window_point(&p, &w);
  EXPECT_EQ((std::vector<short>{w.v, w.h}), (std::vector<short>{49, 0})) << "49.5 rounds down";
  Rect r{50, 150, 60, 170}, box{};
  doc->_screen_bounding_rect(&r, &box);
  // (99.5, 150) to (109.5, 170): one pixel beyond the rounded far edges, within the content.
  EXPECT_EQ((std::vector<short>{box.top, box.left, box.bottom, box.right}),
            (std::vector<short>{100, 150, 110, 171}));
  doc->_screen_bounding_rect(nullptr, &box);
  EXPECT_EQ((std::vector<short>{box.top, box.left, box.bottom, box.right}),
            (std::vector<short>{100, 100, 300, 300}));
}

TEST_F(CanvasViewTest, PointsIntoTheViewRaster) {
  struct Case {
    int32_t zoom;
    int32_t h, v;  // expected raster position of picture point (10.0, 20.0)
  };
  // Relative to the centre (200, 150) the point is (-190, -130); scaled and put about the raster's
  // centre (200, 150) with rounding half up: zoom 1 gives (10, 20.5 -> 20), zoom 2 (-180, -110).
  for (Case c : {Case{0x10000, 10, 20}, Case{0x20000, -180, -110}}) {
    zoom_to(c.zoom);
    int32_t point[2] = {10 * 65536, 20 * 65536};
    long_point out{};
    doc->_picture_fixed_to_raster_long(point, &out);
    EXPECT_EQ((std::vector<int32_t>{out.h, out.v}), (std::vector<int32_t>{c.h, c.v})) << "zoom " << c.zoom;
  }
  zoom_to(0x10000);
  long_rect box{};
  Rect r{20, 10, 30, 40};
  doc->_raster_bounding_longrect(&r, &box);
  EXPECT_EQ((std::vector<int32_t>{box.top, box.left, box.bottom, box.right}),
            (std::vector<int32_t>{20, 10, 30, 40}));
}

TEST_F(CanvasViewTest, SnapToGridGoesThroughTheGrid) {
  ScopedHook snap(canvas_hooks().snap_point_to_grid, [](int32_t* p) {
    p[0] &= ~0xFFFF;
    p[1] &= ~0xFFFF;
  });
  Point window{120, 130};
  int32_t fixed[2] = {0, 0}, copy[2] = {0, 0};
  doc->SnapToGrid(&window, fixed, copy);
  // Window (130, 120) is picture (130.0, 70.5), snapped to (130.0, 70.0), shown at window row 119.5.
  EXPECT_EQ((std::vector<int32_t>{fixed[0], fixed[1]}), (std::vector<int32_t>{130 * 65536, 70 * 65536}));
  EXPECT_EQ((std::vector<int32_t>{copy[0], copy[1]}), (std::vector<int32_t>{130 * 65536, 70 * 65536}));
  EXPECT_EQ((std::vector<short>{window.v, window.h}), (std::vector<short>{119, 130}));
}

}  // namespace
