// The Auto-Painting card's colour choice on the underpainting's colour-scheme pop-up: item 1 the
// neutral style, items up to 14 the preset the item names (colour matching off), items past 14 a
// colour scheme with the neutral style; 0, or no pop-up yet, changes nothing. The pop-up shows the
// item chosen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autopaint/AutoPaintingColour.h"
#include "picture/hooks/PaletteHooks.h"
#include "platform/menus/Menu.h"

namespace {

using app::SetAutoPaintingColor;
using app::underpainting_colour_links;

class AutoPaintingColour : public ::testing::Test {
 protected:
  void SetUp() override {
    kept = underpainting_colour_links();
    for (int i = 1; i <= 20; ++i) menu.appendItem("Item " + std::to_string(i));
    popup.menu = &menu;
    popup.value = 3;
    current() = &popup;
    log().clear();
    app::UnderpaintingColourLinks& links = underpainting_colour_links();
    links.scheme_popup = [] { return current(); };
    links.set_scheme_number = [](short s) { log().push_back("number " + std::to_string(s)); };
    links.select_scheme = [](short s) { log().push_back("scheme " + std::to_string(s)); };
    links.set_style = [](short index, const std::string& name, bool refresh) {
      log().push_back("style " + std::to_string(index) + " " + name + (refresh ? " shown" : ""));
    };
  }
  void TearDown() override {
    underpainting_colour_links() = kept;
    current() = nullptr;
    log().clear();
  }
  static std::vector<std::string>& log() {
    static std::vector<std::string> calls;
    return calls;
  }
  static popup_record*& current() {
    static popup_record* record = nullptr;
    return record;
  }

  app::UnderpaintingColourLinks kept;
  platform::Menu menu{208, "Color Scheme"};
  popup_record popup{};
};

TEST_F(AutoPaintingColour, ItemsOneFourteenAndFifteen) {
  struct Case {
    short n;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {1, {"number 0", "scheme 0", "style 0 Item 1 shown"}},
      {2, {"number 0", "scheme 0", "style 1 Item 2 shown"}},
      {14, {"number 0", "scheme 0", "style 13 Item 14 shown"}},
      {15, {"style 0 Item 15", "scheme 1", "number 1"}},
      {20, {"style 0 Item 20", "scheme 6", "number 6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    log().clear();
    SetAutoPaintingColor(c.n);
    EXPECT_EQ(log(), c.calls);
    EXPECT_EQ(popup.value, c.n) << "the pop-up shows the item";
    for (short i = 1; i <= menu.itemCount(); ++i) EXPECT_EQ(menu.item(i)->checked, i == c.n) << i;
  }
}

TEST_F(AutoPaintingColour, NothingForItemZeroOrWithoutThePopup) {
  SetAutoPaintingColor(0);  // the card's first item, which reports 0
  EXPECT_TRUE(log().empty());
  EXPECT_EQ(popup.value, 3);
  current() = nullptr;
  SetAutoPaintingColor(15);
  EXPECT_TRUE(log().empty());
  underpainting_colour_links() = {};
  current() = &popup;
  SetAutoPaintingColor(15);  // no links: nothing to reach
  EXPECT_EQ(popup.value, 3);
}

}  // namespace
