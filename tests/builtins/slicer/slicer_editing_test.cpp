// The image slicer's editing on a fixture layer: a point on a line or an edge adds nothing, a new
// line splits its column or row (through a group, the group grows), removing a line drops the
// slices beyond it and their groups, a selection dragged back groups only its start's extent;
// and the lines drawn into the layer's result picture, dashed, with the groups filled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtins/slicer/InstanceData.h"
#include "builtins/slicer/SlicerDrawing.h"
#include "picture/model/Canvas.h"
#include "picture_test_support.h"
#include "plugins/PictureSuite.h"
#include "plugins/PluginRegistry.h"
#include "plugins/Suites.h"

using namespace ImageSlicer;

namespace {

std::vector<int16_t> Lines(shortArray const& a) {
  std::vector<int16_t> out;
  for (int32_t i = 1; i <= a.GetSize(); ++i) out.push_back(a.At(i));
  return out;
}
// Each slice's master, in list order; every index must equal its place.
std::vector<int16_t> Masters(InstanceData const& d) {
  std::vector<int16_t> out;
  for (int16_t n = 1; n <= d.NbSlices(); ++n) {
    EXPECT_EQ(d.GetSlice(n)->index, n);
    out.push_back(d.GetSlice(n)->master);
  }
  return out;
}

TEST(SlicerEditing, PointsOnALineOrAnEdgeAddNothing) {
  struct Case {
    const char* what;
    int16_t x, y;
    std::vector<int16_t> rows, cols;
  } const cases[] = {
      {"a new vertical line", 30, 0, {20}, {30, 50}},
      {"on the vertical line", 50, 0, {20}, {50}},
      {"on the horizontal line", 0, 20, {20}, {50}},
      {"the left edge", 0, 0, {20}, {50}},
      {"the right edge", 99, 0, {20}, {50}},
      {"the bottom edge", 0, 39, {20}, {50}},
      {"both at once", 70, 10, {10, 20}, {50, 70}},
      {"one pixel in from the edges", 98, 38, {20, 38}, {50, 98}},
  };
  for (Case const& c : cases) {
    InstanceData d(40, 100);
    ASSERT_TRUE(d.AddPointInTheWeb(50, 20));
    ASSERT_TRUE(d.AddPointInTheWeb(c.x, c.y));
    EXPECT_EQ(Lines(d.rows), c.rows) << c.what;
    EXPECT_EQ(Lines(d.cols), c.cols) << c.what;
    EXPECT_EQ(d.NbSlices(), d.NbRows() * d.NbCols()) << c.what;
    Masters(d);
  }
}

// A 2 x 3 grid with slices 2, 3, 5, 6 grouped under 2; a line through column 2 makes it 2 x 4.
TEST(SlicerEditing, ASplitThroughAGroupGrowsTheGroup) {
  InstanceData d(40, 90);
  d.AddPointInTheWeb(30, 20);
  d.AddPointInTheWeb(60, 0);
  ASSERT_EQ(d.NbSlices(), 6);
  d.GroupSlices(2, 6);
  EXPECT_EQ(Masters(d), (std::vector<int16_t>{0, 2, 2, 0, 2, 2}));
  d.GetSlice(2)->altText = "group";
  d.AddPointInTheWeb(45, 0);
  EXPECT_EQ(Masters(d), (std::vector<int16_t>{0, 2, 2, 2, 0, 2, 2, 2}));
  EXPECT_EQ(d.GetSlice(3)->altText, "group") << "the new cell copies the one it split";
  Rect r{};
  d.GetSliceRect(8, &r);
  EXPECT_EQ((std::vector<int>{r.top, r.left, r.bottom, r.right}), (std::vector<int>{0, 30, 39, 89}));
  // A row split below the group: row 2's cells are copied, masters renumbered.
  d.AddPointInTheWeb(0, 30);
  EXPECT_EQ(Masters(d), (std::vector<int16_t>{0, 2, 2, 2, 0, 2, 2, 2, 0, 2, 2, 2}));
  EXPECT_EQ(Lines(d.rows), (std::vector<int16_t>{20, 30}));
}

TEST(SlicerEditing, RemovingARowDropsTheSlicesBelowAndTheirGroups) {
  InstanceData d(60, 90);
  d.AddPointInTheWeb(30, 20);
  d.AddPointInTheWeb(0, 40);
  ASSERT_EQ(d.NbSlices(), 6);
  d.GroupSlices(3, 5);  // rows 2 and 3 of column 1 under slice 3
  d.GroupSlices(1, 2);  // row 1 under slice 1
  EXPECT_EQ(Masters(d), (std::vector<int16_t>{1, 1, 3, 0, 3, 0}));
  d.RemoveRow(1);  // the line at 20 and the row below it (slices 3, 4): the group of 3 goes
  EXPECT_EQ(Lines(d.rows), (std::vector<int16_t>{40}));
  EXPECT_EQ(Masters(d), (std::vector<int16_t>{1, 1, 0, 0}));
  d.RemoveCol(1);
  EXPECT_EQ(Lines(d.cols), (std::vector<int16_t>{}));
  EXPECT_EQ(Masters(d), (std::vector<int16_t>{1, 0}));
}

TEST(SlicerEditing, ASelectionDraggedBackGroupsOnlyItsStartsExtent) {
  struct Case {
    const char* what;
    int16_t first, last;
    std::vector<int16_t> masters;
  } const cases[] = {
      {"down and right", 1, 5, {1, 1, 0, 1, 1, 0, 0, 0, 0}},
      {"up and left: one cell, nothing", 5, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"down and left: the start's column", 2, 7, {0, 2, 0, 0, 2, 0, 0, 2, 0}},
      {"up and right: the start's row", 7, 3, {0, 0, 0, 0, 0, 0, 7, 7, 7}},
  };
  for (Case const& c : cases) {
    InstanceData d(60, 90);
    d.AddPointInTheWeb(30, 20);
    d.AddPointInTheWeb(60, 40);
    ASSERT_EQ(d.NbSlices(), 9);
    d.GroupSlices(c.first, c.last);
    EXPECT_EQ(Masters(d), c.masters) << c.what;
  }
  // Grouping over part of a group dissolves that group first.
  InstanceData d(60, 90);
  d.AddPointInTheWeb(30, 20);
  d.AddPointInTheWeb(60, 40);
  d.GroupSlices(1, 5);
  d.GroupSlices(5, 9);
  EXPECT_EQ(Masters(d), (std::vector<int16_t>{0, 0, 0, 0, 5, 5, 0, 5, 5}));
}

TEST(SlicerEditing, AResetLeavesOneSliceWithItsTexts) {
  InstanceData d(60, 90);
  d.AddPointInTheWeb(30, 20);
  d.GroupSlices(1, 4);
  SliceData& first = *d.GetSlice(1);
  first.altText = "kept";
  first.url = "http://example.com/";
  first.autoName = false;
  first.name = "mine";
  first.rollovers = 2;
  first.SetSliceFileType(kJpegFile);
  d.Reset();
  ASSERT_EQ(d.NbSlices(), 1);
  EXPECT_EQ(d.rows.GetSize() + d.cols.GetSize(), 0);
  SliceData const& s = *d.GetSlice(1);
  EXPECT_EQ(s.altText, "kept");
  EXPECT_EQ(s.url, "http://example.com/");
  EXPECT_EQ(s.GetSliceFileType(), kGifFile);
  EXPECT_EQ(s.master, 0);
  EXPECT_EQ(s.rollovers, 0);
  EXPECT_TRUE(s.autoName);
  EXPECT_NE(s.GetFileName(), "mine");
  Rect r{};
  d.GetSliceRect(1, &r);
  EXPECT_EQ((std::vector<int>{r.top, r.left, r.bottom, r.right}), (std::vector<int>{0, 0, 59, 89}));
}

TEST(SlicerDrawing, LinesAreDashedAndGroupsFilled) {
  before_install_plugins();
  auto const* pictures = static_cast<PictureSuite const*>(get_suite("KDW Picture Suite", 2));
  ASSERT_NE(pictures, nullptr);
  canvas* doc = picturetest::make_document(30, 40, 0x12345678);
  InstanceData d(30, 40);
  d.AddPointInTheWeb(20, 10);
  d.GroupSlices(3, 4);  // the lower row under slice 3
  ASSERT_EQ(FillFloater(*pictures, d, doc, Rect{0, 0, 30, 40}), 0);
  auto at = [&](int y, int x) { return picturetest::get_pixel(doc, PictureLayerType(0), y, x); };
  EXPECT_EQ(at(5, 5), kClearedPixel);
  for (int x : {0, 3, 4, 5, 8, 10}) EXPECT_EQ(at(10, x), kLinePixel) << x;  // the horizontal line's own row
  EXPECT_EQ(at(10, 6), kDashGapPixel) << "1 past 5";
  EXPECT_EQ(at(10, 7), kDashGapPixel) << "2 past 5";
  EXPECT_EQ(at(9, 3), kLineShadowPixel);
  EXPECT_EQ(at(9, 1), kDashGapPixel);
  EXPECT_EQ(at(3, 20), kLinePixel) << "the vertical line's own column";
  EXPECT_EQ(at(3, 19), kLineShadowPixel);
  EXPECT_EQ(at(6, 19), kDashGapPixel);
  EXPECT_EQ(at(20, 20), kGroupPixel) << "inside the group the line is gone";
  EXPECT_EQ(at(20, 5), kGroupPixel);
  EXPECT_EQ(at(29, 39), kGroupPixel) << "up to the layer's last row and column";
  delete doc;
}

}  // namespace
