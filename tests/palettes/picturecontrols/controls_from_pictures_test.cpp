// Controls made from a picture: the mini button copies its colour pixels, the shaped shadow takes
// its mask (or a clear one), the narrow slider's update rectangle takes in its thumb's shadow, and
// the two-state button starts off with no pictures. Their shaped shadows darken only in the shadow
// pass, through the mask, cut to the area drawn.

#include <gtest/gtest.h>

#include <vector>

#include "picture/picture_test_support.h"
#include "PictureControlsFixture.h"
#include "StoredRecords.h"
#include "palettes/picturecontrols/NarrowSlider.h"
#include "palettes/picturecontrols/PictureButtons.h"
#include "palettes/picturecontrols/ShapedShadow.h"
#include "picture/pixels/PicConversions.h"
#include "raster/MemoryHelpers.h"

namespace {

using namespace palettes;

// Builds controls from a 6 by 8 layer of one opaque colour and checks what their constructors keep
// of it, then paints one shaped shadow from a stored record. SetUp makes the layer after the base
// fixture has its palette and state, and TearDown disposes it before that palette goes. The
// constructor tests pass the layer together with the fixture's palette and state. The record test
// takes its mask from the fixture's resource file instead, so the mask must be added before the
// shadow is constructed.
class ControlsFromPictures : public PictureControlsFixture {
 protected:
  picturetest::HostLog host_log;
  layer* l = nullptr;

  void SetUp() override {
    PictureControlsFixture::SetUp();
    l = picturetest::make_layer(0, 0, 6, 8, 0x00336699);
    ASSERT_NE(l, nullptr);
    l->bounds = Rect{0, 0, 6, 8};
  }
  void TearDown() override {
    dispose_picture(l);
    PictureControlsFixture::TearDown();
  }
};

TEST_F(ControlsFromPictures, WithoutAMaskPlaneTheShadowIsWhereThePictureIsOpaque) {
  // The top byte of a colour pixel is transparency, so the mask is 255 minus it: 0xFF gives 0,
  // 0x40 gives 191, and the untouched pixels with 0x00 give 255.
  picturetest::set_pixel(l, kColourPlane, 1, 2, 0xFF000000);  // transparent
  picturetest::set_pixel(l, kColourPlane, 2, 3, 0x40000000);
  char** mask = mask_to_pic8(l);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(pic8_pixels(mask)[0], 255);
  EXPECT_EQ(pic8_pixels(mask)[1 * 8 + 2], 0);
  EXPECT_EQ(pic8_pixels(mask)[2 * 8 + 3], 255 - 0x40);
  FullDisposeHandle(mask);
  EXPECT_EQ(mask_to_pic8(nullptr), nullptr);
}

TEST_F(ControlsFromPictures, EachClassTakesWhatItNeedsOfThePicture) {
  // A diagonal mask: byte 40 × (column + row).
  ASSERT_TRUE(picture_database::new_database(l->mask_db, l, 8, 6, 0, kTileDataColour, true, 0, 0));
  for (short y = 0; y < 6; ++y) {
    std::vector<std::uint8_t> row(8);
    // The largest byte is 20 × (7 + 5) = 240, so no sum wraps and each diagonal has its own value;
    // a mask read with rows and columns swapped would not match.
    for (short x = 0; x < 8; ++x) row[std::size_t(x)] = std::uint8_t(20 * (x + y));
    ASSERT_TRUE(l->mask_db->pb_put_mask_packed(y, 0, 8, row.data()));
  }
  mini_btn_object mini(1, kMiniButtonType, 0, p, &state, l);
  ASSERT_NE(mini.picture, nullptr);
  EXPECT_EQ(std::tuple(pic_rows(mini.picture), pic_columns(mini.picture)), std::tuple(6, 8));
  // Index 47 is the last of the 6 × 8 pixels, so the copy must reach the end of the picture.
  EXPECT_EQ(pic_pixels(mini.picture)[47], 0x336699u) << "opaque colour";
  EXPECT_EQ(std::tuple(mini.picture_id, mini.proc_number), std::tuple(-1, -1));

  shaped_shadow_object shaped(2, kShapedShadowType, 0, p, &state, l, false),
      blank(3, kShapedShadowType, 0, p, &state, l, true);
  ASSERT_NE(shaped.mask, nullptr);
  ASSERT_NE(blank.mask, nullptr);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(pic8_pixels(shaped.mask)[y * 8 + x], 20 * (x + y)) << x << "," << y;
      EXPECT_EQ(pic8_pixels(blank.mask)[y * 8 + x], 0);
    }
  EXPECT_EQ(shaped.mask_id, -1);

  narrow_slider_object slider(4, kNarrowSliderType, 0, p, &state, l);
  // The layer's bounds end at row 6 and column 8; 3 for the shadow's offset and 3 beyond it give 6
  // + 3 + 3 = 12 and 8 + 3 + 3 = 14.
  EXPECT_EQ(std::tuple(slider.update_rect.top, slider.update_rect.left, slider.update_rect.bottom,
                       slider.update_rect.right),
            std::tuple(0, 0, 12, 14))
      << "the rectangle and its shadow 3 down and right, 3 beyond";
  EXPECT_EQ(std::tuple(slider.proc_number, slider.count, slider.value), std::tuple(-1, 0, 0));

  button_2_state_object two(5, kTwoStateButtonType, 0, p, &state, l);
  EXPECT_EQ(std::tuple(two.aux1, two.aux2, two.value), std::tuple(1, 0, 0));
  for (int i = 0; i < button_2_state_object::kSlots; ++i) {
    EXPECT_EQ(two.picture_ids[std::size_t(i)], -1);
    EXPECT_EQ(two.pictures[std::size_t(i)], nullptr);
  }
}

TEST_F(ControlsFromPictures, AShapedShadowDarkensThroughItsMaskInTheShadowPassOnly) {
  add_mask(401, 4, 4, 255);
  const std::vector<std::uint8_t> bytes =
      stored_record(1, kShapedShadowType, Rect{10, 10, 14, 14}, RecordBody{}.s16(401));
  const std::uint8_t* cursor = bytes.data();
  shaped_shadow_object s(cursor, bytes.size(), p);
  ASSERT_NE(s.mask, nullptr);
  char** offscreen = make_new_pic(10, 10);
  auto fill = [&] { std::fill(pic_pixels(offscreen), pic_pixels(offscreen) + 100, 0xFFFFFFu); };
  auto px = [&](int y, int x) { return pic_pixels(offscreen)[y * 10 + x] & 0xFFFFFF; };
  // The area starts at (12, 12): only the mask's lower right quarter lies in it.
  const Rect area{12, 12, 22, 22};
  fill();
  // The two other passes run first on a white picture, so the white pixel checked after them shows
  // that they painted nothing as well as returned false.
  EXPECT_FALSE(s.draw(offscreen, &area, 2));
  EXPECT_FALSE(s.draw(offscreen, &area, 3));
  EXPECT_EQ(px(0, 0), 0xFFFFFFu);
  EXPECT_TRUE(s.draw(offscreen, &area, 1));
  // Mask pixel (2, 2) lands on offscreen (0, 0) and mask pixel (3, 3) on (1, 1); a mask byte of
  // 255 darkens fully to black. Offscreen (2, 2) is already past the mask's edge and stays white.
  EXPECT_EQ(px(0, 0), 0u);
  EXPECT_EQ(px(1, 1), 0u);
  EXPECT_EQ(px(2, 2), 0xFFFFFFu);
  // An area that misses the rectangle must report nothing drawn even in the shadow pass.
  const Rect away{40, 40, 50, 50};
  EXPECT_FALSE(s.draw(offscreen, &away, 1));
  FullDisposeHandle(offscreen);
}

}  // namespace
