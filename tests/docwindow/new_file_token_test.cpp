// The "new_3" token's payload: words big-endian, the resolution as a 12-byte extended real (six
// little-endian words: exponent twice, then the significand), the name padded to an even size
// and cut at 255 bytes. Its text line: parsed into the token, clamped, refused, printed back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "docwindow/newfile/NewFileToken.h"
#include "scripting/script_stream_support.h"
#include "scripting/tokens/ScriptRegistry.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(NewFileToken, PayloadCarriesEveryValueInItsStoredForm) {
  const Bytes r150 = {0x06, 0x40, 0x06, 0x40, 0x00, 0x96, 0, 0, 0, 0, 0, 0};
  const Bytes r72 = {0x05, 0x40, 0x05, 0x40, 0x00, 0x90, 0, 0, 0, 0, 0, 0};
  const Bytes r300 = {0x07, 0x40, 0x07, 0x40, 0x00, 0x96, 0, 0, 0, 0, 0, 0};
  const std::string longName(300, 'x');
  const struct {
    const char* what;
    NewFileTokenValues values;
    Bytes expected;
  } cases[] = {
      {"a still picture, odd name length padded",
       {1024, 768, 150.0, 1, 1, 1, 0x00FFFFFF, false, 1, "Untitled-1"},
       Concat({{0x04, 0x00, 0x03, 0x00},
               r150,
               {0, 1, 0, 1, 0, 1, 0x00, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1},
               {10},
               Text("Untitled-1"),
               {0}})},
      {"a movie of 12 frames in other units",
       {640, 480, 300.0, 2, 3, 2, 0x00123456, true, 12, "Pond"},
       Concat({{0x02, 0x80, 0x01, 0xE0},
               r300,
               {0, 2, 0, 3, 0, 2, 0x00, 0x12, 0x34, 0x56, 0, 1, 0, 12},
               {4},
               Text("Pond"),
               {0}})},
      {"no name: the length byte and its pad",
       {1, 1, 72.0, 0, 0, 0, 0, false, 1, ""},
       Concat({{0, 1, 0, 1}, r72, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {0, 0}})},
      {"an even name length is not padded",
       {1, 1, 72.0, 0, 0, 0, 0, false, 1, "Sea"},
       Concat({{0, 1, 0, 1}, r72, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {3}, Text("Sea")})},
      {"a name longer than a length byte holds is cut at 255",
       {1, 1, 72.0, 0, 0, 0, 0, false, 1, longName},
       Concat({{0, 1, 0, 1},
               r72,
               {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
               {255},
               Text(longName.substr(0, 255))})},
  };
  for (const auto& c : cases) {
    const Bytes payload = new_file_token_payload(c.values);
    EXPECT_EQ(payload, c.expected) << c.what;
    EXPECT_EQ(payload.size() % 2, 0u) << c.what;
  }
}

class NewFileTokenText : public ::testing::Test {
 protected:
  void SetUp() override {
    const script_handler handlers[] = {proc_new_file, proc_new_file_tessary3};
    ASSERT_TRUE(initialize_scripts(handlers));
  }
  void TearDown() override { terminate_scripts(); }

  static Bytes Parsed(const std::string& line) {
    auto stream = open_memory_writer(false);
    if (!picturetest::parse_script_line(stream.get(), line)) return {};
    return picturetest::bytes_of(*stream);
  }
};

const Bytes kR300 = {0x07, 0x40, 0x07, 0x40, 0x00, 0x96, 0, 0, 0, 0, 0, 0};
const Bytes kR1 = {0xFF, 0x3F, 0xFF, 0x3F, 0x00, 0x80, 0, 0, 0, 0, 0, 0};

TEST_F(NewFileTokenText, LinesParseIntoTheTokenAndPrintBack) {
  const struct {
    const char* line;
    Bytes bytes;
    const char* printed;
  } cases[] = {
      {"new_3 \"Pond\" width 640 height 480 resolution 300 width_unit 2 height_unit 3 resolution_unit 2 "
       "paper_color red 18 green 52 blue 86 movie 1 frames 12",
       Concat({{0, 139, 0, 9, 0, 0, 0, 44, 0x02, 0x80, 0x01, 0xE0},
               kR300,
               {0, 2, 0, 3, 0, 2, 0x00, 0x12, 0x34, 0x56, 0, 1, 0, 12},
               {4},
               Text("Pond"),
               {0}}),
       "new_3 \"Pond\" width 640 height 480 resolution  300.00000 width_unit 2 height_unit 3 "
       "resolution_unit 2 paper_color red 18 green 52 blue 86 movie 1 frames 12\n"},
      // Values outside their ranges are clamped; each colour channel stays within 0..255, so a
      // red of 300 cannot spill into the byte above the colour.
      {"new_3 \"\" width -5 height 1 resolution 0.5 width_unit -1 height_unit 0 resolution_unit 1 "
       "paper_color red 300 green -2 blue 255 movie 7 frames -3",
       Concat({{0, 139, 0, 9, 0, 0, 0, 40, 0, 0, 0, 1},
               kR1,
               {0, 0, 0, 0, 0, 1, 0x00, 0xFF, 0x00, 0xFF, 0, 1, 0, 0},
               {0, 0}}),
       "new_3 \"\" width 0 height 1 resolution    1.00000 width_unit 0 height_unit 0 resolution_unit 1 "
       "paper_color red 255 green 0 blue 255 movie 1 frames 0\n"},
      {"new_3 \"Sea\" width 32767 height 2 resolution 20000 width_unit 40 height_unit 7 resolution_unit 9 "
       "paper_color red 0 green 0 blue 0 movie 0 frames 1",
       Concat({{0, 139, 0, 9, 0, 0, 0, 42, 0x7F, 0xFF, 0, 2},
               {0x0C, 0x40, 0x0C, 0x40, 0x40, 0x9C, 0, 0, 0, 0, 0, 0},
               {0, 40, 0, 7, 0, 9, 0, 0, 0, 0, 0, 0, 0, 1},
               {3},
               Text("Sea")}),
       "new_3 \"Sea\" width 32767 height 2 resolution 10000.00000 width_unit 40 height_unit 7 "
       "resolution_unit 9 paper_color red 0 green 0 blue 0 movie 0 frames 1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const Bytes bytes = Parsed(c.line);
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_EQ(picturetest::print_stream(bytes), c.printed);
    // The printed line parses into the same token.
    std::string printed = c.printed;
    printed.pop_back();
    EXPECT_EQ(Parsed(printed), c.bytes);
  }
}

TEST_F(NewFileTokenText, MalformedLinesAreRefused) {
  const std::string tail =
      " width 1 height 1 resolution 72 width_unit 1 height_unit 1 resolution_unit 1 paper_color red 0 green "
      "0 "
      "blue 0 movie 0 frames 1";
  ASSERT_FALSE(Parsed("new_3 \"a\"" + tail).empty()) << "the well-formed line the others break";
  const std::string bad[] = {
      "new_3" + tail,                                    // no name
      "new_3 \"a" + tail,                                // the quote never closes
      "new_3 \"" + std::string(256, 'n') + "\"" + tail,  // longer than a name can be
      "new_3 \"a\" height 1 width 1 resolution 72 width_unit 1 height_unit 1 resolution_unit 1 paper_color "
      "red 0 green 0 blue 0 movie 0 frames 1",  // keywords out of order
      "new_3 \"a\" width 1 height 1 resolution 72 width_unit 1 height_unit 1 resolution_unit 1 red 0 green 0 "
      "blue 0 movie 0 frames 1",  // no paper_color
      "new_3 \"a\" width 1 height 1 resolution 72 width_unit 1 height_unit 1 resolution_unit 1 paper_color "
      "red 0 green 0 blue 0 movie 0",  // no frames
      "new_3 \"a\"" + tail + " more",  // text after the last value
      "new_3 \"a\" width wide height 1 resolution 72 width_unit 1 height_unit 1 resolution_unit 1 "
      "paper_color red 0 green 0 blue 0 movie 0 frames 1",  // not a number
  };
  for (const std::string& line : bad) EXPECT_TRUE(Parsed(line).empty()) << line;
}

TEST_F(NewFileTokenText, TokensWhoseNameFieldDoesNotHoldTheNameAreRefused) {
  const Bytes values = Concat({{0, 1, 0, 1}, kR1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}});
  const struct {
    const char* what;
    Bytes token;
  } cases[] = {
      {"no name field", Concat({{0, 139, 0, 9, 0, 0, 0, 38}, values})},
      {"a length byte past the field", Concat({{0, 139, 0, 9, 0, 0, 0, 40}, values, {5, 'a'}})},
      {"a field longer than a name can be",
       Concat({{0, 139, 0, 9, 0, 0, 0x01, 0x28}, values, Bytes(258, 0)})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(picturetest::print_stream(c.token).rfind("(failed)", 0), 0u) << c.what;
    EXPECT_FALSE(picturetest::run_stream(c.token, kHandlerPlayBack)) << c.what;
  }
}

// The older "new" line: no name, movie or frames, and tighter ranges (a size of at least 1, units
// of the New dialog).
TEST_F(NewFileTokenText, OlderNewLinesParseClampedAndPrintBack) {
  const struct {
    const char* line;
    Bytes bytes;
    const char* printed;
  } cases[] = {
      {"new width 640 height 480 resolution 300 width_unit 2 height_unit 3 resolution_unit 2 "
       "paper_color red 18 green 52 blue 86",
       Concat({{0, 19, 0, 9, 0, 0, 0, 34, 0x02, 0x80, 0x01, 0xE0},
               kR300,
               {0, 2, 0, 3, 0, 2, 0x00, 0x12, 0x34, 0x56}}),
       "new width 640 height 480 resolution  300.00000 width_unit 2 height_unit 3 resolution_unit 2 "
       "paper_color red 18 green 52 blue 86\n"},
      {"new width 0 height -4 resolution 0.5 width_unit 0 height_unit 9 resolution_unit 5 "
       "paper_color red 300 green -1 blue 7",
       Concat({{0, 19, 0, 9, 0, 0, 0, 34, 0, 1, 0, 1}, kR1, {0, 1, 0, 7, 0, 2, 0x00, 0xFF, 0x00, 0x07}}),
       "new width 1 height 1 resolution    1.00000 width_unit 1 height_unit 7 resolution_unit 2 "
       "paper_color red 255 green 0 blue 7\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const Bytes bytes = Parsed(c.line);
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_EQ(picturetest::print_stream(bytes), c.printed);
  }
  const std::string bad[] = {
      "new width 1 height 1 resolution 72 width_unit 1 height_unit 1 resolution_unit 1 paper_color red 0 "
      "green 0",  // no blue
      "new width 1 height 1 resolution 72 width_unit 1 height_unit 1 resolution_unit 1 paper_color red 0 "
      "green 0 blue 0 movie 0",  // the newer form's tail
  };
  for (const std::string& line : bad) EXPECT_TRUE(Parsed(line).empty()) << line;
  const Bytes tooLong = Concat({{0, 19, 0, 9, 0, 0, 0, 36, 0, 1, 0, 1}, kR1, Bytes(12, 0)});
  EXPECT_EQ(picturetest::print_stream(tooLong).rfind("(failed)", 0), 0u) << "a token of another length";
}

}  // namespace
