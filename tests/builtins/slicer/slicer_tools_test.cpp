// The image slicer's tools on a fixture layer: the cursor each tool shows over the layer, the
// position held inside it, and the drags as the main dialog's null events run them: a line being
// placed or moved is XORed into the result picture and leaves no trace, a move is held to its
// bounds and not re-sorted, a removal drops its slices, and a selection dragged over the grid
// groups its block (back from its start, only the start's cell) or, as a click, makes the
// slice's group current.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtins/slicer/InstanceData.h"
#include "builtins/slicer/SlicerDrawing.h"
#include "builtins/slicer/SlicerTools.h"
#include "picture/model/Canvas.h"
#include "picture_test_support.h"
#include "plugins/PictureSuite.h"
#include "plugins/PluginRegistry.h"
#include "plugins/Suites.h"

using namespace ImageSlicer;

namespace {

// What the editor reported to its host, kept in order, so that a test can tell a missing call from
// a repeated one.
struct Calls {
  std::vector<short> cursors;
  std::vector<std::string> shown;  // "x,y" of the first display
  int changed = 0, finished = 0, redraws = 0;
  std::vector<int16_t> current;
};
// One record for the whole program, because Redraw and the host's lambdas carry no pointer to the
// fixture. It outlives each test, so SetUp has to clear it.
Calls& calls() {
  static Calls c;
  return c;
}

// The window is the picture: a window point is a picture point.
int32_t Identity(canvas*, Point* in, Point* out) {
  *out = *in;
  return 0;
}
int32_t Redraw(void*, Rect*) {
  ++calls().redraws;
  return 0;
}

// Point stores the vertical coordinate first; the tests write x before y and the swap happens
// here.
Point At(int x, int y) { return Point{short(y), short(x)}; }

class SlicerTools : public ::testing::Test {
 protected:
  void SetUp() override {
    calls() = Calls{};
    before_install_plugins();
    auto const* real = static_cast<PictureSuite const*>(get_suite("KDW Picture Suite", 2));
    ASSERT_NE(real, nullptr);
    // The suite is copied so that one entry can be replaced without touching the table the
    // registry hands to others.
    pictures_ = *real;
    pictures_.WindowPointToPicturePoint = Identity;
    host_.pictures = &pictures_;
    host_.redraw = Redraw;
    host_.set_cursor = [](short id) { calls().cursors.push_back(id); };
    host_.show_position = [](int16_t x, int16_t y) {
      calls().shown.push_back(std::to_string(x) + "," + std::to_string(y));
    };
    host_.mark_changed = [](bool) { ++calls().changed; };
    host_.finish_tracking = [] { ++calls().finished; };
    host_.set_current_slice = [](int16_t n) { calls().current.push_back(n); };
    doc_ = picturetest::make_document(40, 60, 0x12345678);
    d_.resultPicture = doc_;
    // Rect runs top, left, bottom, right: 40 rows by 60 columns, the same order as d_'s size.
    d_.layerRect = Rect{0, 0, 40, 60};
    d_.AddPointInTheWeb(30, 20);  // four slices
    // The grid has to be painted before the snapshot, since the tests compare with line and
    // cleared pixels and not with the document's first colour.
    ASSERT_EQ(FillFloater(pictures_, d_, doc_, d_.layerRect), 0);
    before_ = Pixels();
  }
  // The fixture owns the picture; d_.resultPicture points to the same one.
  void TearDown() override { delete doc_; }
  // Row first and then column, the opposite order to At.
  uint32_t at(int y, int x) { return picturetest::get_pixel(doc_, PictureLayerType(0), y, x); }
  std::vector<uint32_t> Pixels() {
    std::vector<uint32_t> out;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 60; ++x) out.push_back(at(y, x));
    return out;
  }
  // Counts from 1 and keeps the stored order, so a list that is out of order shows up as such.
  std::vector<int16_t> Rows() {
    std::vector<int16_t> out;
    for (int32_t i = 1; i <= d_.rows.GetSize(); ++i) out.push_back(d_.rows.At(i));
    return out;
  }
  // One entry for each slice: 0 when it is in no group, otherwise the number of the group's first
  // slice, which names itself.
  std::vector<int16_t> Masters() {
    std::vector<int16_t> out;
    for (int16_t n = 1; n <= d_.NbSlices(); ++n) out.push_back(d_.GetSlice(n)->master);
    return out;
  }

  PictureSuite pictures_{};
  SlicerEditorHost host_;
  InstanceData d_{40, 60};
  canvas* doc_ = nullptr;
  std::vector<uint32_t> before_;
};

TEST_F(SlicerTools, EachToolShowsItsCursorAndTheHeldPosition) {
  struct Case {
    const char* what;
    int16_t tool;
    int x, y;
    // Command wins when shift is held too. Shift alone makes the row tool move a line even from 10
    // pixels away, and the tool for both directions heeds neither key.
    bool command, shift;
    short cursor;
    const char* shown;
  } const cases[] = {
      {"rows: far from a line", kRowTool, 10, 10, false, false, kAddRowCursor, "10,10"},
      {"rows: within 3 of the line", kRowTool, 10, 23, false, false, kMoveRowCursor, "10,23"},
      {"rows: 4 away", kRowTool, 10, 24, false, false, kAddRowCursor, "10,24"},
      {"rows: shift moves", kRowTool, 10, 10, false, true, kMoveRowCursor, "10,10"},
      {"rows: command removes", kRowTool, 10, 21, true, true, kRemoveRowCursor, "10,21"},
      {"columns: far", kColumnTool, 10, 20, false, false, kAddColumnCursor, "10,20"},
      {"columns: near", kColumnTool, 28, 5, false, false, kMoveColumnCursor, "28,5"},
      {"columns: command", kColumnTool, 28, 5, true, false, kRemoveColumnCursor, "28,5"},
      {"both", kBothTool, 5, 5, true, true, kBothLinesCursor, "5,5"},
      {"selection", kSelectTool, 5, 5, false, false, kSelectCursor, "5,5"},
      {"selection with shift ungroups", kSelectTool, 5, 5, false, true, kUngroupCursor, "5,5"},
      {"left of and below the layer: held to its edges", kRowTool, -7, 300, false, false, kAddRowCursor,
       "0,39"},
  };
  // One editor serves all cases, so each choice of tool must fully replace the one before it.
  SlicerEditor e(d_, host_);
  for (Case const& c : cases) {
    // Cleared before each case, since the comparisons below demand exactly one cursor and one
    // position from the tool choice and the idle call together.
    calls() = Calls{};
    e.ChooseTool(c.tool);
    // The layer ends at column 59 and row 39, so the point (-7, 300) is held to (0, 39) before it
    // is shown.
    e.PointerIdle(At(c.x, c.y), c.command, c.shift);
    EXPECT_EQ(calls().cursors, std::vector<short>{c.cursor}) << c.what;
    EXPECT_EQ(calls().shown, std::vector<std::string>{c.shown}) << c.what;
  }
  EXPECT_TRUE(e.gPutRow) << "the selection tool leaves the directions";
  EXPECT_FALSE(e.gPutCol);
}

TEST_F(SlicerTools, TheLayersOriginIsTakenOff) {
  d_.originLeft = 5;
  d_.originTop = 7;
  SlicerEditor e(d_, host_);
  int16_t x = 0, y = 0;
  // The layer starts at (5, 7), so the window point (15, 17) lies at (10, 10) within it.
  e.SetWithinFloater(At(15, 17), &x, &y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 10);
}

TEST_F(SlicerTools, APlacedLineIsXoredWhileDraggedThenDrawn) {
  SlicerEditor e(d_, host_);
  e.ChooseTool(kRowTool);
  // The line shows at once, before any null event, and is two pixels thick: its own row 8 and row
  // 7, where the shadow will be.
  e.StartTracking(kAddAction, At(12, 8));
  EXPECT_EQ(at(8, 0), kClearedPixel ^ kTrackXor);
  EXPECT_EQ(at(7, 40), kClearedPixel ^ kTrackXor) << "the row above too";
  EXPECT_EQ(at(9, 0), kClearedPixel);
  // The flag says that the button is still down. Each move XORs the line at its old place again,
  // which restores the pixels without a saved copy, and then XORs it at the new place.
  e.NullEventEditWindow(At(12, 12), true);
  EXPECT_EQ(at(8, 0), kClearedPixel) << "the last position XORed away";
  EXPECT_EQ(at(12, 59), kClearedPixel ^ kTrackXor);
  EXPECT_EQ(at(11, 59), kClearedPixel ^ kTrackXor);
  EXPECT_GT(calls().redraws, 0);
  // With the button up the drag ends. The XORed line must come off before the grid is painted, or
  // its trace would stay in the picture.
  e.NullEventEditWindow(At(12, 12), false);
  EXPECT_FALSE(e.tracking);
  // The new row sorts in before 20. Three rows by two columns make the six slices below.
  EXPECT_EQ(Rows(), (std::vector<int16_t>{12, 20}));
  EXPECT_EQ(d_.NbSlices(), 6);
  EXPECT_EQ(at(12, 0), kLinePixel) << "drawn as a line now";
  EXPECT_EQ(at(11, 0), kLineShadowPixel);
  EXPECT_EQ(at(8, 0), kClearedPixel);
  EXPECT_EQ(calls().changed, 1);
  EXPECT_EQ(calls().finished, 1);
}

TEST_F(SlicerTools, BothDirectionsPlaceBothLinesAtOnce) {
  SlicerEditor e(d_, host_);
  e.ChooseTool(kBothTool);
  // The point gives a column at x = 45 and a row at y = 30, each XORed along its full length.
  e.StartTracking(kAddAction, At(45, 30));
  EXPECT_EQ(at(5, 45), kClearedPixel ^ kTrackXor);
  EXPECT_EQ(at(30, 5), kClearedPixel ^ kTrackXor);
  EXPECT_EQ(at(30, 45), kClearedPixel) << "the crossing XORed twice";
  e.NullEventEditWindow(At(45, 30), false);
  // Each direction had one line and now has two, which makes three bands.
  EXPECT_EQ(d_.NbRows(), 3);
  EXPECT_EQ(d_.NbCols(), 3);
}

TEST_F(SlicerTools, AMovedLineIsHeldToItsBoundsAndNotResorted) {
  d_.AddPointInTheWeb(0, 30);  // rows 20 and 30
  ASSERT_EQ(FillFloater(pictures_, d_, doc_, d_.layerRect), 0);
  before_ = Pixels();
  SlicerEditor e(d_, host_);
  e.ChooseTool(kRowTool);
  // The test is also what picks the line: it stores the line's number and position, and a move
  // that starts afterwards works from them.
  ASSERT_TRUE(e.IsCloseEnoughToMove(10, 22));
  EXPECT_EQ(e.gSelectedLine, 1);
  EXPECT_EQ(e.gLastY, 20);
  // The bounds are set by hand between the hit test and the drag. They reach past the other row at
  // 30, so that the line can be dragged over it.
  e.gBoundMin = 5;
  e.gBoundMax = 35;
  // The pointer is at 22 but the line is at 20; the first XOR goes where the line is, so that its
  // own pixels are marked.
  e.StartTracking(kMoveAction, At(10, 22));
  EXPECT_EQ(at(20, 3), kLinePixel ^ kTrackXor) << "the line's own place XORed";
  e.NullEventEditWindow(At(10, 39), true);
  EXPECT_EQ(e.gCurrentY, 35) << "held to the bound";
  EXPECT_EQ(at(20, 3), kLinePixel);
  EXPECT_EQ(at(35, 3), kClearedPixel ^ kTrackXor);
  e.NullEventEditWindow(At(10, 39), false);
  // The moved line keeps its number: entry 1 goes from 20 to 35 although entry 2 is 30.
  EXPECT_EQ(Rows(), (std::vector<int16_t>{35, 30})) << "not re-sorted";
  EXPECT_EQ(at(35, 0), kLinePixel);
  EXPECT_EQ(at(20, 0), kClearedPixel);
}

TEST_F(SlicerTools, RemovingALineDropsItsRowOfSlices) {
  SlicerEditor e(d_, host_);
  e.ChooseTool(kColumnTool);
  // One pixel beside the column at 30 is close enough to select it.
  ASSERT_TRUE(e.IsCloseEnoughToMove(31, 0));
  e.StartTracking(kRemoveAction, At(31, 0));
  e.NullEventEditWindow(At(50, 0), true);  // a remove follows nothing
  EXPECT_EQ(Pixels(), before_);
  // The line removed is the one selected at the start, although the pointer has since gone to 50.
  e.NullEventEditWindow(At(50, 0), false);
  EXPECT_EQ(d_.NbCols(), 1);
  // Without its only column line the grid has two rows of one slice each.
  EXPECT_EQ(d_.NbSlices(), 2);
  EXPECT_EQ(at(5, 30), kClearedPixel);
  EXPECT_EQ(calls().changed, 1);
}

TEST_F(SlicerTools, ASelectionGroupsItsBlockOrChoosesTheSlice) {
  struct Case {
    const char* what;
    // The points lie well inside their cells: (5, 5) in slice 1, (50, 5) in slice 2 and (50, 30)
    // in slice 4.
    int from_x, from_y, to_x, to_y;
    std::vector<int16_t> masters;
    // Empty for the drags, because only a click reports a current slice.
    std::vector<int16_t> current;
  } const cases[] = {
      {"dragged from the first cell to the last", 5, 5, 50, 30, {1, 1, 1, 1}, {}},
      {"dragged across the top row", 5, 5, 50, 5, {1, 1, 0, 0}, {}},
      {"dragged back up and left: the start's cell alone", 50, 30, 5, 5, {0, 0, 0, 0}, {}},
      {"a click in a cell makes it current", 50, 30, 50, 30, {0, 0, 0, 0}, {4}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share d_ and the picture, so the groups of the case before are undone and the grid
    // painted afresh.
    for (int16_t n = 1; n <= d_.NbSlices(); ++n) d_.GetSlice(n)->master = 0;
    ASSERT_EQ(FillFloater(pictures_, d_, doc_, d_.layerRect), 0);
    calls() = Calls{};
    SlicerEditor e(d_, host_);
    e.ChooseTool(kSelectTool);
    e.StartTracking(kSelectAction, At(c.from_x, c.from_y));
    e.NullEventEditWindow(At(c.to_x, c.to_y), true);
    // A click covers no distance, so only the drags look for the rectangle.
    if (c.from_x != c.to_x) {
      Rect r{};
      d_.GetSliceIntRect(e.gCurrentMaster, e.gCurrentBottomRight, &r);
      // A pixel on the rectangle's top edge, three in from the corner. XORing it once more must
      // give back the cleared pixel, which proves it was XORed exactly once.
      EXPECT_EQ(at(r.top, r.left + 3) ^ kTrackXor, kClearedPixel) << "the rectangle XORed in";
    }
    e.NullEventEditWindow(At(c.to_x, c.to_y), false);
    EXPECT_EQ(Masters(), c.masters);
    EXPECT_EQ(calls().current, c.current);
  }
}

TEST_F(SlicerTools, AClickInAGroupChoosesItsMaster) {
  // All four slices form one group, so a click in slice 4 has to be traced back to its master,
  // slice 1.
  d_.GroupSlices(1, 4);
  SlicerEditor e(d_, host_);
  e.ChooseTool(kSelectTool);
  e.StartTracking(kSelectAction, At(50, 30));
  e.NullEventEditWindow(At(50, 30), false);
  EXPECT_EQ(calls().current, std::vector<int16_t>{1});
  Rect r{};
  d_.GetSliceIntRect(1, &r);
  // Unlike a dragged line, this mark is still in the picture after the button is up, XORed over
  // the group's edge.
  EXPECT_EQ(at(r.top, r.left + 5), kGroupPixel ^ kTrackXor) << "the chosen group stays marked";
}

}  // namespace
