// The colour-set window: the list's layout for a screen and a set, what a press on each item does
// (load, Option-store, double-press rename, nothing off the swatches), showing and hiding it, the
// rebuild after a layout change, and the default set drawn in it (a reviewed reference picture).
// Run with JOT_WRITE_REFERENCES=1 to write the picture anew (then look at it).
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
#include "palettes/colorsets/ColorSetWindow.h"
#include "palettes/layouts/PaletteLayouts.h"
#include "palettes/WindowObjects.h"
#include "platform/windows/Frame.h"
#include "raster/BrushState.h"

namespace {

using namespace palettes;

struct GeometryCase {
  const char* what;
  short cols, width, height, textheight, spacing;
  short count, screen_width;
  short want_cols, want_rows, want_cell_width, want_cell_height;
};

TEST(ColorSetWindowGeometry, ColumnsFitTheScreenAndCellsHoldTheName) {
  const GeometryCase cases[] = {
      {"wide screen keeps the set's columns", 10, 36, 32, 18, 2, 25, 1024, 10, 3, 38, 52},
      {"(400 - 16 - 15) / 38 = 9 columns", 10, 36, 32, 18, 2, 25, 400, 9, 3, 38, 52},
      {"a screen narrower than a swatch still has a column", 10, 36, 32, 18, 2, 5, 40, 1, 5, 38, 52},
      {"an empty set has no rows", 10, 36, 32, 18, 2, 0, 1024, 10, 0, 38, 52},
      {"no spacing, no names", 4, 16, 16, 0, 0, 8, 1024, 4, 2, 16, 16},
      {"one past a full row starts another", 4, 16, 16, 0, 1, 9, 1024, 4, 3, 17, 17},
  };
  for (const GeometryCase& c : cases) {
    ColorSetLayout l;
    l.cols = c.cols;
    l.width = c.width;
    l.height = c.height;
    l.textheight = c.textheight;
    l.spacing = c.spacing;
    const CswListGeometry g = csw_list_geometry(l, c.count, c.screen_width, 15, Rect{0, 0, 200, 300});
    EXPECT_EQ(g.cols, c.want_cols) << c.what;
    EXPECT_EQ(g.rows, c.want_rows) << c.what;
    EXPECT_EQ(g.cell_width, c.want_cell_width) << c.what;
    EXPECT_EQ(g.cell_height, c.want_cell_height) << c.what;
    // Inset by 1, less the scroll bar on the right.
    EXPECT_EQ(g.list.top, 1) << c.what;
    EXPECT_EQ(g.list.left, 1) << c.what;
    EXPECT_EQ(g.list.bottom, 199) << c.what;
    EXPECT_EQ(g.list.right, 284) << c.what;
  }
}

class ColorSetWindow : public DefaultColorSetFixture {
 protected:
  void TearDown() override {
    dispose_csw();
    DefaultColorSetFixture::TearDown();
  }
  // 20-pixel swatches without names or spacing, 5 to a row.
  void small_swatches() {
    ColorSetLayout& l = color_set_state().layout;
    l.width = l.height = 20;
    l.textheight = l.spacing = 0;
    l.cols = 5;
  }
  platform::Window* window() {
    return color_set_window().object ? color_set_window().object->window : nullptr;
  }
};

struct PressCase {
  const char* what;
  short item;
  int x, y;  // local to the window's content
  std::uint16_t modifiers;
  long again_after;  // ticks to a second press at the same point; 0: one press
  short loaded;      // entry whose colour becomes the edited one; -1: none
  short stored;      // entry that takes the brush's colour; -1: none
  short renamed;     // entry asked for a new name; -1: none
};

TEST_F(ColorSetWindow, EachItemPressDoesWhatItSays) {
  small_swatches();
  const PressCase cases[] = {
      {"a swatch loads its colour", 1, 1 + 2 * 20 + 5, 1 + 5, 0, 0, 2, -1, -1},
      {"second row, fourth column is entry 8", 1, 1 + 3 * 20 + 5, 1 + 20 + 5, 0, 0, 8, -1, -1},
      {"a double press renames", 1, 1 + 2 * 20 + 5, 1 + 5, 0, 10, 2, -1, 2},
      {"30 ticks later is a new press", 1, 1 + 2 * 20 + 5, 1 + 5, 0, 30, 2, -1, -1},
      {"Option stores the current colour", 1, 1 + 5, 1 + 5, platform::kAlt, 0, -1, 0, -1},
      {"Option twice never renames", 1, 1 + 5, 1 + 5, platform::kAlt, 10, -1, 0, -1},
      {"right of the fifth column is no swatch", 1, 1 + 5 * 20 + 5, 1 + 5, 0, 0, -1, -1, -1},
      {"another item does nothing", 2, 1 + 5, 1 + 5, 0, 0, -1, -1, -1},
  };
  for (const PressCase& c : cases) {
    make_csw();
    ASSERT_NE(color_set_window().object, nullptr);
    color_set_state().color_set_changes = false;
    renamed().clear();
    const std::uint32_t sentinel = 0x010203;
    colour_state.fore_rgb_color = sentinel;
    brush_.cur_color = 0x123456;
    std::vector<std::uint32_t> before;
    for (short i = 0; i < color_count(); ++i) before.push_back(color_at(i)->color);

    platform::Event e;
    e.type = platform::EventType::MouseDown;
    e.where = {c.x, c.y};
    e.modifiers = c.modifiers;
    e.when = 1000;
    window_obj* o = color_set_window().object;
    CSW__process_item(o, c.item, e);
    if (c.again_after) {
      e.when += std::uint64_t(c.again_after);
      CSW__process_item(o, c.item, e);
    }

    EXPECT_EQ(colour_state.fore_rgb_color, c.loaded >= 0 ? before[std::size_t(c.loaded)] : sentinel)
        << c.what;
    for (short i = 0; i < color_count(); ++i)
      EXPECT_EQ(color_at(i)->color, i == c.stored ? 0x123456u : before[std::size_t(i)])
          << c.what << " entry " << i;
    EXPECT_EQ(color_set_state().color_set_changes, c.stored >= 0) << c.what;
    EXPECT_EQ(renamed(), c.renamed >= 0 ? std::vector<short>{c.renamed} : std::vector<short>{}) << c.what;
    dispose_csw();
  }
}

TEST_F(ColorSetWindow, ShowsHidesAndFollowsTheLayout) {
  small_swatches();
  toggle_color_set_palette();
  ASSERT_NE(window(), nullptr);
  EXPECT_TRUE(window()->visible()) << "the first toggle makes and shows it";
  EXPECT_TRUE(color_set_window().object->shown);
  toggle_color_set_palette();
  EXPECT_FALSE(window()->visible());
  toggle_color_set_palette();
  EXPECT_TRUE(window()->visible());
  color_set_window().object->go_away(color_set_window().object);
  EXPECT_FALSE(window()->visible()) << "the close box hides it";
  EXPECT_FALSE(color_set_window().object->shown);

  // A layout change rebuilds the list through the set's hook.
  color_set_hooks().redo_window_list = redo_csw_list;
  change_swatch_layout(SwatchDimension::kWidth, SwatchStep::kDouble);
  EXPECT_EQ(color_set_window().list.geometry.cell_width, 40);
  EXPECT_EQ(color_set_window().list.cells.size(), std::size_t(color_count()));

  // Made again while it exists: the list goes and the window hides.
  toggle_color_set_palette();
  make_csw();
  EXPECT_FALSE(window()->visible());
  EXPECT_FALSE(color_set_window().list_made);
  platform::Event e;
  e.where = {5, 5};
  CSW__process_item(color_set_window().object, 1, e);  // no list: nothing to press
  EXPECT_EQ(renamed().size(), 0u);
}

std::vector<short> cursors_shown;

TEST_F(ColorSetWindow, TheWindowMenuFollowsItAndARebuildShowsTheWatch) {
  small_swatches();
  EXPECT_EQ(csw_shown_value(), 2) << "no window yet: no value";
  toggle_color_set_palette();
  EXPECT_EQ(csw_shown_value(), 1);
  toggle_color_set_palette();
  EXPECT_EQ(csw_shown_value(), 0);
  toggle_color_set_palette();
  color_set_window().object->go_away(color_set_window().object);
  EXPECT_EQ(csw_shown_value(), 0) << "the close box hides it";

  ScopedRestore<WindowObjectHooks> hooks{window_object_hooks()};
  window_object_hooks().set_cursor = [](short id) { cursors_shown.push_back(id); };
  cursors_shown.clear();
  redo_csw_list();
  EXPECT_EQ(cursors_shown, (std::vector<short>{4, -1}))
      << "the watch while the list is rebuilt, then the arrow";
  dispose_csw();
  cursors_shown.clear();
  redo_csw_list();
  EXPECT_TRUE(cursors_shown.empty()) << "nothing to rebuild without the window";
}

TEST_F(ColorSetWindow, TheScrollBarMovesTheRows) {
  ColorSetLayout& l = color_set_state().layout;
  l.width = 20;
  l.height = 40;
  l.textheight = l.spacing = 0;
  l.cols = 5;
  toggle_color_set_palette();
  ASSERT_TRUE(color_set_window().list_made);
  // The window's content is 200 high: the list shows 198 / 40 = 4 rows whole; a page is 3 rows.
  const short rows = short((color_count() + 4) / 5);
  const short last = short(rows - 4);
  ASSERT_GT(last, 4);
  EXPECT_EQ(csw_scroll_maximum(color_set_window().list.geometry), last);
  struct Case {
    const char* what;
    short from;
    platform::ControlPart part;
    short to;
  } const cases[] = {
      {"up at the top stays", 0, platform::ScrollBar::kUpArrow, 0},
      {"down a row", 0, platform::ScrollBar::kDownArrow, 1},
      {"up a row", 2, platform::ScrollBar::kUpArrow, 1},
      {"a page down", 0, platform::ScrollBar::kPageDown, 3},
      {"a page up", 4, platform::ScrollBar::kPageUp, 1},
      {"a page up stops at the top", 1, platform::ScrollBar::kPageUp, 0},
      {"down at the last row stays", last, platform::ScrollBar::kDownArrow, last},
      {"a page down stops at the last row", short(last - 1), platform::ScrollBar::kPageDown, last},
      {"the thumb goes where it was dragged", 0, platform::ScrollBar::kThumb, 2},
  };
  platform::ScrollBar& bar = *color_set_window().scroll_bar;
  for (const Case& c : cases) {
    csw_scroll_to(c.from);
    if (c.part == platform::ScrollBar::kThumb) bar.setValue(2);
    csw_scroll_action(bar, c.part);
    EXPECT_EQ(color_set_window().list.scroll, c.to) << c.what;
    EXPECT_EQ(bar.value(), c.to) << c.what;
  }
  // Scrolled two rows down, the top left swatch is entry 10.
  csw_scroll_to(2);
  platform::Event e;
  e.where = {1 + 5, 1 + 5};
  CSW__process_item(color_set_window().object, 1, e);
  EXPECT_EQ(colour_state.fore_rgb_color, color_at(10)->color);
}

TEST_F(ColorSetWindow, TheDefaultSetWithNames) {
  ColorSetLayout& l = color_set_state().layout;
  l.width = 36;
  l.height = 24;
  l.textheight = 14;
  l.spacing = 2;
  l.cols = 9;
  toggle_color_set_palette();
  ASSERT_NE(window(), nullptr);
  CswList& list = color_set_window().list;
  list.selected = 1;
  color_draw_item_proc(1);
  const platform::Rect c = platform::contentRect(*window());
  const platform::Point o = platform::contentOrigin(*window());
  platform::Surface shot(c.width, c.height);
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) shot.setPixel(x, y, window()->surface().pixel(o.x + x, o.y + y));
  referencescreens::ExpectLikeReference(shot, "color-set-window.png", 24);
  // Entry 10 is in row 1, column 1: its swatch starts at the cell's top left.
  EXPECT_EQ(shot.pixel(1 + 38 + 5, 1 + 40 + 5) & 0xFFFFFF, color_at(10)->color & 0xFFFFFF);
  // The selected entry 1 is framed two pixels wide in its colour XOR 0x808080.
  const std::uint32_t frame = (color_at(1)->color ^ 0x808080) & 0xFFFFFF;
  EXPECT_EQ(shot.pixel(1 + 38, 1 + 10) & 0xFFFFFF, frame);
  EXPECT_EQ(shot.pixel(1 + 38 + 1, 1 + 10) & 0xFFFFFF, frame);
  EXPECT_EQ(shot.pixel(1 + 38 + 2, 1 + 10) & 0xFFFFFF, color_at(1)->color & 0xFFFFFF);
}

TEST_F(ColorSetWindow, TheSavedLayoutPlacesItAndKeepsWhereItIs) {
  ScopedRestore<PaletteLayoutState> layouts{palette_layout_state};
  PaletteLayout saved;
  saved.color_set = Rect{100, 60, 260, 360};
  saved.color_set_visible = true;
  palette_layout_state.interface_data = saved;
  // Never made: the layout keeps the place it was read with.
  PaletteLayout packed = pack_interface_data();
  EXPECT_EQ(packed.color_set.top, 100);
  EXPECT_EQ(packed.color_set.right, 360);
  EXPECT_TRUE(packed.color_set_visible);
  // Made from the layout: there, and shown.
  make_csw();
  ASSERT_NE(window(), nullptr);
  EXPECT_TRUE(window()->visible());
  const platform::Rect content = platform::contentRect(*window());
  EXPECT_EQ(content.x, 60);
  EXPECT_EQ(content.y, 100);
  EXPECT_EQ(content.width, 300);
  EXPECT_EQ(content.height, 160);
  // Moved and hidden: the layout written at quit says so.
  window()->moveTo({window()->bounds().x + 40, window()->bounds().y + 10});
  toggle_color_set_palette();
  ASSERT_FALSE(window()->visible());
  packed = pack_interface_data();
  EXPECT_EQ(packed.color_set.left, 100);
  EXPECT_EQ(packed.color_set.top, 110);
  EXPECT_EQ(packed.color_set.right - packed.color_set.left, 300);
  EXPECT_FALSE(packed.color_set_visible);
}

}  // namespace
