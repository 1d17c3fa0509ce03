// The shipped key table on the program started in process: the edit shortcuts and Quit reach
// their commands; a key whose command is not built does nothing.
#include <gtest/gtest.h>

#include "InProcessProgram.h"
#include "ScopedRestore.h"
#include "app/core/CommandsShortcuts.h"
#include "app/menus/CommandsTable.h"
#include "docwindow/brushtool/BrushTool.h"
#include "docwindow/Documents.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/events/ShortcutKeys.h"
#include "resources/ResourceIds.h"
#include "selection/SelectionCommands.h"

namespace {

using namespace inprocess;

TEST(ShortcutProgram, UndoRedoAndQuitGoThroughTheKeyTable) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  EXPECT_EQ(CSCKManager::CurrentTableName(), "MainShortcutKeyTable");
  const platform::Surface blank = program.Screen();
  program.Stroke(StrokeEvents(program, strokepath::Path(), false));
  const platform::Surface painted = program.Screen();
  const std::size_t stroke = platform::countDifferingPixels(blank, painted, 0);
  ASSERT_GT(stroke, 200u);
  // The screen is the blank page again (or the painted one) but for a few pixels of its frame.
  const auto near = [&](const platform::Surface& expected) {
    return platform::countDifferingPixels(expected, program.Screen(), 0) < stroke / 10;
  };
  program.Key('z', platform::kControl);
  EXPECT_TRUE(near(blank)) << "Ctrl+Z undoes";
  program.Deliver(testevents::Key('z', platform::kControl | platform::kShift, U'Z'));
  EXPECT_TRUE(near(painted)) << "Ctrl+Shift+Z redoes";
  program.Key('q', 0);  // an unmodified letter without a tool of its own
  EXPECT_TRUE(near(painted));

  // A bound key whose command the program does not have yet does nothing.
  const std::uint32_t code = 0x0100006E;  // Ctrl+N, New
  ASSERT_EQ(CSCKManager::GetSCKGuid(code), "MenuFile|New");
  if (!get_handler("MenuFile|New")) {
    program.Key('n', platform::kControl);
    EXPECT_FALSE(gDoneTessary);
  }
  // Quitting asks about the changed page; Discard ends the run.
  program.context.dialogs->script().push(platform::DialogAnswer::hit(1, resources::kAlrtUnsavedChanges));
  program.Key('q', platform::kControl);
  EXPECT_TRUE(gDoneTessary);
}

// The arrow keys over a new layer at 100 %: a nudge is a pixel, Shift ten; a held key's repeats
// are one step with its press, undone at once; Delete takes the layer.
TEST(ShortcutProgram, ArrowKeysNudgeALayerAndDeleteTakesIt) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  ASSERT_EQ(execute_command("MenuLayers|New_Layer", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  cruiser* l = doc->current_layer;
  ASSERT_NE(l, nullptr);
  zoom_window(0x10000, doc->edit_area, nullptr);
  const short h = l->origin_h, v = l->origin_v;
  program.Deliver(testevents::Key(platform::kKeyArrowRight, 0, 0));
  program.Deliver(testevents::Key(platform::kKeyArrowRight, 0, 0, platform::EventType::AutoKey));
  program.Deliver(testevents::Key(platform::kKeyArrowRight, 0, 0, platform::EventType::AutoKey));
  program.Deliver(testevents::Key(platform::kKeyArrowDown, platform::kShift, 0));
  program.Settle();
  EXPECT_EQ(l->origin_h - h, 3);
  EXPECT_EQ(l->origin_v - v, 10);
  program.Key('z', platform::kControl);
  EXPECT_EQ(std::make_pair(l->origin_h - h, l->origin_v - v), std::make_pair(3, 0));
  program.Key('z', platform::kControl);
  EXPECT_EQ(std::make_pair(l->origin_h - h, l->origin_v - v), std::make_pair(0, 0));
  program.Deliver(testevents::Key(platform::kKeyDelete, 0, 0x7F));
  program.Settle();
  EXPECT_EQ(doc->current_layer, nullptr);
  EXPECT_FALSE(doc->has_members());
}

}  // namespace

namespace {

// Five plain letters pick tools (V the brush drawing straight segments), the keypad's + and -
// zoom, and the top row's 1 to 3 keys under a layout that gives them no digits choose the
// selection drawing mode; with their digits they stay shortcut keys.
TEST(ShortcutProgram, ToolLettersTheKeypadAndTheTopRowKeys) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  ScopedRestore<BrushStrokeState> strokeState{brush_stroke_state()};
  struct ToolCase {
    char letter;
    short tool;
    bool straightLine;
  } const tools[] = {{'h', 30, false}, {'z', 29, false}, {'r', 31, false}, {'v', 1, true}, {'b', 1, false}};
  for (const ToolCase& c : tools) {
    program.Key(c.letter, 0);
    EXPECT_EQ(CToolSelector::CurrentTool(), c.tool) << c.letter;
    EXPECT_EQ(brush_stroke_state().straightLine, c.straightLine) << c.letter;
  }

  const int32_t zoom = doc->zoom;
  program.Deliver(testevents::Key('+', 0, U'+'));
  EXPECT_GT(doc->zoom, zoom) << "keypad +";
  program.Deliver(testevents::Key('-', 0, U'-'));
  EXPECT_EQ(doc->zoom, zoom) << "keypad -";

  struct RowCase {
    std::uint32_t key;     // the top row's keys under a layout without their digits come by place
    char32_t character;    // what the layout gives the key
    bool limits, outside;  // the drawing mode afterwards
  } const rows[] = {
      {platform::PlaceKey(platform::kVirtualKeyTopRow3), U'\"', true, true},
      {platform::PlaceKey(platform::kVirtualKeyTopRow1), U'&', false, true},
      {'2', U'2', false, true},  // a digit: no mode, and no command either
      {platform::PlaceKey(platform::kVirtualKeyTopRow2), U'\xe9', true, false},
      {'4', U'4', true, false},
  };
  for (const RowCase& c : rows) {
    program.Deliver(testevents::Key(c.key, 0, c.character));
    EXPECT_EQ(bool(doc->selection_limits_drawing), c.limits) << std::uint32_t(c.character);
    EXPECT_EQ(bool(doc->draw_outside_selection), c.outside) << std::uint32_t(c.character);
  }
  external_set_pencil(0);
}

}  // namespace
