// Effects ▸ Esoterica ▸ Maze… in the started program: its dialog (compared with a reviewed
// reference) refuses a seed of 0 with alert 578 and stays; OK draws a maze of pattern 3 with its
// way over a 24 x 24 selection as one undo step (the canvas compared with a reference at
// thickness 4 and at 5), Ctrl+Z takes it back, and Cancel changes nothing.
// JOT_WRITE_REFERENCES=1 writes the references anew.
#include <gtest/gtest.h>

#include <vector>

#include "InProcessProgram.h"
#include "MenuBarPointing.h"
#include "MenuChoose.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/menus/CommandBarMenus.h"
#include "effects/esoterica/Maze.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoFrame.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"
#include "platform/menus/Menu.h"

namespace {

using namespace inprocess;

std::vector<uint32_t> Pixels(canvas* doc) {
  std::vector<uint32_t> out;
  for (short y = 0; y < 48; ++y)
    for (short x = 0; x < 48; ++x) out.push_back(doc->color_db->GetPixel(y, x) & 0xFFFFFF);
  return out;
}

// The top-left 48 x 48 pixels of the canvas as a surface, four screen pixels to one.
platform::Surface Corner(canvas* doc) {
  platform::Surface s(192, 192);
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 192; ++x)
      s.row(y)[x] = 0xFF000000u | (doc->color_db->GetPixel(y / 4, x / 4) & 0xFFFFFF);
  s.markDirty();
  return s;
}

TEST(MazeProgram, TheDialogDrawsAPatternedMazeWithItsWayInOneUndoStep) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  platform::Menu* esoterica = GetMenuInfo("Submenu|Esoterica").menu;
  ASSERT_NE(esoterica, nullptr);
  ScopedRestore<MazeSettings> settings{maze_settings()};
  maze_settings() = MazeSettings{};
  doc->selection_active = 1;
  doc->rectangle_selection = 1;
  doc->effect_rect = Rect{12, 12, 36, 36};
  const std::vector<uint32_t> before = Pixels(doc);
  platform::DialogHost& dialogs = *program.context.dialogs;

  dialogs.script().push(platform::DialogAnswer::hit(2, kMazeDialog));
  ASSERT_TRUE(Choose(program, *esoterica, "MenuEsoterica|Maze"));
  EXPECT_EQ(Pixels(doc), before);
  EXPECT_EQ(top_undo_frame(doc), nullptr);

  struct Case {
    const char* thickness;
    const char* reference;
  } const cases[] = {{"4", "maze-thickness-4.png"}, {"5", "maze-thickness-5.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thickness);
    platform::Surface shown;
    platform::DialogAnswer answer;
    answer.templateId = kMazeDialog;
    if (c.reference == cases[0].reference) {
      // Patterned (number 3), the way shown, a seed of 0 refused first.
      answer.type(6, "0").type(7, c.thickness).thenHit(3);
      answer.thenLook([](platform::Dialog& d) { d.setItemText(4, "3"); });
      answer.thenHit(5).thenHit(1);
      answer.thenLook([&](platform::Dialog& d) {
        d.setItemText(6, "7");
        shown = program.Screen();
      });
    } else {
      answer.type(7, c.thickness);
    }
    answer.thenHit(1);
    dialogs.script().push(std::move(answer));
    if (c.reference == cases[0].reference)
      dialogs.script().push(platform::DialogAnswer::hit(1));  // alert 578
    ASSERT_TRUE(Choose(program, *esoterica, "MenuEsoterica|Maze"));
    EXPECT_TRUE(dialogs.script().empty());
    if (c.reference == cases[0].reference)
      referencescreens::ExpectLikeReference(shown, "maze-dialog.png", 24);
    EXPECT_TRUE(maze_settings().patterned);
    EXPECT_EQ(maze_settings().patnum, 2);
    EXPECT_EQ(maze_settings().dlog_seed, 7);
    referencescreens::ExpectLikeReference(Corner(doc), c.reference, 0);
    ASSERT_NE(top_undo_frame(doc), nullptr);
    EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextMaze);
    program.Key('z', platform::kControl);
    EXPECT_EQ(Pixels(doc), before);
  }
}

}  // namespace
