// Posterizing a document through the colour set (every pixel to the nearest entry, mask bytes
// kept, only the selected pixels of a shaped selection, an empty set refused, undo) and the
// colour swap of entries' colours for their alternates.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "ScopedRestore.h"
#include "colour/ColorSets.h"
#include "colour/CurrentColors.h"
#include "effect_document.h"
#include "effects/tonal/ColorSetEffects.h"

namespace {

using namespace effecttest;

class ColorSetEffects : public EffectDocument {
 protected:
  // The base fixture goes first because it builds the document. The set state is then replaced by
  // an empty one, so each test starts with no colour set, as AnEmptySetIsRefused asserts.
  void SetUp() override {
    EffectDocument::SetUp();
    color_set_state() = ColorSetState{};
  }
  void TearDown() override {
    color_set_state() = ColorSetState{};
    // The handle lives in colour_state, so resetting color_set_state does not clear it.
    colour_state.color_set_handle = nullptr;
    EffectDocument::TearDown();
  }
  ScopedRestore<ColourState> colours_{colour_state};
};

TEST_F(ColorSetEffects, PosterizeTurnsEveryPixelIntoTheNearestEntry) {
  ASSERT_FALSE(read_color_set_text("R:0,G:200,B:0 green\n"));
  Paint(0x40);
  const std::vector<uint32_t> before = All();
  spot_color_separation(true);
  // Green 200 is 0xC8, and the 0x40 painted into the top byte must survive, hence 0x4000C800.
  for (uint32_t p : All()) ASSERT_EQ(p, 0x4000C800u) << "one entry: its colour, the mask byte kept";
  EXPECT_TRUE(bool(doc->changed));
  undo(true);
  EXPECT_EQ(All(), before);

  ASSERT_FALSE(read_color_set_text("R:0,G:0,B:0\nR:255,G:255,B:255\n"));
  // 0xF0 is 15 steps from white and 240 from black in each channel, and 0x10 is 16 from black and
  // 239 from white, so neither pixel is near a tie.
  Put(1, 1, 0x00F0F0F0);
  Put(2, 1, 0x00101010);
  spot_color_separation(true);
  EXPECT_EQ(At(1, 1), 0x00FFFFFFu);
  EXPECT_EQ(At(2, 1), 0x00000000u);
}

TEST_F(ColorSetEffects, PosterizeInsideASelectionChangesOnlySelectedPixels) {
  ASSERT_FALSE(read_color_set_text("R:255,G:0,B:0\n"));
  Paint();
  // Row 5 carries its own mask: top byte 0 selects columns 0 to 9 and 0xFF excludes the rest,
  // while the low 24 bits stay as painted.
  for (int x = 0; x < kWidth; ++x) Put(x, 5, (x < 10 ? 0u : 0xFF000000u) | (At(x, 5) & 0xFFFFFF));
  SelectShape(Rect{0, 0, kHeight, kWidth});
  // Taken after the mask bytes are written, so the outside pixel is compared whole, top byte
  // included.
  const std::vector<uint32_t> before = All();
  spot_color_separation(true);
  EXPECT_EQ(At(3, 5) & 0xFFFFFF, 0xFF0000u) << "inside: changed";
  EXPECT_EQ(At(30, 5), before[size_t(5 * kWidth + 30)]) << "outside: kept";
}

TEST_F(ColorSetEffects, AnEmptySetIsRefused) {
  ASSERT_FALSE(has_color_set());
  spot_color_separation(true);
  EXPECT_TRUE(log.alerts.empty()) << "no set at all: nothing to say";
  EXPECT_EQ(Frames(), 0);
  // Now a set exists but has no entries. That case raises alert 457, unlike the silent one above,
  // and still leaves no undo frame.
  ASSERT_TRUE(make_new_color_set());
  Paint();
  const std::vector<uint32_t> before = All();
  spot_color_separation(true);
  EXPECT_EQ(log.alerts, std::vector<short>{457});
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
}

TEST_F(ColorSetEffects, TheSwapTakesAlternateColoursUndoably) {
  ASSERT_FALSE(read_color_set_text("R:0,G:0,B:255,AR:0,AG:255,AB:0 blue to green\nR:1,G:2,B:3\n"));
  // The 0x77 in the top byte shows that matching looks at the colour alone and that the swap keeps
  // the mask byte.
  Put(0, 0, 0x770000FF);
  Put(1, 0, 0x00010203);
  Put(2, 0, 0x00FFFFFF);
  const std::vector<uint32_t> before = All();
  swap_colors_in_document();
  EXPECT_EQ(At(0, 0), 0x7700FF00u);
  EXPECT_EQ(At(1, 0), 0x00010203u) << "no alternate colour in the file: the colour itself";
  EXPECT_EQ(At(2, 0), 0x00FFFFFFu);
  EXPECT_TRUE(bool(doc->changed));
  undo(true);
  EXPECT_EQ(All(), before);
  // Rect runs top, left, bottom, right, so the right edge 5 lies before the left edge 10.
  swap_rgb_colors(doc, Rect{0, 10, 5, 5});
  EXPECT_EQ(All(), before) << "a rectangle turned inside out swaps nothing";
}

TEST_F(ColorSetEffects, ColoursOfTheImageTheSelectionAndNoDocument) {
  // Columns 0 to 29 are grey and the rest white, so a rectangle on one side of column 30 sees a
  // single colour.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) Put(x, y, x < 30 ? 0x00808080u : 0x00FFFFFFu);
  struct Case {
    short mode;
    Rect selection;  // empty: none
    uint32_t first;
  } const cases[] = {
      {2, {0, 40, kHeight, 60}, 0xFFFFFF},  // only white is selected
      {2, {0, 0, kHeight, 10}, 0x848484},   // only grey
  };
  ColorPalette image;
  create_color_set_from_image(1, image);
  // The set folds repeated entries together, and erasing 0 drops the cleared ones. A black pixel
  // would vanish with them, but this image has none.
  std::set<uint32_t> found(image.begin(), image.end());
  found.erase(0);
  ASSERT_EQ(found.size(), 2u) << "the image: grey and white";
  EXPECT_TRUE(found.count(0x848484));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    doc->selection_active = 0;
    if (c.selection.right > c.selection.left) SelectRectangle(c.selection);
    ColorPalette palette;
    // A non-zero filler proves that unused entries are cleared by the call and were not zero
    // beforehand.
    palette.fill(0x123456);
    create_color_set_from_image(c.mode, palette);
    EXPECT_EQ(palette[0], c.first);
    EXPECT_EQ(palette[1], 0u) << "one colour, the rest cleared";
  }
  // A selection below the top reads its own rows.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) Put(x, y, y < 20 ? 0x00808080u : 0x00FFFFFFu);
  doc->selection_active = 0;
  // If the rows were counted from the top of the image instead, grey would be found and the first
  // entry would be 0x848484.
  SelectRectangle(Rect{25, 0, 35, kWidth});
  ColorPalette lower;
  create_color_set_from_image(2, lower);
  EXPECT_EQ(lower[0], 0xFFFFFFu);
  EXPECT_EQ(lower[1], 0u) << "rows 25 to 34 hold only white";

  canvas::main_buffer = nullptr;
  ColorPalette none;
  none.fill(0x123456);
  create_color_set_from_image(1, none);
  // Put back before the assertions, because a failing ASSERT leaves the test at once and TearDown
  // would then run without a main buffer.
  canvas::main_buffer = doc;
  for (uint32_t c : none) ASSERT_EQ(c, 0u) << "no document: the palette is cleared";
}

}  // namespace
