// On the program started in process, the brush controls' pop-up menus and the menu bar's menus
// keep apart: a pop-up naming an expression menu shows the expression kinds, not the File menu
// that the bar built under the same number, and the bar keeps its menus.
#include <gtest/gtest.h>

#include <string>

#include "InProcessProgram.h"
#include "app/menus/CommandBarMenus.h"
#include "brushlibrary/settings/BrushExpressionSettings.h"
#include "palettes/UpdateTable.h"
#include "palettes/controls/MenuControls.h"
#include "picture/hooks/PaletteHooks.h"
#include "platform/menus/Menu.h"

namespace {

using namespace inprocess;

std::string shown(const palettes::menu_control& control) {
  unsigned char text[256];
  control.GetString(text);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

TEST(BrushPopupMenusProgram, APopUpShowsItsOwnMenuBesideTheMenuBar) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  platform::Menu* file = GetMenuInfo("MenuBar|File").menu;
  ASSERT_NE(file, nullptr);
  const struct {
    short number;
    short items;
    const char* first;
  } cases[] = {
      {100, 10, "None"},                    // the expressions
      {102, 11, "None"},                    // the ranks
      {533, 10, "None"},                    // volume
      {172, 3, "Colour"},                   // impasto draw-to
      {2160, 5, "Uniform"},                 // impasto depth method
      {2161, 9, "Ink Plus Colour"},         // liquid ink type
      {192, 10, "Build-up"},                // the methods
      {2150, 5, "Soft"},                    // the build-up method's submethods
      {2170, 27, "Circular"},               // the dab types
      {2171, 4, "Single"},                  // the stroke types
      {2172, 6, "Colour"},                  // the colour sources
      {2162, 4, "Hue, Saturation, Value"},  // colour variability type
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    palettes::popup_object popup(1, 0, nullptr, nullptr, Rect{0, 0, 20, 180}, c.number, "Test", "", "");
    ASSERT_NE(popup.find_menu(), nullptr);
    EXPECT_EQ(shown(popup), c.first);
    EXPECT_EQ(popup.popup.menu->itemCount(), c.items);
    for (const auto& [key, info] : g_menuMap) EXPECT_NE(info.menu, popup.popup.menu) << key;
  }
  // The bar's File menu is still first in the bar, under its own id, with its own items.
  EXPECT_EQ(platform::MenuList::instance().barMenus().front(), file);
  EXPECT_EQ(platform::MenuList::instance().find(file->id()), file);
  EXPECT_NE(file->item(1)->text, "None");
}

// The cards' pop-ups find their menus when first read or drawn: a value their category sends
// before then (a brush chosen, a script's setting) is the item they check and show once they do.
TEST(BrushPopupMenusProgram, AValueSentBeforeAPopUpFindsItsMenuIsTheItemItShows) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  const auto rows = brush_expression_popups();
  ASSERT_GE(rows.size(), 3u);
  const struct {
    const BrushExpressionPopup& row;
    short value;
  } cases[] = {{rows[0], 3}, {rows[1], 1}, {rows[2], 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row.property);
    palette_update_short(c.row.popup_category, c.value, false);
    auto* control = dynamic_cast<palettes::menu_control*>(palettes::get_popup_object(c.row.popup_category));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetShort(), c.value);
    const std::string text = shown(*control);
    platform::Menu* menu = control->find_menu();
    ASSERT_NE(menu, nullptr);
    const short item = short(c.value + 1);
    EXPECT_TRUE(menu->isItemChecked(item));
    EXPECT_EQ(text, menu->item(item)->text);
    EXPECT_FALSE(text.empty());
  }
}

}  // namespace
