// Pic buffers: the shared temporary buffer, rectangle fills and pattern tiling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ScopedRestore.h"
#include "picture/model/PictureState.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/MemoryHelpers.h"

namespace {

// The shared buffer a case made is given back when it ends.
class QuickPic : public ::testing::Test {
 protected:
  // TearDown runs before the members are destroyed, so quick_pic still names the buffer the case
  // made at that point. If it equals before_, the case made no buffer of its own and nothing is
  // freed.
  ScopedRestore<PictureState> state_{picture_state};
  char** before_ = picture_state.quick_pic;
  void TearDown() override {
    if (picture_state.quick_pic != before_) FullDisposeHandle(picture_state.quick_pic);
  }
};

TEST_F(QuickPic, IsHandedOutOnceUntilGivenBackAndRefusesWhatExceedsItsCapacity) {
  picture_state.quick_pic = nullptr;
  picture_state.quick_pic_in_use = false;
  // This comes to 12408 bytes. A 20 x 30 picture takes 8 + 2400 = 2408 of them and is granted,
  // while the later 40 x 100 request needs 16008 and is refused.
  picture_state.quick_pic_capacity = 8 + 20 * 30 * 4 + 10000;
  char** pic = quick_make_new_pic(20, 30);
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic_rows(pic), 20);
  EXPECT_EQ(pic_columns(pic), 30);
  EXPECT_EQ(quick_make_new_pic(1, 1), nullptr) << "in use";
  dispose_quick_pic();
  EXPECT_EQ(quick_make_new_pic(2, 3), pic) << "the same buffer, set up anew";
  dispose_quick_pic();
  EXPECT_EQ(quick_make_new_pic(40, 100), nullptr) << "40 x 100 x 4 + 8 is beyond the capacity";
  // The refused request must leave the flag clear, or later requests would fail just as the 1 x 1
  // one did while the buffer was out.
  EXPECT_FALSE(picture_state.quick_pic_in_use);
}

TEST_F(QuickPic, GivesUpOnceTheCapacityIsTooSmallToTry) {
  picture_state.quick_pic = nullptr;
  picture_state.quick_pic_in_use = false;
  // A 1 x 1 picture needs only 8 + 4 = 12 bytes, so the refusal comes from the capacity itself and
  // not from the size asked for.
  picture_state.quick_pic_capacity = 9999;
  EXPECT_EQ(quick_make_new_pic(1, 1), nullptr);
}

struct FillCase {
  Rect rect;
  int filled;  // pixels of the 4 x 5 picture that change
};

TEST(FillPicRect, FillsOnlyARectangleWhollyInsideThePicture) {
  // Rectangles are top, left, bottom, right, with the last two exclusive: {1, 1, 3, 4} covers 2
  // rows x 3 columns = 6 pixels. {2, 3, 5, 5} overlaps the picture in 4 pixels yet fills none,
  // because a rectangle that sticks out is refused whole, not clipped.
  const FillCase cases[] = {
      {{1, 1, 3, 4}, 6},   // inside
      {{0, 0, 4, 5}, 20},  // the whole picture
      {{2, 3, 5, 5}, 0},   // reaches below the picture
      {{-1, 0, 1, 1}, 0},  // reaches above it
      {{2, 2, 2, 4}, 0},   // empty
  };
  for (const FillCase& c : cases) {
    char** pic = make_new_pic(4, 5);
    ASSERT_NE(pic, nullptr);
    std::fill(pic_pixels(pic), pic_pixels(pic) + 20, 0u);
    fill_pic_rect(pic, &c.rect, 0x00123456);
    int changed = 0;
    for (int i = 0; i < 20; ++i) changed += pic_pixels(pic)[i] == 0x00123456;
    EXPECT_EQ(changed, c.filled) << c.rect.top << "," << c.rect.left << "," << c.rect.bottom << ","
                                 << c.rect.right;
    FullDisposeHandle(pic);
  }
}

TEST(PicPattern, TilesWithThePatternOriginAtTheGivenPoint) {
  char** pattern = make_new_pic(2, 3);
  char** pic = make_new_pic(3, 4);
  ASSERT_TRUE(pattern && pic);
  for (std::uint32_t i = 0; i < 6; ++i) pic_pixels(pattern)[i] = i;  // row 0: 0 1 2, row 1: 3 4 5
  // The pattern repeats to the left of and above its origin too. Pixel (0, 0) lies one step before
  // (1, 1) both ways, so it wraps to the pattern's last column and last row, which hold 5.
  fill_pic_with_pic_pattern(pic, 1, 1, pattern);
  // Pixel (x, y) shows pattern ((x - 1) mod 3, (y - 1) mod 2).
  const std::uint32_t expected[3][4] = {{5, 3, 4, 5}, {2, 0, 1, 2}, {5, 3, 4, 5}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(pic_pixels(pic)[y * 4 + x], expected[y][x]) << x << "," << y;
  FullDisposeHandle(pattern);
  FullDisposeHandle(pic);
}

TEST(PicPattern, AnEightBitPatternBecomesGreyPixels) {
  char** pattern = FullNewHandle(8 + 2);
  char** pic = make_new_pic(1, 2);
  ASSERT_TRUE(pattern && pic);
  // The last two shorts are the rows and columns, here 1 x 2. One byte per pixel follows the 8
  // header bytes, hence the handle of 8 + 2.
  const std::int16_t header[4] = {0, 0, 1, 2};
  std::memcpy(*pattern, header, 8);
  (*pattern)[8] = char(0x10);
  (*pattern)[9] = char(0xF0);
  // Each grey byte is repeated in the three colour bytes and the top byte stays 0, so 0x10 becomes
  // 0x00101010.
  fill_pic_with_pic8_pattern(pic, 0, 0, pattern);
  EXPECT_EQ(pic_pixels(pic)[0], 0x00101010u);
  EXPECT_EQ(pic_pixels(pic)[1], 0x00F0F0F0u);
  FullDisposeHandle(pattern);
  FullDisposeHandle(pic);
}

}  // namespace
