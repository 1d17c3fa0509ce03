// The Custom Tile command and its token: the text form parsed into 36 bytes, printed back and
// played (a run in one undo step, recorded again, its values the new settings, a damaged value
// held to its range); a bit set that cannot be had gives alert 11 and leaves no step and no token;
// a stopped run leaves the same; the dialog's Cancel, and the program's quitting, put the
// settings back while OK keeps them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "effects/ListedRows.h"
#include "ScopedRestore.h"
#include "effects/effect_document.h"
#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "effects/core/EffectsState.h"
#include "effects/core/RowBuffer.h"
#include "effects/esoterica/CustomTileCommand.h"
#include "effects/esoterica/CustomTileSettings.h"
#include "effects/headless_dialogs.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"

namespace {

using namespace effects;

constexpr short kNoMemoryAlert = 11;

class CustomTileCommandTest : public effecttest::EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    effects_state().tile = EffectsState::Tile();
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Put(x, y, uint32_t(x * 4) << 16 | uint32_t(y * 6) << 8 | 0x80);
  }
  void TearDown() override {
    effects_state().tile = EffectsState::Tile();
    EffectDocument::TearDown();
  }
};

// What a token prints as, from its bytes.
std::string Printed(const Bytes& bytes) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  auto reader = open_memory_reader(bytes);
  token_header header;
  EXPECT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_custom_tile(kHandlerPrintText, reader.get(), &header, nullptr, false));
  script_output_file() = nullptr;
  std::fclose(out);
  std::string s(text, size);
  std::free(text);
  return s;
}

Bytes Parsed(const char* line) {
  script_handler const handlers[] = {proc_custom_tile};
  EXPECT_TRUE(initialize_scripts(handlers));
  const keyword_entry& e = script_tables()->kw_table[size_t(find_keyword("custom_tile"))];
  std::string text = line;
  char* cursor = text.data();
  auto writer = open_memory_writer(false);
  EXPECT_TRUE(e.handler(kHandlerParseText, writer.get(), nullptr, &cursor, false));
  return bytes_of(*writer);
}

TEST_F(CustomTileCommandTest, TheTokenParsesPrintsAndPlaysBack) {
  struct Case {
    const char* line;
    const char* printed;
  } const cases[] = {
      {" using 1 red1 0 green1 0 blue1 0 use_grout 1 blur_radius 2 blur_passes 2 thickness 1 brick_width 12 "
       "brick_height 6 angle 0 scale 10 threshold 128\r",
       "custom_tile using 1 red1 0 green1 0 blue1 0 use_grout 1 blur_radius 2 blur_passes 2 thickness 1 "
       "brick_width 12 brick_height 6 angle  0.0 scale 10.0 threshold 128\n"},
      {" using 2 red1 300 green1 16 blue1 255 use_grout 0 blur_radius 0 blur_passes 9 thickness 3 "
       "brick_width 1 "
       "brick_height 200 angle 30.5 scale 0.5 threshold 200\r",
       "custom_tile using 2 red1 255 green1 16 blue1 255 use_grout 0 blur_radius 1 blur_passes 5 thickness 3 "
       "brick_width 2 brick_height 100 angle 30.5 scale  1.0 threshold 200\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Bytes bytes = Parsed(c.line);
    ASSERT_EQ(bytes.size(), 36u);
    EXPECT_EQ(bytes[0] << 8 | bytes[1], 276);
    EXPECT_EQ(bytes[7], 36);
    EXPECT_EQ(Printed(bytes), c.printed);
  }

  // Played back: the threshold and the rest become the settings, one step runs and is recorded.
  const Bytes bytes = Parsed(
      " using 9 red1 1 green1 2 blue1 3 use_grout 1 blur_radius 3 blur_passes 0 thickness 1 brick_width 12 "
      "brick_height 6 angle 0 scale 10 threshold 200\r");
  recording = open_memory_writer(true);
  auto reader = open_memory_reader(bytes);
  token_header header;
  ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_custom_tile(kHandlerPlayBack, reader.get(), &header, nullptr, false));
  EXPECT_EQ(ct_using, 9);
  EXPECT_EQ(ct_grout_color, 0x00010203u);
  EXPECT_EQ(ct_radius, 3 << 16);
  EXPECT_EQ(ct_passes, 0);
  EXPECT_EQ(ct_threshold, 200 << 16);
  EXPECT_EQ(custom_tile_mask_threshold, 200);
  EXPECT_EQ(Frames(), 1);
  EXPECT_EQ(bytes_of(*recording), bytes);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextCustomTile);

  // Opened in the script list: the source, the colour, six whole numbers, angle and scale
  // sliders and the threshold (labels read as their list and number here).
  bool readAll = false;
  const std::vector<effecttest::ListedRow> rows = effecttest::RowsOf(proc_custom_tile, bytes, &readAll);
  EXPECT_TRUE(readAll);
  const std::vector<std::uint16_t> kinds{kSlPopup,       kSlPixel,       kSlShort, kSlShort,
                                         kSlShort,       kSlShort,       kSlShort, kSlShort,
                                         kSlSliderFixed, kSlSliderFixed, kSlShort};
  ASSERT_EQ(rows.size(), kinds.size());
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].kind, kinds[i]) << i;
  EXPECT_EQ(rows[1].label, "~24_414~");
  EXPECT_EQ(rows[1].offset, 10);
  EXPECT_EQ(rows[10].offset, 34);
}

TEST_F(CustomTileCommandTest, ADamagedTokenIsHeldToItsRangesOrRefused) {
  // Every field out of range: source 0, radius 50, passes -1, thickness 0, bricks 1 x 500, angle
  // 400, scale 0, threshold 0.
  Bytes bytes{1,    20, 0, 0, 0,  0,    0,    36, 0, 0, 0xFF, 0x12, 0x34,
              0x56, 0,  7, 0, 50, 0xFF, 0xFF, 0,  0, 0, 1,    1,    0xF4};
  for (uint8_t b : {0x01, 0x90, 0, 0, 0, 0, 0, 0, 0, 0}) bytes.push_back(b);
  recording = open_memory_writer(true);
  auto reader = open_memory_reader(bytes);
  token_header header;
  ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_custom_tile(kHandlerPlayBack, reader.get(), &header, nullptr, false));
  EXPECT_EQ(ct_using, 1);
  EXPECT_EQ(ct_grout_color, 0x00123456u) << "the top byte dropped";
  EXPECT_TRUE(ct_use_grout);
  EXPECT_EQ(ct_radius, 20 << 16);
  EXPECT_EQ(ct_passes, 0);
  EXPECT_EQ(ct_thickness, 1 << 16);
  EXPECT_EQ(ct_brick_width, 2 << 16);
  EXPECT_EQ(ct_brick_height, 100 << 16);
  EXPECT_EQ(ct_angle, 180 << 16);
  EXPECT_EQ(ct_scale, 1 << 16);
  EXPECT_EQ(ct_threshold, 1 << 16);
  EXPECT_EQ(Frames(), 1) << "it still runs";

  // Cut short: refused, nothing run and the settings as they were.
  effects_state().tile = EffectsState::Tile();
  const std::vector<uint32_t> before = All();
  const Bytes cut(bytes.begin(), bytes.begin() + 20);
  auto shortReader = open_memory_reader(cut);
  ASSERT_EQ(session_get_bytes(shortReader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_FALSE(proc_custom_tile(kHandlerPlayBack, shortReader.get(), &header, nullptr, false));
  EXPECT_EQ(ct_radius, 2 << 16);
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 1);
}

TEST_F(CustomTileCommandTest, NoBitSetOrAStopLeavesNoStepAndNoToken) {
  const std::vector<uint32_t> before = All();
  {
    SCOPED_TRACE("no bit set");
    // The undo frame takes nothing from this allocator; the bit set is the first the run asks for.
    ScopedRestore<RowAllocator> allocator{row_allocator};
    row_allocator = [](std::size_t) -> void* { return nullptr; };
    do_custom_tile(true);
    EXPECT_EQ(log.alerts, std::vector<short>{kNoMemoryAlert});
  }
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(bytes_of(*recording).empty());
  {
    SCOPED_TRACE("stopped");
    log.alerts.clear();
    log.stopAfter = 2;
    do_custom_tile(true);
    EXPECT_TRUE(log.alerts.empty());
  }
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(bytes_of(*recording).empty());
  EXPECT_FALSE(effects_state().aborted);
  log.stopAfter = -1;
  do_custom_tile(true);
  EXPECT_EQ(Frames(), 1);
  EXPECT_NE(All(), before);
  undo(false);
  EXPECT_EQ(All(), before);
}

int hits = 0;
int ChangeThenAnswer(platform::Dialog*) {
  // The sliders' settings moved as a drag moves them; then the answer of the case.
  ct_radius = 9 << 16;
  ct_use_grout = false;
  return hits;
}

TEST_F(CustomTileCommandTest, TheDialogPutsTheSettingsBackUnlessOk) {
  effecttest::HeadlessDialogs dialogs;
  ASSERT_TRUE(dialogs.ready());
  effect_dialog_kit().modal_dialog = ChangeThenAnswer;
  struct Case {
    const char* name;
    int answer;
    bool kept;
  } const cases[] = {{"the program must end", 0, false}, {"Cancel", 2, false}, {"OK", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    effects_state().tile = EffectsState::Tile();
    hits = c.answer;
    const bool ok = custom_tile_dialog(doc, Rect{0, 0, kHeight, kWidth});
    EXPECT_EQ(ok, c.kept);
    EXPECT_EQ(ct_use_grout, !c.kept);
  }
}

}  // namespace
