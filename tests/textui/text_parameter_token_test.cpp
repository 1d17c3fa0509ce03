// The settings token of a text layer: one token per settings step of the bar (none while a slider or
// the colour is dragged), its text form printed and read back, playback onto the current text
// layer with an unknown font taking the interface font, and damaged tokens refused with the layer
// left alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "TextSettingsFixture.h"
#include "scripting/script_stream_support.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/tokens/TokenStream.h"
#include "textui/TextParameterToken.h"
#include "text/TextObject.h"

namespace {

using picturetest::Bytes;
using picturetest::bytes_of;

// Reads four bytes, highest first: 00 00 00 AC gives 172. The caller makes sure that at + 4 lies
// within the bytes. The casts come before the shifts because a byte of 0x80 or more shifted by 24
// as a signed int would overflow.
uint32_t word_at(Bytes const& b, std::size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// The tokens of a stream, each as its bytes.
std::vector<Bytes> tokens_of(Bytes const& stream) {
  std::vector<Bytes> out;
  // A token starts with eight bytes, and the second word is its whole length with those eight
  // included. The loop condition keeps that word inside the stream.
  for (std::size_t at = 0; at + 8 <= stream.size();) {
    const uint32_t length = word_at(stream, at + 4);
    // A length of 0 would never move on, and one past the end would copy bytes that are not there.
    // Either ends the walk with the tokens found so far, so callers check how many they got.
    if (length < 8 || at + length > stream.size()) break;
    out.emplace_back(stream.begin() + long(at), stream.begin() + long(at + length));
    at += length;
  }
  return out;
}

// Offsets of values within the token.
constexpr std::size_t kFontAt = 16;
// 16 + 64 + 4 = 84: behind the 64 bytes of the font name stands the four-byte justification, then
// the point size.
constexpr std::size_t kPointSizeAt = kFontAt + 64 + 4;
// 84 + 24 + 12 = 120: six four-byte values beginning with the point size, then three more. The
// opacity follows the colour at 124.
constexpr std::size_t kColourAt = kPointSizeAt + 4 * 6 + 4 + 4 + 4;

// Takes a settings token round its whole path: recorded from the layer, printed, parsed back into
// a writer, and played onto the layer. Recorded, Print, Parse and Run are those four steps, and
// Packed gives the layer's state as bytes to compare.
class TextParameterToken : public textuitest::TextSettings {
 protected:
  void SetUp() override {
    TextSettings::SetUp();
    ASSERT_TRUE(initialize_scripts(text_script_handlers()));
    reset_script_parse_error();
  }
  // The script input may still be reading lines_, so it is ended first, before the scripts and
  // long before the member itself is destroyed.
  void TearDown() override {
    term_scriptin_stream();
    terminate_scripts();
    TextSettings::TearDown();
  }

  // The mode chooses what the handler does with the stream, playing or printing; the result tells
  // whether the token was accepted.
  static bool Run(Bytes const& stream, short mode) { return picturetest::run_stream(stream, mode); }
  static std::string Print(Bytes const& stream) { return picturetest::print_stream(stream); }
  // Reads a printed token: its first line through the handler, the rest as continuation lines.
  bool Parse(std::string const& printed, session_channel* to) {
    // The text has to begin with the keyword, since the cursor below is set by the keyword's
    // length without looking.
    const std::size_t eol = printed.find('\n');
    // The handler takes a cursor into writable characters, so the line gets a buffer of its own
    // that lasts until the handler returns. It ends in a carriage return in place of the newline.
    std::string first = printed.substr(0, eol) + "\r";
    lines_.str(printed.substr(eol + 1));
    // str() replaces the contents but leaves the end-of-file state of an earlier Parse, which
    // would make the next one read nothing.
    lines_.clear();
    init_scriptin_stream(lines_);
    char* cursor = first.data() + std::strlen("text_parameter_change");
    const int index = find_keyword("text_parameter_change");
    if (index < 0) return false;
    return script_tables()->kw_table[std::size_t(index)].handler(kHandlerParseText, to, nullptr, &cursor,
                                                                 false);
  }
  // The writer is passed to the recorder by hand. Writers opened with true, as in the tests below,
  // are the ones the commands find and record into by themselves.
  Bytes Recorded(text_cruiser* t) {
    auto writer = open_memory_writer(false);
    rec_text_parameter_change_direct(writer.get(), t);
    return bytes_of(*writer);
  }
  // Settings whose text form loses nothing: two decimals, no top byte in the colours.
  void TwoDecimalSettings() {
    CTextObject& x = X();
    x.SetCenter(Vector2D(150.25f, 90.5f));
    x.ChangeFont(Font("DejaVu Serif"));
    x.SetJustification(1);
    x.SetPointSize(36.5f);
    x.SetAngle(0.75f);
    x.SetTracking(0.25f);
    x.SetShadowMethod(1);
    // Prints as red 171 green 18 blue 52, from the bytes AB, 12 and 34.
    x.ColorChange(0x00AB1234);
    x.ShadowColorChange(0x00102030);
    x.SetOpacity(0.5f);
    x.SetShadowBlurAmplitude(2.5f);
    x.SetShadowOffset(Vector2D(6, -3));
  }
  // Built from pointer and size because packed data may contain zero bytes. The handle belongs to
  // the caller and is disposed of here.
  std::string Packed() {
    char** h = X().PackData();
    std::string s(*h, std::size_t(GetHandleSize(h)));
    FullDisposeHandle(h);
    return s;
  }

  // A member and not a local of Parse, because the script input keeps using it until TearDown.
  std::istringstream lines_;
};

TEST_F(TextParameterToken, EachSettingsStepRecordsOneTokenAndDragsRecordOnlyAtTheEnd) {
  auto recording = open_memory_writer(true);
  // Four changes, 30, 40, 50 and 60, without the respond call that ends a drag; the stream must
  // still be empty after them.
  for (long size = 30; size <= 60; size += 10) {
    // The slider passes 16.16 fixed point, so 60 << 16 arrives as 60.0f.
    set_point_size(size << 16);
    point_size_change_proc();
  }
  EXPECT_TRUE(bytes_of(*recording).empty());
  point_size_respond_proc();
  set_text_align(2);
  static uint32_t colour = 0;
  text_host_hooks().main_colour = [] { return colour; };
  for (uint32_t c : {0x00100000u, 0x00200000u}) {
    colour = c;
    text_color_change(true);
  }
  // One token for the finished size drag and one for the alignment; the two colours of the open
  // drag add none.
  EXPECT_EQ(tokens_of(bytes_of(*recording)).size(), 2u);
  colour = 0x00300000u;
  text_color_change(false);

  const std::vector<Bytes> tokens = tokens_of(bytes_of(*recording));
  ASSERT_EQ(tokens.size(), 3u);
  for (Bytes const& t : tokens) {
    ASSERT_EQ(t.size(), 172u);
    EXPECT_EQ(word_at(t, 0), 314u << 16);
    char name[64];
    std::memcpy(name, t.data() + kFontAt, 64);
    EXPECT_STREQ(name, "DejaVu Sans");
  }
  float size;
  // The word is already in the machine's own byte order, so copying its bits gives the float on
  // any host.
  const uint32_t bits = word_at(tokens[0], kPointSizeAt);
  std::memcpy(&size, &bits, 4);
  EXPECT_EQ(size, 60.0f);
  EXPECT_EQ(word_at(tokens[1], kFontAt + 64), 2u);  // justification
  EXPECT_EQ(word_at(tokens[2], kColourAt), 0x00300000u);
}

TEST_F(TextParameterToken, PrintsSixLinesAndReadsBackTheSameToken) {
  TwoDecimalSettings();
  const Bytes token = Recorded(text_);
  const std::string printed = Print(token);
  EXPECT_EQ(
      printed,
      "text_parameter_change origin x 150.25 y 90.50 font \"DejaVu Serif\" justification 1 point_size 36.50\n"
      "  ratio  0.50 angle  0.75 slant  0.00 tracking  0.25 leading  1.00 shadow_method 1\n"
      "  curve_mode 0 centering  0.50 color red 171 green 18 blue 52 opacity  0.50 composite_method 0\n"
      "  blur  0.00 blur_method 0 motion_dir  0.00 shadow_color red 16 green 32 blue 48 shadow_opacity  "
      "1.00\n"
      "  shadow_composite_method 0 shadow_blur  2.50 shadow_blur_method 0 shadow_motion_dir  0.00\n"
      "  shadow_offset x  6.00 y -3.00\n"
      "end_text_parameter_change\n");
  auto writer = open_memory_writer(false);
  ASSERT_TRUE(Parse(printed, writer.get()));
  // The bytes can match only because TwoDecimalSettings picks values that two decimals hold
  // exactly.
  EXPECT_EQ(bytes_of(*writer), token);
}

TEST_F(TextParameterToken, TheTextFormClampsColoursAndOpacitiesAndRefusesBrokenLines) {
  TwoDecimalSettings();
  const std::string printed = Print(Recorded(text_));
  // Replaces the first occurrence, so "opacity  0.50" hits the text's opacity and not the
  // shadow's. The words must be present: replace throws when find comes back empty-handed.
  auto edited = [&](std::string from, std::string to) {
    std::string s = printed;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  {
    auto writer = open_memory_writer(false);
    ASSERT_TRUE(Parse(edited("red 171", "red 300"), writer.get()));
    ASSERT_TRUE(Parse(edited("opacity  0.50", "opacity 1.5"), writer.get()));
    const std::vector<Bytes> tokens = tokens_of(bytes_of(*writer));
    ASSERT_EQ(tokens.size(), 2u);
    // Red 300 is held at 255, and green 0x12 and blue 0x34 stay as they were.
    EXPECT_EQ(word_at(tokens[0], kColourAt), 0x00FF1234u);
    EXPECT_EQ(word_at(tokens[1], kColourAt + 4), 0x3F800000u);  // 1.0f
  }
  struct Case {
    const char* what;
    std::string text;
  } const cases[] = {
      {"a value's keyword misspelt", edited("slant ", "slanted ")},
      {"a continuation line of another keyword", edited("  ratio", "  rate")},
      {"a continuation line missing", edited("  shadow_offset x  6.00 y -3.00\n", "")},
      {"no closing line", edited("end_text_parameter_change\n", "")},
      {"extra words at a line's end", edited("shadow_method 1\n", "shadow_method 1 more\n")},
      {"a font name over 63 bytes", edited("DejaVu Serif", std::string(64, 'F'))},
      {"a font name without its quotes", edited("\"DejaVu Serif\"", "DejaVu")},
      {"a number missing", edited("angle  0.75", "angle")},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    auto writer = open_memory_writer(false);
    EXPECT_FALSE(Parse(c.text, writer.get()));
    // The mistake may come as late as the closing line, so nothing may be written until the whole
    // block has been read.
    EXPECT_TRUE(bytes_of(*writer).empty());
  }
}

TEST_F(TextParameterToken, PlayingGivesTheLayerTheSettingsAndRecordsAgain) {
  const std::string before = Packed();
  text_parameters first;
  save_text_parameters(text_, first);
  TwoDecimalSettings();
  const std::string wanted = Packed();
  const Bytes token = Recorded(text_);
  // Back to the first settings; the token brings the second ones.
  swap_text_parameters(text_, first);
  // Confirms the layer is back at its first state, so that the match after playback can come only
  // from the token.
  ASSERT_EQ(Packed(), before);

  auto recording = open_memory_writer(true);
  ASSERT_TRUE(Run(token, kHandlerPlayBack));
  EXPECT_EQ(Packed(), wanted);
  EXPECT_EQ(bytes_of(*recording), token);
  EXPECT_EQ(Frames(), 0);  // playback opens no undo step
}

TEST_F(TextParameterToken, AnUnknownFontPlaysWithTheInterfaceFontAndNoTextLayerIsSkipped) {
  UI_font = Font("DejaVu Sans Mono");
  Bytes token = Recorded(text_);
  // The whole field is cleared so that no end of the old name remains. The 12 characters copied
  // next then find their terminator already there.
  std::memset(token.data() + kFontAt, 0, 64);
  std::memcpy(token.data() + kFontAt, "No Such Face", 12);
  ASSERT_TRUE(Run(token, kHandlerPlayBack));
  EXPECT_EQ(X().font, UI_font);

  undo_.doc->current_layer = nullptr;
  const std::string unchanged = Packed();
  // 13 bytes: 12 characters and the terminator. The font is a real one the layer does not have at
  // this point, so a token played by mistake would show. With no current layer the token is still
  // accepted, unlike a damaged one.
  std::memcpy(token.data() + kFontAt, "DejaVu Serif", 13);
  EXPECT_TRUE(Run(token, kHandlerPlayBack));
  EXPECT_EQ(Packed(), unchanged);
}

TEST_F(TextParameterToken, DamagedTokensAreRefusedAndLeaveTheLayerAlone) {
  const Bytes good = Recorded(text_);
  ASSERT_EQ(good.size(), 172u);
  auto with = [&](auto change) {
    Bytes b = good;
    change(b);
    return b;
  };
  // Each row spoils one thing in a copy of the good token. 7F C0 00 00 and 7F 80 00 00 are a NaN
  // and an infinity with the highest byte first.
  struct Case {
    const char* what;
    Bytes token;
  } const cases[] = {
      {"cut short", Bytes(good.begin(), good.begin() + 100)},
      {"a length the token never has", with([](Bytes& b) {
         // The lowest byte of the length, 172 before. Two bytes are appended to match, so the
         // token is whole as a stream and can be refused only for its length.
         b[7] = 174;
         b.push_back(0);
         b.push_back(0);
       })},
      {"a font name without its terminator",
       with([](Bytes& b) { std::memset(b.data() + kFontAt, 'A', 64); })},
      {"a point size not a number",
       with([](Bytes& b) { std::memcpy(b.data() + kPointSizeAt, "\x7F\xC0\x00\x00", 4); })},
      {"an infinite opacity",
       with([](Bytes& b) { std::memcpy(b.data() + kColourAt + 4, "\x7F\x80\x00\x00", 4); })},
  };
  const std::string before = Packed();
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(Run(c.token, kHandlerPlayBack));
    // Refusal has to come before the first setting is applied; a half-played token would show
    // here.
    EXPECT_EQ(Packed(), before);
    EXPECT_FALSE(Run(c.token, kHandlerPrintText));
  }
}

}  // namespace
