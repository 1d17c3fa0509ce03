// What the rectangle-dragging tools take from the selection tools: a point kept on the picture,
// a dragged rectangle kept square, and the document pixels one screen pixel covers.
#include <gtest/gtest.h>

#include "picture/display/DisplayArea.h"
#include "picture/model/Canvas.h"
#include "selection/marquee/DragGeometry.h"

namespace {

constexpr int32_t kOne = 0x10000;

TEST(DragGeometry, PointsStayOnThePicture) {
  picture p;
  p.width = 100;
  p.height = 50;
  struct Case {
    int32_t x, y, pixel, ex, ey;
  } const cases[] = {
      {10 * kOne, 20 * kOne, kOne, 10 * kOne, 20 * kOne},
      {-3 * kOne, -1, kOne, 0, 0},
      {150 * kOne, 60 * kOne, kOne, 99 * kOne, 49 * kOne},
      {150 * kOne, 60 * kOne, 2 * kOne, 98 * kOne, 48 * kOne},  // at 50 % a screen pixel is two
  };
  for (const Case& c : cases) {
    int32_t point[2] = {c.x, c.y};
    scissor(&p, point, c.pixel);
    EXPECT_EQ(point[0], c.ex) << c.x;
    EXPECT_EQ(point[1], c.ey) << c.y;
  }
}

TEST(DragGeometry, ASquareTakesTheLongerSideTowardsThePointer) {
  struct Case {
    int32_t cx, cy, ex, ey;
  } const cases[] = {
      {30, 10, 30, 30},   // wider: the height grows
      {10, 40, 40, 40},   // taller: the width grows
      {-20, 5, -20, 20},  // leftwards
      {5, -30, 30, -30},  // upwards
      {-8, -8, -8, -8},   // already square
  };
  for (const Case& c : cases) {
    int32_t const first[2] = {0, 0};
    int32_t current[2] = {c.cx * kOne, c.cy * kOne};
    constrain_rect(first, current, kOne);
    EXPECT_EQ(current[0], c.ex * kOne) << c.cx << "," << c.cy;
    EXPECT_EQ(current[1], c.ey * kOne) << c.cx << "," << c.cy;
  }
}

class ZoomedArea : public DisplayArea {
 public:
  explicit ZoomedArea(canvas* doc) : doc_(doc) {}
  canvas* GetCanvas() const override { return doc_; }
  Rect GetContentRect() const override { return {}; }
  Rect GetImageRect() const override { return {}; }
  CanvasTransforms const& GetTransforms() const override { return doc_->transforms; }
  bool IsBrushLab() const override { return false; }
  bool HasWindow() const override { return false; }
  void CopyBand(uint32_t const*, Rect const&, Rect const&) const override {}
  void Flush(Rect const&) const override {}

 private:
  canvas* doc_;
};

TEST(DragGeometry, OneScreenPixelInDocumentPixels) {
  canvas doc;
  ZoomedArea area(&doc);
  struct Case {
    int32_t zoom, width;
  } const cases[] = {{kOne, kOne}, {kOne / 2, 2 * kOne}, {4 * kOne, kOne / 4}, {0, kOne}};
  for (const Case& c : cases) {
    doc.zoom = c.zoom;
    EXPECT_EQ(screen_pixel_picture_width(&area), c.width) << c.zoom;
  }
  EXPECT_EQ(screen_pixel_picture_width(nullptr), kOne);
}

}  // namespace
