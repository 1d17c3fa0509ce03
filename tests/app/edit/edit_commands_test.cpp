// Undo and Redo as commands: the keys reach them through the shipped key table and the command
// table, they reverse the document's pixels both ways, and their update functions enable them only
// when there is a step to take on a layer that may be written.
#include <gtest/gtest.h>

#include "EventBuilders.h"
#include "ShortcutTestSupport.h"
#include "app/hooks/WindowHooks.h"
#include "app/commands/CommandsMenuState.h"
#include "app/menus/CommandsTable.h"
#include "app/edit/EditCommands.h"
#include "app/MainDispatcher.h"
#include "docwindow/input/EditKey.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/undo_test_support.h"
#include "platform/menus/Menu.h"

namespace {

using namespace picturetest;

class EditCommandsTest : public UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    in_modal_menu_state = false;
  }
  std::vector<uint32_t> Pixels() { return snapshot(doc->plane(kColourPlane), doc->height, doc->width); }
  // A painted rectangle, saved for undo first as a tool does.
  void PaintStep(uint32_t version) {
    Rect r{40, 60, 140, 220};
    ASSERT_TRUE(save_for_undo(doc, &r, 7));
    paint(doc->plane(kColourPlane), kColourPlane, r, version);
    done_with_undo();
  }
  // The key's code is its unshifted character, as the platform reports it; `letter` is what was typed.
  bool Key(char32_t letter, std::uint16_t modifiers) {
    const std::uint32_t key = letter >= 'A' && letter <= 'Z' ? letter - 'A' + 'a' : letter;
    return document_key(KeyEvent(testevents::Key(key, modifiers, letter)));
  }

  ScopedShippedShortcuts shortcuts;
  ScopedEditKeyHooks keys{app::editKeyHooks()};
};

TEST_F(EditCommandsTest, ControlZUndoesAndControlShiftZRedoes) {
  const std::vector<uint32_t> blank = Pixels();
  PaintStep(1);
  const std::vector<uint32_t> first = Pixels();
  PaintStep(2);
  const std::vector<uint32_t> second = Pixels();
  ASSERT_NE(first, second);

  struct Step {
    char32_t letter;
    std::uint16_t modifiers;
    bool runs;
    const std::vector<uint32_t>& shows;
  } const steps[] = {
      {'z', platform::kControl, true, first},
      {'z', platform::kControl, true, blank},
      {'z', platform::kControl, false, blank},  // nothing left: disabled
      {'Z', platform::kControl | platform::kShift, true, first},
      {'Z', platform::kControl | platform::kShift, true, second},
      {'Z', platform::kControl | platform::kShift, false, second},
      {'z', platform::kControl, true, first},
  };
  int at = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(at++);
    EXPECT_EQ(Key(s.letter, s.modifiers), s.runs);
    EXPECT_TRUE(Pixels() == s.shows);
  }
}

TEST_F(EditCommandsTest, UpdateFunctionsFollowTheStacksTheLockAndTheModalState) {
  constexpr short kMenu = 3112;
  platform::Menu& menu =
      platform::MenuList::instance().insert(kMenu, "Edit", platform::MenuList::Placement::Bar);
  menu.appendItem("Undo");
  menu.appendItem("Redo");
  auto enabled = [&](CommandUpdate update, short item) {
    CMDUpdateParams params;
    params.flag = true;
    params.menuID = kMenu;
    params.item = item;
    update(params);
    return menu.isItemEnabled(item);
  };
  layer* l = add(doc, make_layer(0, 0, 100, 100, 0));

  struct Case {
    const char* what;
    int steps;   // painted
    int undone;  // of them
    bool locked;
    bool modal;
    bool document;
    bool undo, redo;
  } const cases[] = {
      {"nothing done", 0, 0, false, false, true, false, false},
      {"a step done", 1, 0, false, false, true, true, false},
      {"a step undone", 1, 1, false, false, true, false, true},
      {"one of two undone", 2, 1, false, false, true, true, true},
      // A step need not change the current layer: its lock leaves both on.
      {"current layer locked", 2, 1, true, false, true, true, true},
      {"a dialog is up", 2, 1, false, true, true, false, false},
      // Without a document no layer can be written: the rows are grey, so a shortcut runs nothing.
      {"no document", 0, 0, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    while (top_undo_frame(doc)) undo(true);
    for (int i = 0; i < c.steps; ++i) PaintStep(uint32_t(i + 1));
    for (int i = 0; i < c.undone; ++i) undo(false);
    doc->current_layer = l;
    l->flags = c.locked ? (l->flags | kCruiserLocked) : (l->flags & ~kCruiserLocked);
    ScopedHook<bool> modal{in_modal_menu_state, c.modal};
    canvas::main_buffer = c.document ? doc : nullptr;
    EXPECT_EQ(enabled(bound_command_update("CMDUndoUpdate"), 1), c.undo);
    EXPECT_EQ(enabled(bound_command_update("CMDRedoUpdate"), 2), c.redo);
    canvas::main_buffer = doc;
    doc->current_layer = nullptr;
  }
  platform::MenuList::instance().remove(kMenu);
}

}  // namespace
