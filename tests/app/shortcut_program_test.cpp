// The shipped key table on the program started in process: the edit shortcuts and Quit reach
// their commands; a key whose command is not built does nothing.
#include <gtest/gtest.h>

#include "InProcessProgram.h"
#include "app/CommandsShortcuts.h"
#include "app/CommandsTable.h"
#include "docwindow/Documents.h"
#include "docwindow/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "platform/DialogHost.h"
#include "platform/DialogRecorder.h"
#include "platform/ImageCompare.h"
#include "resources/ResourceIds.h"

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
  program.Key('z', 0);  // an unmodified letter is the tools'
  EXPECT_TRUE(near(painted));

  // A bound key whose command the program does not have yet does nothing.
  const std::uint32_t code = 0x0100006E;  // Ctrl+N, New
  ASSERT_EQ(CSCKManager::GetSCKGuid(code), "MenuFile|New");
  if (!get_handler("MenuFile|New")) {
    program.Key('n', platform::kControl);
    EXPECT_FALSE(gDoneTessary);
  }
  // Quitting asks about the changed page; Discard ends the run.
  program.context.dialogs->script().push(platform::DialogAnswer::hit(1, resources::kAlrtDiscardChanges));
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
