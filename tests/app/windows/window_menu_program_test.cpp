// The Window menu of the program started in process: the items of palettes and cards the program
// has can be chosen, those of cards it does not have are grey; choosing Show Papers from the menu
// shows the Papers card and retitles the item.
#include <gtest/gtest.h>

#include "InProcessProgram.h"
#include "MenuBarPointing.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/MenuChoices.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "platform/menus/Menu.h"

namespace {

using namespace inprocess;
using menubar::ItemOf;

TEST(WindowMenuProgram, ItemsOfMissingCardsAreGreyAndPapersShows) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  platform::Menu* window = GetMenuInfo("MenuBar|Window").menu;
  ASSERT_NE(window, nullptr);
  UpdateMenuItems(*window);
  struct Case {
    const char* key;
    bool enabled;
  } const cases[] = {
      {"MenuWindow|ShowHide_Layers", true},        {"MenuWindow|ShowHide_Toolbox", true},
      {"MenuWindow|ShowHide_Papers", true},        {"MenuWindow|ShowHide_Gradients", true},
      {"MenuWindow|ShowHide_Color_Info", true},    {"MenuWindow|ShowHide_Size", true},
      {"MenuWindow|ShowHide_Angle", true},         {"MenuWindow|ShowHide_Rake", false},
      {"MenuWindow|ShowHide_Tracker", true},       {"MenuWindow|ShowHide_Channels", true},
      {"MenuWindow|ShowHide_Underpainting", true},
  };
  for (const Case& c : cases) {
    const short item = ItemOf(*window, c.key);
    ASSERT_GT(item, 0) << c.key;
    EXPECT_EQ(window->isItemEnabled(item), c.enabled) << c.key;
  }

  constexpr short kPapersCategory = 154;
  const bool shown = palettes::score_card_category_visible(kPapersCategory);
  const short papers = ItemOf(*window, "MenuWindow|ShowHide_Papers");
  EXPECT_EQ(window->item(papers)->text, shown ? "Hide Papers" : "Show Papers");
  do_menu((long(window->id()) << 16) | papers, 0, nullptr);
  program.Settle();
  EXPECT_NE(palettes::score_card_category_visible(kPapersCategory), shown) << "Window > Show Papers";
  UpdateMenuItems(*window);
  EXPECT_EQ(window->item(papers)->text, shown ? "Show Papers" : "Hide Papers");
}

}  // namespace
