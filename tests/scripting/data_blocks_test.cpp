// Lines of a script text file, continuation lines, and blocks of bytes (layer paths) in their
// text and token forms, with the limit on their size.

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "StreamHelpers.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/TokenStream.h"

namespace {

// Reads until getline_scriptin first fails, so a line missing from the result is one the reader
// did not deliver. emplace_back copies the text before the shared buffer is overwritten.
std::vector<std::string> all_lines(const std::string& file) {
  std::istringstream in(file);
  std::vector<std::string> lines;
  char buf[kScriptLineBuffer];
  while (getline_scriptin(in, buf, kScriptLineLength)) lines.emplace_back(buf);
  return lines;
}

TEST(ScriptLines, EveryLineEndBecomesOne) {
  const std::string cr(1, kScriptLineEnd);
  EXPECT_EQ(all_lines("a\nb\r\nc\rd\n"), (std::vector<std::string>{"a" + cr, "b" + cr, "c" + cr, "d" + cr}));
  // Two line feeds end one line: the empty line between them is not read.
  EXPECT_EQ(all_lines("a\n\nb\n"), (std::vector<std::string>{"a" + cr, "b" + cr}));
  // A last line without its line end is not delivered.
  EXPECT_EQ(all_lines("a\nb"), (std::vector<std::string>{"a" + cr}));
}

TEST(ScriptLines, LongLinesGoOnAsTheNextLine) {
  const std::string physical(300, 'x');
  const auto lines = all_lines(physical + "\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(256, 'x')) << "no line end on a cut line";
  EXPECT_EQ(lines[1], std::string(44, 'x') + char(kScriptLineEnd));
  std::string first = lines[0];
  // Index 256 is the terminating zero of the cut piece. A handler that checks for its line end
  // there gets kParseErrorNotAtLineEnd, so a command cut at the length limit is refused instead of
  // being taken as whole.
  char* cursor = first.data() + 256;
  reset_script_parse_error();
  EXPECT_FALSE(assure_eol(&cursor));
  EXPECT_EQ(script_parse_error().code, kParseErrorNotAtLineEnd);
  reset_script_parse_error();
}

// Continuation lines are read from one shared input stream with one shared parse error, so both
// are put back around each test. The string streams are locals of the tests and gone by the time
// TearDown ends the reading.
class ContinuationLines : public ::testing::Test {
 protected:
  void SetUp() override { reset_script_parse_error(); }
  void TearDown() override {
    term_scriptin_stream();
    reset_script_parse_error();
  }
};

TEST_F(ContinuationLines, RequireTheirKeyword) {
  struct Case {
    const char* file;  // null: no file is being read
    short code;
    const char* found;
  };
  const Case cases[] = {
      {"  string_data  12\n", 0, ""},       {"hex_data 12\n", kParseErrorWrongContinuation, "hex_data"},
      {"  12\n", kParseErrorNoKeyword, ""}, {"", kParseErrorFileEnds, ""},
      {nullptr, kParseErrorNoFile, ""},
  };
  for (const Case& c : cases) {
    reset_script_parse_error();
    std::istringstream in(c.file ? c.file : "");
    if (c.file) init_scriptin_stream(in);
    else term_scriptin_stream();
    char buf[kScriptLineBuffer];
    char* cursor = nullptr;
    EXPECT_EQ(continuation_line(&cursor, buf, "string_data"), c.code == 0) << (c.file ? c.file : "no file");
    EXPECT_EQ(script_parse_error().code, c.code);
    // The count goes up even when the file is empty or none is being read, so a reported line
    // number names the line that was wanted, not the last one delivered.
    EXPECT_EQ(script_parse_error().line, 1) << "every continuation line is counted";
    EXPECT_EQ(script_parse_error().found, c.found);
    if (c.code == 0) {
      EXPECT_EQ(*cursor, '1') << "the cursor stands behind the keyword and its blanks";
    }
    term_scriptin_stream();
  }
}

std::string printed(const std::vector<std::uint8_t>& bytes, bool hex) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  if (hex) output_hex_data(bytes);
  else output_string_data(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  // Order matters: the output is detached before the file is closed, and open_memstream guarantees
  // text and size only after a flush or close. The buffer then belongs to the caller, so it is
  // copied and freed.
  script_output_file() = nullptr;
  std::fclose(out);
  std::string result(text, size);
  std::free(text);
  return result;
}

std::string printed_block(const std::vector<std::uint8_t>& bytes) { return printed(bytes, false); }

std::vector<std::uint8_t> bytes_of_text(const std::string& s) { return {s.begin(), s.end()}; }

TEST_F(ContinuationLines, BlocksRoundTripThroughTheirLines) {
  // A path of 130 bytes takes three lines: 64, 64 and 2.
  std::string path;
  while (path.size() < 128) path += "(3*(0))~";
  path += "~~";
  const std::string text = printed_block(bytes_of_text(path));
  EXPECT_EQ(text, "  string_data  " + path.substr(0, 64) + "\n  string_data  " + path.substr(64, 64) +
                      "\n  string_data  " + path.substr(128) + "\n");

  std::istringstream in(text);
  init_scriptin_stream(in);
  std::vector<std::uint8_t> read;
  ASSERT_TRUE(input_string_data(static_cast<std::uint32_t>(path.size()), read));
  EXPECT_EQ(read, bytes_of_text(path));
  EXPECT_EQ(script_parse_error().line, 3);
}

// A blank that belongs to the name must be told from the two that follow the keyword. With 63
// letters and " b" the blank is byte 64, the last on the first line; with 64 letters and a blank
// the second line holds nothing but that blank.
TEST_F(ContinuationLines, PrintedBlanksInsideANameSurvive) {
  // Layer names hold blanks anywhere: first, inside, last, and at a line's edge.
  const std::string names[] = {
      " Sky", "Sky wash ", "Sky  wash", std::string(63, 'a') + " b", std::string(64, 'a') + " ",
  };
  for (const std::string& name : names) {
    reset_script_parse_error();
    std::istringstream in(printed_block(bytes_of_text(name)));
    init_scriptin_stream(in);
    std::vector<std::uint8_t> read;
    ASSERT_TRUE(input_string_data(static_cast<std::uint32_t>(name.size()), read)) << name;
    EXPECT_EQ(read, bytes_of_text(name)) << '"' << name << '"';
  }
}

TEST_F(ContinuationLines, HexBodiesRoundTripAndRefuseWhatIsNotHex) {
  // Every byte value, over three lines of 64, 64 and 2 bytes.
  std::vector<std::uint8_t> body(130);
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = std::uint8_t(i * 2 + 1);
  const std::string text = printed(body, true);
  EXPECT_EQ(text.substr(0, 18), "  hex_data  010305");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
  std::istringstream in(text);
  init_scriptin_stream(in);
  std::vector<std::uint8_t> read;
  ASSERT_TRUE(input_hex_data(body.size(), read));
  EXPECT_EQ(read, body);

  for (const char* bad : {"  hex_data  0G\n", "  hex_data  0\n", "  string_data  00\n"}) {
    reset_script_parse_error();
    std::istringstream damaged(bad);
    init_scriptin_stream(damaged);
    read.clear();
    EXPECT_FALSE(input_hex_data(1, read)) << bad;
    EXPECT_NE(script_parse_error().code, 0) << bad;
  }
}

// The first line gives the four bytes (12) and the second the two still wanted, so the word behind
// them does not matter. The tab is skipped on this longer line; in BadBlocksTakeNothing a tab is
// refused on a line of exactly the four bytes asked for.
TEST_F(ContinuationLines, BlanksBetweenBytesAreSkipped) {
  std::istringstream in("string_data (1 2)\n  string_data  ~\t~ ignored\n");
  init_scriptin_stream(in);
  std::vector<std::uint8_t> read;
  ASSERT_TRUE(input_string_data(6, read));
  EXPECT_EQ(read, bytes_of_text("(12)~~"));
}

TEST_F(ContinuationLines, BadBlocksTakeNothing) {
  struct Case {
    std::string file;
    std::uint32_t size;
    short code;
  };
  // The literals are split before "c" because a hex escape takes in as many hex digits as follow,
  // and c is one.
  const Case cases[] = {
      {"string_data ab\x80"
       "c\n",
       4, kParseErrorControlCharacter},
      {"string_data ab\xC3\xA9\n", 4, kParseErrorControlCharacter},
      // The same in lines laid out as the printer writes them.
      {"  string_data  ab\x01"
       "c\n",
       4, kParseErrorControlCharacter},
      {"  string_data  a\tbc\n", 4, kParseErrorControlCharacter},
      {"string_data ab\n", 4, kParseErrorFileEnds},
      {"string_data ab\nfloater_move2 to_size 2\n", 4, kParseErrorWrongContinuation},
      {"string_data ab\n", kDataBlockLimit + 1, kParseErrorSizeOutOfRange},
  };
  for (const Case& c : cases) {
    reset_script_parse_error();
    std::istringstream in(c.file);
    init_scriptin_stream(in);
    // Starts filled, so that an empty result proves the failure cleared it, also where two good
    // bytes were read before the block broke off.
    std::vector<std::uint8_t> read{1, 2, 3};
    EXPECT_FALSE(input_string_data(c.size, read)) << c.file;
    EXPECT_EQ(script_parse_error().code, c.code) << c.file;
    EXPECT_TRUE(read.empty());
  }
  // No lines are read for an oversized block.
  EXPECT_EQ(script_parse_error().line, 0);
}

// The fixed part and both sizes must add up to exactly the token's length: 16 + 4 + 6 = 26. The
// limit is checked apart from the sum, since 65537 + 1 adds up and is still refused. 0xFFFFFFF8 +
// 8 is 0 in 32 bits, which would wrongly match a token of 16 bytes.
TEST(TokenBlocks, SizesMustFitTheLimitAndTheToken) {
  struct Case {
    std::uint32_t length, fixed;
    std::uint32_t first, second;
    bool fits;
  };
  const Case cases[] = {
      {16 + 4 + 6, 16, 4, 6, true},         {16 + 4 + 6, 16, 4, 8, false},  // reads on into the next token
      {16 + 4 + 6, 16, 4, 4, false},                                        // leaves bytes behind
      {16 + 65536 + 2, 16, 65536, 2, true}, {16 + 65537 + 1, 16, 65537, 1, false},  // beyond the limit
      {16, 16, 0xFFFFFFF8u, 8, false},  // sums that wrap in 32 bits
  };
  for (const Case& c : cases) {
    const token_header header{150, 0, c.length};
    EXPECT_EQ(block_sizes_fit(header, c.fixed, {c.first, c.second}), c.fits) << c.first << " " << c.second;
  }
}

// The value kind passed with each size tells the writer how to order the bytes: -300 is 0xFED4 and
// goes out as FE D4. put_block adds neither a length nor a pad, so the reader must know the 4 from
// elsewhere, and values must be read in the order they were written.
TEST(TokenBlocks, ValuesAndBlocksReadBackFromAChannel) {
  auto writer = open_memory_writer(false);
  const std::uint8_t flag = 1;
  const std::int16_t shortValue = -300;
  const std::uint32_t longValue = 0x01020304;
  token_put_inner(writer.get(), &flag, 1, kValueBytes);
  token_put_inner(writer.get(), &shortValue, 2, kValueShorts);
  token_put_inner(writer.get(), &longValue, 4, kValueLongs);
  put_float(writer.get(), -0.5f);
  put_block(writer.get(), bytes_of_text("(2)~"));
  const Bytes stream = bytes_of(*writer);
  EXPECT_EQ(stream, (Bytes{1, 0xFE, 0xD4, 1, 2, 3, 4, 0xBF, 0x00, 0x00, 0x00, '(', '2', ')', '~'}))
      << "big-endian throughout; -0.5f is 0xBF000000";

  auto reader = open_memory_reader(stream);
  std::uint8_t b = 0;
  std::int16_t s = 0;
  std::uint32_t l = 0;
  float f = 0;
  std::vector<std::uint8_t> block;
  ASSERT_EQ(session_get_byte(reader.get(), &b), kReadOk);
  ASSERT_EQ(session_get_short(reader.get(), &s), kReadOk);
  ASSERT_EQ(session_get_long(reader.get(), &l), kReadOk);
  ASSERT_EQ(session_get_float(reader.get(), &f), kReadOk);
  ASSERT_EQ(session_get_block(reader.get(), 4, block), kReadOk);
  EXPECT_EQ(b, flag);
  EXPECT_EQ(s, shortValue);
  EXPECT_EQ(l, longValue);
  EXPECT_EQ(f, -0.5f);
  EXPECT_EQ(block, bytes_of_text("(2)~"));
  EXPECT_NE(session_get_short(reader.get(), &s), kReadOk) << "the stream has ended";
}

// The size check comes before the stream is read, and a refusal clears what the vector held. The
// read of 8 then gets all the bytes, which leaves nothing for the read of 2.
TEST(TokenBlocks, OversizedBlocksAreRefusedBeforeReading) {
  auto reader = open_memory_reader(Bytes(8, 'x'));
  std::vector<std::uint8_t> block{9};
  EXPECT_EQ(session_get_block(reader.get(), kDataBlockLimit + 1, block), kReadInvalid);
  EXPECT_TRUE(block.empty());
  // The stream was not touched: its bytes are still there to read.
  ASSERT_EQ(session_get_block(reader.get(), 8, block), kReadOk);
  EXPECT_EQ(block, Bytes(8, 'x'));
  EXPECT_NE(session_get_block(reader.get(), 2, block), kReadOk) << "a short stream fails";
  EXPECT_TRUE(block.empty());
}

}  // namespace
