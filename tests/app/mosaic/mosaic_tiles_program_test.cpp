// The mosaic's tiles worked on through Canvas ▸ Make Mosaic… in the program started in process,
// with the colour variability off so that the colours can be checked: the keys c, t and v over the
// tiles the select tool dragged over (one undo step each); the colour
// search from a tile, which selects the touching tiles of its colour and stops at others; the
// tiles kept by a saved and imported page; Canvas ▸ Resize to half the width halving them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "EventBuilders.h"
#include "MosaicDialogProgram.h"
#include "ScratchRoot.h"
#include "app/menus/CommandsTable.h"
#include "brushengine/core/BrushEngineState.h"
#include "mosaic/tools/TileEditing.h"
#include "picture/model/UndoFrame.h"
#include "platform/dialogs/FileDialog.h"

namespace {

using namespace inprocess;
using namespace mosaicprogram;

constexpr std::uint32_t kRed = 0x00C02020, kBlue = 0x002040C0;

std::vector<mosaic_tile*> Tiles(canvas* doc) {
  std::vector<mosaic_tile*> tiles;
  for (queue* q = tile_list(doc)->next; q != tile_list(doc); q = q->next)
    tiles.push_back(static_cast<mosaic_tile*>(q));
  return tiles;
}

platform::Point Centre(Program& program, const mosaic_tile* t) {
  const fixed_bounds& b = t->outline->bounds;
  return program.ScreenPoint((b.left + double(b.right)) / 131072, (b.top + double(b.bottom)) / 131072);
}

class MosaicTilesProgram : public MosaicDialogProgram {
 protected:
  void SetUp() override {
    MosaicDialogProgram::SetUp();
    // No colour variability: a tile takes the current colour as it is.
    standard_colormodifyproc = nullptr;
    tile_parameters& s = mosaic_parameters();
    s.width_tolerance = s.length_tolerance = s.grout_tolerance = s.angle_spread = 0;
    set_fg_bg_colors(kRed, 0x00FFFFFF);
  }
  // A drag with the select tool from the centre of `from` to that of `to`, through the tiles
  // between them.
  void DragOver(const mosaic_tile* from, const mosaic_tile* to, std::uint16_t modifiers = 0) {
    const platform::Point a = Centre(program, from), b = Centre(program, to);
    for (const Event& e : StraightDrag(a, b.x - a.x, b.y - a.y, modifiers, 12))
      program.backend().events().post(e);
  }
  ScopedRestore<BrushProc> keepVariability{standard_colormodifyproc};
};

TEST_F(MosaicTilesProgram, TheColouringKeysRecolourTheSelectedTilesInOneStepEach) {
  std::vector<mosaic_tile*> row;
  std::vector<std::uint32_t> laid, coloured, tinted, varied;
  undo_stack_entry *before_c = nullptr, *after_c = nullptr, *after_t = nullptr, *after_v = nullptr;
  std::uint32_t tint_expected = 0;
  platform::DialogAnswer answer;
  answer.thenLook([&](platform::Dialog&) { ASSERT_TRUE(QueueStroke(60, 160)); });
  answer.thenHit(kSelectTool);
  answer.thenLook([&](platform::Dialog&) {
    row = Tiles(doc);
    ASSERT_GE(row.size(), 6u);
    for (const mosaic_tile* t : row) laid.push_back(t->color);
    DragOver(row[0], row[row.size() / 2 - 1]);  // the first half of the row
  });
  answer.thenLook([&](platform::Dialog&) {
    set_fg_bg_colors(kBlue, 0x00FFFFFF);
    before_c = top_undo_frame(doc);
    Type('c');
  });
  answer.thenLook([&](platform::Dialog&) {
    after_c = top_undo_frame(doc);
    for (const mosaic_tile* t : row) coloured.push_back(t->color);
    referencescreens::ExpectLikeReference(program.Screen(), "mosaic-coloured-half-row.png", 8,
                                          "jot-image-diffs");
    set_fg_bg_colors(kRed, 0x00FFFFFF);
    tint_expected = tile_colour_by_mode(kBlue, TileColourMode::kTint, kRed);
    Type('t');
  });
  answer.thenLook([&](platform::Dialog&) {
    after_t = top_undo_frame(doc);
    for (const mosaic_tile* t : row) tinted.push_back(t->color);
    Type('v');
  });
  answer.thenLook([&](platform::Dialog&) {
    after_v = top_undo_frame(doc);
    for (const mosaic_tile* t : row) varied.push_back(t->color);
  });
  answer.thenHit(kDone);
  MakeMosaic(answer);
  ASSERT_EQ(coloured.size(), row.size());
  ASSERT_EQ(tinted.size(), row.size());
  const std::size_t half = row.size() / 2;
  for (std::size_t i = 0; i < row.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(laid[i] & 0xFFFFFF, kRed) << "laid in the current colour";
    EXPECT_EQ(coloured[i] & 0xFFFFFF, i < half ? kBlue : kRed) << "c: only the selected tiles";
    EXPECT_EQ(tinted[i] & 0xFFFFFF, i < half ? tint_expected & 0xFFFFFF : kRed) << "t: a tenth toward red";
  }
  EXPECT_NE(tint_expected & 0xFFFFFF, kBlue);
  EXPECT_NE(after_c, before_c) << "c is an undo step";
  EXPECT_NE(after_t, after_c) << "t is another";
  EXPECT_EQ(varied, tinted) << "v without colour variability leaves the colours";
  EXPECT_NE(after_v, after_t) << "v is a step of its own";
  undo(false);
  undo(false);
  EXPECT_EQ(row[0]->color & 0xFFFFFF, kBlue) << "the tint undone";
  undo(false);
  EXPECT_EQ(row[0]->color & 0xFFFFFF, kRed) << "the colouring undone";
}

TEST_F(MosaicTilesProgram, TheColourSearchSelectsTheTouchingTilesOfOneColour) {
  std::vector<mosaic_tile*> row;
  std::size_t half = 0;
  platform::DialogAnswer answer;
  answer.thenLook([&](platform::Dialog&) { ASSERT_TRUE(QueueStroke(60, 160)); });
  answer.thenHit(kSelectTool);
  answer.thenLook([&](platform::Dialog&) {
    row = Tiles(doc);
    ASSERT_GE(row.size(), 6u);
    half = row.size() / 2;
    DragOver(row[half], row.back());  // the second half turns blue
  });
  answer.thenLook([&](platform::Dialog&) {
    set_fg_bg_colors(kBlue, 0x00FFFFFF);
    Type('c');
  });
  answer.thenLook([&](platform::Dialog&) { Type('d'); });
  // A Ctrl press on the first tile: the red ones that touch it are found, the blue ones not.
  answer.thenLook([&](platform::Dialog&) {
    for (const Event& e : StraightDrag(Centre(program, row[0]), 0, 0, platform::kControl, 1))
      program.backend().events().post(e);
  });
  answer.thenLook([&](platform::Dialog&) {
    referencescreens::ExpectLikeReference(program.Screen(), "mosaic-colour-search.png", 8, "jot-image-diffs");
  });
  answer.thenHit(kDone);
  MakeMosaic(answer);
  ASSERT_FALSE(row.empty());
  for (std::size_t i = 0; i < row.size(); ++i) EXPECT_EQ(bool(row[i]->flags & kTileSelected), i < half) << i;
}

TEST_F(MosaicTilesProgram, TheTilesComeBackWithTheSavedPageAndResizeHalvesThem) {
  platform::DialogAnswer answer;
  answer.thenLook([&](platform::Dialog&) { ASSERT_TRUE(QueueStroke(60, 160)); });
  answer.thenHit(kDone);
  MakeMosaic(answer);
  const std::vector<mosaic_tile*> laid = Tiles(doc);
  ASSERT_GE(laid.size(), 6u);
  const fixed_bounds first = laid[0]->outline->bounds;
  const std::size_t count = laid.size();
  const int width = doc->width, height = doc->height;

  // Canvas ▸ Resize to half the width (the height follows): every tile at half its place and size.
  platform::EventQueue& events = program.context.backend->events();
  for (char digit : std::to_string(width / 2))
    events.post(testevents::Key(char32_t(digit), 0, char32_t(digit)));
  events.post(testevents::Key(platform::kKeyReturn, 0, U'\r'));
  ASSERT_EQ(execute_command("MenuCanvas|Resize", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  ASSERT_EQ(doc->width, width / 2);
  ASSERT_EQ(doc->height, int(std::trunc(height * (double(width / 2) / width) + 0.5)));
  ASSERT_EQ(std::size_t(get_tile_count(doc)), count);
  const fixed_bounds halved = Tiles(doc)[0]->outline->bounds;
  const double factor = double(width / 2) / width;
  EXPECT_NEAR(halved.left, first.left * factor, 2 * 65536);
  EXPECT_NEAR(halved.right, first.right * factor, 2 * 65536);
  EXPECT_NEAR(halved.top, first.top * factor, 2 * 65536);
  EXPECT_NEAR(halved.bottom, first.bottom * factor, 2 * 65536);
  undo(false);
  program.Settle();
  ASSERT_EQ(doc->width, width);
  EXPECT_EQ(Tiles(doc)[0]->outline->bounds.right, first.right) << "undone, the tiles as laid";

  // Saved in the native format and imported as a page: the same tiles.
  const std::filesystem::path folder = ScratchRoot() / ("jot-mosaic-keep-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "Tiles.rif").string();
  for (const char* command : {"MenuFile|Save_As", "MenuFile|Import_Page"}) {
    program.context.dialogs->script().push(
        platform::DialogAnswer::hit(platform::kFileDialogChoose).type(platform::kFileDialogPath, path));
    ASSERT_EQ(execute_command(command, CMDParams(0, 0, true)), CommandStatus::ran) << command;
    program.Settle();
  }
  canvas* imported = canvas::main_buffer;
  ASSERT_NE(imported, nullptr);
  ASSERT_EQ(std::size_t(get_tile_count(imported)), count);
  const fixed_bounds back = Tiles(imported)[0]->outline->bounds;
  EXPECT_EQ(back.left, first.left);
  EXPECT_EQ(back.right, first.right);
  EXPECT_EQ(back.bottom, first.bottom);
  EXPECT_EQ(Tiles(imported)[0]->color & 0xFFFFFF, kRed);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

}  // namespace
