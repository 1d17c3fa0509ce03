// The picture suite as a plug-in sees it: tiles and columns by plane kind (the selected mask
// channel in the top byte of each word), the composite under a plug-in layer clipped to the
// document with 0xFFFFFFFF beyond it, a base tile clamped to its picture, the temporary plane,
// the current document, view conversions, undo, and null pointers answered with 'PARM'.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "brushengine/core/BrushEngineState.h"
#include "picture/model/UndoFrame.h"
#include "picture/records/UserMask.h"
#include "picture_test_support.h"
#include "plugins/PictureSuite.h"
#include "plugins/PluginShellHooks.h"
#include "plugins/PluginResults.h"
#include "plugins/Suites.h"
#include "raster/Queue.h"
#include "ScopedRestore.h"

using picturetest::make_document;
using picturetest::make_layer;

namespace {

// Composite reads give this word beyond the document, while reads of the document under a layer
// give kBeyond there. The two must not be swapped in expectations.
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBeyond = 0xFF000000;
constexpr short kRows = 20, kColumns = 100;

// The value tells the position, for example 9040 for column 40 of row 9, so a shifted read shows
// where it came from.
uint32_t DocPixel(int x, int y) { return uint32_t(y * 1000 + x); }

// Joins runs end to end, which lets an expectation be written as white words, a part of a
// reference row, and white words again.
std::vector<uint32_t> Words(std::initializer_list<std::vector<uint32_t>> parts) {
  std::vector<uint32_t> all;
  for (auto const& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}
std::vector<uint32_t> Repeat(uint32_t value, int n) { return std::vector<uint32_t>(size_t(n), value); }

// Each test starts with a document of 20 rows by 100 columns, a plug-in layer inside it and an
// image layer covering it. Expected composites are read from the compositor through Row and
// Column, so the tests check clipping and coordinates rather than how layers are blended.
class PictureSuiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The undo storage is set up before the document is made and released after the document is
    // deleted; keep the two in this nesting.
    ASSERT_TRUE(init_undo_vector(kUndoPoolCapacity));
    doc = make_document(kRows, kColumns, 0);
    std::vector<uint32_t> row(kColumns);
    for (int y = 0; y < kRows; ++y) {
      for (int x = 0; x < kColumns; ++x) row[size_t(x)] = DocPixel(x, y);
      doc->color_db->pb_put(y, 0, kColumns, row.data());
    }
    // A plug-in layer of 8 x 30 at (v 5, h 2) that has painted nothing, under an image layer.
    plug = new cruiser_plugin;
    ASSERT_TRUE(make_picture_scrap(plug, 8, 30, kBeyond));
    plug->kind = kCruiserPlugin;  // the scrap is made an image layer
    plug->origin_v = 5;
    plug->origin_h = 2;
    // In the order top, left, bottom, right, this is the origin plus the size: 5 + 8 = 13 and 2 +
    // 30 = 32. It has to agree with origin_v and origin_h above.
    plug->bounds = {5, 2, 13, 32};
    plug->opacity = 65535;
    plug->parent_canvas = doc;
    // Order matters: the plug-in layer is added first and the image layer after it, which puts the
    // image on top. The tests of what lies below the plug-in layer depend on that.
    picturetest::add(doc, plug);
    image = picturetest::add(doc, make_layer(0, 0, kRows, kColumns, 0x00123456));
  }
  void TearDown() override {
    // The document is deleted without deleting the layers here, so a test that unlinks a layer has
    // to add it back before it ends.
    delete doc;
    canvas::main_buffer = nullptr;
    release_undo_vector();
  }
  // The composite reference: a whole row or column read by the compositor itself.
  std::vector<uint32_t> Row(cruiser* stop, int v) {
    std::vector<uint32_t> out(kColumns);
    composite_start();
    pb_get_composited_below_floater(doc, stop, short(v), 0, kColumns, out.data());
    return out;
  }
  std::vector<uint32_t> Column(cruiser* stop, int h) {
    std::vector<uint32_t> out(kRows);
    composite_start();
    pb_get_column_composited_below_floater(doc, stop, 0, short(h), kRows, out.data());
    return out;
  }
  // The caller must keep from + n within the vector, as nothing is clipped here.
  static std::vector<uint32_t> Part(std::vector<uint32_t> const& v, int from, int n) {
    return {v.begin() + from, v.begin() + from + n};
  }

  picturetest::HostLog log;
  canvas* doc = nullptr;
  cruiser_plugin* plug = nullptr;
  layer* image = nullptr;
};

TEST_F(PictureSuiteTest, TheSuiteIsServedWithItsEntriesInSlotOrder) {
  auto* suite = static_cast<PictureSuite*>(get_suite("KDW Picture Suite", 2));
  ASSERT_NE(suite, nullptr);
  // Asking for version 1 gives the very same table as version 2, while the higher version 3 is not
  // served.
  EXPECT_EQ(get_suite("KDW Picture Suite", 1), suite);
  EXPECT_EQ(get_suite("KDW Picture Suite", 3), nullptr);
  // Comparing the table's members with the functions catches an entry placed in the wrong slot,
  // which a plug-in would otherwise call with the wrong arguments.
  EXPECT_EQ(suite->GetCurrentCanvas, &kdwGetCurrentCanvas);
  EXPECT_EQ(suite->TouchCanvas, &kdwTouchCanvas);
  EXPECT_EQ(suite->GetPictureTile, &kdwGetPictureTile);
  EXPECT_EQ(suite->GetBaseTile, &kdwGetBaseTile);
  EXPECT_EQ(suite->GetPaperColor, &kdwGetPaperColor);
  EXPECT_EQ(suite->StartPaintUndo, &kdwStartPaintUndo);
}

TEST_F(PictureSuiteTest, CompositeRunsAreClippedToTheDocument) {
  // across picks the line, a row number for row reads and a column number for column reads, and
  // along is where the run starts on it. expected is a function, so the reference is read from the
  // compositor when the case is checked.
  struct Case {
    const char* what;
    bool column;
    void* layer;
    short across, along, count;
    int32_t answer;
    std::function<std::vector<uint32_t>()> expected;
  };
  // A typed null for Row and Column, meaning that no layer stops the composite.
  cruiser* all = nullptr;
  const Case cases[] = {
      {"a row above the document", false, nullptr, -1, 0, 10, kPluginBadParameter,
       [] { return Repeat(kWhite, 10); }},
      {"a row below it", false, nullptr, kRows, 0, 4, kPluginBadParameter, [] { return Repeat(kWhite, 4); }},
      {"three words left of the edge", false, nullptr, 0, -3, 10, kPluginOK,
       [&] {
         // Columns -3 to -1 are white, and the remaining seven words are columns 0 to 6.
         return Words({Repeat(kWhite, 3), Part(Row(all, 0), 0, 7)});
       }},
      {"five words past the right edge", false, nullptr, 4, 95, 10, kPluginOK,
       [&] {
         // Columns 95 to 99 are the last five of the document; the five after them are white.
         return Words({Part(Row(all, 4), 95, 5), Repeat(kWhite, 5)});
       }},
      {"a start at the width", false, nullptr, 0, kColumns, 4, kPluginBadParameter,
       [] { return Repeat(kWhite, 4); }},
      {"a run wholly left of the document", false, nullptr, 0, -15, 10, kPluginBadParameter,
       [] { return Repeat(kWhite, 10); }},
      {"below the plug-in layer, in its coordinates", false, plug, 1, 3, 4, kPluginOK,
       [&] { return Part(Row(plug, 6), 5, 4); }},
      {"the column at the width", true, nullptr, kColumns, 0, 6, kPluginBadParameter,
       [] { return Repeat(kWhite, 6); }},
      {"a column left of the document", true, nullptr, -1, 0, 3, kPluginBadParameter,
       [] { return Repeat(kWhite, 3); }},
      {"a column from above the top", true, nullptr, 7, -2, 5, kPluginOK,
       [&] {
         // Rows -2 and -1 are white, then rows 0 to 2 follow.
         return Words({Repeat(kWhite, 2), Part(Column(all, 7), 0, 3)});
       }},
      {"a column past the bottom", true, nullptr, 7, 18, 5, kPluginOK,
       [&] {
         // The run begins at row 18, so two rows are left in the document and three words are
         // white.
         return Words({Part(Column(all, 7), 18, 2), Repeat(kWhite, 3)});
       }},
      {"a column below the plug-in layer", true, plug, 0, 0, 3, kPluginOK,
       [&] { return Part(Column(plug, 2), 5, 3); }},
  };
  for (Case const& c : cases) {
    // Filled with 7 so that the white words are seen to be written. Runs wholly outside are
    // answered with kPluginBadParameter, yet their buffer is still filled with white.
    std::vector<uint32_t> out(size_t(c.count), 7);
    // Both entries take the row before the column. For a column read the start is therefore passed
    // first and the line second, the other way round from a row read.
    const int32_t answer = c.column ? kdwGetCompositeColumn(c.layer, c.along, c.across, c.count, out.data())
                                    : kdwGetCompositeRow(c.layer, c.across, c.along, c.count, out.data());
    EXPECT_EQ(answer, c.answer) << c.what;
    EXPECT_EQ(out, c.expected()) << c.what;
  }
  // The image layer over everything shows in the whole composite, not below the plug-in layer.
  EXPECT_NE(Row(nullptr, 6), Row(plug, 6));
}

TEST_F(PictureSuiteTest, CompositeTilesAndPixels) {
  // Rows -1 .. 1 of columns 98 .. 101: the first row beyond the document, then two rows whose
  // last two words are.
  std::vector<uint32_t> buffer(12, 7);
  PictureTile tile;
  // bottom and right are exclusive: three rows of four columns make the 12 words of the buffer.
  tile.top = -1, tile.left = 98, tile.bottom = 2, tile.right = 102;
  tile.pixels = buffer.data();
  EXPECT_EQ(kdwGetCompositeTile(nullptr, &tile), kPluginOK);
  EXPECT_EQ(buffer, Words({Repeat(kWhite, 4), Part(Row(nullptr, 0), 98, 2), Repeat(kWhite, 2),
                           Part(Row(nullptr, 1), 98, 2), Repeat(kWhite, 2)}));

  uint32_t pixel = 7;
  EXPECT_EQ(kdwGetCompositePixel(nullptr, &pixel, 40, 9), kPluginOK);
  EXPECT_EQ(pixel, Row(nullptr, 9)[40]);
  // Document coordinates, not the layer's.
  EXPECT_EQ(kdwGetCompositePixel(plug, &pixel, 40, 9), kPluginOK);
  EXPECT_EQ(pixel, Row(plug, 9)[40]);
  // At a pixel's centre the interpolation is the pixel.
  EXPECT_EQ(kdwGetCompositePixelInterp(plug, &pixel, (40 << 16) + 0x8000, (9 << 16) + 0x8000), kPluginOK);
  EXPECT_EQ(pixel, Row(plug, 9)[40]);
  // Pairs are column then row, one just outside each of the four edges. Unlike a run wholly
  // outside, a single pixel there is answered with kPluginOK and white.
  for (auto [h, v] : {std::pair{-1, 0}, {0, -1}, {kColumns, 0}, {0, kRows}}) {
    pixel = 7;
    EXPECT_EQ(kdwGetCompositePixel(nullptr, &pixel, short(h), short(v)), kPluginOK);
    EXPECT_EQ(pixel, kWhite) << h << ", " << v;
    pixel = 7;
    // Multiplied rather than shifted, because h and v can be -1 here.
    EXPECT_EQ(kdwGetCompositePixelInterp(nullptr, &pixel, h * 0x10000, v * 0x10000), kPluginOK);
    EXPECT_EQ(pixel, kWhite) << h << ", " << v;
  }
}

TEST_F(PictureSuiteTest, CompositesThatHaveNothingToReadSaySo) {
  std::vector<uint32_t> buffer(4, 7);
  PictureTile tile;
  tile.bottom = 1, tile.right = 4;
  tile.pixels = buffer.data();
  uint32_t pixel = 7;
  // Calls the five composite entries with the same layer and gathers their answers, so one
  // comparison covers them. They share buffer and pixel, which are checked afterwards for being
  // untouched.
  auto all_entries = [&](void* layer) {
    return std::vector<int32_t>{kdwGetCompositeRow(layer, 0, 0, 4, buffer.data()),
                                kdwGetCompositeColumn(layer, 0, 0, 4, buffer.data()),
                                kdwGetCompositeTile(layer, &tile), kdwGetCompositePixel(layer, &pixel, 0, 0),
                                kdwGetCompositePixelInterp(layer, &pixel, 0, 0)};
  };
  // An image layer is not a plug-in layer.
  EXPECT_EQ(all_entries(image), std::vector<int32_t>(5, kPluginBadParameter));
  // Here the buffer is left alone, in contrast to runs that miss the document, which are filled
  // with white.
  EXPECT_EQ(buffer, Repeat(7, 4));
  EXPECT_EQ(pixel, 7u);
  EXPECT_TRUE(log.alerts.empty());
  // The whole document needs one and at least one layer.
  canvas* const kept = doc;
  // With no current document the answer is kPluginNoDocument, but a document without layers gives
  // kPluginBadParameter further down.
  canvas::main_buffer = nullptr;
  EXPECT_EQ(all_entries(nullptr), std::vector<int32_t>(5, kPluginNoDocument));
  canvas::main_buffer = kept;
  remqueue(image);
  remqueue(plug);
  EXPECT_EQ(all_entries(nullptr), std::vector<int32_t>(5, kPluginBadParameter));
  EXPECT_EQ(buffer, Repeat(7, 4));
  // Added back in the order used by SetUp, so the image is on top again and TearDown finds both
  // layers linked.
  picturetest::add(doc, plug);
  picturetest::add(doc, image);
}

TEST_F(PictureSuiteTest, BaseTilesAreClampedToTheBasePicture) {
  layer* base = make_picture_scrap(4, 6, 0);
  ASSERT_NE(base, nullptr);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) picturetest::set_pixel(base, kColourPlane, y, x, DocPixel(x, y));
  plug->base_picture = base;
  std::vector<uint32_t> buffer(40, 7);
  PictureTile tile;
  // The request is 5 rows by 13 columns, which would be 65 words. The buffer holds 40, and that is
  // enough because the tile is clamped to 3 rows by 6 columns, 18 words, before it is read.
  tile.top = -2, tile.left = -3, tile.bottom = 3, tile.right = 10;
  tile.pixels = buffer.data();
  ASSERT_EQ(kdwGetBaseTile(plug, &tile), kPluginOK);
  // The clamped rectangle is written back into the caller's tile. A plug-in must read it again to
  // learn how the pixels are laid out.
  EXPECT_EQ((std::vector<int>{tile.top, tile.left, tile.bottom, tile.right}), (std::vector<int>{0, 0, 3, 6}));
  std::vector<uint32_t> expected(40, 7);
  // Rows are packed at the clamped width of 6 from the start of the buffer, not placed where they
  // would fall in the requested tile. Pixel (0, 1) is therefore word 6, and words from 18 on keep
  // their 7.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) expected[size_t(y * 6 + x)] = DocPixel(x, y);
  EXPECT_EQ(buffer, expected);

  // A tile wholly outside reads nothing.
  buffer.assign(40, 7);
  // All four edges are set again because the call above changed them. Row 5 lies below the four
  // rows of the base picture.
  tile.top = 5, tile.left = 0, tile.bottom = 8, tile.right = 2;
  EXPECT_EQ(kdwGetBaseTile(plug, &tile), kPluginOK);
  EXPECT_EQ(buffer, Repeat(7, 40));

  plug->base_picture = nullptr;
  // A plug-in layer without a base picture gets a different code from a layer that is not a
  // plug-in layer at all.
  EXPECT_EQ(kdwGetBaseTile(plug, &tile), kPluginCannot);
  EXPECT_EQ(kdwGetBaseTile(image, &tile), kPluginBadParameter);
  // The test made this picture and detached it from the layer above, so it is disposed of here.
  dispose_picture(base);
}

TEST_F(PictureSuiteTest, TilesByPlaneKind) {
  // Colour: a tile written and read back, rows packed from the buffer's start.
  std::vector<uint32_t> in = {1, 2, 3, 4, 5, 6};
  PictureTile tile;
  // Rows 2 and 3 of columns 5 to 7, six words in all.
  tile.top = 2, tile.left = 5, tile.bottom = 4, tile.right = 8;
  tile.pixels = in.data();
  ASSERT_EQ(kdwPutPictureTile(plug, kColourPlane, &tile), kPluginOK);
  std::vector<uint32_t> out(6, 7);
  tile.pixels = out.data();
  ASSERT_EQ(kdwGetPictureTile(plug, kColourPlane, &tile), kPluginOK);
  EXPECT_EQ(out, in);
  // Row 3, column 5 is the first pixel of the second row, hence the fourth word.
  EXPECT_EQ(picturetest::get_pixel(plug, kColourPlane, 3, 5), 4u);

  struct Case {
    const char* what;
    PictureLayerType kind;
    int32_t answer;
  };
  // Planes that are missing or not read by tiles leave the buffer as it was.
  const Case untouched[] = {{"no temporary plane", kWetPlane, kPluginOK},
                            {"no depth plane", kDepthPlane, kPluginOK},
                            {"no mask channel selected", kSelectedMaskChannel, kPluginOK},
                            {"the document under the layer", kCanvasUnderPicture, kPluginNotForPlane},
                            {"an unknown kind", PictureLayerType(9), kPluginOK}};
  // The answer alone does not tell a plug-in that pixels arrived: four of these cases return
  // kPluginOK with the buffer unchanged.
  for (Case const& c : untouched) {
    out.assign(6, 7);
    EXPECT_EQ(kdwGetPictureTile(plug, c.kind, &tile), c.answer) << c.what;
    EXPECT_EQ(out, Repeat(7, 6)) << c.what;
  }
  // Writing under the layer is a bad parameter, while reading it as a tile above is
  // kPluginNotForPlane.
  EXPECT_EQ(kdwPutPictureTile(plug, kCanvasUnderPicture, &tile), kPluginBadParameter);

  // The selected mask channel travels in the top byte; the other bytes stay the caller's.
  user_mask channel;
  // The channel covers the document, not the layer. Its database is made with colour tiles, so its
  // width is the one packed_mask_width gives for the document's columns.
  ASSERT_TRUE(picture_database::new_database(channel.database, doc, packed_mask_width(kColumns), kRows, 0,
                                             kTileDataColour, false, 0, 0));
  mask_entry row;
  row.type = kMaskUser;
  row.mask = &channel;
  // row and channel are locals. This guard is declared after them and so is destroyed first, which
  // takes the document's pointer off them before they go.
  ScopedRestore selected(doc->selected_mask);
  doc->selected_mask = &row;
  in = {0xAB000000, 0x01000000, 0xFF000000, 0x00000000, 0x7F000000, 0x80000000};
  tile.pixels = in.data();
  ASSERT_EQ(kdwPutPictureTile(plug, kSelectedMaskChannel, &tile), kPluginOK);
  // The low three bytes are given a pattern to show that the read keeps them: 0xAB put over
  // 0x00123456 gives 0xAB123456.
  out.assign(6, 0x00123456);
  tile.pixels = out.data();
  ASSERT_EQ(kdwGetPictureTile(plug, kSelectedMaskChannel, &tile), kPluginOK);
  EXPECT_EQ(out,
            (std::vector<uint32_t>{0xAB123456, 0x01123456, 0xFF123456, 0x00123456, 0x7F123456, 0x80123456}));
  uint8_t packed[3] = {};
  // Reads row 3 from column 5, the second row of the tile, directly from the channel. The layer's
  // origin is (5, 2), so finding the bytes here shows that tile coordinates are used on the
  // channel without adding it.
  channel.database->pb_get_mask_packed(3, 5, 3, packed, false);
  EXPECT_EQ((std::vector<int>{packed[0], packed[1], packed[2]}), (std::vector<int>{0x00, 0x7F, 0x80}));
  // A layer mask row is not a channel of the document.
  row.type = kMaskLayer;
  // The same channel is still attached, but with the row's type changed the read leaves the buffer
  // alone.
  out.assign(6, 7);
  EXPECT_EQ(kdwGetPictureTile(plug, kSelectedMaskChannel, &tile), kPluginOK);
  EXPECT_EQ(out, Repeat(7, 6));
}

TEST_F(PictureSuiteTest, ColumnsByPlaneKind) {
  std::vector<uint32_t> in = {10, 11, 12};
  // The arguments are first row, column and count: this writes rows 2 to 4 of column 4, so the
  // last word, 12, is found at row 4.
  ASSERT_EQ(kdwPutPictureColumn(plug, kColourPlane, 2, 4, 3, in.data()), kPluginOK);
  std::vector<uint32_t> out(3, 7);
  ASSERT_EQ(kdwGetPictureColumn(plug, kColourPlane, 2, 4, 3, out.data()), kPluginOK);
  EXPECT_EQ(out, in);
  EXPECT_EQ(picturetest::get_pixel(plug, kColourPlane, 4, 4), 12u);

  // The document under the layer: the layer stands at row 5, column 2; beyond the document,
  // 0xFF000000.
  plug->origin_v = -2;
  out.assign(5, 7);
  ASSERT_EQ(kdwGetPictureColumn(plug, kCanvasUnderPicture, 0, 1, 5, out.data()), kPluginOK);
  EXPECT_EQ(out, (std::vector<uint32_t>{kBeyond, kBeyond, DocPixel(3, 0), DocPixel(3, 1), DocPixel(3, 2)}));
  // Layer column 1 is now document column -4. The rows, 2 to 4, are inside the document, so it is
  // the column alone that makes the whole run kBeyond.
  plug->origin_h = -5;
  out.assign(3, 7);
  ASSERT_EQ(kdwGetPictureColumn(plug, kCanvasUnderPicture, 4, 1, 3, out.data()), kPluginOK);
  EXPECT_EQ(out, Repeat(kBeyond, 3));

  // Kinds that do nothing, and those refused.
  out.assign(3, 7);
  EXPECT_EQ(kdwGetPictureColumn(plug, kSelectedMaskChannel, 0, 0, 3, out.data()), kPluginOK);
  // A missing temporary plane leaves a column buffer as it was.
  EXPECT_EQ(kdwGetPictureColumn(plug, kWetPlane, 0, 0, 3, out.data()), kPluginOK);
  EXPECT_EQ(kdwGetPictureColumn(plug, 6, 0, 0, 3, out.data()), kPluginOK);
  EXPECT_EQ(out, Repeat(7, 3));
  EXPECT_EQ(kdwPutPictureColumn(plug, kCanvasUnderPicture, 0, 0, 3, in.data()), kPluginBadParameter);
  EXPECT_EQ(kdwPutPictureColumn(plug, kSelectedMaskChannel, 0, 0, 3, in.data()), kPluginOK);
  EXPECT_EQ(kdwPutPictureColumn(plug, kWetPlane, 0, 0, 3, in.data()), kPluginOK);
  // Writing a column did not create the temporary plane.
  EXPECT_FALSE(plug->wet_db.valid());
}

TEST_F(PictureSuiteTest, PixelSizesByKind) {
  const std::pair<PictureLayerType, char> cases[] = {
      {kColourPlane, 4}, {kMaskPlane, 4},          {kSelectedMaskChannel, 1}, {kWetPlane, 4},
      {kDepthPlane, 4},  {kCanvasUnderPicture, 4}, {PictureLayerType(9), 'x'}};
  for (auto [kind, size] : cases) {
    char out = 'x';
    // The size depends on the kind alone, so a null picture is accepted. The unknown kind 9 is
    // answered with kPluginOK and leaves the output at 'x'.
    EXPECT_EQ(kdwGetPicturePixelSize(nullptr, kind, &out), kPluginOK) << kind;
    EXPECT_EQ(out, size) << kind;
  }
}

TEST_F(PictureSuiteTest, TheTemporaryPlaneIsMadeOnceAndKeepsItsFlag) {
  ASSERT_EQ(kdwAllocateTempLayer(image, true), kPluginOK);
  IPictureDatabase* first = image->wet_db;
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(image->wet_db.GetFlag());
  // The second call asks for the other flag value, but the existing plane stays and so does its
  // flag. To change the flag the plane has to be disposed of first.
  EXPECT_EQ(kdwAllocateTempLayer(image, false), kPluginOK);
  EXPECT_EQ(static_cast<IPictureDatabase*>(image->wet_db), first);
  EXPECT_TRUE(image->wet_db.GetFlag());
  std::vector<uint32_t> out(3, 7);
  EXPECT_EQ(kdwGetPictureRow(image, kWetPlane, 1, 2, 3, out.data()), kPluginOK);
  // A fresh plane reads as 0xFF000000, its constant value, and not as zeros.
  EXPECT_EQ(out, Repeat(kBeyond, 3));
  EXPECT_EQ(first->GetConstValue(), kBeyond);
  EXPECT_EQ(first->GetType(), kTileDataColour);

  EXPECT_EQ(kdwDisposeTempLayer(image), kPluginOK);
  EXPECT_FALSE(image->wet_db.valid());
  // Disposing of a plane that is already gone is not an error.
  EXPECT_EQ(kdwDisposeTempLayer(image), kPluginOK);

  // The current plug-in layer may have one for the call, but not keep it.
  ScopedRestore current(doc->current_layer);
  doc->current_layer = plug;
  // What is refused is the combination of the current plug-in layer and a true flag. The refusal
  // leaves no plane behind, and the same call with false succeeds.
  EXPECT_EQ(kdwAllocateTempLayer(plug, true), kPluginBadParameter);
  EXPECT_FALSE(plug->wet_db.valid());
  EXPECT_EQ(kdwAllocateTempLayer(plug, false), kPluginOK);
  EXPECT_FALSE(plug->wet_db.GetFlag());
}

TEST_F(PictureSuiteTest, TheCurrentDocumentLayerAndWindow) {
  ScopedRestore current(doc->current_layer);
  // The hooks are shared by the whole program, so the replaced function is put back when the test
  // ends.
  ScopedRestore window(plugin_shell_hooks().current_window);
  canvas* c = nullptr;
  picture* p = nullptr;
  // Any known non-null address will do; it shows below whether the call wrote to w.
  void* w = &c;
  EXPECT_EQ(kdwGetCurrentCanvas(&c), kPluginOK);
  EXPECT_EQ(c, doc);
  // Until a current layer is set, the current picture is the document itself.
  EXPECT_EQ(kdwGetCurrentPicture(&p), kPluginOK);
  EXPECT_EQ(p, doc);
  doc->current_layer = plug;
  EXPECT_EQ(kdwGetCurrentPicture(&p), kPluginOK);
  EXPECT_EQ(p, plug);
  // A group has no planes to hand out.
  cruiser_group group;
  doc->current_layer = &group;
  EXPECT_EQ(kdwGetCurrentPicture(&p), kPluginNotForPlane);
  // The output is cleared on refusal, so a picture from an earlier call cannot be taken for the
  // answer.
  EXPECT_EQ(p, nullptr);

  plugin_shell_hooks().current_window = nullptr;
  EXPECT_EQ(kdwGetCurrentWindow(&w), kPluginNoDocument);
  // Here the failing call leaves the output as it was, unlike the canvas and picture calls, which
  // set it to null.
  EXPECT_EQ(w, &c);
  // Static, so that the lambda below can use it without a capture; a lambda with a capture would
  // not convert to a plain function pointer.
  static int shown;
  plugin_shell_hooks().current_window = []() -> void* { return &shown; };
  EXPECT_EQ(kdwGetCurrentWindow(&w), kPluginOK);
  EXPECT_EQ(w, &shown);

  uint32_t paper = 0;
  doc->paper_color = 0x00F0E0D0;
  EXPECT_EQ(kdwGetPaperColor(&paper), kPluginOK);
  EXPECT_EQ(paper, 0x00F0E0D0u);

  // The plug-in layer's own pictures; anything else is refused without an alert.
  layer* base = make_picture_scrap(2, 2, 0);
  plug->base_picture = base;
  EXPECT_EQ(kdwGetFloaterResultPicture(plug, &p), kPluginOK);
  // The result picture is the plug-in layer itself, while the base is the separate picture it
  // points to.
  EXPECT_EQ(p, plug);
  EXPECT_EQ(kdwGetFloaterBasePicture(plug, &p), kPluginOK);
  EXPECT_EQ(p, base);
  // Set to a valid picture first, so the null found after the refusal must come from the call.
  p = doc;
  EXPECT_EQ(kdwGetFloaterBasePicture(image, &p), kPluginBadParameter);
  EXPECT_EQ(p, nullptr);
  EXPECT_TRUE(log.alerts.empty());

  canvas::main_buffer = nullptr;
  c = doc;
  EXPECT_EQ(kdwGetCurrentCanvas(&c), kPluginNoDocument);
  EXPECT_EQ(c, nullptr);
  p = doc;
  EXPECT_EQ(kdwGetCurrentPicture(&p), kPluginNoDocument);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(kdwGetFloaterResultPicture(plug, &p), kPluginNoDocument);
  EXPECT_EQ(kdwGetPaperColor(&paper), kPluginNoDocument);
  canvas::main_buffer = doc;
}

TEST_F(PictureSuiteTest, ConversionsGoThroughTheDocumentsView) {
  // A Point holds the vertical value first, whereas the fixed-point pairs below hold the
  // horizontal one first. Mixing up the two orders swaps the axes.
  Point in{10, 200}, out{0, 0};
  int32_t fixed_in[2] = {200 << 16, 100 << 16}, fixed_out[2] = {0, 0};
  Rect visible{0, 0, 0, 0};
  int32_t centre[2] = {0, 0}, scale = 0;
  // Not shown in a view.
  EXPECT_EQ(kdwWindowPointToPicturePoint(doc, &in, &out), kPluginNoDocument);
  EXPECT_EQ(kdwPictureFixedToWindowFixed(doc, fixed_in, fixed_out), kPluginNoDocument);
  EXPECT_EQ(kdwGetViewport(nullptr, &visible, centre, &scale), kPluginNoDocument);

  // Twice the size, picture point (50, 10) at window point (200, 100).
  ScopedRestore area(doc->edit_area);
  doc->edit_area = reinterpret_cast<TsryEditArea*>(&visible);  // only asked whether there is one
  // 16.16 fixed point again: 0x20000 is 2.0.
  doc->zoom = 0x20000;
  doc->picture_center[0] = 50 << 16, doc->picture_center[1] = 10 << 16;
  doc->window_center[0] = 200 << 16, doc->window_center[1] = 100 << 16;
  // Ones on the diagonal, that is, no rotation.
  doc->rotation_matrix[0] = doc->rotation_matrix[3] = 0x10000;
  // Called after the zoom, centres and matrix are set, since the conversions below rely on the
  // transforms it prepares.
  doc->init_view_transforms();
  in = {100, 220};
  ASSERT_EQ(kdwWindowPointToPicturePoint(doc, &in, &out), kPluginOK);
  // Window (h 220, v 100) is 20 right of the window centre. At twice the size that is 10 picture
  // pixels, so h is 50 + 10 = 60, and v stays at 10.
  EXPECT_EQ((std::vector<int>{out.v, out.h}), (std::vector<int>{10, 60}));
  Point back{0, 0};
  ASSERT_EQ(kdwPicturePointToWindowPoint(doc, &out, &back), kPluginOK);
  EXPECT_EQ((std::vector<int>{back.v, back.h}), (std::vector<int>{in.v, in.h}));
  ASSERT_EQ(kdwWindowFixedToPictureFixed(doc, fixed_in, fixed_out), kPluginOK);
  // The input is the window centre itself, which maps to the picture centre.
  EXPECT_EQ((std::vector<int32_t>{fixed_out[0], fixed_out[1]}), (std::vector<int32_t>{50 << 16, 10 << 16}));
  int32_t fixed_back[2] = {0, 0};
  ASSERT_EQ(kdwPictureFixedToWindowFixed(doc, fixed_out, fixed_back), kPluginOK);
  EXPECT_EQ((std::vector<int32_t>{fixed_back[0], fixed_back[1]}),
            (std::vector<int32_t>{fixed_in[0], fixed_in[1]}));

  // The window's part from 160 to 240 across and 80 to 140 down reaches columns 30 to 70
  // (both edges touched, so the rectangle ends at 71) and the rows down to 30, which the picture
  // ends at 20.
  doc->content_rect = {80, 160, 140, 240};
  ASSERT_EQ(kdwGetViewport(doc, &visible, centre, &scale), kPluginOK);
  EXPECT_EQ((std::vector<int>{visible.top, visible.left, visible.bottom, visible.right}),
            (std::vector<int>{0, 30, 20, 71}));
  EXPECT_EQ((std::vector<int32_t>{centre[0], centre[1], scale}),
            (std::vector<int32_t>{50 << 16, 10 << 16, 0x20000}));
}

TEST_F(PictureSuiteTest, UndoAndRedoThroughTheSuite) {
  // main_drawing_undo is a global that the undo calls change; it is restored for the tests that
  // follow.
  ScopedRestore drawing(main_drawing_undo);
  // Nothing to undo or redo: nothing changes.
  EXPECT_EQ(kdwUndo(), kPluginNoDocument);
  EXPECT_EQ(kdwRedo(), kPluginNoDocument);
  EXPECT_TRUE(emptyqueue(&doc->undo_list));
  EXPECT_TRUE(emptyqueue(&doc->redo_list));

  main_drawing_undo = 0;
  EXPECT_EQ(kdwStartPaintUndo(plug), kPluginOK);
  // Starting a paint undo sets this flag as well as pushing a frame, and the frame is marked as
  // plug-in paint for the given layer.
  EXPECT_EQ(main_drawing_undo, 1);
  undo_stack_entry* frame = top_undo_frame(doc);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->plugin_paint, 1);
  EXPECT_EQ(frame->target, plug);

  EXPECT_EQ(kdwUndo(), kPluginOK);
  // Undo takes the frame off the undo list, and the redo below puts one back, so each direction
  // succeeds once and then reports that nothing is left.
  EXPECT_TRUE(emptyqueue(&doc->undo_list));
  EXPECT_EQ(kdwUndo(), kPluginNoDocument);
  EXPECT_EQ(kdwRedo(), kPluginOK);
  EXPECT_FALSE(emptyqueue(&doc->undo_list));
  EXPECT_EQ(kdwRedo(), kPluginNoDocument);

  // No frame for no layer, or without a document.
  EXPECT_EQ(kdwStartPaintUndo(nullptr), kPluginOK);
  // A null layer is answered with kPluginOK, but the flag ends at 0, so success does not mean that
  // a frame was started.
  EXPECT_EQ(main_drawing_undo, 0);
  canvas::main_buffer = nullptr;
  // Set to 1 so that the 0 expected below must come from the failing call.
  main_drawing_undo = 1;
  EXPECT_EQ(kdwStartPaintUndo(plug), kPluginNoDocument);
  EXPECT_EQ(main_drawing_undo, 0);
  EXPECT_EQ(kdwUndo(), kPluginNoDocument);
  canvas::main_buffer = doc;
}

TEST_F(PictureSuiteTest, NullPointersAreRefused) {
  uint32_t words[4] = {7, 7, 7, 7};
  PictureTile tile;
  // This tile has a buffer, so the calls given it are refused for the null picture or layer and
  // not for the tile.
  tile.bottom = 1, tile.right = 4, tile.pixels = words;
  PictureTile empty;  // no buffer
  Point point{0, 0};
  int32_t pair[2] = {0, 0};
  ScopedRestore area(doc->edit_area);
  // Any non-null pointer makes the document count as shown in a view, so the view calls below
  // cannot answer kPluginNoDocument for that reason.
  doc->edit_area = reinterpret_cast<TsryEditArea*>(&tile);
  // Each call has one null argument under test, and others are valid where the call needs them.
  // The column read uses the unknown kind 9, which otherwise does nothing, to show that a null
  // buffer is refused even then.
  const std::pair<const char*, std::function<int32_t()>> calls[] = {
      {"current canvas", [] { return kdwGetCurrentCanvas(nullptr); }},
      {"current picture", [] { return kdwGetCurrentPicture(nullptr); }},
      {"current window", [] { return kdwGetCurrentWindow(nullptr); }},
      {"result picture, no layer",
       [&] {
         picture* p = nullptr;
         return kdwGetFloaterResultPicture(nullptr, &p);
       }},
      {"base picture, no output", [&] { return kdwGetFloaterBasePicture(plug, nullptr); }},
      {"pixel size", [] { return kdwGetPicturePixelSize(nullptr, kColourPlane, nullptr); }},
      {"temporary plane", [] { return kdwAllocateTempLayer(nullptr, false); }},
      {"temporary plane gone", [] { return kdwDisposeTempLayer(nullptr); }},
      {"tile, no picture", [&] { return kdwGetPictureTile(nullptr, kColourPlane, &tile); }},
      {"tile, no tile", [&] { return kdwGetPictureTile(plug, kColourPlane, nullptr); }},
      {"tile, no buffer", [&] { return kdwPutPictureTile(plug, kColourPlane, &empty); }},
      {"column, no buffer", [&] { return kdwGetPictureColumn(plug, 9, 0, 0, 4, nullptr); }},
      {"column, no picture", [&] { return kdwPutPictureColumn(nullptr, kColourPlane, 0, 0, 4, words); }},
      {"base tile, no buffer", [&] { return kdwGetBaseTile(plug, &empty); }},
      {"base tile, no layer", [&] { return kdwGetBaseTile(nullptr, &tile); }},
      {"composite tile", [&] { return kdwGetCompositeTile(nullptr, &empty); }},
      {"composite row", [&] { return kdwGetCompositeRow(nullptr, 0, 0, 4, nullptr); }},
      {"composite column", [&] { return kdwGetCompositeColumn(plug, 0, 0, 4, nullptr); }},
      {"composite pixel", [&] { return kdwGetCompositePixel(nullptr, nullptr, 0, 0); }},
      {"interpolated composite", [&] { return kdwGetCompositePixelInterp(plug, nullptr, 0, 0); }},
      {"paper colour", [] { return kdwGetPaperColor(nullptr); }},
      {"window point", [&] { return kdwWindowPointToPicturePoint(doc, nullptr, &point); }},
      {"picture point", [&] { return kdwPicturePointToWindowPoint(doc, &point, nullptr); }},
      {"window fixed", [&] { return kdwWindowFixedToPictureFixed(doc, nullptr, pair); }},
      {"picture fixed", [&] { return kdwPictureFixedToWindowFixed(doc, pair, nullptr); }},
      {"viewport", [&] { return kdwGetViewport(doc, nullptr, pair, pair); }},
  };
  for (auto const& [what, call] : calls) EXPECT_EQ(call(), kPluginBadParameter) << what;
  // None of the refused calls that were handed this buffer wrote to it.
  EXPECT_EQ(std::vector<uint32_t>(words, words + 4), Repeat(7, 4));
}

}  // namespace
