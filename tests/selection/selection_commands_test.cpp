// The whole-selection commands: select all as a rectangle, deselect, invert (twice, cancelled,
// undone), rectangles added or cut, the visible window selected, and their script steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "ScriptListRows.h"
#include "app/selection/SelectionHooks.h"
#include "framework/IndexString.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/TextCruiser.h"
#include "picture/picture_test_support.h"
#include "scripting/script_stream_support.h"
#include "picture/undo_test_support.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "selection/paths/FrisketSet.h"
#include "selection/marquee/MarqueeEdges.h"
#include "selection/RemoveSelection.h"
#include "selection/SelectionCommands.h"
#include "selection/SelectionMemory.h"
#include "selection/hooks/SelectionShapeHooks.h"
#include "selection/hooks/SelectionViewHooks.h"
#include "shapes/ShapeCreate.h"
#include "shapes/selection/ShapeSelection.h"
#include "shapes/ShapesState.h"

namespace {

using picturetest::Bytes;

// Answers with length-prefixed strings: \x0c counts the 12 characters of "Rectangle %d" and \x07
// the 7 of "Oval %d", so the prefix must change with the text. Another list or index gets nullptr.
unsigned char const* names(short list, short index) {
  static unsigned char const rect_fmt[] = "\x0cRectangle %d", oval_fmt[] = "\x07Oval %d";
  if (list != kShapeNamesList) return nullptr;
  return index == 2 ? rect_fmt : index == 3 ? oval_fmt : nullptr;
}

// Fixture for a page 30 rows high and 40 columns wide, filled with 0xFF808080. The top byte of a
// pixel is its selection mask and runs backwards: 0xFF is unselected and low values are selected,
// so the page starts with nothing selected. Tests compare the mask as rows of text, the paths and
// flags through doc, and the recorded steps as printed text.
class SelectionCommands : public picturetest::UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    // The base set-up has already made a document; it is freed here before the pointer is replaced
    // by the page whose size the tests count on.
    delete doc;
    doc = picturetest::make_document(30, 40, 0xFF808080);
    SetIndexStringSource(names);
    ASSERT_TRUE(init_shape_defaults());
    ASSERT_TRUE(frisket_init());
    app::install_undo_selection_hooks();
    selection_shape_hooks().make_shape = make_shape;
    selection_shape_hooks().shape_to_selection = shape_to_selection;
    static script_handler const handlers[] = {
        proc_rect_selection,      proc_deselect,         proc_marquee_state, proc_invert_selection,
        proc_transform_selection, proc_remove_selection, proc_reselect};
    ASSERT_TRUE(initialize_scripts(handlers));
  }
  // Whatever hangs on the document (the kept copy, the paths, the marquee edges) goes first, while
  // doc still exists. The base tear-down comes last for that reason.
  void TearDown() override {
    destroy_selection_backup(doc);
    terminate_scripts();
    delete_all_friskets(doc);
    cleanup_edges(doc);
    frisket_term();
    term_shape_defaults();
    SetIndexStringSource(nullptr);
    UndoTest::TearDown();
  }
  // Turns a rectangle into a vector in the order top, left, bottom, right, so that one EXPECT_EQ
  // compares all four sides and prints them on failure.
  static std::vector<short> sides(Rect const& r) { return {r.top, r.left, r.bottom, r.right}; }
  // The exact mask byte at row v, column h, moved down from bits 24 to 31. Use it where
  // selection() is too coarse.
  uint32_t mask(int v, int h) { return picturetest::get_pixel(doc, kColourPlane, v, h) >> 24; }
  // The mask as rows: 's' selected, '.' not.
  std::vector<std::string> selection() {
    std::vector<std::string> out;
    for (int v = 0; v < doc->height; ++v) {
      std::string row;
      // The cut lies between 127 and 128, so a partly selected pixel such as 0x40 (64) also reads
      // as 's'. A change from 0x00 to 0x40 does not show in these rows.
      for (int h = 0; h < doc->width; ++h) row += mask(v, h) <= 127 ? 's' : '.';
      out.push_back(row);
    }
    return out;
  }
  // The rows expected when just r is selected. Bottom and right are exclusive: Rect{2, 3, 10, 12}
  // marks rows 2 to 9 and columns 3 to 11. Nothing is clipped, so r must lie on the page, and an
  // empty rectangle gives a page without any selection.
  std::vector<std::string> rect_rows(Rect r) {
    std::vector<std::string> out(size_t(doc->height), std::string(size_t(doc->width), '.'));
    for (int v = r.top; v < r.bottom; ++v)
      for (int h = r.left; h < r.right; ++h) out[size_t(v)][size_t(h)] = 's';
    return out;
  }

  // These members take their copies when the fixture is constructed, before SetUp, and put them
  // back when it is destroyed, after TearDown. Hooks replaced in SetUp or in a test body therefore
  // do not reach the next test.
  ScopedRestore<UndoHooks> undo_hooks_kept{undo_hooks()};
  ScopedRestore<SelectionShapeHooks> shape_hooks{selection_shape_hooks()};
  ScopedRestore<SelectionViewHooks> view_hooks{selection_view_hooks()};
  ScopedRestore<ShapesState> restore_shapes{shapes_state};
};

TEST_F(SelectionCommands, SelectAllSelectsThePageAsARectangleAndUndoes) {
  auto recording = open_memory_writer(true);
  do_selection_all(false);
  EXPECT_EQ(selection(), rect_rows(Rect{0, 0, 30, 40}));
  EXPECT_EQ(doc->rectangle_selection, 1);
  EXPECT_EQ(doc->selection_active, 1);
  EXPECT_EQ(doc->selection_marquee_flag, 1);
  EXPECT_EQ(doc->effect_rect.bottom, 30);
  EXPECT_EQ(doc->effect_rect.right, 40);
  // Select All is recorded as an ordinary rectangle step with the page's sides, not as a step of
  // its own. Style 0 stands for a new selection.
  EXPECT_EQ(picturetest::print_stream(picturetest::bytes_of(*recording)),
            "rectangle_selection top 0 left 0 bottom 30 right 40 style 0\n");
  undo(false);
  EXPECT_EQ(selection(), rect_rows(Rect{0, 0, 0, 0})) << "undone: the page is no longer selected";
  EXPECT_EQ(doc->selection_marquee_flag, 0);
  EXPECT_EQ(doc->rectangle_selection, 0);
}

TEST_F(SelectionCommands, DeselectWithoutASelectionRecordsAndChangesNothing) {
  auto recording = open_memory_writer(true);
  do_selection_none(doc);
  EXPECT_TRUE(picturetest::bytes_of(*recording).empty());
  EXPECT_EQ(doc->selection_active, 0);

  Rect const r{2, 3, 10, 12};
  ASSERT_TRUE(make_new_rect_selection(doc, &r, false));
  // Opened once the rectangle exists, so the text below holds the deselection alone.
  auto after = open_memory_writer(true);
  do_selection_none(doc);
  EXPECT_EQ(picturetest::print_stream(picturetest::bytes_of(*after)), "sel_none\n");
  EXPECT_EQ(doc->selection_active, 0) << "deselected";
  // Deselecting drops the active flag and leaves the mask bytes in the pixels. Code that wants to
  // know whether something is selected has to ask selection_active, not the mask.
  EXPECT_EQ(selection(), rect_rows(r)) << "the mask stays";
}

// The rectangle flag survives a new rectangle only; adding or cutting clears it, whatever shape
// results.
TEST_F(SelectionCommands, RectanglesAddedOrCutClearTheRectangleFlag) {
  Rect const a{2, 2, 10, 10}, b{5, 5, 20, 20}, c{0, 0, 4, 4};
  ASSERT_TRUE(make_rect_selection(doc, &a, kSelectionNew, true));
  EXPECT_EQ(doc->rectangle_selection, 1);
  ASSERT_TRUE(make_rect_selection(doc, &b, kSelectionAdd, true));
  EXPECT_EQ(doc->rectangle_selection, 0);
  ASSERT_TRUE(make_rect_selection(doc, &c, kSelectionSubtract, true));
  EXPECT_EQ(doc->rectangle_selection, 0);
  std::vector<std::string> expected = rect_rows(a);
  for (int v = b.top; v < b.bottom; ++v)
    for (int h = b.left; h < b.right; ++h) expected[size_t(v)][size_t(h)] = 's';
  // Applied after b, in the order of the commands. Of c's 16 pixels only rows 2 and 3, columns 2
  // and 3 were selected, so the cut takes four pixels out of a's corner.
  for (int v = c.top; v < c.bottom; ++v)
    for (int h = c.left; h < c.right; ++h) expected[size_t(v)][size_t(h)] = '.';
  EXPECT_EQ(selection(), expected);
}

TEST_F(SelectionCommands, InvertingTwiceGivesTheMaskBackAndDropsThePaths) {
  Rect const r{4, 5, 12, 30};
  ASSERT_TRUE(make_new_rect_selection(doc, &r, true));
  // Checked beforehand, since finding no paths after the inversion proves nothing unless there
  // were some.
  EXPECT_FALSE(emptyqueue(&doc->friskets));
  std::vector<std::string> const first = selection();
  auto recording = open_memory_writer(true);
  ASSERT_TRUE(invert_selection(true));
  EXPECT_TRUE(emptyqueue(&doc->friskets)) << "the paths are gone";
  EXPECT_EQ(doc->rectangle_selection, 0);
  std::vector<std::string> inverted = first;
  for (std::string& row : inverted)
    for (char& ch : row) ch = ch == 's' ? '.' : 's';
  EXPECT_EQ(selection(), inverted);
  // The rectangle's own bottom was 12. With the outside selected the bounds reach the last row,
  // 30, which shows they were worked out afresh and not carried over.
  EXPECT_EQ(doc->selection_bounds.bottom, 30) << "traced again over the page";
  ASSERT_TRUE(invert_selection(true));
  EXPECT_EQ(selection(), first);
  EXPECT_EQ(picturetest::print_stream(picturetest::bytes_of(*recording)),
            "invert_selection\ninvert_selection\n");
  undo(false);
  // One undo takes back the second inversion only, so the page shows the result of the first and
  // not the original rectangle.
  EXPECT_EQ(selection(), inverted) << "each inversion is its own step";
}

TEST_F(SelectionCommands, ACancelledInversionLeavesMaskAndHistoryAsTheyWere) {
  Rect const r{4, 5, 12, 30};
  ASSERT_TRUE(make_new_rect_selection(doc, &r, true));
  std::vector<std::string> const before = selection();
  static int calls = 0;
  // The static outlives the test, so it is reset here for a repeated run in the same process as
  // well as after each pass of the loop.
  calls = 0;
  // Returning true asks for a cancel. The first six calls let the work go on and the seventh stops
  // it, so the cancel comes after the inversion has begun and there is something to take back.
  picture_hooks().progress_fraction = [](float) { return ++calls == 7; };
  // The two passes reach the same end by different ways: with undo the step is rolled back,
  // without it the rows already inverted are inverted again. Neither may leave a frame on the undo
  // or redo stack or a recorded step.
  for (bool undoable : {true, false}) {
    auto const frames = stacks(doc);
    auto recording = open_memory_writer(true);
    EXPECT_FALSE(invert_selection(undoable)) << undoable;
    EXPECT_EQ(selection(), before) << (undoable ? "rolled back by undo" : "the rows done turned back");
    EXPECT_EQ(stacks(doc), frames) << undoable;
    EXPECT_TRUE(picturetest::bytes_of(*recording).empty());
    calls = 0;
  }
}

// Select All goes to the characters only when three things hold together: the text tool (13 here)
// is current, the current layer is a text layer, and that layer is selected.
TEST_F(SelectionCommands, SelectAllUnderTheTextToolSelectsTheTextLayersCharacters) {
  static CText* selected_text = nullptr;
  selected_text = nullptr;
  ScopedRestore keep_select(text_renderer_hooks().select_all);
  text_renderer_hooks().select_all = [](CText* text) { selected_text = text; };
  // A lambda without captures can still read a static, which lets the cases below change the tool
  // without setting the hook again.
  static short tool = 13;
  ScopedRestore keep_tool(selection_view_hooks().current_tool);
  selection_view_hooks().current_tool = [] { return tool; };
  text_cruiser item;
  item.selected = true;
  // Declared after item and so destroyed before it: the document gets its former layer back before
  // the text layer on the stack goes away.
  ScopedRestore keep_layer(doc->current_layer);
  doc->current_layer = &item;
  auto const frames = stacks(doc);
  canvas::main_buffer = doc;

  do_selection_all(false);
  EXPECT_EQ(selected_text, item.text) << "all of its characters";
  EXPECT_EQ(selection(), rect_rows(Rect{0, 0, 0, 0})) << "and no selection";
  EXPECT_EQ(stacks(doc), frames);

  struct Case {
    short tool;
    bool selected;
    char const* what;
  } const cases[] = {{1, true, "another tool"}, {13, false, "a text layer not selected"}};
  for (Case const& c : cases) {
    selected_text = nullptr;
    tool = c.tool;
    item.selected = c.selected;
    do_selection_all(false);
    EXPECT_EQ(selected_text, nullptr) << c.what;
    EXPECT_EQ(selection(), rect_rows(Rect{0, 0, 30, 40})) << c.what << ": the whole page instead";
    // Clears the page selection again, so that the next case has to make its own.
    do_selection_remove(doc);
  }
  // The initialiser of a static runs once, so a repeated run finds the value left here, and the
  // first half of the test needs 13.
  tool = 13;
}

TEST_F(SelectionCommands, ARevertedDocumentKeepsNoActiveSelection) {
  // The canvas hooks are kept before the marquee hooks are installed, so what the installation
  // changes in them lasts for this test only.
  ScopedHook keep(canvas_hooks(), canvas_hooks());
  app::install_marquee_hooks();
  Rect const r{4, 5, 12, 30};
  ASSERT_TRUE(make_new_rect_selection(doc, &r, false));
  ASSERT_EQ(doc->selection_active, 1);
  canvas::main_buffer = doc;
  // The revert hands back the same document object, so the checks below may go on reading through
  // doc. The selection has to be gone from its flags, drawing mode and paths.
  ASSERT_EQ(revert_picture(doc->height, doc->width, true), doc);
  EXPECT_EQ(doc->selection_active, 0);
  EXPECT_EQ(doc->drawing_mode(), 0);
  EXPECT_TRUE(emptyqueue(&doc->friskets));
}

TEST_F(SelectionCommands, WithoutARowTheInversionWarnsAndChangesNothing) {
  Rect const r{4, 5, 12, 30};
  ASSERT_TRUE(make_new_rect_selection(doc, &r, true));
  std::vector<std::string> const before = selection();
  static std::vector<short> alerts;
  ScopedRestore keep_alert(picture_hooks().stop_alert);
  picture_hooks().stop_alert = [](short id) { alerts.push_back(id); };
  ScopedRestore keep_memory(selection_memory().source);
  // Makes each request for selection memory fail, which stops the inversion for want of a row to
  // work in.
  selection_memory().source = [](std::size_t) -> void* { return nullptr; };
  for (bool undoable : {true, false}) {
    alerts.clear();
    auto const frames = stacks(doc);
    auto recording = open_memory_writer(true);
    EXPECT_FALSE(invert_selection(undoable)) << undoable;
    // Exactly one warning for each attempt. The list is cleared at the top of the loop, so a
    // second alert or one left from the first pass would show.
    EXPECT_EQ(alerts, std::vector<short>{11}) << undoable;
    EXPECT_EQ(selection(), before) << undoable;
    EXPECT_EQ(stacks(doc), frames) << undoable;
    EXPECT_TRUE(picturetest::bytes_of(*recording).empty());
  }
}

TEST_F(SelectionCommands, TheVisibleWindowIsSelectedUnlessTheViewIsRotated) {
  selection_view_hooks().visible_picture_rect = [](canvas*, Rect* out) {
    *out = Rect{-5, -10, 20, 25};
    return true;
  };
  // With the view rotated the command leaves the page alone, even though the hook would supply a
  // rectangle.
  doc->rotation = 0x10000;
  sel_window();
  EXPECT_EQ(selection(), rect_rows(Rect{0, 0, 0, 0}));
  doc->rotation = 0;
  sel_window();
  // The window runs from -5 to 20 and from -10 to 25, so it is 25 high and 35 wide. Moved to the
  // origin it becomes 0, 0, 25, 35; clipping it to the page would have given 0, 0, 20, 25.
  EXPECT_EQ(selection(), rect_rows(Rect{0, 0, 25, 35})) << "the window's size kept, moved onto the page";
  EXPECT_EQ(doc->rectangle_selection, 1);
}

// Opened in the script list, a rectangle selection shows its four sides and, when it was recorded
// with one, the style as three buttons.
TEST_F(SelectionCommands, ARectangleSelectionListsItsSidesAndStyle) {
  ScriptListRows listed;
  auto const& rows = ScriptListRows::rows();
  for (bool styled : {true, false}) {
    SCOPED_TRACE(styled);
    // Eight bytes of header come first, with the step's number, 25, in the first two and the
    // length of the whole step in the last. Four sides of two bytes, high byte first, make it 16
    // long; a style adds two more and makes it 18.
    Bytes token = {0, 25, 0, 0, 0, 0, 0, uint8_t(styled ? 18 : 16), 0, 1, 0, 2, 0, 30, 0, 40};
    if (styled) token.insert(token.end(), {0, 2});
    ASSERT_TRUE(ScriptListRows::describe(proc_rect_selection, token));
    ASSERT_EQ(rows.size(), styled ? 5u : 4u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(rows[size_t(i)].kind, kSlShort);
      // The sides follow the header directly, at offsets 8, 10, 12 and 14, which leaves 16 for the
      // style.
      EXPECT_EQ(rows[size_t(i)].offset, 8 + 2 * i);
      // The limits of the field are signed 16-bit values, hence the casts before comparing. The
      // lowest is -32767, not -32768.
      EXPECT_EQ(int16_t(rows[size_t(i)].first_extra), -32767);
      EXPECT_EQ(int16_t(rows[size_t(i)].second_extra), 32767);
    }
    if (styled) {
      EXPECT_EQ(rows[4].kind, kSlRadioButtons);
      EXPECT_EQ(rows[4].offset, 16);
      EXPECT_EQ(rows[4].first_extra, 430);
      EXPECT_EQ(rows[4].second_extra, 3);
    }
  }
  // Length 14 has room for three sides only, so the step is refused instead of being listed in
  // part.
  EXPECT_FALSE(
      ScriptListRows::describe(proc_rect_selection, Bytes{0, 25, 0, 0, 0, 0, 0, 14, 0, 1, 0, 2, 0, 3}))
      << "a length of neither form";
}

// Text that leaves out the style is stored with style 0, so it prints longer than it was typed.
// Trailing spaces are accepted, and "deselect" and "sel_none" stay two separate steps.
TEST_F(SelectionCommands, StepsParsePrintAndRefuseBadText) {
  struct Case {
    char const* line;
    char const* printed;
  } const cases[] = {
      {"rectangle_selection top 1 left 2 bottom 30 right 40 style 2",
       "rectangle_selection top 1 left 2 bottom 30 right 40 style 2\n"},
      {"rectangle_selection top 1 left 2 bottom 30 right 40",
       "rectangle_selection top 1 left 2 bottom 30 right 40 style 0\n"},
      {"show_marquee", "show_marquee\n"},
      {"hide_marquee", "hide_marquee\n"},
      {"deselect", "deselect\n"},
      {"sel_none", "sel_none\n"},
      {"invert_selection", "invert_selection\n"},
      {"transform_selection", "transform_selection\n"},
      {"remove_selection", "remove_selection\n"},
      {"remove_selection   ", "remove_selection\n"},
      {"reselect", "reselect\n"},
  };
  for (Case const& c : cases) {
    auto writer = open_memory_writer(false);
    ASSERT_TRUE(picturetest::parse_script_line(writer.get(), c.line)) << c.line;
    EXPECT_EQ(picturetest::print_stream(picturetest::bytes_of(*writer)), c.printed) << c.line;
  }
  // One fault for each kind of refusal: a side missing, 40000 beyond a signed 16-bit value, style
  // 3 above the highest of 2, and extra words after a complete step.
  for (char const* bad : {"rectangle_selection top 1 left 2 bottom 30",
                          "rectangle_selection top 1 left 2 bottom 30 right 40000",
                          "rectangle_selection top 1 left 2 bottom 30 right 40 style 3",
                          "rectangle_selection top 1 left 2 bottom 30 right 40 style 1 x", "sel_none now",
                          "remove_selection all", "reselect 1"}) {
    auto refused = open_memory_writer(false);
    EXPECT_FALSE(picturetest::parse_script_line(refused.get(), bad)) << bad;
    // A refused line must leave the writer empty, since half a step would spoil the stream for
    // whatever reads it.
    EXPECT_TRUE(picturetest::bytes_of(*refused).empty()) << bad;
  }
}

TEST_F(SelectionCommands, RemovingWithoutASelectionChangesAndRecordsNothing) {
  static int refreshed = 0;
  refreshed = 0;
  undo_hooks().update_cut_copy_paste_state = [] { ++refreshed; };
  auto const frames = stacks(doc);
  auto recording = open_memory_writer(true);
  do_selection_remove(doc);
  EXPECT_TRUE(picturetest::bytes_of(*recording).empty());
  EXPECT_EQ(stacks(doc), frames) << "no undo step";
  EXPECT_EQ(reselect_backup(doc), nullptr);
  // Counted before the second half of the test, which calls the command again.
  EXPECT_EQ(refreshed, 1) << "the cut, copy and paste state is refreshed all the same";

  Rect const r{2, 3, 10, 12};
  ASSERT_TRUE(make_new_rect_selection(doc, &r, false));
  do_selection_none(doc);
  auto after_deselect = open_memory_writer(true);
  do_selection_remove(doc);
  EXPECT_TRUE(picturetest::bytes_of(*after_deselect).empty()) << "a deselected selection is no selection";
  EXPECT_EQ(selection(), rect_rows(r)) << "its mask stays";
}

TEST_F(SelectionCommands, RemovingIsOneUndoStepThatBringsTheWholeSelectionBack) {
  Rect const r{4, 5, 12, 30};
  ASSERT_TRUE(make_new_rect_selection(doc, &r, true));
  ASSERT_FALSE(emptyqueue(&doc->friskets));
  auto const frames = stacks(doc);
  auto recording = open_memory_writer(true);
  do_selection_remove(doc);
  EXPECT_EQ(picturetest::print_stream(picturetest::bytes_of(*recording)), "remove_selection\n");
  // The pair holds the undo frames first and the redo frames second. A new step adds one to the
  // first and empties the second; the undo below moves it across, giving frames.first and 1.
  EXPECT_EQ(stacks(doc), std::make_pair(frames.first + 1, 0));
  EXPECT_EQ(selection(), rect_rows(Rect{0, 0, 0, 0})) << "the mask under the selection cleared";
  EXPECT_TRUE(emptyqueue(&doc->friskets));
  EXPECT_EQ(sides(doc->selection_bounds), sides(Rect{0, 0, 0, 0}));
  EXPECT_EQ(doc->selection_active, 0);
  EXPECT_EQ(doc->rectangle_selection, 0);
  EXPECT_EQ(doc->drawing_mode(), 0);

  undo(false);
  EXPECT_EQ(selection(), rect_rows(r)) << "one undo brings the mask back";
  EXPECT_FALSE(emptyqueue(&doc->friskets)) << "and the paths";
  EXPECT_EQ(sides(doc->selection_bounds), sides(r));
  EXPECT_EQ(doc->selection_active, 1);
  EXPECT_EQ(doc->rectangle_selection, 1);
  // The drawing mode comes back with the mask. It is 2 under a fresh rectangle and 0 once the
  // selection is removed.
  EXPECT_EQ(doc->drawing_mode(), 2);
  EXPECT_EQ(stacks(doc), std::make_pair(frames.first, 1));

  redo();
  EXPECT_EQ(selection(), rect_rows(Rect{0, 0, 0, 0})) << "redone: taken away again";
  EXPECT_TRUE(emptyqueue(&doc->friskets));
  EXPECT_EQ(sides(doc->selection_bounds), sides(Rect{0, 0, 0, 0}));
  EXPECT_EQ(doc->selection_active, 0);
  EXPECT_EQ(doc->rectangle_selection, 0);
}

TEST_F(SelectionCommands, TheRemovedSelectionIsKeptForReselect) {
  Rect const r{4, 5, 12, 30};
  ASSERT_TRUE(make_new_rect_selection(doc, &r, false));
  // A partly selected pixel keeps its exact mask byte in the copy.
  picturetest::set_pixel(doc, kColourPlane, 6, 7, 0x40808080);
  doc->mask_selection = 1;
  do_selection_remove(doc);
  frisket_backup* kept = reselect_backup(doc);
  ASSERT_NE(kept, nullptr);
  EXPECT_TRUE(kept->rectangle_selection);
  EXPECT_TRUE(kept->mask_selection);
  EXPECT_EQ(sides(kept->bounds), sides(r));
  // The copy made by a removal covers the bounds of the selection, not the page, so restoring it
  // writes mask bytes within r only.
  EXPECT_EQ(sides(kept->mask_rect), sides(r));
  EXPECT_TRUE(kept->can_reselect());
  EXPECT_FALSE(emptyqueue(&kept->paths));
  // Calls the copy directly, without the reselect command, so what comes back here is the work of
  // the copy itself.
  kept->restore();
  EXPECT_EQ(selection(), rect_rows(r));
  EXPECT_EQ(mask(6, 7), 0x40u);
  EXPECT_EQ(picturetest::get_pixel(doc, kColourPlane, 6, 7) & 0xFFFFFFu, 0x808080u) << "colours stay";
  EXPECT_FALSE(emptyqueue(&doc->friskets));
  EXPECT_EQ(sides(doc->selection_bounds), sides(r));

  Rect const s{0, 0, 3, 3};
  ASSERT_TRUE(make_new_rect_selection(doc, &s, false));
  do_selection_remove(doc);
  // Fetched again and not read through kept, because the second removal has put another copy in
  // its place.
  EXPECT_EQ(sides(reselect_backup(doc)->bounds), sides(s)) << "a new removal replaces the copy";
}

TEST_F(SelectionCommands, ReselectBringsTheRemovedSelectionBackAsOneUndoStep) {
  Rect const r{4, 5, 12, 30};
  ASSERT_TRUE(make_new_rect_selection(doc, &r, false));
  picturetest::set_pixel(doc, kColourPlane, 6, 7, 0x40808080);
  doc->mask_selection = 1;
  std::vector<std::string> const before = selection();
  do_selection_remove(doc);
  ASSERT_EQ(doc->selection_active, 0);

  // The second round shows that a copy is not used up by reselecting, undoing and redoing. Each
  // round ends with a removal, so both start from a page without a selection.
  for (int round = 0; round < 2; ++round) {
    auto const frames = stacks(doc);
    auto recording = open_memory_writer(true);
    do_selection_reselect(doc);
    EXPECT_EQ(picturetest::print_stream(picturetest::bytes_of(*recording)), "reselect\n") << round;
    EXPECT_EQ(selection(), before) << round;
    EXPECT_EQ(mask(6, 7), 0x40u) << "a partly selected pixel as it was";
    EXPECT_FALSE(emptyqueue(&doc->friskets)) << "the paths are back";
    EXPECT_EQ(sides(doc->selection_bounds), sides(r));
    EXPECT_EQ(doc->rectangle_selection, 1);
    EXPECT_EQ(doc->mask_selection, 1);
    EXPECT_EQ(doc->selection_active, 1);
    EXPECT_EQ(doc->drawing_mode(), 2);
    EXPECT_EQ(sides(doc->effect_rect), sides(r)) << "a rectangle is the working rectangle again";
    EXPECT_EQ(stacks(doc), std::make_pair(frames.first + 1, 0)) << "one step";

    undo(false);
    EXPECT_EQ(selection(), rect_rows(Rect{0, 0, 0, 0})) << "undone: taken away again";
    EXPECT_TRUE(emptyqueue(&doc->friskets));
    EXPECT_EQ(doc->selection_active, 0);
    EXPECT_EQ(doc->drawing_mode(), 0);
    redo();
    EXPECT_EQ(selection(), before) << "redone";
    EXPECT_EQ(doc->selection_active, 1);
    // Taken away once more: the same copy serves the next round.
    do_selection_remove(doc);
    ASSERT_NE(reselect_backup(doc), nullptr);
  }
}

TEST_F(SelectionCommands, ReselectUnderALimitingSelectionOnlyPutsTheCopyBack) {
  Rect const r{4, 5, 12, 30};
  ASSERT_TRUE(make_new_rect_selection(doc, &r, false));
  do_selection_remove(doc);
  // Another selection limits drawing meanwhile.
  Rect const s{0, 0, 3, 3};
  // s covers rows and columns 0 to 2 and r starts at row 4, column 5. As they do not touch, each
  // can be recognised in the mask afterwards.
  ASSERT_TRUE(make_new_rect_selection(doc, &s, false));
  // Turns the mode from the 2 of a fresh rectangle into 1. A reselect that set the mode as it does
  // on a free page would leave 2 and fail the check below.
  doc->draw_outside_selection = 0;
  auto recording = open_memory_writer(true);
  do_selection_reselect(doc);
  EXPECT_TRUE(picturetest::bytes_of(*recording).empty()) << "nothing recorded";
  EXPECT_EQ(doc->drawing_mode(), 1) << "the drawing mode stays";
  EXPECT_EQ(sides(doc->selection_bounds), sides(r)) << "the copy is back all the same";
  std::vector<std::string> expected = rect_rows(r);
  // The nine pixels of s remain because the copy writes only inside its own rectangle, so the mask
  // ends up as both selections together.
  for (int v = 0; v < 3; ++v)
    for (int h = 0; h < 3; ++h) expected[size_t(v)][size_t(h)] = 's';
  EXPECT_EQ(selection(), expected) << "mask bytes outside the copy's rectangle stay";
}

// A whole-document copy put back and made active: the mask, paths and flags return and the ants
// show, but drawing is not limited by it; under a selection that limits drawing only the copy
// returns.
TEST_F(SelectionCommands, RestoreAndActivateLeavesDrawingUnlimited) {
  Rect const r{4, 5, 12, 30};
  ASSERT_TRUE(make_new_rect_selection(doc, &r, false));
  std::vector<std::string> const before = selection();
  // Passing true copies the mask of the whole page instead of the selection's bounds. It is taken
  // before the removal, while there is still a selection to copy.
  frisket_backup kept(doc, true);
  EXPECT_EQ(sides(kept.mask_rect), sides(Rect{0, 0, doc->height, doc->width})) << "the whole document";
  do_selection_remove(doc);
  ASSERT_EQ(doc->selection_active, 0);
  // A value that neither the page nor r would give, so the check on the working rectangle passes
  // only if the activation sets it.
  doc->effect_rect = Rect{0, 0, 1, 1};
  auto const frames = stacks(doc);
  auto recording = open_memory_writer(true);
  kept.RestoreAndActivate();
  EXPECT_EQ(selection(), before);
  EXPECT_FALSE(emptyqueue(&doc->friskets));
  EXPECT_EQ(doc->selection_active, 1);
  EXPECT_EQ(doc->rectangle_selection, 1);
  EXPECT_EQ(doc->drawing_mode(), 0) << "drawing is not limited";
  EXPECT_EQ(sides(doc->effect_rect), sides(r)) << "a rectangle is the working rectangle again";
  EXPECT_TRUE(picturetest::bytes_of(*recording).empty()) << "nothing recorded";
  EXPECT_EQ(stacks(doc), frames) << "no undo step";

  Rect const s{0, 0, 3, 3};
  ASSERT_TRUE(make_new_rect_selection(doc, &s, false));
  ASSERT_EQ(doc->drawing_mode(), 2);
  doc->effect_rect = s;
  kept.RestoreAndActivate();
  // The nine pixels of s are gone: a copy of the whole page writes over all mask bytes, unlike the
  // copy of a removal, which leaves those outside its bounds.
  EXPECT_EQ(selection(), before) << "the copy covers the whole document";
  EXPECT_EQ(doc->drawing_mode(), 2) << "the limiting selection's mode stays";
  EXPECT_EQ(sides(doc->effect_rect), sides(s)) << "and its working rectangle";
}

TEST_F(SelectionCommands, ReselectWithNothingToBringBackDoesNothing) {
  auto const frames = stacks(doc);
  auto recording = open_memory_writer(true);
  do_selection_reselect(doc);
  EXPECT_TRUE(picturetest::bytes_of(*recording).empty());
  EXPECT_EQ(stacks(doc), frames) << "no undo step";
  EXPECT_EQ(doc->selection_active, 0);

  // A selection that is neither paths nor a mask leaves nothing to reselect.
  doc->selection_active = 1;
  // The flags and bounds are set by hand, with no path and no mask behind them. The removal still
  // keeps a copy, so a caller has to ask can_reselect() as well as test the pointer.
  doc->rectangle_selection = 1;
  doc->selection_bounds = Rect{1, 1, 5, 5};
  do_selection_remove(doc);
  ASSERT_NE(reselect_backup(doc), nullptr);
  EXPECT_FALSE(reselect_backup(doc)->can_reselect());
}

TEST_F(SelectionCommands, ARemoveStepPlaysOnTheCurrentDocument) {
  Rect const r{2, 3, 10, 12};
  ASSERT_TRUE(make_new_rect_selection(doc, &r, false));
  // A header alone: the step's number 0x0147 in the first two bytes and a length of 8, which
  // counts the header itself.
  Bytes const step{0x01, 0x47, 0, 0, 0, 0, 0, 8};
  EXPECT_EQ(picturetest::print_stream(step), "remove_selection\n");
  ASSERT_TRUE(picturetest::run_stream(step, kHandlerPlayBack));
  EXPECT_EQ(selection(), rect_rows(Rect{0, 0, 0, 0}));
  EXPECT_EQ(doc->selection_active, 0);
  undo(false);
  EXPECT_EQ(selection(), rect_rows(r)) << "played as its own undo step";
}

TEST_F(SelectionCommands, AnOlderRectangleStepPlaysAsANewRectangle) {
  // The 16-byte form, without a style. It prints without one too and plays as a new selection, so
  // recordings in this form keep working.
  Bytes const old_step{0, 25, 0, 0, 0, 0, 0, 16, 0, 2, 0, 3, 0, 10, 0, 12};
  EXPECT_EQ(picturetest::print_stream(old_step), "rectangle_selection top 2 left 3 bottom 10 right 12\n");
  ASSERT_TRUE(picturetest::run_stream(old_step, kHandlerPlayBack));
  EXPECT_EQ(selection(), rect_rows(Rect{2, 3, 10, 12}));
  EXPECT_EQ(doc->rectangle_selection, 1);
  // Style 1 adds. The top, 0xFFF0, is -16 and the bottom is 50, so rows 0 to 29 remain on the
  // page; columns 30 to 60 are cut to 30 to 39.
  Bytes const clipped{0, 25, 0, 0, 0, 0, 0, 18, 0xFF, 0xF0, 0, 30, 0, 50, 0, 60, 0, 1};
  ASSERT_TRUE(picturetest::run_stream(clipped, kHandlerPlayBack));
  std::vector<std::string> expected = rect_rows(Rect{2, 3, 10, 12});
  for (int v = 0; v < 30; ++v)
    for (int h = 30; h < 40; ++h) expected[size_t(v)][size_t(h)] = 's';
  EXPECT_EQ(selection(), expected) << "added, clipped to the page";
  // Length 12 holds two sides only. Playing it fails, as it fits neither 16 nor 18.
  Bytes const wrong_length{0, 25, 0, 0, 0, 0, 0, 12, 0, 2, 0, 3};
  EXPECT_FALSE(picturetest::run_stream(wrong_length, kHandlerPlayBack));
}

// Each command that changes the selection as a whole hands the read-out what it now shows: the
// page after Select All (still its rectangle once deselected: the rectangle flag stays), a played
// rectangle, the bounds of the paths once a rectangle is cut from it, the visible window.
TEST_F(SelectionCommands, TheCornerReadOutFollowsEveryWholeSelectionCommand) {
  static std::vector<std::vector<short>> shown;
  shown.clear();
  ScopedRestore<PaletteHooks> kept{palette_hooks()};
  palette_hooks().update_selection_rect_info = [](Rect r, bool tracking) {
    EXPECT_FALSE(tracking);
    // Collects each report, as one command may send several; the test compares the last one.
    shown.push_back(sides(r));
  };
  selection_view_hooks().visible_picture_rect = [](canvas*, Rect* out) {
    *out = Rect{-5, -10, 20, 25};
    return true;
  };
  struct Step {
    char const* what;
    void (*run)(canvas*);
    // The steps run in order on one document and build on each other: the deselection needs Select
    // All before it, and the cut needs the played rectangle.
    std::vector<short> last;
  } const steps[] = {
      {"select all", [](canvas*) { do_selection_all(false); }, {0, 0, 30, 40}},
      {"deselect", [](canvas* d) { do_selection_none(d); }, {0, 0, 30, 40}},
      {"a played rectangle",
       [](canvas*) {
         ASSERT_TRUE(picturetest::run_stream(Bytes{0, 25, 0, 0, 0, 0, 0, 18, 0, 2, 0, 3, 0, 10, 0, 12, 0, 0},
                                             kHandlerPlayBack));
       },
       {2, 3, 10, 12}},
      {"a played rectangle cut from it",
       [](canvas*) {
         // Style 2 cuts rows and columns 4 to 5 out of the middle of the selection. The hole
         // touches no edge, so the bounds of the paths stay 2, 3, 10, 12.
         ASSERT_TRUE(picturetest::run_stream(Bytes{0, 25, 0, 0, 0, 0, 0, 18, 0, 4, 0, 4, 0, 6, 0, 6, 0, 2},
                                             kHandlerPlayBack));
       },
       {2, 3, 10, 12}},
      {"the visible window", [](canvas*) { sel_window(); }, {0, 0, 25, 35}},
  };
  for (Step const& step : steps) {
    // Without this a command that reports nothing could pass on the report of the step before, as
    // the deselection expects the same sides as Select All.
    shown.clear();
    step.run(doc);
    ASSERT_FALSE(shown.empty()) << step.what << ": the read-out was not told";
    EXPECT_EQ(shown.back(), step.last) << step.what;
  }
}

}  // namespace
