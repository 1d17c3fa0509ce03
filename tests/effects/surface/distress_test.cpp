// Distress: flat fields cut at the threshold with and without the edge stage, the texture of the
// paper grain (and none for a mask choice), a layer's transparency and the canvas's mask bytes
// after a run, a stop that records nothing, and the token's text, parse and playback.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ScopedRestore.h"
#include "effects/core/EffectsHooks.h"
#include "effects/effect_document.h"
#include "effects/surface/Distress.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"

namespace effecttest {
namespace {

using effects::distress_settings;
using effects::DistressSettings;

// Runs the distress effect on small painted documents and checks pixels, undo frames and recorded
// bytes. Each test paints, sets the global distress settings, calls do_distress and reads the
// document or layer back. The settings and host hooks are process-wide, so the fixture holds both
// in scoped guards and a test may overwrite them freely. The token test carries one recorded run
// through printing, parsing and playback, which ties the text and binary forms to the same drawn
// result.
class DistressTest : public EffectDocument {
 protected:
  ScopedRestore<DistressSettings> settings{distress_settings()};
  ScopedHook<EffectsHooks> host{effects_hooks(), EffectsHooks{}};

  void Fill(uint32_t pixel) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Put(x, y, pixel);
  }
  // Away from the rectangle's last row and column, whose cells the cut repeats.
  bool AllInside(uint32_t want) const {
    for (int y = 0; y < kHeight - 1; ++y)
      for (int x = 0; x < kWidth - 1; ++x)
        if (At(x, y) != want) return false;
    return true;
  }
};

TEST_F(DistressTest, AFlatFieldIsCutAtTheThreshold) {
  // The cut lies at threshold x (1 + variance), on a scale where 255 is 1.0. Grey 0xC0 is 192 /
  // 255, about 0.75, so it passes a cut of 0.5; white fails a cut of 1.5 x 0.7 = 1.05.
  struct Case {
    const char* what;
    uint32_t grey;
    float edge_amount, variance, threshold;
    uint32_t result;
  } const cases[] = {
      {"light grey over one half: white", 0x00C0C0C0u, 0.0f, 0.0f, 0.5f, 0x00FFFFFFu},
      {"dark grey under one half: black", 0x00404040u, 0.0f, 0.0f, 0.5f, 0u},
      {"all white cut at 1.5 x 0.7, above the largest: black", 0x00FFFFFFu, 0.0f, 0.5f, 0.7f, 0u},
      {"all black cut at 0: the value equal to it is black", 0u, 0.0f, 0.0f, 0.0f, 0u},
      {"mid grey cut under the smallest: white", 0x00808080u, 0.0f, 0.0f, 0.2f, 0x00FFFFFFu},
      {"the edge stage pulls a flat field to one half: cut above it, black", 0x00C0C0C0u, 1.0f, 0.0f, 0.51f,
       0u},
      {"the edge stage pulls a flat field to one half: cut below it, white", 0x00C0C0C0u, 1.0f, 0.0f, 0.49f,
       0x00FFFFFFu},
      {"edge amount 0 leaves the same field above 0.51", 0x00C0C0C0u, 0.0f, 0.0f, 0.51f, 0x00FFFFFFu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fill(c.grey);
    // Starting from defaults keeps one case's values out of the next; the four fields set below
    // are the ones the expected results depend on.
    distress_settings() = DistressSettings{};
    distress_settings().edge_amount = c.edge_amount;
    distress_settings().variance = c.variance;
    distress_settings().threshold = c.threshold;
    distress_settings().smoothing = 1.0f;
    effects::do_distress(1);
    EXPECT_TRUE(AllInside(c.result));
    EXPECT_EQ(Frames(), 1);
    undo(false);
    EXPECT_TRUE(AllInside(c.grey)) << "one undo step takes it back";
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
  }
}

// Tests the absolute column, not the index in the span, so the pattern is the same however a row
// is split: a span of 4 starting two columns before the middle gives 255, 255, 0, 0.
void GrainLeftHalf(short, short column, short count, uint8_t* out) {
  for (short i = 0; i < count; ++i) out[i] = column + i < EffectDocument::kWidth / 2 ? 255 : 0;
}

TEST_F(DistressTest, ThePaperGrainRoughensAndAMaskAddsNothing) {
  effects_hooks().grain_get = GrainLeftHalf;
  // Luminance one half, variance 1: the grain lifts the left half to 1.5, the cut is at 1.0.
  Fill(0x00808080u);
  distress_settings() = DistressSettings{};
  distress_settings().edge_amount = 0.0f;
  distress_settings().smoothing = 1.0f;
  distress_settings().variance = 1.0f;
  distress_settings().threshold = 0.5f;
  effects::do_distress(1);
  EXPECT_EQ(At(3, 10), 0x00FFFFFFu);
  EXPECT_EQ(At(kWidth / 2 - 3, 20), 0x00FFFFFFu);
  EXPECT_EQ(At(kWidth / 2 + 3, 20), 0u);
  // Brings the flat grey back, since the second run would otherwise read the black and white
  // result of the first.
  undo(false);
  // A mask chosen (past the separator) adds no texture: all black.
  distress_settings().di_using = 4;
  // Without grain the field stays near 0.5, under the cut of 0.5 x (1 + 1) = 1.0, so the left half
  // turns black as well.
  effects::do_distress(1);
  EXPECT_TRUE(AllInside(0u));
}

TEST_F(DistressTest, ALayerKeepsItsTransparencyAndTheCanvasItsMaskBytesCleared) {
  // The canvas without a selection: the mask bytes become 0.
  Fill(0x40C0C0C0u);
  effects::do_distress(1);
  EXPECT_EQ(At(5, 5) >> 24, 0u);
  undo(false);
  layer* l = AddLayer(Rect{0, 0, 10, 10});
  doc->current_layer = l;
  for (short y = 0; y < 10; ++y)
    for (short x = 0; x < 10; ++x) {
      // Gives each column its own top byte, 0, 25, up to 225, so a cleared, shifted or constant
      // transparency would show.
      const uint32_t v = uint32_t((x * 25) & 0xFF) << 24 | 0x00C0C0C0u;
      // Layer pixels are addressed from the content's corner, so both the write here and the read
      // below add content_top and content_left.
      l->color_db->pb_put(short(y + l->content_top), short(x + l->content_left), 1, &v);
    }
  distress_settings().edge_amount = 0.0f;
  distress_settings().variance = 0.0f;
  effects::do_distress(1);
  // Leaves out column 9, the last one, where the cut repeats cells.
  for (short x = 0; x < 9; ++x) {
    const uint32_t p = l->color_db->GetPixel(short(4 + l->content_top), short(x + l->content_left));
    EXPECT_EQ(p >> 24, uint32_t((x * 25) & 0xFF)) << x;
    EXPECT_EQ(p & 0x00FFFFFFu, 0x00FFFFFFu) << x;
  }
  doc->current_layer = nullptr;
}

TEST_F(DistressTest, AStopTakesTheRunBackAndRecordsNothing) {
  Fill(0x00C0C0C0u);
  const std::vector<uint32_t> before = All();
  // Stops at the first progress report; the pixels must return and neither an undo frame nor a
  // script token may remain.
  log.stopAfter = 0;
  effects::do_distress(1);
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(bytes_of(*recording).empty());
}

std::string Printed(const Bytes& bytes) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  auto reader = open_memory_reader(bytes);
  token_header header;
  // The handler takes an already read header, so these 8 bytes must be consumed first to leave the
  // reader at the token's body.
  EXPECT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(effects::proc_distress(kHandlerPrintText, reader.get(), &header, nullptr, false));
  script_output_file() = nullptr;
  // Closing the stream is what brings text and size up to date, so the string is built after it;
  // the buffer then belongs to the caller and is released with free.
  std::fclose(out);
  std::string s(text, size);
  std::free(text);
  return s;
}

TEST_F(DistressTest, TheTokenPrintsParsesAndPlaysBack) {
  script_handler const handlers[] = {effects::proc_distress};
  ASSERT_TRUE(initialize_scripts(handlers));
  recording = open_memory_writer(true);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) Put(x, y, x < kWidth / 2 ? 0x00303030u : 0x00D0D0D0u);
  effects::do_distress(1);
  const std::vector<uint32_t> drawn = All();
  const Bytes token = bytes_of(*recording);
  // 8 header bytes and 22 of settings.
  ASSERT_EQ(token.size(), 30u);
  EXPECT_EQ(
      Printed(token),
      "distress edge_size 12.00000 edge_amount  0.50000 smoothing  3.00000 variance  0.60000 threshold  "
      "0.50000 using 1\n");

  const keyword_entry& e = script_tables()->kw_table[size_t(find_keyword("distress"))];
  // The keyword itself is left out because the table lookup has already matched it; the carriage
  // return ends the line. Shorter numerals than the printed ones must still produce identical
  // bytes.
  std::string line = " edge_size 12 edge_amount 0.5 smoothing 3 variance 0.6 threshold 0.5 using 1\r";
  char* cursor = line.data();
  auto writer = open_memory_writer(false);
  ASSERT_TRUE(e.handler(kHandlerParseText, writer.get(), nullptr, &cursor, false));
  EXPECT_EQ(bytes_of(*writer), token);

  undo(false);
  // All six recorded settings differ from the token's here, so matching pixels prove that playback
  // loaded them from the bytes.
  distress_settings() = DistressSettings{7.0f, 0.1f, 9.0f, 0.2f, 0.9f, 2, false};
  auto reader = open_memory_reader(token);
  token_header header;
  ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(effects::proc_distress(kHandlerPlayBack, reader.get(), &header, nullptr, false));
  EXPECT_EQ(All(), drawn);
  EXPECT_EQ(distress_settings().variance, 0.6f);
  EXPECT_EQ(Frames(), 1);

  // "using 5" from a file is held to the sources.
  Bytes five = token;
  five[29] = 5;
  auto clamped = open_memory_reader(five);
  ASSERT_EQ(session_get_bytes(clamped.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(effects::proc_distress(kHandlerPlayBack, clamped.get(), &header, nullptr, false));
  // The previous playback left 1 here, so 2 can only come from limiting the 5; the token is still
  // accepted.
  EXPECT_EQ(distress_settings().di_using, 2);

  // The first line ends after two of the six settings, the second has a word too many; both must
  // fail without writing part of a token.
  for (const char* bad :
       {" edge_size 12 edge_amount 0.5\r",
        " edge_size 12 edge_amount 0.5 smoothing 3 variance 1 threshold 0.5 using 1 more\r"}) {
    // Parsing moves a char pointer that isn't const, so each literal is copied into a writable
    // string.
    std::string b = bad;
    char* c = b.data();
    auto refused = open_memory_writer(false);
    EXPECT_FALSE(e.handler(kHandlerParseText, refused.get(), nullptr, &c, false)) << bad;
    EXPECT_TRUE(bytes_of(*refused).empty()) << bad;
  }
  // Comes after the last use of e, which refers into the script tables.
  terminate_scripts();
}

}  // namespace
}  // namespace effecttest
