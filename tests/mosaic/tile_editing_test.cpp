// The tile editing tools: colour modes and their modifiers, darkening step by step, erasing along
// a stroke, colouring the selected tiles, the colour search, and the tiles into a mask channel.
#include "mosaic/TileGeometry.h"
#include "mosaic/TileRender.h"
#include "mosaic/tools/LayTiles.h"
#include "mosaic/tools/MosaicCommands.h"
#include "mosaic/tools/TileEditing.h"
#include "mosaic_test_support.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/records/UserMask.h"
#include "raster/tiles/PictureDatabase.h"
#include "selection/masks/MaskList.h"
#include "raster/colour/ColourMix.h"
#include "scripting/sessions/SessionChannel.h"

using namespace mosaictest;

namespace {

using Mode = TileColourMode;

// Tests share one layout: row() puts tile i from 5 + 10i to 13 + 10i across, so with the default
// top the first covers 5 to 13 by 10 to 18. The points probed in the tests, such as (9, 14),
// follow from it and have to move with it.
struct EditFixture : ::testing::Test {
  Noted noted;
  canvas* doc = make_document(60, 100, 0xFF000000, 0x00FFFFFF);
  MosaicToolState saved_state = mosaic_tool_state();
  void SetUp() override { ASSERT_TRUE(alloc_td(doc)); }
  void TearDown() override {
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
    // Runs after every test, also those that never turned the edge on, and before the document is
    // disposed of.
    turn_off_respect_edge(doc);
    mosaic_tool_state() = saved_state;
    dispose_document(doc);
  }
  // A row of 8 x 8 tiles, 10 apart, their outsets (grout 1) overlapping their neighbours'.
  std::vector<mosaic_tile*> row(std::vector<uint32_t> const& colours, double top = 10) {
    std::vector<mosaic_tile*> out;
    for (std::size_t i = 0; i < colours.size(); ++i) {
      double const left = 5 + 10.0 * double(i);
      out.push_back(add_tile(doc, {{left, top}, {left + 8, top}, {left + 8, top + 8}, {left, top + 8}},
                             colours[i], 1.0));
    }
    return out;
  }
  static stroke_sample at(short h, short v, long ticks) {
    return stroke_sample{Point{v, h}, tile_point{h * 65536, v * 65536}, 65536, ticks};
  }
};

// Shift swaps darken and lighten. Option turns colour into darken, and shift with it then gives
// lighten; shift alone leaves colour as it is. Tint and vary ignore the modifiers.
TEST(TileColourModes, ModifiersOfAClick) {
  struct Case {
    Mode chosen;
    bool shift, option;
    Mode used;
  } const cases[] = {
      {Mode::kDarken, false, false, Mode::kDarken}, {Mode::kDarken, true, false, Mode::kLighten},
      {Mode::kLighten, true, false, Mode::kDarken}, {Mode::kColour, false, true, Mode::kDarken},
      {Mode::kColour, true, true, Mode::kLighten},  {Mode::kColour, true, false, Mode::kColour},
      {Mode::kTint, true, true, Mode::kTint},       {Mode::kVary, true, false, Mode::kVary},
  };
  for (auto const& c : cases)
    EXPECT_EQ(click_colour_mode(c.chosen, c.shift, c.option), c.used) << int(c.chosen) << c.shift << c.option;
}

TEST_F(EditFixture, DraggingInDarkenModeDarkensOneTileStepByStep) {
  mosaic_tile* t = row({0x00C8C8C8})[0];
  MosaicColourStroke stroke(doc, Mode::kDarken, 0);
  stroke.track({px(9), px(14)});
  EXPECT_EQ(t->color, mix_colors(0x00C8C8C8, 0, 6554));
  stroke.track({px(10), px(14)});
  // The second step starts from the colour the first one left, not from the original. The mixes
  // are nested as the tool performs them, so that rounding agrees.
  EXPECT_EQ(t->color, mix_colors(mix_colors(0x00C8C8C8, 0, 6554), 0, 6554));
  stroke.track({px(50), px(50)});  // off every tile
  stroke.finish();
  // pixel() takes the row first, so this is the point (9, 14). The mask drops the top byte, which
  // the tile's colour leaves at zero.
  EXPECT_EQ(pixel(doc, 14, 9) & 0xFFFFFF, t->color);
  ASSERT_NE(top_undo_frame(doc), nullptr);
  EXPECT_EQ(top_undo_frame(doc)->kind, kUndoMosaicColours);
  // One entry for each darkening step of the same tile; the point off the tiles adds none.
  EXPECT_EQ(countqueue(&top_undo_frame(doc)->mosaic_colours), 2);
  // The entry at the front holds the colour from before the stroke, the one an undo has to end on.
  EXPECT_EQ(static_cast<undo_mosaic_colour*>(top_undo_frame(doc)->mosaic_colours.next)->attributes[0],
            0x00C8C8C8u);
}

TEST_F(EditFixture, AnEraseStrokeIsOneStepAndLeavesTheEdgeTiles) {
  // Adds four edge tiles to the list, which is why four remain below once the whole row is erased.
  ASSERT_TRUE(turn_on_respect_edge(doc));
  std::vector<mosaic_tile*> tiles = row({1, 2, 3, 4});
  auto recording = open_memory_writer(true);
  MosaicEraseStroke stroke(doc);
  // From beside the tiles, across the first three, and out over the edge tile on the left.
  for (short h = 60; h >= -3; h -= 4) stroke.sample(at(h, 14, 0));
  stroke.sample(at(-2, 30, 0));
  stroke.finish();
  EXPECT_EQ(stroke.erased(), 4);
  EXPECT_EQ(get_tile_count(doc), 4) << "the edge tiles stay";
  ASSERT_NE(top_undo_frame(doc), nullptr);
  EXPECT_EQ(top_undo_frame(doc)->kind, kUndoMosaicErased);
  // The frame holds just the four tiles of the row; the edge tiles were never taken out.
  EXPECT_EQ(countqueue(&top_undo_frame(doc)->mosaic_tiles), 4);
  EXPECT_EQ(top_undo_frame(doc)->next, &doc->undo_list);
  auto const bytes = memory_stream_bytes(*recording);
  // Guards the index below; the exact length, 44 bytes, is checked last.
  ASSERT_GE(bytes.size(), 12u);
  EXPECT_EQ(bytes[1], 158);
  EXPECT_EQ(bytes.size(), 12u + 8 * 4);
}

TEST_F(EditFixture, TheSelectedTilesAreColouredTintedOrVaried) {
  std::vector<mosaic_tile*> tiles = row({0x00102030, 0x00405060, 0x00708090});
  // With nothing selected the call reports false and must leave no undo frame.
  EXPECT_FALSE(colour_selected_tiles(doc, Mode::kTint, 0x00FFFFFF)) << "none selected";
  EXPECT_EQ(top_undo_frame(doc), nullptr);
  select_all_tiles(doc, true);
  // Deselects the middle tile, so its colour has to stay and the undo frame gets two entries
  // instead of three.
  tiles[1]->flags = 0;
  ASSERT_TRUE(colour_selected_tiles(doc, Mode::kTint, 0x00FFFFFF));
  EXPECT_EQ(tiles[0]->color, mix_colors(0x00102030, 0x00FFFFFF, 6554));
  EXPECT_EQ(tiles[1]->color, 0x00405060u);
  EXPECT_EQ(tiles[2]->color, mix_colors(0x00708090, 0x00FFFFFF, 6554));
  EXPECT_EQ(countqueue(&top_undo_frame(doc)->mosaic_colours), 2);
  select_all_tiles(doc, false);
  for (mosaic_tile* t : tiles) EXPECT_EQ(t->flags & kTileSelected, 0);
}

TEST_F(EditFixture, TheColourSearchSelectsConnectedTilesOfTheColourRange) {
  // Red, red, grey, red, blue, red; and a red tile of another row that no outset box reaches.
  std::vector<mosaic_tile*> tiles =
      row({0x00E01010, 0x00D02020, 0x00808080, 0x00D02020, 0x001010E0, 0x00E01010});
  mosaic_tile* apart = row({0x00E01010}, 40)[0];
  // The search is not handed this set, yet its result depends on it: it is shared state that must
  // be filled and computed before tile_seed_search runs.
  TileColourSet& set = tile_colour_set();
  set.start(0x00E01010);
  set.add(0x00D02020);
  set.add(0x00808080);  // grey: its value joins the range, its hue none
  set.compute();
  EXPECT_TRUE(set.contains(0x00E01010));
  EXPECT_FALSE(set.contains(0x001010E0));
  EXPECT_TRUE(set.contains(0x00808080));
  // The seed point lies in the first tile. The selection spreads from tile to tile, and grey,
  // being in the range, carries it on to the fourth. Blue stops it, so the last red tile stays out
  // although its colour matches.
  ASSERT_TRUE(tile_seed_search(doc, {px(9), px(14)}));
  std::vector<bool> selected;
  for (mosaic_tile* t : tiles) selected.push_back(t->flags & kTileSelected);
  EXPECT_EQ(selected, (std::vector<bool>{true, true, true, true, false, false}));
  EXPECT_EQ(apart->flags & kTileSelected, 0);
  // This search finds no tile and returns false, but the earlier selection is gone all the same.
  EXPECT_FALSE(tile_seed_search(doc, {px(95), px(55)})) << "no tile there";
  EXPECT_EQ(tiles[0]->flags & kTileSelected, 0) << "a search clears the selection first";
}

}  // namespace

namespace {

TEST_F(EditFixture, TheTilesGoIntoANewMaskChannelAndAreRecorded) {
  row({0x00FF0000, 0x0000FF00});
  auto recording = open_memory_writer(true);
  ASSERT_TRUE(tiles_into_mask(doc));
  // Has to hold before the cast below: in an empty queue prev is the head itself and not a mask.
  ASSERT_FALSE(emptyqueue(&doc->user_masks));
  auto* m = static_cast<user_mask*>(doc->user_masks.prev);
  std::vector<uint8_t> bytes(std::size_t(doc->width));
  // Reads row 14, which crosses both tiles, into a buffer of one byte for each pixel of the width.
  ASSERT_TRUE(m->database->pb_get_mask_packed(14, 0, doc->width, bytes.data(), false));
  EXPECT_EQ(bytes[9], 255) << "inside the first tile";
  EXPECT_EQ(bytes[3], 0) << "grout";
  // Red and green tiles both give 255: the mask records where tiles are, not their colour.
  EXPECT_EQ(bytes[19], 255) << "inside the second";
  auto const token = memory_stream_bytes(*recording);
  ASSERT_EQ(token.size(), 8u);
  EXPECT_EQ(token[1], 224);
  while (!emptyqueue(&doc->user_masks)) delete_user_mask(doc, static_cast<user_mask*>(doc->user_masks.next));
}

}  // namespace
