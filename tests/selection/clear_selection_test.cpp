// Clearing the selection: every mask byte of the old bounds becomes 255 whatever its tile holds (a
// tile of one value, selected or not, or painted pixels), the colours stay, and nothing outside
// the bounds changes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "picture/model/Canvas.h"
#include "picture/picture_test_support.h"
#include "raster/tiles/PictureDatabase.h"
#include "raster/RIP.h"
#include "selection/floaters/Drop.h"

namespace {

constexpr short kRows = 500, kWidth = 730;  // three tiles by four, the last ones cut

class ClearSelection : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(RIP_init()); }
  void TearDown() override {
    delete doc;
    canvas::main_buffer = nullptr;
  }
  std::vector<uint32_t> words() const {
    std::vector<uint32_t> out(size_t(kRows) * kWidth);
    for (int v = 0; v < kRows; ++v) doc->color_db->pb_get(v, 0, kWidth, out.data() + size_t(v) * kWidth);
    return out;
  }
  canvas* doc = nullptr;
};

TEST_F(ClearSelection, EveryMaskByteOfTheBoundsIsClearedAndNothingElseChanges) {
  struct Case {
    uint32_t fill;  // the document's tiles of one value
    bool painted;   // some pixels written, partly selected
    Rect bounds;    // the old selection's
    char const* what;
  } const cases[] = {
      {0x00123456, false, Rect{0, 0, kRows, kWidth}, "tiles of one value, all selected"},
      {0xFF123456, false, Rect{0, 0, kRows, kWidth}, "tiles of one value, none selected"},
      {0x80123456, false, Rect{17, 250, 333, 700}, "partly selected, bounds across tiles off their edges"},
      {0x00654321, true, Rect{3, 5, 241, 239}, "painted pixels, bounds inside a tile's edges"},
      {0x00654321, true, Rect{239, 239, 481, 721}, "painted pixels, bounds from a tile's last pixel"},
  };
  for (Case const& c : cases) {
    delete doc;
    doc = picturetest::make_document(kRows, kWidth, c.fill);
    if (c.painted)
      for (int v = 0; v < kRows; v += 7)
        for (int h = v % 5; h < kWidth; h += 3)
          picturetest::set_pixel(doc, kColourPlane, v, h,
                                 uint32_t((v + h) % 256) << 24 | uint32_t(v * kWidth + h));
    std::vector<uint32_t> const before = words();
    doc->selection_bounds = c.bounds;
    doc->mask_selection = 1;
    clear_selection(doc);
    std::vector<uint32_t> const after = words();
    int wrong = 0;
    for (int v = 0; v < kRows; ++v)
      for (int h = 0; h < kWidth; ++h) {
        size_t const i = size_t(v) * kWidth + size_t(h);
        bool const inside =
            v >= c.bounds.top && v < c.bounds.bottom && h >= c.bounds.left && h < c.bounds.right;
        wrong += after[i] != (inside ? before[i] | 0xFF000000u : before[i]);
      }
    EXPECT_EQ(wrong, 0) << c.what;
    Rect const none{0, 0, 0, 0};
    EXPECT_TRUE(doc->selection_bounds.top == none.top && doc->selection_bounds.bottom == none.bottom)
        << c.what;
  }
}

}  // namespace
