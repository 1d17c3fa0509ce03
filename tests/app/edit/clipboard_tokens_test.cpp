// The clipboard's script lines: "cut", "copy", "paste" (bare, or at a left and top) and "clear"
// parsed into their tokens and printed back, and played back: each runs its operation again and
// is recorded only when it did something.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shapes/pathedit/PathEditTokens.h"
#include "ScopedRestore.h"
#include "app/edit/ClipboardTokens.h"
#include "app/edit/ClipboardHooks.h"
#include "docwindow/input/EditWindowTokens.h"
#include "docwindow/tools/ToolSelector.h"
#include "documents/DocumentsHooks.h"
#include "documents/opening/ReadFile.h"
#include "picture/hooks/ScopedHook.h"
#include "documents/Clipboard.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "picture/picture_test_support.h"
#include "scripting/script_stream_support.h"
#include "picture/undo_test_support.h"
#include "scripting/tokens/ScriptRegistry.h"

namespace {

using namespace picturetest;

Bytes Parsed(const std::string& line) {
  auto stream = open_memory_writer(false);
  if (!parse_script_line(stream.get(), line)) return {};
  return bytes_of(*stream);
}

class ClipboardTokens : public UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    ASSERT_TRUE(initialize_scripts(clipboard_script_handlers()));
    canvas::main_buffer = doc;
  }
  void TearDown() override {
    dispose_scrap();
    UndoTest::TearDown();
  }
  void SelectRectangle(Rect r) {
    doc->selection_active = true;
    doc->rectangle_selection = 1;
    doc->effect_rect = r;
  }
  // What playing the line back recorded.
  Bytes Played(const std::string& line) {
    SessionChannelPtr recording = open_memory_writer(true);
    EXPECT_TRUE(run_stream(Parsed(line), kHandlerPlayBack)) << line;
    return bytes_of(*recording);
  }

  ScopedRestore<ClipboardState> scrap{clipboard_state};
};

TEST_F(ClipboardTokens, LinesParseIntoTheirTokensAndPrintBack) {
  struct Case {
    const char* line;
    Bytes bytes;
    const char* printed;
  } const cases[] = {
      {"cut", {0, 37, 0, 0, 0, 0, 0, 8}, "cut\n"},
      {"copy", {0, 38, 0, 0, 0, 0, 0, 8}, "copy\n"},
      {"clear", {0, 41, 0, 0, 0, 0, 0, 8}, "clear\n"},
      {"paste", {0, 39, 0, 0, 0, 0, 0, 8}, "paste\n"},
      {"paste_into_new_picture", {0, 40, 0, 1, 0, 0, 0, 8}, "paste_into_new_picture\n"},
      {"paste left 5 top -7", {0, 39, 0, 0, 0, 0, 0, 12, 0, 5, 0xFF, 0xF9}, "paste left 5 top -7\n"},
      // Kept within -32000..32000.
      {"paste left 40000 top -40000",
       {0, 39, 0, 0, 0, 0, 0, 12, 0x7D, 0x00, 0x83, 0x00},
       "paste left 32000 top -32000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Bytes bytes = Parsed(c.line);
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_EQ(print_stream(bytes), c.printed);
  }
  for (const char* bad : {"cut now", "paste_into_new_picture 1", "copy 1", "paste left 5",
                          "paste top 5 left 5", "paste left 5 top 7 8"})
    EXPECT_TRUE(Parsed(bad).empty()) << bad;
}

TEST_F(ClipboardTokens, PlayingBackRunsTheOperationAndRecordsWhatItDid) {
  EXPECT_TRUE(Played("copy").empty()) << "nothing selected: nothing copied, nothing recorded";
  EXPECT_EQ(clipboard_state.scrap_cruiser, nullptr);
  SelectRectangle({10, 20, 30, 60});
  EXPECT_EQ(Played("copy"), (Bytes{0, 38, 0, 0, 0, 0, 0, 8}));
  ASSERT_NE(clipboard_state.scrap_cruiser, nullptr);
  // A positioned paste goes where it says, and is recorded there.
  EXPECT_EQ(Played("paste left 5 top 7"), (Bytes{0, 39, 0, 0, 0, 0, 0, 12, 0, 5, 0, 7}));
  cruiser* pasted = doc->current_layer;
  ASSERT_NE(pasted, nullptr);
  // Its first pixel there, wherever the layer keeps its content in its stores.
  EXPECT_EQ(pasted->bounds.left, 5);
  EXPECT_EQ(pasted->bounds.top, 7);
  EXPECT_EQ(pasted->bounds.left - pasted->origin_h, static_cast<layer*>(pasted)->content_left);
  // A bare paste is centred on the view and recorded with the place it took.
  doc->picture_center[0] = 100 << 16;
  doc->picture_center[1] = 50 << 16;
  EXPECT_EQ(Played("paste"), (Bytes{0, 39, 0, 0, 0, 0, 0, 12, 0, 80, 0, 40}));
  // Clearing the canvas's selection is no step of its own; clearing a layer's is.
  doc->current_layer = nullptr;
  EXPECT_TRUE(Played("clear").empty());
  SelectRectangle({0, 0, 10, 10});
  doc->current_layer = pasted;
  EXPECT_EQ(Played("clear"), (Bytes{0, 41, 0, 0, 0, 0, 0, 8}));
  EXPECT_EQ(Played("cut"), (Bytes{0, 37, 0, 0, 0, 0, 0, 8}));
}

TEST_F(ClipboardTokens, PasteIntoNewPictureMakesAWindowedDocumentAndIsRecorded) {
  static std::vector<canvas*> shown;
  shown.clear();
  ScopedHook<bool (*)(canvas*)> window{open_file_hooks().make_edit_window, [](canvas* made) {
                                         shown.push_back(made);
                                         return true;
                                       }};
  EXPECT_TRUE(Played("paste_into_new_picture").empty()) << "no scrap: no document";
  EXPECT_TRUE(shown.empty());
  SelectRectangle({10, 20, 30, 60});
  ASSERT_TRUE(copy());
  EXPECT_EQ(Played("paste_into_new_picture"), (Bytes{0, 40, 0, 1, 0, 0, 0, 8}));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->width, 40);
  EXPECT_EQ(shown[0]->height, 20);
  EXPECT_TRUE(shown[0]->changed);
  {
    ScopedHook<bool (*)(canvas*)> refused{open_file_hooks().make_edit_window, [](canvas* made) {
                                            dispose_picture(made);
                                            return false;
                                          }};
    EXPECT_TRUE(Played("paste_into_new_picture").empty()) << "no window: nothing recorded";
  }
  for (canvas* made : shown) dispose_picture(made);
}

// Clear without a selection: a shape layer goes as Backspace deletes it, recorded as Backspace
// alone (a "clear" as well would delete a second layer on playback); the tools that edit points or
// paths, which keep none yet, leave it; any other layer stays and nothing is recorded.
TEST_F(ClipboardTokens, ClearOnAShapeLayerDoesWhatTheToolDoes) {
  ScopedHook shapeClear{documents_hooks().clear_shape_layer, app::clear_shape_layer_by_tool};
  Bytes backspace;
  {
    SessionChannelPtr recording = open_memory_writer(true);
    rec_backspace(false);
    backspace = bytes_of(*recording);
  }
  ASSERT_FALSE(backspace.empty());
  Bytes cut;
  {
    SessionChannelPtr recording = open_memory_writer(true);
    rec_delete_control_points(true);
    cut = bytes_of(*recording);
  }
  class StillTool : public CTool {};
  struct Case {
    short tool;
    bool shapeLayer;
    bool deleted;
    bool cuts = false;  // the tool's own step: the selected points cut out
  } const cases[] = {
      {1, true, true},          // the brush
      {13, true, true},         // the text tool
      {9, true, false},         // the pen: the last point drawn, none kept
      {14, true, false, true},  // direct selection: the selected points (none here) cut out
      {8, true, false},         // the path adjuster: the paths
      {1, false, false},        // an image layer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tool " << c.tool << (c.shapeLayer ? " shape" : " image"));
    auto tool = std::make_unique<StillTool>();
    tool->SetToolId(c.tool);
    CToolSelector::Instance().SwapCurrentTool(std::move(tool));
    cruiser* item = c.shapeLayer ? static_cast<cruiser*>(new shape) : make_layer(0, 0, 10, 10, 0);
    item->bounds = {0, 0, 10, 10};
    item->selected = true;
    add(doc, item);
    doc->current_layer = item;
    EXPECT_EQ(Played("clear"), c.deleted ? backspace : c.cuts ? cut : Bytes{});
    const bool stillThere = countqueue(&doc->members) == 1;
    EXPECT_EQ(stillThere, !c.deleted);
    if (stillThere) {
      remqueue(item);
      dispose_cruiser(item);
    }
    doc->current_layer = nullptr;
  }
  CToolSelector::Instance().SwapCurrentTool(nullptr);
}

}  // namespace
