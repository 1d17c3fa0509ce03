// The current colours: how a change is applied, spread and recorded, the sliders, the swatches,
// and the colour-change tokens played back from a script.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "colour/ColourHooks.h"
#include "colour/ColourPicker.h"
#include "colour/ColourTokens.h"
#include "colour/CurrentColorSource.h"
#include "colour/CurrentColors.h"
#include "raster/BrushState.h"
#include "raster/colour/ColourModel.h"
#include "scripting/text/ScriptText.h"
#include "scripting/ScriptSessionHooks.h"
#include "scripting/tokens/ChangedMask.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/tokens/TokenStream.h"

namespace {

// One recorded colour change as the tests compare it. In the scripts here token is 7, flags 1
// means the foreground and flags 0 the background. The defaulted equality lets whole vectors be
// compared in order.
struct Token {
  std::uint16_t token, flags;
  std::uint32_t rgb;
  bool operator==(const Token&) const = default;
};

// The colour tokens a writer holds, in order.
std::vector<Token> tokens_of(const session_channel& writer) {
  // The bytes are copied into a vector for the reader, so decoding works on its own copy and
  // leaves the writer as it was.
  const auto bytes = memory_stream_bytes(writer);
  auto reader = open_memory_reader(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  std::vector<Token> out;
  token_header h{};
  // The loop ends at the first header that cannot be read, which is also how an empty writer gives
  // an empty list.
  while (session_get_bytes(reader.get(), &h, sizeof h, kValueHeader) == kReadOk) {
    std::uint32_t rgb = 0;
    // The length counts the 8 header bytes as well, so 12 means one 4-byte colour follows. Any
    // other token has its payload skipped by length, which keeps the reader on a token boundary,
    // and its rgb stays 0.
    if (h.length == 12) session_get_bytes(reader.get(), &rgb, 4, kValueLongs);
    else session_get_bytes(reader.get(), nullptr, std::int32_t(h.length - 8), kValueBytes);
    out.push_back({h.token, h.second, rgb});
  }
  return out;
}

// Runs the real colour code against a private brush and two maps that stand for the value
// displays. The hooks route each change there, so a test can compare the stored colours, the brush
// and the displayed values after one call.
class CurrentColours : public ::testing::Test {
 protected:
  void SetUp() override {
    // hooks_ refers to the global table, so this empties the live hooks; any hook not set below
    // stays at its default.
    hooks_ = {};
    pBSR = &brush_;
    // The hooks capture nothing and find the brush through pBSR when they are called, so pBSR has
    // to point at brush_ before the first colour change.
    hooks_.set_brush_state_cur_color = [](uint32_t c) { pBSR->cur_color = c; };
    hooks_.set_brush_state_bkg_color = [](uint32_t c) { pBSR->bkg_color = c; };
    hooks_.update_short = [](const char* category, short value, bool) { shorts()[category] = value; };
    hooks_.update_fixed = [](const char* category, long value, bool) { fixeds()[category] = value; };
    shorts().clear();
    fixeds().clear();
    // Ahead of the picker, so that the listener ignores it: the source starts from a known value.
    colour_state.cur_rgb_color = colour_state.cur_hsv_color = nullptr;
    // The fixture never unregisters the listener, so one from an earlier test can still hear this
    // write, even though registration comes on the next line.
    current_color_source() = 0xFFFFFFFFUL;
    current_color_source().registerForChangeNotifications(&current_color_listener(), false);
    init_color_picker();
  }

  // Function-local statics, because the capture-free hooks cannot reach members of the fixture.
  // They outlive a test, so SetUp clears them. Reading a category that was never reported gives 0.
  static std::map<std::string, long>& shorts() {
    static std::map<std::string, long> m;
    return m;
  }
  // Kept apart from the shorts because one category can arrive through both hooks: "Color Red"
  // comes as 0x33 in one and as 0x33 << 16 in the other.
  static std::map<std::string, long>& fixeds() {
    static std::map<std::string, long> m;
    return m;
  }

  // Members are built in this order before SetUp runs, so the ScopedRestore objects are given the
  // globals before the fixture changes them.
  ScopedRestore<ColourState> colours_{colour_state};
  ScopedRestore<ColourHooks> hooks_saved_{colour_hooks()};
  // A reference to the live table, not a copy: assigning through it changes what the colour code
  // calls.
  ColourHooks& hooks_ = colour_hooks();
  ScopedRestore<std::uint32_t> changed_{changed_mask()};
  ScopedRestore<BrushStateRec*> brush_pointer_{pBSR};
  BrushStateRec brush_;
};

// The brush values must have come through the hooks while init_color_picker ran, which is why
// SetUp installs the hooks first.
TEST_F(CurrentColours, StartsWithTheForegroundEditedAndBlackOverWhite) {
  EXPECT_EQ(colour_state.cur_rgb_color, &colour_state.fore_rgb_color);
  EXPECT_EQ(colour_state.cur_hsv_color, &colour_state.fore_hsv_color);
  EXPECT_EQ(fore_rgb_color, 0u);
  EXPECT_EQ(brush_.cur_color, 0x000000u);
  EXPECT_EQ(brush_.bkg_color, 0xFFFFFFu);
}

TEST_F(CurrentColours, SlidersRoundHalfUp) {
  struct Case {
    double red, green, blue;
    uint32_t rgb;
  } const cases[] = {
      {254.6, 0.4, 128.5, 0xFF0081},
      {0.5, 0.49, 255.0, 0x0100FF},
      {12.0, 34.0, 56.0, 0x0C2238},
  };
  for (const Case& c : cases) {
    // The cast drops what lies below 1/65536, which cannot move a case over the half: 0.49 becomes
    // 32112, still under 32768, while 0.5 is exactly 32768.
    colour_state.red_fixed = int32_t(c.red * 65536);
    colour_state.green_fixed = int32_t(c.green * 65536);
    colour_state.blue_fixed = int32_t(c.blue * 65536);
    rgb_respond();
    EXPECT_EQ(fore_rgb_color, c.rgb) << c.red << " " << c.green << " " << c.blue;
    EXPECT_EQ(brush_.cur_color, c.rgb);
    EXPECT_EQ(fore_hsv_color, rgb2hsv(c.rgb));
  }
}

TEST_F(CurrentColours, SlidersInHlsModeSetTheHlsColour) {
  // With this flag set the three slider fields carry hue, saturation and lightness, though they
  // keep their red, green and blue names.
  colour_state.bColorInfoHSV = true;
  colour_state.red_fixed = 85 << 16;  // red's hue
  colour_state.green_fixed = 255 << 16;
  colour_state.blue_fixed = 128 << 16;
  rgb_respond();
  // The packed form holds hue in the top byte, then saturation, then lightness, with the low byte
  // 0: 85, 255 and 128 become 0x55, 0xFF and 0x80.
  EXPECT_EQ(fore_hsv_color, 0x55FF8000u);
  EXPECT_EQ(fore_rgb_color, hsv2rgb(0x55FF8000u));
}

TEST_F(CurrentColours, AnRgbThatTheEditedHlsGivesKeepsItsHue) {
  // White with hue 0x20 (a drag in the triangle to its top corner): the RGB pass keeps the hue.
  fore_hsv_color = 0x2000FF00;
  // The mask leaves only the 24 colour bits. White carries no trace of hue 0x20, so the hue
  // survives only if the stored HLS is kept when it already gives this RGB.
  UpdateCurrentColorDataSource(hsv2rgb(0x2000FF00) & 0xFFFFFF, false);
  EXPECT_EQ(fore_hsv_color, 0x2000FF00u);
  // Another RGB takes its own HLS.
  UpdateCurrentColorDataSource(0x0C2238, false);
  EXPECT_EQ(fore_hsv_color, rgb2hsv(0x0C2238));
  EXPECT_EQ(fore_rgb_color, 0x0C2238u);
}

// The checks between the two swaps matter, since a swap that did nothing would also leave
// everything as it was after two calls.
TEST_F(CurrentColours, SwappingTwiceRestoresEverything) {
  set_fg_bg_colors(0x102030, 0xC0B0A0);
  const ColourState before = colour_state;
  const BrushStateRec brushBefore = brush_;
  ASSERT_EQ(brush_.cur_color, 0x102030u);
  ASSERT_EQ(brush_.bkg_color, 0xC0B0A0u);
  EXPECT_TRUE(swap_colors());
  EXPECT_EQ(fore_rgb_color, 0xC0B0A0u);
  EXPECT_EQ(back_rgb_color, 0x102030u);
  EXPECT_EQ(brush_.cur_color, 0xC0B0A0u);
  EXPECT_EQ(brush_.bkg_color, 0x102030u);
  EXPECT_EQ(colour_state.cur_rgb_color, &colour_state.fore_rgb_color);  // the pointers stay
  EXPECT_TRUE(swap_colors());
  EXPECT_EQ(fore_rgb_color, before.fore_rgb_color);
  EXPECT_EQ(back_rgb_color, before.back_rgb_color);
  EXPECT_EQ(fore_hsv_color, before.fore_hsv_color);
  EXPECT_EQ(back_hsv_color, before.back_hsv_color);
  EXPECT_EQ(brush_.cur_color, brushBefore.cur_color);
  EXPECT_EQ(brush_.bkg_color, brushBefore.bkg_color);
}

TEST_F(CurrentColours, SwapRecordsForegroundThenBackground) {
  set_fg_bg_colors(0x010203, 0x040506);
  // Opened after the starting colours are set, so they leave no tokens in it. swap_colors is given
  // no writer; passing true is what makes its changes land in this one.
  auto writer = open_memory_writer(true);
  swap_colors();
  // The sliders' refresh tells the data source first, whose listener records the new foreground.
  EXPECT_EQ(tokens_of(*writer), (std::vector<Token>{{7, 1, 0x040506}, {7, 1, 0x040506}, {7, 0, 0x010203}}));
  // Only the two low bits are examined; others may be set as well.
  EXPECT_EQ(changed_mask() & 3u, 3u);
}

TEST_F(CurrentColours, ANewColourIsRecordedTwiceThroughTheDataSource) {
  auto writer = open_memory_writer(true);
  set_color_rgb(0x123456, false);
  // set_color_rgb updates the data source, whose listener records the colour, and also records it
  // itself, so one call leaves two equal tokens.
  EXPECT_EQ(tokens_of(*writer), (std::vector<Token>{{7, 1, 0x123456}, {7, 1, 0x123456}}));
  // The data source holds the packed HLS form, so the RGB is converted before it is compared.
  EXPECT_EQ(current_color_source().getValue(), rgb2hsv(0x123456));
}

TEST_F(CurrentColours, TheDataSourceChangesTheEditedColour) {
  // Makes the background the edited colour, so the write to the source must land there and reach
  // the brush's background, while the foreground keeps its starting 0.
  bkg_color_hit();
  current_color_source() = 0x55FF8000UL;  // pure red, written by a bound control
  EXPECT_EQ(back_hsv_color, 0x55FF8000u);
  EXPECT_EQ(back_rgb_color, hsv2rgb(0x55FF8000u));
  EXPECT_EQ(brush_.bkg_color, back_rgb_color);
  EXPECT_EQ(fore_rgb_color, 0u);
}

TEST_F(CurrentColours, TheDataSourceIsIgnoredBeforeThePickerStarts) {
  // SetUp has already started the picker, so the pointers are put back to null to return to the
  // state in which no colour is being edited.
  colour_state.cur_rgb_color = colour_state.cur_hsv_color = nullptr;
  // Set directly and different from the starting 0, so a write by the listener or a reset would
  // both show.
  fore_rgb_color = 0x111111;
  current_color_source() = 0x55FF8000UL;
  EXPECT_EQ(fore_rgb_color, 0x111111u);
}

TEST_F(CurrentColours, ASwatchClickMakesItsColourEdited) {
  set_fg_bg_colors(0x0000FF, 0x00FF00);
  EXPECT_TRUE(cur_color_hit());  // already edited: nothing changes, still handled
  EXPECT_EQ(colour_state.cur_rgb_color, &colour_state.fore_rgb_color);
  EXPECT_TRUE(bkg_color_hit());
  EXPECT_EQ(colour_state.cur_rgb_color, &colour_state.back_rgb_color);
  EXPECT_EQ(colour_state.cur_hsv_color, &colour_state.back_hsv_color);
  // No target is named: the colour goes wherever the edited pointers lead, here to the background,
  // and the foreground keeps 0x0000FF.
  set_color_rgb(0x808080, false);
  EXPECT_EQ(back_rgb_color, 0x808080u);
  EXPECT_EQ(brush_.bkg_color, 0x808080u);
  EXPECT_EQ(fore_rgb_color, 0x0000FFu);
  // set_fg_bg_colors keeps the background edited.
  set_fg_bg_colors(0x010101, 0x020202);
  EXPECT_EQ(colour_state.cur_rgb_color, &colour_state.back_rgb_color);
}

TEST_F(CurrentColours, PercentTextsOfTheEditedColour) {
  // Hue 255 shows as 99 percent, never 100; saturation and lightness reach 100.
  set_color_hsv(0xFFFFFF00u, false);
  EXPECT_EQ(shorts()["Color Hue"], 99);
  EXPECT_EQ(shorts()["Color Saturation"], 100);
  EXPECT_EQ(shorts()["Color Value"], 100);
  // Red, green and blue are reported as plain bytes, not percentages, and again as 16.16 values:
  // 0x33 is 51, and 51 << 16 is 3342336.
  set_color_rgb(0x336699, false);
  EXPECT_EQ(shorts()["Color Red"], 0x33);
  EXPECT_EQ(shorts()["Color Green"], 0x66);
  EXPECT_EQ(shorts()["Color Blue"], 0x99);
  EXPECT_EQ(fixeds()["Color Red"], 0x33L << 16);
  EXPECT_EQ(fixeds()["Color Blue"], 0x99L << 16);
}

TEST_F(CurrentColours, TheBrushEngineViewFollowsTheForeground) {
  set_color_rgb(0xFF0000, false);
  const uint32_t hsv = rgb2hsv(0xFF0000);
  // Multiplying by 257 spreads a byte over 16 bits by repeating it, so 0x55 becomes 0x5555 and
  // 0xFF becomes the full 0xFFFF.
  EXPECT_EQ(colour_state.fore_hsv_view.hue, (hsv >> 24) * 257);
  EXPECT_EQ(colour_state.fore_hsv_view.saturation, ((hsv >> 16) & 0xFF) * 257);
}

TEST_F(CurrentColours, PreferencesKeepBothColours) {
  set_fg_bg_colors(0xABCDEF, 0x123456);
  // Both start at 0, which neither expected colour equals, so each argument must really be
  // written.
  uint32_t fore = 0, back = 0;
  update_color_prefs(fore, back);
  EXPECT_EQ(fore, 0xABCDEFu);
  EXPECT_EQ(back, 0x123456u);
}

// ---- tokens ----

std::vector<std::uint8_t> colour_script(const std::vector<Token>& tokens) {
  auto writer = open_memory_writer(false);
  // Only flags and rgb are handed over; the token number in the list is not used when the script
  // is written.
  for (const Token& t : tokens) rec_color_change_direct(writer.get(), t.flags, t.rgb);
  const auto bytes = memory_stream_bytes(*writer);
  return {bytes.begin(), bytes.end()};
}

// Plays every token of the script; answers the colours the brush state was given, in order.
std::vector<uint32_t> play(const std::vector<std::uint8_t>& script, std::vector<Token>* recorded) {
  // The hooks capture nothing, so they reach the local log through this static pointer.
  static std::vector<uint32_t>* given = nullptr;
  std::vector<uint32_t> log;
  given = &log;
  colour_hooks().set_brush_state_cur_color = [](uint32_t c) { given->push_back(c); };
  // Colours use 24 bits, so bit 24 is free to mark the background: 0x333333 is logged as
  // 0x01333333.
  colour_hooks().set_brush_state_bkg_color = [](uint32_t c) { given->push_back(c | 0x01000000); };
  auto reader = open_memory_reader(script);
  auto writer = open_memory_writer(true);
  token_header h{};
  // The handler may read further tokens itself while it looks ahead, so this loop can run fewer
  // times than the script has tokens.
  while (session_get_bytes(reader.get(), &h, sizeof h, kValueHeader) == kReadOk)
    EXPECT_TRUE(proc_color_change(kHandlerPlayBack, reader.get(), &h, nullptr, false));
  *recorded = tokens_of(*writer);
  // The hooks stay installed but no longer have a log, so after play a test should only read
  // colours until other hooks are set.
  given = nullptr;
  return log;
}

TEST_F(CurrentColours, ARunOfOneColourPlaysAsItsLastValue) {
  std::vector<Token> run;
  // Ten foreground changes from 0x010101 to 0x0A0A0A, each with its own value, so the result shows
  // which one was applied.
  for (uint32_t i = 1; i <= 10; ++i) run.push_back({7, 1, i * 0x010101});
  std::vector<Token> recorded;
  play(colour_script(run), &recorded);
  EXPECT_EQ(fore_rgb_color, 0x0A0A0Au);
  // One change applied: one token of its own and one from the data source.
  EXPECT_EQ(recorded, (std::vector<Token>{{7, 1, 0x0A0A0A}, {7, 1, 0x0A0A0A}}));
}

TEST_F(CurrentColours, ABackgroundChangeSplitsARun) {
  const std::vector<Token> script = {
      {7, 1, 0x111111}, {7, 1, 0x222222}, {7, 0, 0x333333}, {7, 1, 0x444444}, {7, 1, 0x555555}};
  std::vector<Token> recorded;
  play(colour_script(script), &recorded);
  EXPECT_EQ(fore_rgb_color, 0x555555u);
  EXPECT_EQ(back_rgb_color, 0x333333u);
  std::vector<Token> own;
  // Each applied change is recorded twice, so equal neighbours are folded into one. This works
  // because consecutive changes in the script differ.
  for (const Token& t : recorded)
    if (own.empty() || !(own.back() == t)) own.push_back(t);
  EXPECT_EQ(own, (std::vector<Token>{{7, 1, 0x222222}, {7, 0, 0x333333}, {7, 1, 0x555555}}));
}

TEST_F(CurrentColours, AbortingDuringTheLookAheadAppliesNothing) {
  ScopedRestore<ScriptSessionHooks> host(script_session_hooks());
  // Asks to abort at every poll, so the handler stops while it is still looking for the end of the
  // run.
  script_session_hooks().test_abort = [] { return true; };
  // Two changes of the same colour give the handler a run to look through. Not even the first,
  // whose header is already read, may be applied.
  const auto script = colour_script({{7, 1, 0x111111}, {7, 1, 0x222222}});
  auto reader = open_memory_reader(script);
  token_header h{};
  ASSERT_EQ(session_get_bytes(reader.get(), &h, sizeof h, kValueHeader), kReadOk);
  EXPECT_FALSE(proc_color_change(kHandlerPlayBack, reader.get(), &h, nullptr, false));
  EXPECT_EQ(fore_rgb_color, 0u);
}

std::string print_tokens(const std::vector<std::uint8_t>& script, script_handler handler) {
  char* text = nullptr;
  std::size_t size = 0;
  // The stream allocates and grows the buffer behind text; text and size can be relied on only
  // after a flush or close.
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  auto reader = open_memory_reader(script);
  token_header h{};
  while (session_get_bytes(reader.get(), &h, sizeof h, kValueHeader) == kReadOk)
    handler(kHandlerPrintText, reader.get(), &h, nullptr, false);
  // Cleared before the close, so the global never refers to a closed file.
  script_output_file() = nullptr;
  std::fclose(out);
  // Copied out before the buffer, which the caller of open_memstream owns, is freed.
  std::string result(text, size);
  std::free(text);
  return result;
}

// Each line is parsed into a token and printed back by the same handler. Values are clamped to
// 0..255, so 300 becomes 255 and -4 becomes 0. A missing component or an extra word refuses the
// line. For proc_color_change, alternate true means the foreground and false the background.
TEST_F(CurrentColours, TextLinesParseAndPrint) {
  struct Case {
    const char* line;
    bool alternate;
    script_handler handler;
    bool parses;
    const char* printed;
  } const cases[] = {
      {"red 255 green 0 blue 129\r", true, proc_color_change, true, "color red 255 green 0 blue 129\n"},
      {"red 300 green -4 blue 7\r", false, proc_color_change, true,
       "background_color red 255 green 0 blue 7\n"},
      {"red 1 green 2 blue 3\r", false, proc_set_paper_color, true, "set_paper_color red 1 green 2 blue 3\n"},
      {"red 1 green 2\r", true, proc_color_change, false, ""},
      {"red 1 green 2 blue 3 extra\r", true, proc_color_change, false, ""},
  };
  for (const Case& c : cases) {
    auto writer = open_memory_writer(false);
    // The handler takes a pointer to a mutable cursor, so the literal is copied into a string it
    // can walk through.
    std::string line = c.line;
    char* cursor = line.data();
    EXPECT_EQ(c.handler(kHandlerParseText, writer.get(), nullptr, &cursor, c.alternate), c.parses) << c.line;
    const auto bytes = memory_stream_bytes(*writer);
    // A refused line must leave nothing in the writer, which shows here as empty text.
    EXPECT_EQ(print_tokens({bytes.begin(), bytes.end()}, c.handler), c.printed) << c.line;
  }
}

TEST_F(CurrentColours, ATokenOfTheWrongLengthIsRefused) {
  // High byte first: token 7, flags 1, length 10. That is the 8-byte header and 2 bytes of
  // payload, where a colour needs 4 and a length of 12.
  const std::vector<std::uint8_t> script = {0, 7, 0, 1, 0, 0, 0, 10, 0, 0};
  auto reader = open_memory_reader(script);
  token_header h{};
  ASSERT_EQ(session_get_bytes(reader.get(), &h, sizeof h, kValueHeader), kReadOk);
  EXPECT_FALSE(proc_color_change(kHandlerPlayBack, reader.get(), &h, nullptr, false));
  EXPECT_EQ(fore_rgb_color, 0u);
}

}  // namespace
