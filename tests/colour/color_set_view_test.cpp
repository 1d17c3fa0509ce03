// The colour-set palette's swatch grid (cells per row, hits, the double press, scrolling to an
// entry), the layout commands and their limits, names and grid switched off and on, the search by
// name, swatch presses on a locked set and a swatch's varied colour.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "colour/ColorSetHooks.h"
#include "colour/ColorSetView.h"
#include "colour/ColorSets.h"
#include "colour/ColourHooks.h"
#include "colour/CurrentColors.h"
#include "raster/BrushState.h"
#include "raster/colour/ColourModel.h"

namespace {

// One value sent out through an update hook. Booleans are recorded as 1 or 0, so both hooks share
// one list, and the category is copied into a string.
struct Pushed {
  std::string category;
  long value;
};
// These two lists are globals because the hooks that fill them are lambdas without captures.
std::vector<Pushed> pushed;
std::vector<short> alerts;

// Fixture that starts each test with no set, a fresh view and its own brush, and records pushes
// and alerts instead of showing them.
class ColorSetView : public ::testing::Test {
 protected:
  void SetUp() override {
    color_set_state() = ColorSetState{};
    color_set_view() = ColorSetViewState{};
    color_set_hooks() = {};
    colour_hooks() = {};
    pushed.clear();
    alerts.clear();
    // Both update hooks append to the same list in call order; their last argument is not
    // recorded.
    colour_hooks().update_short = [](const char* c, short v, bool) { pushed.push_back({c, v}); };
    colour_hooks().update_bool = [](const char* c, bool v, bool) { pushed.push_back({c, v ? 1 : 0}); };
    // Only the alert's number is kept, which is enough to tell that the alert came and which one
    // it was.
    color_set_hooks().stop_alert = [](short id, const char*, const char*, const char*, const char*) {
      alerts.push_back(id);
    };
    pBSR = &brush_;
  }
  void TearDown() override {
    color_set_state() = ColorSetState{};
    colour_state.color_set_handle = nullptr;
  }
  // A set of `n` entries named by `names` (or "c<i>"), colours i.
  static void MakeSet(int n, std::vector<std::string> names = {}) {
    ASSERT_TRUE(make_new_color_set());
    for (int i = 0; i < n; ++i) {
      // Entry i also gets colour i, so a test can tell an untouched entry by its colour being
      // equal to its index.
      const std::string name = i < int(names.size()) ? names[std::size_t(i)] : "c" + std::to_string(i);
      ASSERT_TRUE(add_color_to_set(name, uint32_t(i), kNoAltColor, false, false, 0, 0, 0));
    }
    // Filling the set marks it as changed. The mark is cleared here so that a test sees only the
    // marks made by its own calls.
    color_set_state().color_set_changes = false;
  }
  BrushStateRec brush_;
  ScopedRestore<ColourState> colours_{colour_state};
  ScopedRestore<ColorSetHooks> set_hooks_{color_set_hooks()};
  ScopedRestore<ColourHooks> hooks_{colour_hooks()};
  ScopedRestore<ColorSetViewState> view_{color_set_view()};
  // Comes after brush_ in the class and so is destroyed first; pBSR does not outlast the brush it
  // points to.
  ScopedRestore<BrushStateRec*> brush_pointer_{pBSR};
};

// The index is (row + scroll) * per_row + column. A point that hits no entry gives color_count(),
// one past the last valid index, so callers must compare with the count before using the result.
TEST_F(ColorSetView, CellsPerRowAndTheEntryUnderAPoint) {
  MakeSet(20);
  ColorSetLayout& l = color_set_state().layout;
  l.width = l.height = 32;
  l.textheight = 0;
  color_set_view().list_area_width = 200;
  color_set_view().list_area_height = 100;
  SwatchGrid g = swatch_grid();
  // A width of 200 holds six whole cells of 32 (192); the 8 pixels left over belong to no entry.
  EXPECT_EQ(g.per_row, 6);
  EXPECT_EQ(GetSwatchIndex(0, 0, g.per_row, 32, 32), 0) << "the first pixel is the first entry's";
  // Entry 13 lies in row 2, column 1.
  EXPECT_EQ(GetSwatchIndex(1 * 32 + 5, 2 * 32 + 5, g.per_row, 32, 32), 13);
  // Right of the last full column: no entry.
  EXPECT_EQ(GetSwatchIndex(6 * 32 + 2, 5, g.per_row, 32, 32), color_count());
  // Past the last entry: no entry either.
  EXPECT_EQ(GetSwatchIndex(5, 4 * 32, g.per_row, 32, 32), color_count());
  color_set_view().swatch_row_scroll = 1;
  // The point is now in visible row 1; with one row scrolled away that is row 2, and 2 * 6 + 1 is
  // 13 again.
  EXPECT_EQ(GetSwatchIndex(1 * 32 + 5, 1 * 32 + 5, g.per_row, 32, 32), 13) << "rows count from the scroll";

  // Names shown: one entry per row, 16 pixels high, whatever the swatch size.
  l.textheight = 18;
  // The grid is a value worked out from the layout at the time of the call, so it has to be
  // fetched again after the text height changes.
  g = swatch_grid();
  EXPECT_EQ(g.per_row, 1);
  EXPECT_EQ(g.cell_height, 16);
  EXPECT_EQ(g.cell_width, 200);
  l.textheight = 5;
  EXPECT_EQ(swatch_grid().per_row, 6) << "a text height of 5 shows no names";

  // A cell width of 0 gives one per row instead of a division by zero, and names force one per
  // row. An area narrower than a cell gives 0, so a caller cannot count on at least one column.
  struct Case {
    short area, cell;
    bool names;
    short per_row;
  } const cases[] = {
      {200, 32, false, 6}, {200, 0, false, 1}, {200, 32, true, 1}, {31, 32, false, 0}, {64, 32, false, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(GetNumSwatchPerRow(c.area, c.cell, c.names), c.per_row) << c.area << " " << c.cell;
}

// Rectangles are given as top, left, bottom, right, and the bottom and right edges are exclusive:
// {0, 0, 32, 32} touches only cell 0. In the last case left 31 and right 33 straddle columns 0 and
// 1, while top 33 and bottom 65 reach from row 1 to the first line of row 2.
TEST_F(ColorSetView, UpdateRectanglesCoverWholeCells) {
  const SwatchGrid g{32, 32, 6};
  struct Case {
    Rect update;
    SwatchRange range;
  } const cases[] = {
      {{0, 0, 32, 32}, {0, 0, 0, 0}},
      {{5, 40, 6, 41}, {1, 1, 0, 0}},
      {{0, 0, 100, 300}, {0, 5, 0, 3}},  // columns stop at the last of the row
      {{33, 31, 65, 33}, {0, 1, 1, 2}},
  };
  for (const Case& c : cases) {
    const SwatchRange r = swatch_range(c.update, g);
    EXPECT_EQ(r.first_col, c.range.first_col);
    EXPECT_EQ(r.last_col, c.range.last_col);
    EXPECT_EQ(r.first_row, c.range.first_row);
    EXPECT_EQ(r.last_row, c.range.last_row);
  }
  // The last column lies before column 0, so a loop from first to last does not run.
  EXPECT_LT(swatch_range({10, 10, 10, 20}, g).last_col, 0) << "an empty rectangle draws nothing";
}

// A press counts as the second of a pair when it follows the previous one within 30 ticks, less
// than 3 pixels away each way and on the same index. Two presses off the swatches can pair as
// well, as the last two show.
TEST_F(ColorSetView, DoublePresses) {
  struct Press {
    long when;
    Point where;
    short index;
    bool twice;
  } const presses[] = {
      {100, {10, 10}, 3, false},
      {120, {12, 12}, 3, true},   // 2 pixels each way, within the time
      {140, {12, 15}, 3, false},  // 3 pixels apart
      {150, {12, 15}, 4, false},  // another swatch
      {181, {12, 15}, 4, false},  // after the double-press time
      {190, {12, 15}, kNoSwatchPressed, false},
      {195, {12, 15}, kNoSwatchPressed, true},
  };
  // The presses depend on their order: each one, paired or not, becomes the one the next is
  // compared with. The press at 181 comes 31 after the one at 150 and so is too late.
  for (const Press& p : presses)
    EXPECT_EQ(note_swatch_press(p.when, p.where, p.index, 30), p.twice) << p.when;
}

// Scrolling moves no further than needed. Entry 25 is in row 5; with three rows visible it shows
// at the bottom once the scroll is 5 - 2 = 3. A row above the view becomes the top row, and a
// visible row moves nothing.
TEST_F(ColorSetView, ShowingAnEntryScrollsItsRowIntoView) {
  MakeSet(60);
  ColorSetLayout& l = color_set_state().layout;
  l.width = l.height = 10;
  l.textheight = 0;
  color_set_view().list_area_width = 50;   // 5 per row, 12 rows
  color_set_view().list_area_height = 30;  // 3 rows visible
  struct Case {
    short scroll, index, scroll_after;
  } const cases[] = {
      {0, 4, 0},   // row 0 shows
      {0, 25, 3},  // row 5 becomes the last visible row
      {6, 12, 2},  // row 2 above the first becomes the first
      {2, 12, 2},  // already the first row
      {2, 20, 2},  // row 4, the last visible row, stays
  };
  for (const Case& c : cases) {
    color_set_view().swatch_row_scroll = c.scroll;
    ASSERT_TRUE(ShowEntry(c.index));
    EXPECT_EQ(color_set_view().swatch_row_scroll, c.scroll_after) << c.index;
    // ShowEntry also selects the entry, even where no scrolling was needed.
    EXPECT_EQ(color_set_view().swatch_select_index, c.index);
  }
  color_set_view().swatch_select_index = 7;
  // The set has entries 0 to 59, so 60 is the first invalid index.
  EXPECT_FALSE(ShowEntry(60));
  EXPECT_EQ(color_set_view().swatch_select_index, 7) << "an index outside the set selects nothing";

  const SwatchScroll s = colorset_scroll_values();
  EXPECT_EQ(s.maximum, 12);
  EXPECT_EQ(s.page, 3);
  add_color_to_set("", 1, kNoAltColor, false, false, 0, 0, 0);
  // 61 entries at 5 a row need 12 full rows and one more for the last entry.
  EXPECT_EQ(colorset_scroll_values().maximum, 13) << "a partial row counts";
  l.height = 0;
  // Called for its side effect: it writes the corrected height back into the layout, which keeps
  // the rows-visible division from dividing by zero.
  colorset_scroll_values();
  EXPECT_EQ(l.height, 8) << "a swatch height of 0 becomes 8";
  l.textheight = 12;
  EXPECT_EQ(colorset_scroll_values().maximum, color_count()) << "with names, one entry a row";

  struct Step {
    short maximum, visible, step;
  } const steps[] = {{12, 3, 2}, {40, 10, 9}, {10, 30, 5}, {2, 1, 2}};
  // A page is normally one row less than is visible, so a row stays in sight: 3 gives 2 and 10
  // gives 9. With 30 visible out of 10 the step is only 5, and with one visible row it is 2, since
  // 0 would never move.
  for (const Step& st : steps) EXPECT_EQ(colorset_page_step(st.maximum, st.visible), st.step);
}

// Results stay in range rather than being refused: doubling a width of 200 stops at 256 and
// doubling 600 columns stops at 1024. Halving rounds down, 7 to 3, but never goes below 1.
TEST_F(ColorSetView, LayoutStepsKeepTheirLimits) {
  using D = SwatchDimension;
  using S = SwatchStep;
  struct Case {
    D d;
    S s;
    short from, to;
  } const cases[] = {
      {D::kWidth, S::kIncrement, 255, 256}, {D::kWidth, S::kIncrement, 256, 256},
      {D::kWidth, S::kDouble, 200, 256},    {D::kHeight, S::kDouble, 100, 200},
      {D::kHeight, S::kDecrement, 1, 1},    {D::kHeight, S::kHalve, 1, 1},
      {D::kHeight, S::kHalve, 7, 3},        {D::kCols, S::kIncrement, 256, 257},
      {D::kCols, S::kDouble, 600, 1024},    {D::kRows, S::kIncrement, 1024, 1024},
      {D::kRows, S::kDecrement, 2, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(stepped_layout_value(c.d, c.s, c.from), c.to) << int(c.d) << " " << int(c.s) << " " << c.from;
}

TEST_F(ColorSetView, LayoutCommandsChangePushAndMarkTheSet) {
  MakeSet(3);
  ColorSetLayout& l = color_set_state().layout;
  l.width = 256;
  color_set_view().swatch_row_scroll = 4;
  // The width is already 256, so the stepped value equals the old one and the command ends before
  // it marks, pushes or resets the scroll.
  change_swatch_layout(SwatchDimension::kWidth, SwatchStep::kIncrement);
  EXPECT_EQ(l.width, 256);
  EXPECT_FALSE(color_set_state().color_set_changes) << "a step at the limit does nothing at all";
  EXPECT_TRUE(pushed.empty());
  EXPECT_EQ(color_set_view().swatch_row_scroll, 4);

  int rebuilt = 0;
  static int* counter = nullptr;
  // The hook captures nothing, so it reaches the local count through a static pointer. The pointer
  // is assigned apart from its declaration because a static initializer runs only once.
  counter = &rebuilt;
  color_set_hooks().redo_window_list = [] { ++*counter; };
  l.cols = 10;
  change_swatch_layout(SwatchDimension::kCols, SwatchStep::kHalve);
  EXPECT_EQ(l.cols, 5);
  EXPECT_TRUE(color_set_state().color_set_changes);
  EXPECT_EQ(rebuilt, 1);
  ASSERT_EQ(pushed.size(), 1u);
  EXPECT_EQ(pushed[0].category, "Color Set Columns");
  EXPECT_EQ(pushed[0].value, 5);
  // A change of layout moves entries to other rows, so the old scroll of 4 is dropped and the view
  // starts at the top.
  EXPECT_EQ(color_set_view().swatch_row_scroll, 0);

  // Locked: the stop alert and no change.
  color_set_state().color_set_locked = true;
  l.rows = 10;
  change_swatch_layout(SwatchDimension::kRows, SwatchStep::kDouble);
  EXPECT_EQ(alerts, std::vector<short>{287});
  EXPECT_EQ(l.rows, 10);

  // Every dispatcher name runs its own dimension and step.
  color_set_state().color_set_locked = false;
  // Starting from 8, the four steps give the distinct results 9, 7, 16 and 4, so a command wired
  // to the wrong step cannot pass.
  for (const SwatchLayoutCommand& c : kSwatchLayoutCommands) {
    l = ColorSetLayout{};
    l.width = l.height = l.cols = l.rows = 8;
    const std::string name = c.name;
    c.run();
    const short expected = name.starts_with("increment")   ? 9
                           : name.starts_with("decrement") ? 7
                           : name.starts_with("double")    ? 16
                                                           : 4;
    const short got = name.ends_with("width")    ? l.width
                      : name.ends_with("height") ? l.height
                      : name.ends_with("cols")   ? l.cols
                                                 : l.rows;
    EXPECT_EQ(got, expected) << name;
    // The three untouched values add up to 24; the sum would differ if the command had also
    // changed one of them.
    EXPECT_EQ(l.width + l.height + l.cols + l.rows, 24 + expected) << name << " changed only its own value";
  }
}

// Switching off stores the present spacing or text height in the view state and sets it to 0;
// switching on copies the stored value back.
TEST_F(ColorSetView, NamesAndGridComeBackAsTheyWere) {
  MakeSet(2);
  ColorSetLayout& l = color_set_state().layout;
  l.spacing = 2;
  set_cs_spacing(true);
  // Nothing has been stored yet and the fresh view state holds 0, so switching on replaces the
  // spacing of 2 with 0.
  EXPECT_EQ(l.spacing, 0) << "switching the grid on before it was ever off";
  l.spacing = 2;
  set_cs_spacing(false);
  EXPECT_EQ(l.spacing, 0);
  set_cs_spacing(true);
  EXPECT_EQ(l.spacing, 2);

  l.textheight = 18;
  set_cs_text(false);
  EXPECT_EQ(l.textheight, 0);
  EXPECT_TRUE(color_set_state().color_set_changes);
  set_cs_text(true);
  EXPECT_EQ(l.textheight, 18);

  color_set_state().color_set_locked = true;
  pushed.clear();
  // The lock leaves the names shown. The check box has already changed on the screen, so the true
  // state is pushed to it as 1, along with the alert.
  set_cs_text(false);
  EXPECT_EQ(l.textheight, 18);
  ASSERT_EQ(pushed.size(), 1u);
  EXPECT_EQ(pushed[0].category, "Color Set Display Text");
  EXPECT_EQ(pushed[0].value, 1) << "the check box goes back";
  EXPECT_EQ(alerts, std::vector<short>{287});

  color_set_state().color_set_locked = false;
  l.grid = false;
  l.spacing = 1;
  // Set by hand, because the calls above left 2 as the stored spacing and the toggle brings back
  // whatever is stored.
  color_set_view().old_spacing = 1;
  colorset_toggle_grid();
  EXPECT_TRUE(colorset_grid_shown());
  EXPECT_EQ(l.spacing, 1);
  colorset_toggle_grid();
  EXPECT_FALSE(colorset_grid_shown());
  EXPECT_EQ(l.spacing, 0);
}

// The search looks for the text inside each name and returns the index of the shortest name that
// holds it, or -1. The empty text is in all names, so the shortest of them, "Al", wins.
TEST_F(ColorSetView, FindByName) {
  struct Case {
    const char* text;
    short found;
  } const cases[] = {
      {"", 2},      // the shortest name
      {"Red", 0},   // "Red" and "Dark Red" hold it; the shorter wins
      {"red", -1},  // case counts
      {"Blue", 3},  // a tie of length keeps the earlier
      {"Green", 4}, {"Violet", -1},
  };
  MakeSet(5, {"Red", "Dark Red", "Al", "Blue", "Green Blue"});
  // Entry 5 repeats the name of entry 3, which makes the tie for "Blue"; "Green Blue" holds the
  // text too but is longer.
  add_color_to_set("Blue", 9, kNoAltColor, false, false, 0, 0, 0);
  for (const Case& c : cases) EXPECT_EQ(find_color_by_name(c.text), c.found) << c.text;
  color_set_state() = ColorSetState{};
  // The entry count is kept in colour_state, so it is zeroed separately to leave no set to search.
  colour_state.n_colors_in_set = 0;
  EXPECT_EQ(find_color_by_name(""), -1) << "no set";
}

// With the lock on, entry 1 keeps the colour 1 it got from MakeSet, although the set is marked as
// changed all the same.
TEST_F(ColorSetView, StoringIntoALockedSetOnlyMarksIt) {
  MakeSet(3);
  brush_.cur_color = 0x123456;
  color_set_state().color_set_locked = true;
  store_swatch(1);
  EXPECT_EQ(color_at(1)->color, 1u);
  EXPECT_TRUE(color_set_state().color_set_changes);

  color_set_state().color_set_locked = false;
  // Cleared by hand, so that the mark checked below comes from the unlocked store and not from the
  // locked one.
  color_set_state().color_set_changes = false;
  store_swatch(1);
  EXPECT_EQ(color_at(1)->color, 0x123456u);
  EXPECT_TRUE(color_set_state().color_set_changes);
  // Index 3 is one past the last entry; the store must not add an entry either.
  store_swatch(3);  // outside the set: nothing written
  EXPECT_EQ(color_count(), 3);
}

// The last three arguments of add_color_to_set are the variabilities of hue, saturation and value.
// The colours drawn are random, so the tests look for results that must turn up over many draws
// and not for one fixed value.
TEST_F(ColorSetView, VariedSwatchColours) {
  ASSERT_TRUE(make_new_color_set());
  add_color_to_set("", 0xFF0000, kNoAltColor, false, false, 0, 0, 0);
  add_color_to_set("", 0x808080, kNoAltColor, true, true, 0, 0, 30000.0f);
  const uint32_t unchanged = hsv2rgb(rgb2hsv(0x808080)) & 0xFFFFFF;  // a draw of exactly 0
  // No variability: the colour as it comes back through hue, saturation and lightness.
  const uint32_t red = hsv2rgb(rgb2hsv(0xFF0000)) & 0xFFFFFF;
  // The expected colour takes the same way through rgb2hsv and hsv2rgb as the swatch, so rounding
  // in the conversion cannot fail the comparison.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(var_pixel(0), red);
  // A value variability far above 1 clamps the lightness to black or white.
  bool black = false, white = false;
  // The variability of 30000 dwarfs the lightness range, so a draw below 0 ends at black and one
  // above at white. Over 200 draws both signs are all but certain to occur.
  for (int i = 0; i < 200; ++i) {
    const uint32_t c = var_pixel(1);
    ASSERT_TRUE(c == 0 || c == 0xFFFFFF || c == unchanged) << std::hex << c;
    black |= c == 0;
    white |= c == 0xFFFFFF;
  }
  EXPECT_TRUE(black && white);
  // A hue variability moves the hue of a pure red.
  add_color_to_set("", 0xFF0000, kNoAltColor, true, true, 0.5f, 0, 0);
  bool moved = false;
  // One differing draw out of 50 is enough, since a single draw may fall too close to 0 to change
  // the colour.
  for (int i = 0; i < 50; ++i) moved |= var_pixel(2) != red;
  EXPECT_TRUE(moved);
}

}  // namespace
