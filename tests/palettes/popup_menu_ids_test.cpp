// A pop-up shows its own menu, never the menu-bar menu that took the same number: the menu bar's
// menus are numbered from 100 as they are built, while the brush controls' pop-ups name the
// expression menus 100, 102 and 533 by their legacy numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FloatingPalettes.h"
#include "TestPaths.h"
#include "framework/StringTable.h"
#include "palettes/controls/MenuControls.h"
#include "palettes/sliders/PaletteControls.h"
#include "platform/menus/Menu.h"

namespace {

using namespace palettes;
using platform::MenuList;

class PopupMenusBesideTheMenuBar : public FloatingPalettes {
 protected:
  Vonti::Tessary::Framework::String::Table texts;
  std::vector<short> listed_here;

  void SetUp() override {
    FloatingPalettes::SetUp();
    ASSERT_TRUE(texts.load(std::string(BinaryDir() + "/resources/locale/en/MenuStrings.xml")));
    // The menu bar as the program builds it: its menus took the numbers the pop-ups name.
    for (short id : {100, 101, 102, 533}) {
      ASSERT_EQ(MenuList::instance().find(id), nullptr) << "menu " << id << " left by another case";
      MenuList::instance().insert(id, "File", MenuList::Placement::Bar).appendItem("New…");
      listed_here.push_back(id);
    }
  }
  void TearDown() override {
    for (short id : listed_here) MenuList::instance().remove(id);
    FloatingPalettes::TearDown();
  }
  // Lists pop-up menu `number` as the program does at start-up, to be taken out again.
  platform::Menu* list(short number) {
    const short id = GetMenuIDFromMap(number);
    const bool listed_before = MenuList::instance().find(id) != nullptr;
    platform::Menu* menu = list_popup_menu(number, texts);
    if (menu && !listed_before) listed_here.push_back(id);
    return menu;
  }
  static std::string text(const menu_control& control) {
    unsigned char shown[256];
    control.GetString(shown);
    return std::string(reinterpret_cast<const char*>(shown + 1), shown[0]);
  }
};

TEST_F(PopupMenusBesideTheMenuBar, AnExpressionPopUpShowsItsKindsAndTheBarKeepsItsMenu) {
  palette* p = add(10, 30, 240, 60);
  const struct {
    short number;
    short items;
    const char* last;
  } cases[] = {
      {100, 10, "Random"},      // most properties
      {102, 11, "Sequential"},  // the three ranks
      {533, 10, "Random"},      // volume
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    ASSERT_NE(list(c.number), nullptr);
    popup_object popup(1, 0, p, nullptr, Rect{10, 10, 30, 200}, c.number, "Expression", "Set Expression",
                       "What drives it");
    ASSERT_NE(popup.find_menu(), nullptr);
    EXPECT_EQ(text(popup), "None") << "the pop-up shows the first kind, not the bar menu's item";
    EXPECT_EQ(popup.popup.menu->itemCount(), c.items);
    EXPECT_EQ(popup.popup.menu->item(c.items)->text, c.last);
    popup.SetShort(3, false);
    EXPECT_EQ(text(popup), "Pressure");
    // The bar's menu of that number is untouched: still there, unchecked, with its own item.
    const platform::Menu* bar = MenuList::instance().find(c.number);
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar, popup.popup.menu);
    EXPECT_EQ(bar->itemCount(), 1);
    EXPECT_EQ(bar->item(1)->text, "New…");
    EXPECT_FALSE(bar->isItemChecked(1));
  }
  const std::vector<platform::Menu*> shown = MenuList::instance().barMenus();
  EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](platform::Menu* m) { return m->title() == "File"; }),
            4)
      << "no pop-up menu joins the bar";
}

TEST_F(PopupMenusBesideTheMenuBar, ListingAPopUpMenuKeepsWhatHoldsItsIdAndSaysWhenAnotherMenuDoes) {
  // Listed twice: the same menu.
  platform::Menu* first = list(100);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->id(), GetMenuIDFromMap(100));
  EXPECT_EQ(list(100), first);
  // A number the map does not hold is listed under itself.
  platform::Menu* draw_to = list(172);
  ASSERT_NE(draw_to, nullptr);
  EXPECT_EQ(draw_to->id(), 172);
  EXPECT_EQ(draw_to->item(1)->text, "Colour");
  // Another menu at the id stays, and the pop-up menu is not listed.
  const short rank = GetMenuIDFromMap(102);
  ASSERT_EQ(MenuList::instance().find(rank), nullptr);
  MenuList::instance().insert(rank, "Something else", MenuList::Placement::Hierarchical).appendItem("Other");
  listed_here.push_back(rank);
  EXPECT_EQ(list_popup_menu(102, texts), nullptr);
  EXPECT_EQ(MenuList::instance().find(rank)->item(1)->text, "Other");
  // Texts without the menu: nothing listed.
  EXPECT_EQ(list_popup_menu(9999, texts), nullptr);
  EXPECT_EQ(MenuList::instance().find(9999), nullptr);
}

// The standard cards' pop-ups are made at start-up before their menus are listed: such a pop-up
// finds its menu once it is listed, so that it shows the kind the setting sends and a press drops
// the menu; made without it, it showed nothing and a press did nothing.
TEST_F(PopupMenusBesideTheMenuBar, APopUpMadeBeforeItsMenuIsListedFindsItAfterwards) {
  palette* p = add(10, 30, 240, 60);
  const short id = GetMenuIDFromMap(100);
  ASSERT_EQ(MenuList::instance().find(id), nullptr);
  popup_object popup(1, 0, p, nullptr, Rect{10, 10, 30, 200}, 100, "Expression", "Set Expression",
                     "What drives it");
  EXPECT_EQ(popup.popup.menu, nullptr);
  EXPECT_EQ(text(popup), "") << "nothing to show yet";
  ASSERT_NE(list(100), nullptr);
  EXPECT_EQ(text(popup), "None") << "shown from the menu listed since";
  popup.SetShort(3, false);  // the setting's value: kind 4
  ASSERT_NE(popup.popup.menu, nullptr);
  EXPECT_EQ(popup.popup.menu->id(), id);
  EXPECT_EQ(text(popup), "Pressure");
  EXPECT_TRUE(popup.popup.menu->isItemChecked(4)) << "the menu marks the kind shown";
  // Never the bar's menu of the legacy number.
  EXPECT_NE(popup.popup.menu, MenuList::instance().find(100));
}

}  // namespace
