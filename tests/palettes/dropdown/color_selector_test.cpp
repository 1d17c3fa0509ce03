// The colour selectors: the swatch with its button, the list of the current colour set they open
// (a grid of swatches, or rows with names, kept under settings ID 11), and where a pick goes. An
// entry that does not lie inside the set's block is neither drawn nor taken.
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "DropDownFixture.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "TestPaths.h"
#include "colour/ColorSets.h"
#include "colour/CurrentColors.h"
#include "palettes/PaletteObj.h"
#include "palettes/UpdateTable.h"
#include "palettes/controls/ColorSelectors.h"
#include "palettes/windows/PaletteTheme.h"
#include "platform/windows/Screen.h"

namespace {

using dropdowntest::DropDownFixture;
using namespace palettes;

// A palette control that counts the refreshes of its update category.
class CountingObject : public palette_obj {
 public:
  // Counts refreshes whatever the flag says.
  void Update(bool) override { ++updates; }
  int updates = 0;
};

// Adds a second window for the closed swatch to be drawn in and hit, apart from the selector
// window its list opens into. The colour globals are saved as members, so they return to their
// former values when the fixture goes.
class ColorSelectors : public DropDownFixture {
 protected:
  ScopedRestore<ColourState> colours_{colour_state};
  ScopedRestore<ColorSetState> set_{color_set_state()};

  void SetUp() override {
    DropDownFixture::SetUp();
    color_set_state() = ColorSetState{};
    colour_state.cur_rgb_color = colour_state.cur_hsv_color = nullptr;
    control = &backend.screen().createWindow(platform::WindowLayer::Floating, "", {300, 40, 120, 60}, false);
    control->setFrameBoxes(false, false);
    control->setVisible(true);
  }
  void TearDown() override {
    // The test's set and the handle to it are dropped before the windows go; the saved colours
    // come back later, when the members are destroyed.
    color_set_state() = ColorSetState{};
    colour_state.color_set_handle = nullptr;
    DropDownFixture::TearDown();
  }
  // Red, green and blue, named.
  static void ThreeColours() {
    // The reader answers zero on success, hence ASSERT_FALSE. A failed assertion leaves just this
    // helper, not the test that called it.
    ASSERT_FALSE(
        read_color_set_text("R: 255, G:000, B:000 HV:0.00, SV:0.00, VV:0.00 Red\n"
                            "R: 000, G:255, B:000 HV:0.00, SV:0.00, VV:0.00 Green\n"
                            "R: 000, G:000, B:255 HV:0.00, SV:0.00, VV:0.00 Blue\n"));
    ASSERT_EQ(color_count(), 3);
  }
  static void DefaultColours() {
    std::ifstream in(SourceDir() + "/contents/colors/Colors.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    ASSERT_FALSE(read_color_set_text(text.str()));
  }
  static set_color& Record(int index) {
    // The records stand at the front of the block, so it can be viewed as an array of them. The
    // reference writes straight into the set and is good until the block is replaced.
    return reinterpret_cast<set_color*>(color_set_state().block.data())[index];
  }
  std::uint32_t Pixel(int h, int v) const {
    const platform::Point o = platform::contentOrigin(*control);
    // Drops the top byte, so colours compare as plain red, green and blue.
    return control->surface().pixel(o.x + h, o.y + v) & 0xFFFFFF;
  }
  // Picks entry `index` as a press in the open list would.
  static void Pick(CBaseColorSelector& selector, int index) {
    // The cells are built from the current set first; without them there would be no index to
    // select. OnSelectionChanged is called by hand because selecting does not call it.
    selector.ResetData();
    selector.SelectByIndex(index);
    selector.OnSelectionChanged();
  }
  platform::Window* control = nullptr;
};

TEST_F(ColorSelectors, EntriesOutsideTheSetsBlockAreNeitherListedNorTaken) {
  ThreeColours();
  // Counts how many whole records would fit if the block held nothing else, names included. The
  // record with this index therefore cannot lie fully inside the block.
  const int records = int(color_set_state().block.size() / sizeof(set_color));
  struct Case {
    const char* what;
    int index;
    void (*damage)(int records);
    bool taken;
  } const cases[] = {
      {"a whole entry", 1, [](int) {}, true},
      {"a record past the block", records, [](int r) { n_colors_in_set = short(r + 1); }, false},
      {"a name starting past the block", 2,
       [](int) { Record(2).name_offset = std::int32_t(color_set_state().block.size()); }, false},
      {"a name before the block", 0, [](int) { Record(0).name_offset = -1; }, false},
  };
  for (const Case& c : cases) {
    // Reads the set afresh, so the damage of one case does not carry over to the next.
    ThreeColours();
    c.damage(records);
    EXPECT_EQ(color_set_entry_in_block(c.index) != nullptr, c.taken) << c.what;
    CColorSelector selector;
    Pick(selector, c.index);
    // A damaged entry can still be selected, since its cell follows the set's count. What changes
    // is its value, which falls to 0; the whole entry 1 gives green.
    ASSERT_EQ(selector.GetSelectedIndex(), c.index) << c.what;
    EXPECT_EQ(selector.Value(), c.taken ? 0x00FF00u : 0u) << c.what;
  }
}

TEST_F(ColorSelectors, APickGoesWhereTheSelectorStandsFor) {
  ThreeColours();
  // The table has to be set up before the counters below can be entered in it.
  init_update_table();
  {
    CMainColorSelector main;
    Pick(main, 2);
    EXPECT_EQ(fore_rgb_color, 0x0000FFu) << "the current colour";
  }
  {
    // A selector over its owner's colour refreshes the category it was made with.
    std::uint32_t colour = 0x123456;
    // Each counter joins a different category, so a refresh sent to the wrong one would show.
    CountingObject shown, other;
    insert_into_update_array(kGridVerticalColorCategory, &shown);
    insert_into_update_array(kGridHorizontalColorCategory, &other);
    CGridColorSelector grid(&colour, kGridVerticalColorCategory);
    Pick(grid, 1);
    EXPECT_EQ(colour, 0x00FF00u);
    EXPECT_EQ(shown.updates, 1);
    EXPECT_EQ(other.updates, 0);
    // A pick of an entry outside the block changes and refreshes nothing.
    n_colors_in_set = short(color_set_state().block.size() / sizeof(set_color) + 1);
    // The count was raised to one more than the records that fit, so this last index lies within
    // the count but outside the block.
    Pick(grid, n_colors_in_set - 1);
    EXPECT_EQ(colour, 0x00FF00u);
    EXPECT_EQ(shown.updates, 1);
    // The counters are locals; left in the table, their pointers would outlive them.
    leave_every_update_category(&shown);
    leave_every_update_category(&other);
  }
}

TEST_F(ColorSelectors, AnEmptySetOpensAnEmptyListAndTheSwatchKeepsItsColour) {
  ASSERT_TRUE(make_new_color_set());
  std::uint32_t colour = 0x336699;
  CGridColorSelector selector(&colour, kGridHorizontalColorCategory);
  CPalettedBuddy& buddy = selector;
  // Top, left, bottom, right: 20 high and 42 wide. The swatch takes the left 20 by 20, so 20, 20
  // is well inside it and 10, 10 is on its frame.
  const Rect r{10, 10, 30, 52};
  buddy.OnDraw(control, r);
  EXPECT_EQ(Pixel(20, 20), 0x336699u) << "the swatch is the rectangle's height square";
  EXPECT_EQ(Pixel(10, 10), CBaseColorSelector::kFrame);
  EXPECT_TRUE(buddy.OnHit(control, r, Point{20, 20}, 0, 0));
  EXPECT_TRUE(selector.IsOpen());
  EXPECT_EQ(selector.GetCellCount(), 0);
  // Opening a list with no entries must not write to the owner's colour.
  EXPECT_EQ(colour, 0x336699u);
  selector.CloseList();
  buddy.OnDraw(control, r);
  EXPECT_EQ(Pixel(20, 20), 0x336699u);
}

TEST_F(ColorSelectors, TheViewIsKeptUnderSettingsIdEleven) {
  DefaultColours();
  {
    CColorSelector selector;
    EXPECT_EQ(selector.SettingsID(), kColorSelectorSettingsID);
    EXPECT_EQ(selector.ViewMode(), CDropDownListControl::kGridMode);
    EXPECT_EQ(selector.RedoList(CDropDownListControl::kRowMode), CDropDownListControl::kRowMode);
    // Writes the state out while the list is alive, so the file can be checked after the list has
    // gone.
    selector.WriteSettings();
  }
  CDropDownListControl::ControlState stored;
  ASSERT_TRUE(Stored(kColorSelectorSettingsID, stored));
  EXPECT_EQ(stored.mode, CDropDownListControl::kRowMode);
  // Every colour selector shares it: another kind opens in rows too.
  CShapeDefaultFillColorSelector other;
  EXPECT_EQ(other.ViewMode(), CDropDownListControl::kRowMode);
  // Colour lists show six rows in this view.
  EXPECT_EQ(other.ListRect().bottom - other.ListRect().top, 6 * CDropDownListControl::kRowHeight);
}

TEST_F(ColorSelectors, TheListOfTheDefaultSetAsSwatchesAndAsNamedRows) {
  DefaultColours();
  CColorSelector selector;
  CPalettedBuddy& buddy = selector;
  const Rect r{10, 10, 30, 52};
  buddy.OnDraw(control, r);
  ASSERT_TRUE(buddy.OnHit(control, r, Point{20, 20}, 0, 0));
  // Selected after opening and then redrawn, so the pictures are taken with cell 12 selected.
  selector.SelectByIndex(12);
  selector.update_event(nullptr);
  // Ten swatches across and eight down, 17 pixels apart: 170 by 136.
  EXPECT_EQ(selector.ListRect().right - selector.ListRect().left, 10 * 17);
  EXPECT_EQ(selector.ListRect().bottom - selector.ListRect().top, 8 * 17);
  // Cuts the picture to the rectangle holding both windows and 2 pixels around it. The bounds are
  // read anew at each call because changing the view resizes the list's window.
  auto shot = [&] {
    backend.screen().compose();
    const platform::Rect a = control->bounds(), b = window->bounds();
    const int left = std::min(a.x, b.x) - 2, top = std::min(a.y, b.y) - 2;
    const int right = std::max(a.x + a.width, b.x + b.width) + 2;
    const int bottom = std::max(a.y + a.height, b.y + b.height) + 2;
    platform::Surface out(right - left, bottom - top);
    for (int y = 0; y < out.height(); ++y)
      for (int x = 0; x < out.width(); ++x)
        out.setPixel(x, y, backend.screen().surface().pixel(left + x, top + y));
    return out;
  };
  referencescreens::ExpectLikeReference(shot(), "color-selector-swatches.png", 24);
  selector.RedoList(CDropDownListControl::kRowMode);
  referencescreens::ExpectLikeReference(shot(), "color-selector-rows.png", 24);
}

}  // namespace
