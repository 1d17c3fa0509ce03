// Trimming a layer to its content: every plane, the second one included, moves by the content's
// offset to the picture's origin, what it leaves holds the plane's fill, and whole tiles go.
#include "picture/commands/LayerTrim.h"
#include "undo_test_support.h"

namespace picturetest {
namespace {

class LayerTrimTest : public UndoTest {};

uint32_t colour_at(int v, int h) { return uint32_t(v) << 8 | uint32_t(h); }

TEST_F(LayerTrimTest, ContentTenRowsAndTwentyColumnsInMovesToTheOriginWithItsMaskPlane) {
  layer* l = make_layer(0, 0, 300, 400, 0xFF000000);
  ASSERT_TRUE(make_picture_plane(l, kMaskPlane, 0xFFFFFFFF, kTileDataColour));
  for (int v = 10; v < 30; ++v) {
    for (int h = 20; h < 60; ++h) set_pixel(l, kColourPlane, v, h, colour_at(v, h));
  }
  set_pixel(l, kMaskPlane, 10, 20, 0x12345678);
  set_pixel(l, kMaskPlane, 29, 59, 0x9ABCDEF0);
  ASSERT_EQ(l->color_db->GetXTiles(), 2);
  ASSERT_EQ(l->color_db->GetYTiles(), 2);

  ASSERT_TRUE(convert_layer_to_floater(l));
  EXPECT_EQ(l->bounds.top, 10);
  EXPECT_EQ(l->bounds.left, 20);
  EXPECT_EQ(l->bounds.bottom, 30);
  EXPECT_EQ(l->bounds.right, 60);
  EXPECT_EQ(l->height, 20);
  EXPECT_EQ(l->width, 40);
  EXPECT_EQ(l->origin_v, 10);
  EXPECT_EQ(l->origin_h, 20);
  EXPECT_EQ(l->floating, 0);
  for (auto [v, h] : {std::pair{0, 0}, {19, 39}, {5, 17}, {0, 39}, {19, 0}}) {
    SCOPED_TRACE(testing::Message() << v << "," << h);
    EXPECT_EQ(get_pixel(l, kColourPlane, v, h), colour_at(v + 10, h + 20));
  }
  EXPECT_EQ(get_pixel(l, kMaskPlane, 0, 0), 0x12345678u);
  EXPECT_EQ(get_pixel(l, kMaskPlane, 19, 39), 0x9ABCDEF0u);
  // What the content left behind holds each plane's fill.
  EXPECT_EQ(get_pixel(l, kColourPlane, 20, 0), 0xFF000000u);
  EXPECT_EQ(get_pixel(l, kColourPlane, 0, 40), 0xFF000000u);
  EXPECT_EQ(get_pixel(l, kMaskPlane, 20, 5), 0xFFFFFFFFu);
  // 20 x 40 pixels need one tile in each plane.
  EXPECT_EQ(l->color_db->GetXTiles(), 1);
  EXPECT_EQ(l->color_db->GetYTiles(), 1);
  EXPECT_EQ(l->mask_db->GetXTiles(), 1);
  EXPECT_EQ(l->mask_db->GetYTiles(), 1);
  dispose_picture(l);
}

TEST_F(LayerTrimTest, ContentAlreadyAtTheOriginOnlyShrinks) {
  layer* l = make_layer(5, 6, 250, 250, 0xFF000000);
  set_pixel(l, kColourPlane, 0, 0, 0x00ABCDEF);
  set_pixel(l, kColourPlane, 2, 3, 0x00123456);
  ASSERT_TRUE(convert_layer_to_floater(l));
  EXPECT_EQ(l->height, 3);
  EXPECT_EQ(l->width, 4);
  EXPECT_EQ(l->origin_v, 5);
  EXPECT_EQ(l->origin_h, 6);
  EXPECT_EQ(get_pixel(l, kColourPlane, 0, 0), 0x00ABCDEFu);
  EXPECT_EQ(get_pixel(l, kColourPlane, 2, 3), 0x00123456u);
  dispose_picture(l);
}

}  // namespace
}  // namespace picturetest
