// The colour-set palette's swatch list: the default colour set drawn with names and as a grid of
// swatches (compared with reviewed reference pictures), presses that load a swatch, store the
// current colour with Command and rename on a double press, the scroll bar's metrics and tool
// tips. Run with JOT_WRITE_REFERENCES=1 to write the pictures anew (then look at them).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DefaultColorSetFixture.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "TestPaths.h"
#include "colour/ColorSetHooks.h"
#include "colour/ColorSetView.h"
#include "colour/ColorSets.h"
#include "colour/ColourHooks.h"
#include "colour/CurrentColors.h"
#include "palettes/colorsets/ColorSetList.h"
#include "palettes/PaletteObj.h"
#include "platform/windows/Frame.h"
#include "raster/BrushState.h"

namespace {

using namespace palettes;

constexpr int kTolerance = 24;  // anti-aliased text

class ColorSetList : public DefaultColorSetFixture {
 protected:
  palette* p = nullptr;
  palette_obj list;

  void SetUp() override {
    DefaultColorSetFixture::SetUp();
    p = add(20, 20, 220, 180);
    list.palette = p;
    list.rect = Rect{0, 0, 161, 201};  // a 200 x 160 area inside the frame
  }
  void look(const std::string& name) {
    p->window->surface().fill(0xFFFF00FF);  // what the list does not paint shows up magenta
    Rect all = list.rect;
    draw_colorset_list(&list, &all);
    const platform::Point o = platform::contentOrigin(*p->window);
    platform::Surface shot(list.rect.right - list.rect.left, list.rect.bottom - list.rect.top);
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        shot.setPixel(x, y, p->window->surface().pixel(o.x + x, o.y + y));
    referencescreens::ExpectLikeReference(shot, name, kTolerance);
  }
  std::uint32_t at(int x, int y) {
    const platform::Point o = platform::contentOrigin(*p->window);
    return p->window->surface().pixel(o.x + x, o.y + y) & 0xFFFFFF;
  }
  void press(short h, short v, unsigned short modifiers = 0, long when = 1000) {
    CColorSetBuddy buddy(&list);
    buddy.OnHit(p->window, list.rect, Point{v, h}, when, modifiers);
  }
};

TEST_F(ColorSetList, TheDefaultSetWithNamesAndAsAGrid) {
  ASSERT_GT(color_count(), 20);
  color_set_view().swatch_select_index = 1;
  look("color-set-list-names.png");
  // One row per entry, 16 pixels high: the chip of entry 2 starts one pixel inside the list.
  EXPECT_EQ(at(5, 1 + 2 * 16 + 6), color_at(2)->color);

  ColorSetLayout& l = color_set_state().layout;
  l.textheight = 0;
  l.width = l.height = 20;
  l.spacing = 1;
  look("color-set-list-grid.png");
  // 10 swatches of 20 fit a row 200 wide: entry 13 is in row 1, column 3.
  EXPECT_EQ(at(1 + 3 * 20 + 8, 1 + 20 + 8), color_at(13)->color);
  EXPECT_EQ(at(1 + 3 * 20 + 19, 1 + 20 + 8), 0xFFFFFFu) << "the grid's line at the cell's right";
}

TEST_F(ColorSetList, PressesLoadStoreAndRename) {
  ColorSetLayout& l = color_set_state().layout;
  l.textheight = 0;
  l.width = l.height = 20;
  Rect all = list.rect;
  draw_colorset_list(&list, &all);
  press(1 + 2 * 20 + 5, 1 + 5);
  EXPECT_EQ(color_set_view().swatch_select_index, 2);
  EXPECT_EQ(colour_state.fore_rgb_color, color_at(2)->color) << "the swatch's colour is the edited colour";
  EXPECT_TRUE(renamed().empty());
  press(1 + 2 * 20 + 6, 1 + 6, 0, 1010);
  EXPECT_EQ(renamed(), std::vector<short>{2}) << "a double press renames";

  brush_.cur_color = 0x123456;
  press(1 + 5, 1 + 5, platform::kCommand, 2000);
  EXPECT_EQ(color_at(0)->color, 0x123456u) << "Command stores the current colour";
  EXPECT_TRUE(color_set_state().color_set_changes);

  // Right of the last full column: no entry.
  const uint32_t before = colour_state.fore_rgb_color;
  press(1 + 10 * 20 - 1 + 1, 5, 0, 3000);
  EXPECT_EQ(color_set_view().swatch_select_index, color_count());
  EXPECT_EQ(colour_state.fore_rgb_color, before);
}

TEST_F(ColorSetList, ScrollMetricsAndToolTips) {
  ColorSetLayout& l = color_set_state().layout;
  l.textheight = 0;
  l.width = l.height = 20;
  short minimum = -1, maximum = -1, value = -1, page = -1;
  colorset_scroll_metrics(nullptr, &minimum, &maximum, &value, &page);
  EXPECT_EQ(minimum, 0);
  EXPECT_EQ(maximum, short((color_count() + 9) / 10)) << "a 200 x 200 area without a list";
  EXPECT_EQ(page, 10);

  unsigned char text[256];
  ASSERT_TRUE(colorset_tool_tip(list.rect, Point{25, 45}, text));  // row 1, column 2
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), std::string(color_name(12)));
  color_set_view().swatch_row_scroll = 1;
  ASSERT_TRUE(colorset_tool_tip(list.rect, Point{5, 45}, text));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), std::string(color_name(12)));
  EXPECT_FALSE(colorset_tool_tip(list.rect, Point{150, 5}, text)) << "below the last entry";
  EXPECT_EQ(text[0], 0);

  // A tip names the entry a press there would take: cells start inside the list's frame, and
  // the strip right of the last full column holds none.
  color_set_view().swatch_row_scroll = 0;
  ASSERT_TRUE(colorset_tool_tip(list.rect, Point{5, 20}, text)) << "the last pixel of the first cell";
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), std::string(color_name(0)));
  l.width = 30;  // six columns of 30 in the 200-wide area leave a strip of 20
  EXPECT_FALSE(colorset_tool_tip(list.rect, Point{5, 1 + 6 * 30 + 5}, text))
      << "right of the last full column";
  EXPECT_EQ(text[0], 0);
}

}  // namespace
