// The saved palette layouts in the program started in process: Window ▸ Save Palette Layout asks
// for a name and adds the layout to Window ▸ Arrange Palettes; choosing it there puts the palette
// of cards back where it was saved and checks it, the standard item puts it back where a first run
// shows it; Delete Palette Layout takes a layout away from the menu.
#include <gtest/gtest.h>

#include <string>

#include "CardPalettePointing.h"
#include "InProcessProgram.h"
#include "MenuBarPointing.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/MenuChoices.h"
#include "app/dialogs/PaletteLayoutDialogs.h"
#include "app/hooks/PaletteLayoutHooks.h"
#include "platform/dialogs/Dialog.h"
#include "platform/controls/ListView.h"
#include "platform/menus/Menu.h"

namespace {

using namespace inprocess;
using menubar::ItemOf;

class PaletteLayoutsProgram : public ::testing::Test {
 protected:
  void Choose(platform::Menu& menu, short item) {
    do_menu((long(menu.id()) << 16) | item, 0, nullptr);
    program.Settle();
  }
  platform::Point Where() {
    const std::vector<palettes::palette*> shown = cardpalettes::Shown();
    if (shown.size() != 1) return {-1, -1};
    return {shown[0]->window->bounds().x, shown[0]->window->bounds().y};
  }

  Program program{kScreenWidth, kScreenHeight, nullptr, ColourWheel::kAsStarted, CardPalettes::kAsStarted};
  platform::Menu* window = GetMenuInfo("MenuBar|Window").menu;
  platform::Menu* layouts = app::palette_layout_menu();
};

TEST_F(PaletteLayoutsProgram, SavedLayoutsAreChosenFromArrangePalettesAndDeleted) {
  ASSERT_TRUE(program.started) << program.failure;
  ASSERT_NE(window, nullptr);
  ASSERT_NE(layouts, nullptr) << "Window ▸ Arrange Palettes";
  ASSERT_GT(ItemOf(*window, app::kArrangePalettesKey), 0);
  ASSERT_EQ(layouts->itemCount(), 1);
  EXPECT_EQ(layouts->item(1)->text, "Default Palette Layout");
  EXPECT_TRUE(layouts->isItemChecked(1));
  ASSERT_EQ(cardpalettes::Shown().size(), 1u);
  const platform::Point first_run = Where();

  // Saved under a typed name, with the palette moved first.
  cardpalettes::Shown()[0]->window->moveTo({60, 70});
  platform::DialogHost& host = *program.context.dialogs;
  host.script().push(platform::DialogAnswer::hit(1, kPaletteNameDialog).type(3, "Evening"));
  Choose(*window, ItemOf(*window, "MenuWindow|Save_Layout"));
  ASSERT_EQ(layouts->itemCount(), 2);
  EXPECT_EQ(layouts->item(2)->text, "Evening");
  UpdateMenuItems(*layouts);
  EXPECT_TRUE(layouts->isItemEnabled(2)) << "the layout's item runs a command";

  // Chosen from the menu: the palette goes back where it was saved.
  cardpalettes::Shown()[0]->window->moveTo({200, 150});
  Choose(*layouts, 2);
  EXPECT_EQ(Where().x, 60);
  EXPECT_EQ(Where().y, 70);
  EXPECT_TRUE(layouts->isItemChecked(2));
  EXPECT_FALSE(layouts->isItemChecked(1));
  // The standard item: where a first run shows it.
  Choose(*layouts, 1);
  EXPECT_EQ(Where().x, first_run.x);
  EXPECT_EQ(Where().y, first_run.y);
  EXPECT_TRUE(layouts->isItemChecked(1));

  // Cancelling the delete dialog keeps the layout; choosing its row and OK deletes it.
  host.script().push(platform::DialogAnswer::hit(2, kRemovePaletteLayoutDialog));
  Choose(*window, ItemOf(*window, "MenuWindow|Delete_Layout"));
  EXPECT_EQ(layouts->itemCount(), 2);
  platform::DialogAnswer answer;
  answer.templateId = kRemovePaletteLayoutDialog;
  answer.thenLook([&](platform::Dialog& d) {
    const platform::Rect c = d.contentBounds(), r = d.itemRect(4);
    platform::Event down = Program::Pointer(
        platform::EventType::MouseDown, {c.x + r.x + 30, c.y + r.y + platform::ListView::kHeaderHeight + 9});
    platform::Event up = Program::Pointer(platform::EventType::MouseUp, down.where);
    program.backend().events().post(down);
    program.backend().events().post(up);
  });
  answer.thenHit(1);
  host.script().push(answer);
  Choose(*window, ItemOf(*window, "MenuWindow|Delete_Layout"));
  EXPECT_EQ(layouts->itemCount(), 1);
  EXPECT_TRUE(host.script().empty());
}

}  // namespace
