// Dye Concentration, Apply Screen and Color Overlay on a document: the weights and thresholds
// their settings give, the strength sources (a paper grain of the case's own), each pixel's top
// byte kept, one undo step, a stop that leaves everything as it was, and the tokens' text forms
// with their ranges, printed and parsed back to the same bytes and replayed to the same pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ScopedRestore.h"
#include "ScriptListRows.h"
#include "effect_document.h"
#include "effects/core/EffectsHooks.h"
#include "effects/surface/ApplyScreen.h"
#include "effects/surface/ColourOverlay.h"
#include "effects/surface/DyeConcentration.h"
#include "raster/BrushState.h"
#include "raster/colour/ColourMix.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"

namespace effecttest {
namespace {

using namespace effects;

// The paper grain of the cases: 255 in even columns, 0 in odd ones.
void StripedGrain(short, short column, short count, uint8_t* out) {
  // Parity comes from the absolute column, column + i, not from i, so a run may begin at any
  // column and still agree with its neighbours: from column 3 with count 2 it gives 0, then 255.
  // The row is ignored, which lets a test predict the grain from x alone.
  for (short i = 0; i < count; ++i) out[i] = (column + i) % 2 ? 0 : 255;
}

// The commands take their settings, hooks and brush colour from globals, so the fixture holds a
// ScopedRestore for each one that SetUp changes. Those members are built before SetUp runs and so
// see the values from before the test. A test that changes some further global needs a restore of
// its own.
class SurfaceEffectsTest : public EffectDocument {
 protected:
  // The base SetUp comes first because Put needs its document. The ramp writes the position into
  // the colour, x * 4 in red and y * 6 in green, so a pixel taken from the wrong place shows up:
  // (10, 7) holds 0x5A282A40.
  void SetUp() override {
    EffectDocument::SetUp();
    effects_hooks().grain_get = StripedGrain;
    // With no clone source as the default, choosing the clone entry shows the fallback; a case
    // that needs a source replaces this hook.
    effects_hooks().has_clone_source = [] { return false; };
    pBSR->cur_color = 0x000000;
    dye_settings() = DyeSettings{};
    screen_settings() = ScreenSettings{};
    overlay_settings() = OverlaySettings{};
    // A grey ramp with a selection byte that must survive.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Put(x, y, 0x5A000000u | uint32_t((x * 4) << 16 | (y * 6) << 8 | 0x40));
  }
  // Runs `command` from a script on the whole document and answers the pixels.
  std::vector<uint32_t> Run(void (*command)(short, EffectCommandDialog)) {
    command(1, nullptr);
    return All();
  }
  // The ASSERT ends this helper at the first pixel that differs, but the calling test goes on.
  void ExpectTopBytesKept() {
    for (uint32_t p : All()) ASSERT_EQ(p >> 24, 0x5Au);
  }

  ScopedRestore<EffectsHooks> hooks_{effects_hooks()};
  ScopedRestore<uint32_t> colour_{pBSR->cur_color};
  ScopedRestore<DyeSettings> dye_{dye_settings()};
  ScopedRestore<ScreenSettings> screen_{screen_settings()};
  ScopedRestore<OverlaySettings> overlay_{overlay_settings()};
};

// On this scale 8192 stands for 1.0. Source value 255 gives the maximum and 0 the minimum, so
// limits 1.0 and 0.5 give 8192 and 4096. With the limits swapped, 255 gives 4097, one above an
// exact 0.5.
TEST(DyeWeights, TheSourceMovesTheWeightBetweenTheLimits) {
  struct Case {
    double maximum, minimum;
    int v;
    uint16_t weight;
  } const cases[] = {
      {1.0, 0.5, 255, 8192}, {1.0, 0.5, 0, 4096},   {1.0, 1.0, 0, 8192},
      {1.0, 1.0, 128, 8192}, {0.5, 1.0, 255, 4097},  // the rounding term works against a falling range
                                                     // {0.5, 1.0, 0, 8192}, {8.0, 0.0, 255, 65535}, {2.0,
                                                     // 0.0, 128, 8224},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.maximum << " " << c.minimum << " v " << c.v);
    EXPECT_EQ(dye_weight(dye_fixed(c.maximum), dye_fixed(c.minimum), c.v), c.weight);
  }
  EXPECT_EQ(dye_fixed(1.0), 8192);
  // 8 * 8192 is 65536, one more than 16 bits can hold, so the result stops at 65535 instead of
  // wrapping to 0.
  EXPECT_EQ(dye_fixed(8.0), 65535);
}

// A code has a meaning only together with its menu: the clone entry is 4 for dye and overlay but 3
// for the screen, and Paper is 2 for the first two but 1 for the screen. The fallback differs too,
// as a vanished mask becomes Uniform for dye and Paper elsewhere.
TEST_F(SurfaceEffectsTest, AChoiceThatCannotBeUsedFallsBackAsEachMenuSays) {
  struct Case {
    const char* name;
    const SourceMenu* menu;
    short code;
    bool clone;
    short expected;
  } const cases[] = {
      {"dye: clone without a clone source opens on Paper", &kDyeSources, 4, false, 2},
      {"dye: clone with one stays", &kDyeSources, 4, true, 4},
      {"dye: a vanished mask becomes Uniform", &kDyeSources, 7, false, 1},
      {"dye: the separator is never chosen", &kDyeSources, 5, false, 1},
      {"overlay: clone without a clone source becomes Paper", &kOverlaySources, 4, false, 2},
      {"overlay: a vanished mask becomes Paper", &kOverlaySources, 6, false, 2},
      {"screen: clone without a clone source becomes Paper", &kScreenSources, 3, false, 1},
      {"screen: a vanished mask becomes Paper", &kScreenSources, 5, false, 1},
      {"screen: image luminance stays", &kScreenSources, 2, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both branches set the hook, so a case with a clone source does not hand it on to the next
    // one.
    if (c.clone) effects_hooks().has_clone_source = [] { return true; };
    else effects_hooks().has_clone_source = [] { return false; };
    EXPECT_EQ(normalise_source(*c.menu, c.code), c.expected);
  }
}

TEST_F(SurfaceEffectsTest, DyeConcentrationFollowsItsSource) {
  const std::vector<uint32_t> before = All();
  // Builds the expected pixel from the untouched one: white mixed with the old colour at weight w,
  // the mix's own top byte masked off and 0x5A put back. Since colormix3 is used here as well, the
  // test checks which weight the command chose, not the mixing arithmetic.
  auto dyed = [&](int x, int y, uint16_t w) {
    return 0x5A000000u | (colormix3(0xFFFFFF, before[size_t(y * kWidth + x)] & 0xFFFFFF, w) & 0xFFFFFF);
  };
  struct Case {
    const char* name;
    short using_source;
    double maximum, minimum;
    uint16_t even, odd;  // the weights in columns of grain 255 and 0
  } const cases[] = {
      {"uniform takes the maximum", 1, 1.5, 0.2, uint16_t(dye_fixed(1.5)), uint16_t(dye_fixed(1.5))},
      {"paper between the limits", 2, 1.0, 0.5, 8192, 4096},
      {"paper with equal limits", 2, 0.7, 0.7, uint16_t(dye_fixed(0.7)), uint16_t(dye_fixed(0.7))},
      {"paper inverted", 2, 0.5, 1.0, 4097, 8192},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dye_settings().using_source = c.using_source;
    dye_settings().level = c.maximum;
    dye_settings().grain_min = c.minimum;
    Run(do_adjust_dye);
    // Columns 10 and 11 have grain 255 and 0, so one row shows both ends of the range. In the
    // inverted case they take 4097 and 8192.
    EXPECT_EQ(At(10, 7), dyed(10, 7, c.even));
    EXPECT_EQ(At(11, 7), dyed(11, 7, c.odd));
    ExpectTopBytesKept();
    // This must be an ASSERT, because the next line reads through the top frame.
    ASSERT_EQ(Frames(), 1);
    EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kTokenAdjustDye);
    // The token is an 8-byte header, two 12-byte numbers at offsets 8 and 20, and a 2-byte source
    // code at 32.
    EXPECT_EQ(bytes_of(*recording).size(), 34u);
    // Every case compares with the same ramp, so the pixels go back first. The leftover frames are
    // then dropped and the recording is reopened, which lets the next case again expect one frame
    // and 34 bytes.
    undo(false);
    EXPECT_EQ(All(), before);
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
    recording = open_memory_writer(true);
  }
}

// The sum s of grain and luminance is compared strictly with each threshold times 255: above the
// first gives c1, otherwise above the second gives c2, otherwise c3. Two thresholds of 2.0 are
// 510, and white under full grain is 255 + 255 = 510, not above, hence c3. With 0.8 and 1.1 (204
// and 281) whatever passes the second has already passed the first, so c2 cannot appear.
TEST_F(SurfaceEffectsTest, ApplyScreenPicksOneOfThreeColours) {
  constexpr uint32_t c1 = 0xFF0000, c2 = 0x00FF00, c3 = 0x0000FF;
  struct Case {
    const char* name;
    double t1, t2;
    int v;
    uint32_t pixel, expected;
  } const cases[] = {
      {"both at 2.0: the third", 2.0, 2.0, 255, 0xFFFFFF, c3},
      {"both at 0, s above 0: the first", 0, 0, 1, 0, c1},
      {"both at 0, s of 0: the third", 0, 0, 0, 0, c3},
      {"between", 1.1, 0.8, 100, 0x808080, c2},  // 100 + 128 against 281 and 204
      {"lower above upper: never the second", 0.8, 1.1, 10, 0x808080, c3},
      {"lower above upper, above both", 0.8, 1.1, 200, 0x808080, c1},
      {"grain over black", 0.5, 0.2, 255, 0, c1},
      {"no grain over black", 0.5, 0.2, 0, 0, c3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(screen_pixel(c.pixel, c.v, screen_threshold(c.t1), screen_threshold(c.t2), c1, c2, c3),
              c.expected);
  }
  // On the document: black under the striped grain follows the grain alone.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) Put(x, y, 0x5A000000u);
  // Source 1 is Paper in the screen's menu. On black the sum is the grain itself, so column 4 with
  // 255 passes both thresholds and column 5 with 0 passes neither.
  screen_settings() = ScreenSettings{c1, c2, c3, 0.5, 0.2, 1};
  Run(do_apply_screen);
  EXPECT_EQ(At(4, 4), 0x5A000000u | c1);
  EXPECT_EQ(At(5, 4), 0x5A000000u | c3);
  ExpectTopBytesKept();
  // 8 bytes of header, three 4-byte colours, two 12-byte thresholds and a 2-byte source make 46.
  EXPECT_EQ(bytes_of(*recording).size(), 46u);
}

TEST_F(SurfaceEffectsTest, ColourOverlayInBothModels) {
  const std::vector<uint32_t> before = All();
  struct Case {
    const char* name;
    double opacity;
    short using_source, model;
    uint32_t colour;
    // The expectation is a plain function pointer, so the lambdas cannot capture; the old pixel
    // and the column come in as arguments. The column is needed by the paper case, where its
    // parity repeats StripedGrain.
    uint32_t (*expect)(uint32_t was, int x);
  } const cases[] = {
      {"hiding power 1.0 uniform: the colour itself", 1.0, 1, kOverlayHidingPower, 0x123456,
       [](uint32_t, int) { return 0x123456u; }},
      {"hiding power 0: no change", 0.0, 1, kOverlayHidingPower, 0x123456,
       [](uint32_t was, int) { return was & 0xFFFFFF; }},
      {"hiding power -1.0 pushes away from black", -1.0, 1, kOverlayHidingPower, 0x000000,
       [](uint32_t was, int) { return remove_color(was & 0xFFFFFF, 0, 65535); }},
      {"paper: full on grain, none off it", 1.0, 2, kOverlayHidingPower, 0x123456,
       [](uint32_t was, int x) { return x % 2 ? was & 0xFFFFFF : 0x123456u; }},
      {"dye: the absorption added", 1.0, 1, kOverlayDye, 0x2080C0,
       [](uint32_t was, int) { return colormix1(was & 0xFFFFFF, 0x2080C0, 65535) & 0xFFFFFF; }},
      {"dye: a negative opacity acts as its size", -1.0, 1, kOverlayDye, 0x2080C0,
       [](uint32_t was, int) { return colormix1(was & 0xFFFFFF, 0x2080C0, 65535) & 0xFFFFFF; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    overlay_settings() = OverlaySettings{c.opacity, c.using_source, c.model};
    // The overlay takes its colour from the brush, not from OverlaySettings, so both must be set
    // before the run.
    pBSR->cur_color = c.colour;
    Run(do_color_overlay);
    // One column of each grain value: the paper case turns column 8 into the colour and leaves
    // column 9 alone.
    for (int x : {8, 9}) EXPECT_EQ(At(x, 5), 0x5A000000u | c.expect(before[size_t(5 * kWidth + x)], x)) << x;
    ExpectTopBytesKept();
    undo(false);
    // An ASSERT, since later cases compute their expectations from these pixels.
    ASSERT_EQ(All(), before);
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
  }
  // Without a clone source its luminance becomes the paper's, also for a played token.
  overlay_settings().using_source = 4;
  // SetUp's hook still reports no clone source. The replacement is written back into the settings,
  // not just used for the run.
  Run(do_color_overlay);
  EXPECT_EQ(overlay_settings().using_source, 2);
}

// Each command runs on what the one before left, which works because every pass first proves that
// the pixels, the undo stack and the recording are unchanged.
TEST_F(SurfaceEffectsTest, AStopMidRunLeavesEverythingAsItWas) {
  void (*commands[])(short, EffectCommandDialog) = {do_adjust_dye, do_apply_screen, do_color_overlay};
  for (auto command : commands) {
    // A new log for each command, so nothing logged for the previous one carries over.
    log = HostLog{};
    log.stopAfter = 5;
    const std::vector<uint32_t> before = All();
    command(1, nullptr);
    EXPECT_EQ(All(), before);
    EXPECT_EQ(Frames(), 0);
    EXPECT_TRUE(bytes_of(*recording).empty());
  }
}

// A token's text, printed by its handler from its bytes.
std::string Printed(script_handler handler, const Bytes& bytes) {
  // open_memstream allocates the buffer, and text and size can be relied on once the stream is
  // closed. Hence the order below: close, copy, then free.
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  auto reader = open_memory_reader(bytes);
  token_header header;
  // The header is read here because the handler expects the reader to stand just behind it.
  EXPECT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(handler(kHandlerPrintText, reader.get(), &header, nullptr, false));
  // Cleared before fclose so that the global never points to a closed stream.
  script_output_file() = nullptr;
  std::fclose(out);
  std::string s(text, size);
  std::free(text);
  return s;
}

// Takes the line without its keyword and finds the handler through the script tables, so
// initialize_scripts must have run. A rejected line gives empty Bytes, whatever the handler had
// written by then.
Bytes Parsed(const char* keyword, const std::string& rest) {
  const keyword_entry& e = script_tables()->kw_table[size_t(find_keyword(keyword))];
  // The handler moves a writable char pointer, so it gets a private copy that lives until the
  // parse is over.
  std::string line = rest;
  char* cursor = line.data();
  auto writer = open_memory_writer(false);
  if (!e.handler(kHandlerParseText, writer.get(), nullptr, &cursor, false)) return {};
  return bytes_of(*writer);
}

// Parsing brings some values into range: source 9 becomes 8 for dye and 5 for the overlay, red 300
// becomes 255 and opacity -0.5 becomes 0. The maximum of 12.0 is kept. Numbers print eight
// characters wide, which is why 0.25000 has an extra space before it.
TEST_F(SurfaceEffectsTest, TextFormsKeepTheirRangesAndRoundTrip) {
  script_handler const handlers[] = {proc_adjust_dye, proc_apply_screen, proc_color_overlay};
  ASSERT_TRUE(initialize_scripts(handlers));
  struct Case {
    const char* keyword;
    script_handler handler;
    const char* line;
    size_t length;
    const char* printed;
  } const cases[] = {
      {"adjust_dye_concentration", proc_adjust_dye, " maximum 12.0 minimum 0.25 using 9\r", 34,
       "adjust_dye_concentration maximum 12.00000 minimum  0.25000 using 8\n"},
      {"apply_screen", proc_apply_screen,
       " using 2 threshold1 1.5 threshold2 0.25 red1 300 green1 0 blue1 7 red2 1 green2 2 blue2 3 red3 "
       "4 green3 5 blue3 6\r",
       46,
       "apply_screen using 2 threshold1  1.50000 threshold2  0.25000 red1 255 green1 0 blue1 7 red2 1 "
       "green2 2 blue2 3 red3 4 green3 5 blue3 6\n"},
      {"color_overlay", proc_color_overlay, " opacity -0.5 using 9 model 1\r", 24,
       "color_overlay opacity  0.00000 using 5 model 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    const Bytes bytes = Parsed(c.keyword, c.line);
    ASSERT_EQ(bytes.size(), c.length);
    // Byte 7 ends the header and holds the token's whole length, header included; one byte is
    // enough for these lengths.
    EXPECT_EQ(bytes[7], c.length);
    const std::string printed = Printed(c.handler, bytes);
    EXPECT_EQ(printed, c.printed);
    // The printed line parses back to the same bytes.
    std::string again = printed.substr(std::string(c.keyword).size());
    // Printing ends a line with a newline, but the parser is given a carriage return.
    again.back() = '\r';
    EXPECT_EQ(Parsed(c.keyword, again), bytes);
  }
  EXPECT_TRUE(Parsed("color_overlay", " opacity 0.5 using 2\r").empty()) << "a line that stops short";
  terminate_scripts();
}

// Rows follow the byte layout, not the text: apply_screen's line starts with its source, yet the
// source lies last, at 44, and its nine colour numbers become three 4-byte pixels at 8, 12 and 16.
TEST_F(SurfaceEffectsTest, TheScriptListShowsEachValueInItsForm) {
  script_handler const handlers[] = {proc_adjust_dye, proc_apply_screen, proc_color_overlay};
  ASSERT_TRUE(initialize_scripts(handlers));
  struct Row {
    uint16_t kind;
    int32_t offset;
    uint16_t extra;  // a pop-up's menu, the count of radio buttons (0: not checked)
  };
  struct Case {
    const char* keyword;
    script_handler handler;
    const char* line;
    std::vector<Row> rows;
  } const cases[] = {
      {"adjust_dye_concentration",
       proc_adjust_dye,
       " maximum 1.0 minimum 0.5 using 2\r",
       {{kSlSliderDouble, 8, 0}, {kSlSliderDouble, 20, 0}, {kSlPopup, 32, uint16_t(kDyeEditorMenu)}}},
      {"apply_screen",
       proc_apply_screen,
       " using 1 threshold1 1.1 threshold2 0.8 red1 1 green1 2 blue1 3 red2 4 green2 5 blue2 6 red3 7 green3 "
       "8 "
       "blue3 9\r",
       {{kSlPixel, 8, 0},
        {kSlPixel, 12, 0},
        {kSlPixel, 16, 0},
        {kSlSliderDouble, 20, 0},
        {kSlSliderDouble, 32, 0},
        {kSlPopup, 44, uint16_t(kScreenEditorMenu)}}},
      {"color_overlay",
       proc_color_overlay,
       " opacity 0.5 using 2 model 1\r",
       {{kSlSliderDouble, 8, 0}, {kSlPopup, 20, uint16_t(kOverlayEditorMenu)}, {kSlRadioButtons, 22, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    const Bytes token = Parsed(c.keyword, c.line);
    ASSERT_FALSE(token.empty());
    ScriptListRows listed;
    ASSERT_TRUE(ScriptListRows::describe(c.handler, token));
    // The counts must agree before the loop indexes both lists.
    ASSERT_EQ(ScriptListRows::rows().size(), c.rows.size());
    for (size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(ScriptListRows::rows()[i].kind, c.rows[i].kind) << i;
      EXPECT_EQ(ScriptListRows::rows()[i].offset, c.rows[i].offset) << i;
      if (c.rows[i].extra) {
        EXPECT_EQ(ScriptListRows::rows()[i].first_extra, c.rows[i].extra) << i;
      }
    }
  }
  // The rows still listed are those of the last case, so color_overlay has to stay last for this
  // to find its radio buttons.
  const script_list_element& radios = ScriptListRows::rows().back();
  EXPECT_EQ(radios.second_extra, 2) << "two models";
  terminate_scripts();
}

// Each case records a run, undoes it, plays the token and expects the same pixels, so a value lost
// on the way into or out of the token shows as a difference.
TEST_F(SurfaceEffectsTest, RecordedTokensReplayToTheSamePixels) {
  struct Case {
    script_handler handler;
    void (*command)(short, EffectCommandDialog);
    void (*settle)();
  } const cases[] = {
      {proc_adjust_dye, do_adjust_dye,
       [] {
         dye_settings() = DyeSettings{2.5, 0.25, 2};
       }},
      {proc_apply_screen, do_apply_screen,
       [] { screen_settings() = ScreenSettings{0x102030, 0x405060, 0x708090, 0.9, 0.4, 2}; }},
      // A negative opacity survives a recorded token.
      {proc_color_overlay, do_color_overlay,
       [] {
         overlay_settings() = OverlaySettings{-0.6, 3, 1};
       }},
  };
  // The overlay's token has room for opacity, source and model but not for a colour, so the brush
  // colour must be the same during recording and replay.
  pBSR->cur_color = 0x204060;
  for (const Case& c : cases) {
    c.settle();
    recording = open_memory_writer(true);
    const std::vector<uint32_t> before = All();
    const std::vector<uint32_t> applied = Run(c.command);
    const Bytes token = bytes_of(*recording);
    ASSERT_FALSE(token.empty());
    undo(false);
    ASSERT_EQ(All(), before);
    // Back to the defaults, so that the replay has to get its values from the token and not from
    // what settle left behind.
    dye_settings() = DyeSettings{};
    screen_settings() = ScreenSettings{};
    overlay_settings() = OverlaySettings{};
    auto reader = open_memory_reader(token);
    token_header header;
    ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
    EXPECT_TRUE(c.handler(kHandlerPlayBack, reader.get(), &header, nullptr, false));
    EXPECT_EQ(All(), applied);
    undo(false);
  }
  // The overlay is the last case, so its played value is still in the settings. Text parsing would
  // have raised it to 0; the binary token keeps the sign.
  EXPECT_EQ(overlay_settings().opacity, -0.6);
}

}  // namespace
}  // namespace effecttest
