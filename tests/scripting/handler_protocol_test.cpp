// The handler protocol end to end: text lines parsed into tokens, tokens printed back to text and
// played, playback recording again what it plays.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "StreamHelpers.h"
#include "scripting/Recorders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/TokenStream.h"

namespace {

constexpr std::uint16_t kTokenLayerOrder = 95;
constexpr short kParameterOpacity = 12;

std::vector<std::string>& played() {
  static std::vector<std::string> log;
  return log;
}

// A token with no payload whose flag word says which of two keywords was used.
bool proc_layer_order(short mode, session_channel* channel, token_header* header, char** text,
                      bool alternate) {
  // The arguments in use depend on the mode: parsing gets a channel to write to and the text but a
  // null header, while printing and playing get the header and a null text. A mode must not touch
  // the one it is not given.
  switch (mode) {
    case kHandlerRegister:
      register_keyword_alternate("forward_one", proc_layer_order, true);
      register_keyword_alternate("backward_one", proc_layer_order, false);
      register_token(kTokenLayerOrder, proc_layer_order, kNeedsDocument | kNeedsLayers);
      return true;
    case kHandlerParseText:
      // Checked before the token is written, so a line with trailing text leaves nothing in the
      // channel.
      if (!assure_eol(text)) return false;
      rec_token_and_flags_direct(channel, kTokenLayerOrder, alternate ? 1 : 0);
      return true;
    case kHandlerPrintText:
      script_output(header->second ? "forward_one\n" : "backward_one\n");
      return true;
    case kHandlerPlayBack:
      played().push_back(header->second ? "forward" : "backward");
      // The call without a channel goes to whatever recording is running; the _direct form in the
      // parse case writes to the channel it is handed.
      rec_token_and_flags(kTokenLayerOrder, header->second);
      return true;
  }
  return true;
}

// A long parameter change with one number on its line.
bool proc_opacity(short mode, session_channel* channel, token_header*, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("opacity", proc_opacity);
      register_parameter_number(kParameterOpacity, proc_opacity, true);
      return true;
    case kHandlerParseText: {
      skwhit(text);
      char* end = nullptr;
      const long value = std::strtol(*text, &end, 10);
      // No digits: strtol leaves end at the start. This returns false without setting a parse
      // error, which is why "opacity" alone leaves error 0 behind.
      if (end == *text) return false;
      *text = end;
      if (!assure_eol(text)) return false;
      rec_long_parameter_change_direct(channel, kParameterOpacity, static_cast<std::int32_t>(value));
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      std::int32_t value = 0;
      // Printing and playing both have to take the 4 payload bytes off the channel, or the next
      // header would be read from the middle of this token.
      if (session_get_bytes(channel, &value, 4, kValueLongs3) != kReadOk) return false;
      if (mode == kHandlerPrintText) {
        script_output(("opacity " + std::to_string(value) + "\n").c_str());
      } else {
        played().push_back("opacity " + std::to_string(value));
        rec_long_parameter_change(kParameterOpacity, value);
      }
      return true;
    }
  }
  return true;
}

class HandlerProtocol : public ::testing::Test {
 protected:
  void SetUp() override {
    const script_handler handlers[] = {proc_layer_order, proc_opacity};
    ASSERT_TRUE(initialize_scripts(handlers));
    played().clear();
    reset_script_parse_error();
  }
  void TearDown() override { terminate_scripts(); }

  // What the importer does with one line: find its keyword and let the handler parse the rest.
  bool parse_line(session_channel* channel, std::string line) {
    // A handler moves a writable cursor through the line, so the line is taken by value. The
    // cursor is behind the keyword when the handler gets it, and entry.alternate tells a handler
    // with two keywords which was met.
    char* cursor = line.data();
    skwhit(&cursor);
    std::string keyword;
    while (std::isalnum(static_cast<unsigned char>(*cursor)) || *cursor == '_') keyword += *cursor++;
    const int index = find_keyword(keyword);
    if (index < 0) return false;
    const keyword_entry& entry = script_tables()->kw_table[static_cast<std::size_t>(index)];
    return entry.handler(kHandlerParseText, channel, nullptr, &cursor, entry.alternate != 0);
  }

  // Reads every token of `stream` and hands it to its handler in `mode`.
  bool run_stream(const Bytes& stream, short mode) {
    auto reader = open_memory_reader(stream);
    token_header header;
    // A header that cannot be read ends the loop with true: that is how a stream normally ends. A
    // token without a handler gives false, since nothing has consumed its payload and the next
    // header could not be found.
    while (session_get_bytes(reader.get(), &header, 8, kValueHeader) == kReadOk) {
      const script_handler handler = handler_for_token(header);
      if (!handler || !handler(mode, reader.get(), &header, nullptr, false)) return false;
    }
    return true;
  }

  RecordingHost host;
};

const char* const kScriptLines[] = {"forward_one  \r", "opacity 42\r", "  backward_one\t\r", "opacity -7 \r"};

TEST_F(HandlerProtocol, TextToTokensToTextAgain) {
  auto writer = open_memory_writer(false);
  for (const char* line : kScriptLines) ASSERT_TRUE(parse_line(writer.get(), line)) << line;
  const Bytes stream = bytes_of(*writer);
  // The length in a header counts its own 8 bytes. The flag token is a header alone, the parameter
  // adds a 4-byte value. The first token is 0x005F = 95 with flag 1 and length 8.
  EXPECT_EQ(stream.size(), 8u + 12 + 8 + 12);
  EXPECT_EQ(Bytes(stream.begin(), stream.begin() + 8), (Bytes{0x00, 0x5F, 0x00, 0x01, 0, 0, 0, 8}));

  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  ASSERT_NE(out, nullptr);
  script_output_file() = out;
  const bool printed = run_stream(stream, kHandlerPrintText);
  script_output_file() = nullptr;
  std::fclose(out);
  const std::string printedText(text, size);
  std::free(text);
  EXPECT_TRUE(printed);
  EXPECT_EQ(printedText, "forward_one\nopacity 42\nbackward_one\nopacity -7\n");
}

TEST_F(HandlerProtocol, PlaybackRecordsWhatItPlays) {
  auto writer = open_memory_writer(false);
  for (const char* line : kScriptLines) ASSERT_TRUE(parse_line(writer.get(), line));
  const Bytes stream = bytes_of(*writer);

  // Opened only after the lines were parsed, so it holds nothing but what the handlers recorded
  // while playing. Equal bytes show that flag and value survive parse, play and record.
  auto recording = open_memory_writer(true);  // a recording that runs during the playback
  EXPECT_TRUE(run_stream(stream, kHandlerPlayBack));
  EXPECT_EQ(played(), (std::vector<std::string>{"forward", "opacity 42", "backward", "opacity -7"}));
  EXPECT_EQ(bytes_of(*recording), stream);
}

TEST_F(HandlerProtocol, BadLinesFailWithoutWritingAToken) {
  struct Case {
    const char* line;
    short error;  // the parse error afterwards
  };
  // In "opacity 5 6" strtol stops behind the 5, and the line end check passes the blank and meets
  // the 6. Only a failed line end check sets the error here; that also sets abort, while a refusal
  // without a parse error leaves it off.
  const Case cases[] = {
      {"forward_one x\r", kParseErrorNotAtLineEnd},
      {"opacity 5 6\r", kParseErrorNotAtLineEnd},
      {"opacity 5", kParseErrorNotAtLineEnd},  // a line cut at its length limit has no end
      {"opacity\r", 0},                        // the handler's own refusal
      {"sideways_one\r", 0},                   // no such keyword
  };
  for (const Case& c : cases) {
    reset_script_parse_error();
    auto writer = open_memory_writer(false);
    EXPECT_FALSE(parse_line(writer.get(), c.line)) << c.line;
    EXPECT_TRUE(bytes_of(*writer).empty()) << c.line;
    EXPECT_EQ(script_parse_error().code, c.error) << c.line;
    EXPECT_EQ(script_parse_error().abort, c.error != 0) << c.line;
  }
}

TEST_F(HandlerProtocol, AParameterIsFoundOnlyThroughTokensOfItsWidth) {
  struct Case {
    token_header header;
    script_handler expected;
  };
  // For a parameter change the second word is the parameter's number, and the lookup must check it
  // against the table's size, as 500 shows. For token 95 it is only the flag.
  const Case cases[] = {
      {{kTokenLongParameterChange, kParameterOpacity, 12}, proc_opacity},
      {{kTokenShortParameterChange, kParameterOpacity, 10}, nullptr},  // a long one met in a short token
      {{kTokenLongParameterChange, 4, 12}, nullptr},                   // nobody registered it
      {{kTokenShortParameterChange, 40, 10}, nullptr},                 // reserved
      {{kTokenShortParameterChange, 500, 10}, nullptr},                // beyond the table
      {{kTokenLayerOrder, 1, 8}, proc_layer_order},
      {{82, 0, 8}, nullptr},  // reserved
      {{339, 0, 8}, nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(handler_for_token(c.header), c.expected) << c.header.token << "/" << c.header.second;
  EXPECT_EQ(script_tables()->to_table[kTokenLayerOrder].requirements, kNeedsDocument | kNeedsLayers);
}

TEST_F(HandlerProtocol, AStreamWithAnUnknownTokenStopsThePrinter) {
  auto writer = open_memory_writer(false);
  rec_token_direct(writer.get(), 200);
  EXPECT_FALSE(run_stream(bytes_of(*writer), kHandlerPrintText));
  // A long parameter change cut short: its handler cannot read the value.
  const Bytes cut = {0x00, 0x05, 0x00, kParameterOpacity, 0, 0, 0, 12, 0x01};
  // The header promises 12 bytes and one of the four value bytes is there. proc_opacity reads
  // before it notes anything, so played() stays empty.
  EXPECT_FALSE(run_stream(cut, kHandlerPlayBack));
  EXPECT_TRUE(played().empty());
}

TEST(LineEnd, OnlyBlanksMayStandBeforeIt) {
  struct Case {
    const char* text;
    bool ok;
    std::size_t stop;  // where the cursor stands afterwards
  };
  // Characters below the blank count as blanks too, 0x01 and 0x1F among them, but 0x7F does not.
  // The zero byte stops the cursor, so a text without a line end is not run past. On success the
  // cursor rests on the line end, not behind it.
  const Case cases[] = {
      {"\r", true, 0},     {" \t \r", true, 3},  {"\x01\x1f \r", true, 3}, {"", false, 0},
      {"  x\r", false, 2}, {"\x7f\r", false, 0}, {"  ", false, 2},
  };
  for (const Case& c : cases) {
    reset_script_parse_error();
    std::string text = c.text;
    char* cursor = text.data();
    EXPECT_EQ(assure_eol(&cursor), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(static_cast<std::size_t>(cursor - text.data()), c.stop) << '"' << c.text << '"';
    EXPECT_EQ(script_parse_error().code, c.ok ? 0 : kParseErrorNotAtLineEnd);
  }
}

TEST(ScriptOutput, WritesTextUnchangedOrNowhere) {
  script_output("nowhere\n");  // no file: nothing happens
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  ASSERT_NE(out, nullptr);
  script_output_file() = out;
  script_output("undo\n");
  // The text must go out as data: handed over as a format, "%d" would fetch an argument that does
  // not exist.
  script_output("percent % signs stay %d\n");
  script_output_file() = nullptr;
  std::fclose(out);
  EXPECT_EQ(std::string(text, size), "undo\npercent % signs stay %d\n");
  std::free(text);
}

}  // namespace
