// The plug-in host's picture access: sizes rows first, rows and pixels by plane kind, the
// document under a layer (kind 5) with 0xFF000000 beyond it, and the result codes of bad calls.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "picture/model/Picture.h"
#include "plugins/PictureAccess.h"
#include "plugins/PluginResults.h"
#include "raster/RIP.h"

namespace {

// The same word serves twice: it is expected for positions outside the document, and the
// interpolation test uses it as the colour of an unpainted layer pixel.
constexpr uint32_t kBeyond = 0xFF000000;

// The value encodes the position, so a wrong row or column shows in the number itself: (11, 5)
// gives 5011. With x below 100 and y below 20 no two pixels share a value, and none can equal
// kBeyond.
uint32_t DocPixel(int x, int y) { return uint32_t(y * 1000 + x); }

// Each test gets a document of 20 rows by 100 columns filled with DocPixel values and a separate
// layer of 8 rows by 30 columns. The layer is not added to the document; the two meet through
// canvas::main_buffer and the layer's origin.
class PictureAccess : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(RIP_init()); }
  void SetUp() override {
    doc = std::make_unique<canvas>();
    doc->is_document = true;
    doc->height = 20;
    doc->width = 100;
    // The colour plane has to exist before the loop below writes its rows through color_db.
    ASSERT_TRUE(make_picture_plane(doc.get(), kColourPlane, 0, kTileDataColour));
    std::vector<uint32_t> row(100);
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 100; ++x) row[size_t(x)] = DocPixel(x, y);
      doc->color_db->pb_put(y, 0, 100, row.data());
    }
    // Calls that are passed no document, such as kdwTouchCanvas, find it through this global.
    canvas::main_buffer = doc.get();
    lay = make_picture_scrap(8, 30, 0x00111111);
  }
  void TearDown() override {
    // The layer is a raw pointer and is released by hand. The document lives until the fixture is
    // destroyed, so the global is cleared here first and never points at a freed document.
    dispose_picture(lay);
    canvas::main_buffer = nullptr;
  }
  std::unique_ptr<canvas> doc;
  layer* lay = nullptr;
};

TEST_F(PictureAccess, SizeIsRowsThenColumns) {
  short rows = -1, columns = -1;
  EXPECT_EQ(kdwGetPictureSize(lay, &rows, &columns), kPluginOK);
  EXPECT_EQ(rows, 8);
  EXPECT_EQ(columns, 30);
  // Reset to a value no size can have, so the checks below show that the refused call wrote
  // neither output.
  rows = columns = -1;
  EXPECT_EQ(kdwGetPictureSize(nullptr, &rows, &columns), kPluginNoDocument);
  EXPECT_EQ(rows, -1);
  EXPECT_EQ(columns, -1);
}

TEST_F(PictureAccess, TouchCanvasMarksTheDocumentChanged) {
  doc->changed = false;
  EXPECT_EQ(kdwTouchCanvas(), kPluginOK);
  EXPECT_TRUE(doc->changed);
  canvas::main_buffer = nullptr;
  EXPECT_EQ(kdwTouchCanvas(), kPluginNoDocument);
}

TEST_F(PictureAccess, TheDocumentUnderALayerAtItsPosition) {
  // row, first and count are in the layer's coordinates, and the origin is added to reach the
  // document. With origin (3, 10), row 2 and first 1 the run starts at document row 5, column 11.
  struct Case {
    const char* what;
    short origin_v, origin_h, row, first, count;
    std::vector<uint32_t> expected;
  };
  const Case cases[] = {
      {"a layer five columns left of the document",
       0,
       -5,
       0,
       0,
       10,
       {kBeyond, kBeyond, kBeyond, kBeyond, kBeyond, DocPixel(0, 0), DocPixel(1, 0), DocPixel(2, 0),
        DocPixel(3, 0), DocPixel(4, 0)}},
      {"inside, shifted by the origin", 3, 10, 2, 1, 3, {DocPixel(11, 5), DocPixel(12, 5), DocPixel(13, 5)}},
      {"running past the right edge", 0, 90, 1, 8, 4, {DocPixel(98, 1), DocPixel(99, 1), kBeyond, kBeyond}},
      {"a row above the document", -3, 0, 1, 0, 3, {kBeyond, kBeyond, kBeyond}},
      {"a row below the document", 15, 0, 5, 0, 2, {kBeyond, kBeyond}},
  };
  for (const Case& c : cases) {
    lay->origin_v = c.origin_v;
    lay->origin_h = c.origin_h;
    // The fill value 7 appears in none of the expected runs, so a word that was skipped is
    // noticed.
    std::vector<uint32_t> out(c.expected.size(), 7);
    EXPECT_EQ(kdwGetPictureRow(lay, kCanvasUnderPicture, c.row, c.first, c.count, out.data()), kPluginOK)
        << c.what;
    EXPECT_EQ(out, c.expected) << c.what;
    uint32_t pixel = 7;
    // The pixel call takes the column before the row, the reverse of the row call above. It must
    // agree with the first word of the run.
    EXPECT_EQ(kdwGetPicturePixel(lay, kCanvasUnderPicture, &pixel, c.first, c.row), kPluginOK) << c.what;
    EXPECT_EQ(pixel, c.expected[0]) << c.what;
  }
}

TEST_F(PictureAccess, RowsAndPixelsByPlaneKind) {
  // Colour round trip.
  std::vector<uint32_t> in = {1, 2, 3};
  EXPECT_EQ(kdwPutPictureRow(lay, kColourPlane, 4, 10, 3, in.data()), kPluginOK);
  std::vector<uint32_t> out(3, 0);
  EXPECT_EQ(kdwGetPictureRow(lay, kColourPlane, 4, 10, 3, out.data()), kPluginOK);
  EXPECT_EQ(out, in);
  uint32_t pixel = 0;
  // Column 11 is the second word of the run that was written from column 10 of row 4.
  EXPECT_EQ(kdwGetPicturePixel(lay, kColourPlane, &pixel, 11, 4), kPluginOK);
  EXPECT_EQ(pixel, 2u);

  // A missing wet plane reads as zeros and takes no writes.
  out.assign(3, 9);
  EXPECT_EQ(kdwGetPictureRow(lay, kWetPlane, 0, 0, 3, out.data()), kPluginOK);
  EXPECT_EQ(out, (std::vector<uint32_t>{0, 0, 0}));
  EXPECT_EQ(kdwPutPictureRow(lay, kWetPlane, 0, 0, 3, in.data()), kPluginOK);
  // The write was answered with kPluginOK but did not create the plane.
  EXPECT_FALSE(lay->wet_db.valid());

  // The document under the layer is read-only; the selected channel is not a plane here.
  EXPECT_EQ(kdwPutPictureRow(lay, kCanvasUnderPicture, 0, 0, 3, in.data()), kPluginBadParameter);
  EXPECT_EQ(kdwPutPictureRow(lay, kSelectedMaskChannel, 0, 0, 3, in.data()), kPluginNotForPlane);
  pixel = 5;
  EXPECT_EQ(kdwGetPicturePixel(lay, kSelectedMaskChannel, &pixel, 0, 0), kPluginNotForPlane);
  // A refused selected channel still sets the output to 0, whereas the unknown kind below leaves
  // the caller's value alone.
  EXPECT_EQ(pixel, 0u);
  // Kinds above 5 do nothing.
  pixel = 5;
  EXPECT_EQ(kdwGetPicturePixel(lay, PictureLayerType(9), &pixel, 0, 0), kPluginOK);
  EXPECT_EQ(pixel, 5u);
  out.assign(3, 9);
  EXPECT_EQ(kdwGetPictureRow(lay, PictureLayerType(6), 0, 0, 3, out.data()), kPluginOK);
  EXPECT_EQ(out, (std::vector<uint32_t>{9, 9, 9}));
}

TEST_F(PictureAccess, BadCallsAnswerWithACodeAndChangeNothing) {
  std::vector<uint32_t> buffer(3, 4);
  EXPECT_EQ(kdwGetPictureRow(nullptr, kColourPlane, 0, 0, 3, buffer.data()), kPluginBadParameter);
  EXPECT_EQ(kdwGetPictureRow(lay, kColourPlane, 0, 0, 3, nullptr), kPluginBadParameter);
  EXPECT_EQ(kdwGetPictureRow(lay, kColourPlane, 0, 0, -1, buffer.data()), kPluginBadParameter);
  EXPECT_EQ(kdwPutPictureRow(lay, kColourPlane, -1, 0, 3, buffer.data()), kPluginBadParameter);
  // A row read of the depth plane is refused for this layer with its own code, not reported as a
  // bad parameter.
  EXPECT_EQ(kdwGetPictureRow(lay, kDepthPlane, 0, 0, 3, buffer.data()), kPluginNotForPlane);
  // One check after the calls is enough, because any read that had written would have replaced a
  // 4.
  EXPECT_EQ(buffer, (std::vector<uint32_t>{4, 4, 4}));
  EXPECT_EQ(kdwGetPicturePixel(lay, kColourPlane, nullptr, 0, 0), kPluginBadParameter);
}

TEST_F(PictureAccess, InterpolatedPixelsCountNothingPaintedOnALayerAsWhite) {
  const std::vector<uint32_t> unpainted(30, kBeyond);
  for (short y = 0; y < 8; ++y)
    ASSERT_EQ(kdwPutPictureRow(lay, kColourPlane, y, 0, 30, const_cast<uint32_t*>(unpainted.data())),
              kPluginOK);
  std::vector<uint32_t> black(30, kBeyond);
  for (short y = 0; y < 20; ++y)
    ASSERT_EQ(kdwPutPictureRow(doc.get(), kColourPlane, y, 0, 30, black.data()), kPluginOK);
  // Coordinates are 16.16 fixed point: x is 10.25 and y is 3.5, so the position lies well inside
  // the painted area and away from its edges.
  const int32_t x = 10 * 0x10000 + 0x4000, y = 3 * 0x10000 + 0x8000;
  uint32_t pixel = 0;
  EXPECT_EQ(kdwGetPicturePixelInterp(lay, kColourPlane, &pixel, x, y), kPluginOK);
  // The layer's samples all hold 0xFF000000, and they count as white here. The same words in the
  // document come back unchanged below.
  EXPECT_EQ(pixel, 0xFFFFFFFFu);
  // On the document itself the samples are taken as they are.
  EXPECT_EQ(kdwGetPicturePixelInterp(doc.get(), kColourPlane, &pixel, x, y), kPluginOK);
  EXPECT_EQ(pixel, kBeyond);
  // Not for the selected channel or the document under the layer; kinds above 5 do nothing.
  for (PictureLayerType kind : {kSelectedMaskChannel, kCanvasUnderPicture}) {
    // Set again for each kind, so that the 0 expected after the refusal must come from the call.
    pixel = 5;
    EXPECT_EQ(kdwGetPicturePixelInterp(lay, kind, &pixel, x, y), kPluginNotForPlane);
    EXPECT_EQ(pixel, 0u);
  }
  pixel = 5;
  EXPECT_EQ(kdwGetPicturePixelInterp(lay, PictureLayerType(9), &pixel, x, y), kPluginOK);
  EXPECT_EQ(pixel, 5u);
}

}  // namespace
