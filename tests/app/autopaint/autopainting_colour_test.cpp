// The Auto-Painting card's colour choice on the underpainting's colour-scheme pop-up: choice 1 the
// neutral style, choices up to 14 the saved preset before it (colour matching off; the neutral
// style when there is none), choices past 14 a colour scheme with the neutral style; 0, or no
// pop-up yet, changes nothing. The pop-up, no colour matching then the schemes, shows the scheme.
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
    // Twelve saved presets.
    links.preset_name = [](short k) { return k <= 12 ? "Preset " + std::to_string(k) : std::string(); };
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
    short shown;  // the underpainting's pop-up then
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {1, 1, {"number 0", "scheme 0", "style 0  shown"}},
      {2, 1, {"number 0", "scheme 0", "style 1 Preset 1 shown"}},
      {13, 1, {"number 0", "scheme 0", "style 12 Preset 12 shown"}},
      {14, 1, {"number 0", "scheme 0", "style 0  shown"}},  // no thirteenth preset
      {15, 2, {"style 0 ", "scheme 1", "number 1"}},
      {20, 7, {"style 0 ", "scheme 6", "number 6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    log().clear();
    SetAutoPaintingColor(c.n);
    EXPECT_EQ(log(), c.calls);
    EXPECT_EQ(popup.value, c.shown) << "the pop-up shows the scheme";
    for (short i = 1; i <= menu.itemCount(); ++i) EXPECT_EQ(menu.item(i)->checked, i == c.shown) << i;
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
