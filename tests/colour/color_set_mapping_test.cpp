// Colour sets made from pixels (median cut, duplicates added once, the 32-column layout, the
// cleared palette giving black alone), posterizing through the set with its four-slot cache, and
// the swap of colours for their alternates.

#include <gtest/gtest.h>

#include <vector>

#include "ScopedRestore.h"
#include "colour/ColorSetHooks.h"
#include "colour/ColorSetMapping.h"
#include "colour/ColorSetView.h"
#include "colour/ColorSets.h"
#include "colour/ColourHooks.h"
#include "colour/CurrentColors.h"

namespace {

// Fixture for the tests that work on the global colour-set state. The ScopedRestore members are
// constructed before SetUp runs and destroyed after TearDown, so they see the globals as they were
// before the reset below.
class ColorSetMapping : public ::testing::Test {
 protected:
  void SetUp() override {
    color_set_state() = ColorSetState{};
    color_set_view() = ColorSetViewState{};
    color_set_hooks() = {};
    colour_hooks() = {};
  }
  // The set handle lives in colour_state, a different global from color_set_state(), so it is
  // nulled in a step of its own.
  void TearDown() override {
    color_set_state() = ColorSetState{};
    colour_state.color_set_handle = nullptr;
  }
  // Reads the set back in entry order, so a comparison with the result checks order and count as
  // well as the colours.
  static std::vector<uint32_t> Colours() {
    std::vector<uint32_t> out;
    for (short i = 0; i < color_count(); ++i) out.push_back(color_at(i)->color);
    return out;
  }
  // Replaces the current set with unnamed entries that have no alternate colour. A failed ASSERT
  // in here returns from this helper only; the calling test carries on.
  static void SetOf(std::initializer_list<uint32_t> colours) {
    ASSERT_TRUE(make_new_color_set());
    for (uint32_t c : colours) ASSERT_TRUE(add_color_to_set("", c, kNoAltColor, false, false, 0, 0, 0));
  }
  ScopedRestore<ColourState> colours_{colour_state};
  ScopedRestore<ColorSetHooks> set_hooks_{color_set_hooks()};
  ScopedRestore<ColourHooks> hooks_{colour_hooks()};
  ScopedRestore<ColorSetViewState> view_{color_set_view()};
};

// Each palette has 256 entries and the ones not listed are 0, so black joins the set at the first
// unlisted place. In the second case the two repeats are dropped and black comes fourth, giving
// one row of four columns.
TEST_F(ColorSetMapping, NewSetsFromPalettes) {
  struct Case {
    const char* name;
    std::vector<uint32_t> first;  // the rest of the 256 stay 0
    std::vector<uint32_t> colours;
    short rows, cols;
  } const cases[] = {
      {"cleared", {}, {0x000000}, 1, 1},
      {"four distinct, repeated",
       {0xFF0000, 0x00FF00, 0xFF0000, 0x0000FF, 0x00FF00},
       {0xFF0000, 0x00FF00, 0x0000FF, 0x000000},
       1,
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ColorPalette palette{};
    std::copy(c.first.begin(), c.first.end(), palette.begin());
    // In the second pass the set from the first is still marked as changed. The
    // test_color_set_changes hook is unset here, and the replacement goes ahead.
    ASSERT_TRUE(add_colors_to_set(palette));
    EXPECT_EQ(Colours(), c.colours);
    const ColorSetLayout& l = color_set_state().layout;
    EXPECT_EQ(l.rows, c.rows);
    EXPECT_EQ(l.cols, c.cols);
    EXPECT_EQ(l.width, 8);
    EXPECT_EQ(l.height, 8);
    EXPECT_TRUE(color_set_state().color_set_changes);
    EXPECT_EQ(color_set_view().swatch_select_index, short(c.colours.size() - 1)) << "the last is selected";
  }
  ColorPalette hundred{};
  // Gives the greys 0x010101 to 0x646464, all different and none of them black, so black can only
  // come from the unused tail of the palette.
  for (uint32_t i = 0; i < 100; ++i) hundred[i] = 0x010101 * (i + 1);
  hundred[100] = 0x020202;  // a repeat
  ASSERT_TRUE(add_colors_to_set(hundred));
  EXPECT_EQ(color_count(), 101) << "100 colours and black";
  EXPECT_EQ(color_set_state().layout.cols, 32);
  // 101 entries at 32 a row fill three rows (96) and leave 5 for a fourth.
  EXPECT_EQ(color_set_state().layout.rows, 4);
  for (short i = 0; i < color_count(); ++i) EXPECT_TRUE(color_name(i).empty());
  EXPECT_EQ(color_at(0)->alt_color, kNoAltColor);

  // A changed set that cannot be saved stops the new one.
  color_set_hooks().test_color_set_changes = [] { return false; };
  // The set of 101 is still marked as changed, so the hook is asked and its false stops the call
  // before the old set is touched. Had it gone on, the cleared palette would have left one entry.
  EXPECT_FALSE(add_colors_to_set(ColorPalette{}));
  EXPECT_EQ(color_count(), 101);
}

// An image of one colour yields one palette entry and zeros after it. The entry need not equal the
// pixel: 0x808080 comes back as 0x848484. The top byte of a pixel does not reach the palette.
TEST_F(ColorSetMapping, PaletteFromRows) {
  struct Case {
    const char* name;
    uint32_t pixel;
    uint32_t first;
  } const cases[] = {{"grey", 0x808080, 0x848484}, {"white", 0xFFFFFFFF, 0xFFFFFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ColorPalette palette;
    // A filler other than 0 shows that the unused entries are really cleared and not just left
    // alone.
    palette.fill(0xABCDEF);
    int reads = 0;
    // The arguments are 3 rows of 4 pixels; the callback fills one row at a time.
    ASSERT_TRUE(colors_from_rows(
        3, 4,
        [&](short, uint32_t* out) {
          ++reads;
          std::fill(out, out + 4, c.pixel);
        },
        palette));
    // One read per row; a second pass over the image would make it 6.
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(palette[0], c.first);
    for (std::size_t i = 1; i < palette.size(); ++i) EXPECT_EQ(palette[i], 0u) << i;
  }
}

TEST_F(ColorSetMapping, PosterizeTakesTheNearestEntryAndKeepsTheMask) {
  SetOf({0x000000, 0x000002, 0xFF0000});
  // The last pixel is a close call. From 0x808080 the channel differences to 0x000002 are 128, 128
  // and 126, and to 0xFF0000 they are 127, 128 and 128, so the near-black entry wins by a little.
  std::vector<uint32_t> row = {0x80000001, 0x12FE0101, 0xFF000003, 0x00000000, 0x7F808080};
  PosterizeCache cache;
  posterize_row(row.data(), long(row.size()), cache);
  EXPECT_EQ(row, (std::vector<uint32_t>{0x80000000, 0x12FF0000, 0xFF000002, 0x00000000, 0x7F000002}))
      << "0x000001 ties between the first two and keeps the first; 0x808080 is nearest to 0x000002";

  SetOf({0x00FF00});
  std::vector<uint32_t> one = {0xFF123456, 0x00000000, 0x40FFFFFF};
  // A cache remembers answers by source colour, and 0x000000 occurs in both rows. One filled under
  // the earlier set could answer with that set's black instead of green.
  PosterizeCache fresh;
  posterize_row(one.data(), long(one.size()), fresh);
  // With a single entry all three pixels become green, black included, while the top bytes 0xFF,
  // 0x00 and 0x40 stay.
  EXPECT_EQ(one, (std::vector<uint32_t>{0xFF00FF00, 0x0000FF00, 0x4000FF00}));
}

TEST_F(ColorSetMapping, TheCacheReplacesTheLeastUsedSlot) {
  SetOf({0x000000, 0xFFFFFF});
  PosterizeCache cache;
  // After the seventh call the four slots hold 0x10, 0x20, 0x30 and 0x40 with 2, 1, 2 and 2 uses.
  // The eighth, 0x50, finds no free slot and takes the one with the fewest uses, where counting
  // starts again at 1.
  for (uint32_t c : {0x10u, 0x10u, 0x20u, 0x30u, 0x30u, 0x40u, 0x40u, 0x50u}) cache.map(c);
  ASSERT_EQ(cache.used(), 4);
  const auto& s = cache.slots();
  EXPECT_EQ(s[0].source, 0x10u);
  EXPECT_EQ(s[0].uses, 2);
  EXPECT_EQ(s[1].source, 0x50u) << "the slot of 0x20, used once, goes";
  EXPECT_EQ(s[1].uses, 1);
  EXPECT_EQ(s[2].source, 0x30u);
  EXPECT_EQ(s[3].source, 0x40u);
  // Slot 1 has one use again, so this new colour pushes 0x50 out in turn. The answer is the set's
  // nearest entry, white.
  EXPECT_EQ(cache.map(0xF0F0F0), 0xFFFFFFu);
  EXPECT_EQ(cache.slots()[1].source, 0xF0F0F0u);

  PosterizeCache even;
  for (uint32_t c : {0x10u, 0x20u, 0x30u, 0x40u, 0x50u}) even.map(c);
  EXPECT_EQ(even.slots()[0].source, 0x50u) << "ties take the first such slot";
  EXPECT_EQ(even.slots()[1].source, 0x20u);
}

TEST_F(ColorSetMapping, SwapColoursForTheirAlternates) {
  // The reader's result tests false when the text was read. Blue is listed twice with different
  // alternates, to show which entry decides.
  ASSERT_FALSE(
      read_color_set_text("R:255,G:0,B:0\nR:0,G:0,B:255,AR:0,AG:255,AB:0 blue to green\n"
                          "R:0,G:0,B:255,AR:9,AG:9,AB:9 second blue\n"));
  add_color_to_set("", 0x777777, kNoAltColor, false, false, 0, 0, 0);
  std::vector<uint32_t> row = {0x11FF0000, 0x220000FF, 0x330000FF, 0x44777777, 0x55123456};
  ColorSwapper swapper;
  swapper.swap_row(row.data(), long(row.size()));
  // Both blue pixels take the green of the first blue entry, not 0x090909. Red and 0x777777 are in
  // the set without an alternate and stay; 0x123456 is not in the set and stays too. The top bytes
  // are kept throughout.
  EXPECT_EQ(row, (std::vector<uint32_t>{0x11FF0000, 0x2200FF00, 0x3300FF00, 0x44777777, 0x55123456}));

  // A set read from a file without alternate colours changes nothing.
  ASSERT_FALSE(read_color_set_text("R:1,G:2,B:3\nR:4,G:5,B:6\n"));
  // The first two pixels match entries of the set and the third does not, so neither a match
  // without an alternate nor a miss may alter the row.
  std::vector<uint32_t> plain = {0x00010203, 0xFF040506, 0x00070809};
  const std::vector<uint32_t> before = plain;
  ColorSwapper again;
  again.swap_row(plain.data(), long(plain.size()));
  EXPECT_EQ(plain, before);
}

}  // namespace
