// A document's view in its window rests the picture's pixel grid on the window's at whole zooms:
// the window centre, the middle of the content rectangle, moves right and down by less than a
// pixel so that the picture's origin lands on a whole window point; other zooms and turned views
// keep the middle. Each worked value below follows from window = centre + zoom · M · (picture −
// picture centre) by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "docwindow/view/PixelAlignedView.h"
#include "picture/model/Canvas.h"

namespace {

constexpr int32_t kOne = 0x10000;

int32_t Fixed(double v) { return int32_t(v * kOne); }

struct Case {
  char const* name;
  int32_t zoom;
  int32_t matrix[4];
  Rect content;
  double pictureH, pictureV;  // the picture centre
  double windowH, windowV;    // the window centre it gets
};

#define UPRIGHT \
  { kOne, 0, 0, kOne }
Case const kCases[] = {
    // An odd number of rows: the middle row's centre at 157.5; the picture's top at 22.5 moves to 23.
    {"100 %, 315 rows", kOne, UPRIGHT, {0, 0, 315, 478}, 180, 135, 239, 158},
    {"100 %, even both ways", kOne, UPRIGHT, {0, 0, 316, 478}, 180, 135, 239, 158},
    // A centre between pixels, as zooming at the pointer leaves it: 239 - 180.25 = 58.75 moves to
    // 59; 157.5 - 135.5 = 22 is whole already.
    {"100 %, the picture centre between pixels",
     kOne,
     UPRIGHT,
     {0, 0, 315, 478},
     180.25,
     135.5,
     239.25,
     157.5},
    // 239 - 2 · 180.25 = -121.5 and 157.5 - 2 · 135.5 = -113.5.
    {"200 %", 2 * kOne, UPRIGHT, {0, 0, 315, 478}, 180.25, 135.5, 239.5, 158},
    // The middle (240, 158): 240 - 3 · 100.5 = -61.5 and 158 - 3 · 50.25 = 7.25.
    {"300 %, a content rectangle off the corner",
     3 * kOne,
     UPRIGHT,
     {0, 1, 316, 479},
     100.5,
     50.25,
     240.5,
     158.75},
    // Quarter turned: x = 239 + 135 = 374, y = 157.5 - 180 = -22.5.
    {"100 %, a quarter turn", kOne, {0, -kOne, kOne, 0}, {0, 0, 315, 478}, 180, 135, 239, 158},
    {"50 %", kOne / 2, UPRIGHT, {0, 0, 315, 478}, 180, 135, 239, 157.5},
    {"fit", 76458, UPRIGHT, {0, 0, 315, 478}, 180, 135, 239, 157.5},
    {"100 %, turned 30 degrees", kOne, {56756, -32768, 32768, 56756}, {0, 0, 315, 478}, 180, 135, 239, 157.5},
};
#undef UPRIGHT

class PixelAlignedView : public ::testing::Test {
 protected:
  void SetUp() override { doc = make_picture(270, 360, "aligned", 0x00FFFFFF, false); }
  void TearDown() override { dispose_picture(doc); }
  void Set(Case const& c) {
    doc->zoom = c.zoom;
    std::copy(c.matrix, c.matrix + 4, doc->rotation_matrix);
    doc->content_rect = c.content;
    doc->picture_center[0] = Fixed(c.pictureH);
    doc->picture_center[1] = Fixed(c.pictureV);
    doc->window_center[0] = doc->window_center[1] = 0;  // whatever the view had
  }
  canvas* doc = nullptr;
};

TEST_F(PixelAlignedView, TheWindowCentreMovesOnlyAtWholeZoomsAndOnlyAsFarAsTheNextWholePoint) {
  for (Case const& c : kCases) {
    SCOPED_TRACE(c.name);
    Set(c);
    init_pixel_aligned_view_transforms(*doc);
    EXPECT_EQ(doc->window_center[0], Fixed(c.windowH));
    EXPECT_EQ(doc->window_center[1], Fixed(c.windowV));
    // The transforms are those of the document's fields.
    CanvasTransforms const built = doc->transforms;
    doc->init_view_transforms();
    int32_t a[8], b[8];
    built.window_to_picture.Fetch(a, a + 1, a + 2, a + 3, a + 4, a + 5, a + 6, a + 7);
    doc->transforms.window_to_picture.Fetch(b, b + 1, b + 2, b + 3, b + 4, b + 5, b + 6, b + 7);
    EXPECT_EQ(std::vector<int32_t>(a, a + 8), std::vector<int32_t>(b, b + 8));
  }
}

// At 100 % and 200 % the window pixel a picture pixel's corner converts to shows that very pixel,
// and at 100 % every window pixel shows what it showed about the content's middle unmoved. (At
// 300 % the window-to-picture terms are truncated thirds, which the display's sampling inherits.)
TEST_F(PixelAlignedView, APicturePixelComesBackToTheWindowPixelShowingItAndTheViewAt100StaysPut) {
  for (Case const& c : kCases) {
    bool const unmoved_case = c.windowH == (c.content.left + c.content.right) / 2.0 &&
                              c.windowV == (c.content.top + c.content.bottom) / 2.0;
    bool const exact = c.zoom == kOne || c.zoom == 2 * kOne;
    if (unmoved_case || !exact || c.matrix[1] != 0) continue;  // turned, the corner's pixel is another
    SCOPED_TRACE(c.name);
    Set(c);
    init_pixel_aligned_view_transforms(*doc);
    CanvasTransforms unmoved;
    int32_t const middle[2] = {(c.content.left + c.content.right) * 32768,
                               (c.content.top + c.content.bottom) * 32768};
    unmoved.Init(doc->picture_center, middle, doc->zoom, doc->rotation_matrix);
    for (short v = 120; v < 140; v += 3)
      for (short h = 170; h < 190; h += 7) {
        Point p{v, h}, w{};
        doc->_picture_point_to_window_point(&p, &w);
        int32_t sample[2];
        doc->transforms.window_pixel_to_picture_sample(&w, sample);
        EXPECT_EQ(sample[0] >> 16, h) << h << ", " << v;
        EXPECT_EQ(sample[1] >> 16, v) << h << ", " << v;
        if (c.zoom != kOne) continue;
        int32_t before[2];
        unmoved.window_pixel_to_picture_sample(&w, before);
        EXPECT_EQ(before[0] >> 16, sample[0] >> 16);
        EXPECT_EQ(before[1] >> 16, sample[1] >> 16);
      }
  }
}

// The move is worked out from the content rectangle each time: scroll bars shown and put away
// again, or the view rebuilt over and over, leave the view where it was.
TEST_F(PixelAlignedView, TheMoveNeverAddsUp) {
  Set(kCases[2]);
  init_pixel_aligned_view_transforms(*doc);
  int32_t const first[2] = {doc->window_center[0], doc->window_center[1]};
  for (int round = 0; round < 3; ++round) {
    doc->content_rect = Rect{0, 0, 300, 463};
    init_pixel_aligned_view_transforms(*doc);
    doc->content_rect = kCases[2].content;
    init_pixel_aligned_view_transforms(*doc);
    init_pixel_aligned_view_transforms(*doc);
  }
  EXPECT_EQ(doc->window_center[0], first[0]);
  EXPECT_EQ(doc->window_center[1], first[1]);
  EXPECT_EQ(doc->picture_center[0], Fixed(180.25)) << "the picture centre is the user's";
  EXPECT_EQ(doc->picture_center[1], Fixed(135.5));
}

}  // namespace
