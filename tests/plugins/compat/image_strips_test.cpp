// Moving a rectangle between a picture and the document side of a strip: columns left of the
// image keep the fill, a layer's pixels outside it read as the fill (transparent once inverted),
// the transparency byte is inverted both ways, and a write changes only the image's part.
#include <gtest/gtest.h>

#include <vector>

#include "picture_test_support.h"
#include "plugins/compat/ImageStrips.h"
#include "raster/RIP.h"

namespace {

class ImageStrips : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(RIP_init()); }
  void SetUp() override {
    // A layer of 4 x 2 pixels standing for the whole image, transparency 0x20 (mostly opaque).
    l = picturetest::make_layer(0, 0, 2, 4, 0x20102030);
    for (int h = 0; h < 4; ++h) picturetest::set_pixel(l, kColourPlane, 0, h, 0x20000000u | uint32_t(h + 1));
    store = PixelStore{l->plane(kColourPlane), nullptr, 2, 4, true};
    image.app = &app;
    image.appImage.width = 6;  // the document is wider than the layer
    image.appImage.height = 2;
    app.appMode = 3;
    InitializeForAxiomImageStrip(&app.strips[0]);
    app.channelPicture[0] = &store;
    bytes.assign(size_t(4) * 8, 0xEE);
    sEntireImageInfo& s = app.strips[0];
    s.data = bytes.data();
    s.width = 8;
    s.height = 1;
    s.rowBytes = 32;
  }
  void TearDown() override { delete l; }

  layer* l = nullptr;
  PixelStore store;
  sImageInfo image;
  sAppStruct app;
  std::vector<uint8_t> bytes;
};

TEST_F(ImageStrips, ColumnsLeftOfTheImageAndBeyondTheLayerKeepTheFill) {
  image.strip.channel = kChannelInput;
  image.strip.bounds = sSectionInfo{0, -2, 1, 6};
  ASSERT_EQ(GetOrPutDataFromOrToImageStrip(&image, false), 0);
  // Two columns before the image, the layer's four, two past the layer inside the image.
  std::vector<uint8_t> const fill = {0x00, 0xFF, 0xFF, 0xFF};
  for (int x : {0, 1, 6, 7})
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + x * 4, bytes.begin() + x * 4 + 4), fill) << x;
  for (int x = 2; x < 6; ++x) {
    EXPECT_EQ(bytes[size_t(x * 4)], 0xDF) << "the transparency byte inverted";
    EXPECT_EQ(bytes[size_t(x * 4 + 3)], x - 1);
  }
}

TEST_F(ImageStrips, AWriteChangesOnlyTheImagesPartAndInvertsBack) {
  image.strip.channel = kChannelInput;
  image.strip.bounds = sSectionInfo{0, -2, 1, 2};
  for (int x = 0; x < 4; ++x) {
    bytes[size_t(x * 4)] = 0xFF;  // opaque as the module sees it
    bytes[size_t(x * 4 + 1)] = uint8_t(0x40 + x);
    bytes[size_t(x * 4 + 2)] = 0;
    bytes[size_t(x * 4 + 3)] = 0;
  }
  ASSERT_EQ(GetOrPutDataFromOrToImageStrip(&image, true), 0);
  EXPECT_EQ(picturetest::get_pixel(l, kColourPlane, 0, 0), 0x00420000u) << "strip column 2 is image column 0";
  EXPECT_EQ(picturetest::get_pixel(l, kColourPlane, 0, 1), 0x00430000u);
  EXPECT_EQ(picturetest::get_pixel(l, kColourPlane, 0, 2), 0x20000003u) << "past the rectangle: untouched";
}

}  // namespace
