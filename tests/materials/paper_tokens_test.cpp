// The grain position's token: a line reads with either keyword for the column, prints with
// "column", reads back to the same token, and plays back into the grain's origin (recorded again).

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "materials/PaperGrain.h"
#include "materials/PaperTokens.h"
#include "scripting/ScriptRegistry.h"
#include "scripting/ScriptText.h"
#include "scripting/SessionChannel.h"
#include "scripting/TokenStream.h"

namespace {

using Bytes = std::vector<uint8_t>;
Bytes bytes_of(const session_channel& channel) {
  const auto span = memory_stream_bytes(channel);
  return Bytes(span.begin(), span.end());
}

class PaperTokens : public ::testing::Test {
 protected:
  void SetUp() override {
    script_handler const handlers[] = {proc_grain_position_change};
    ASSERT_TRUE(initialize_scripts(handlers));
    reset_script_parse_error();
  }
  void TearDown() override { terminate_scripts(); }

  bool Parse(std::string line, session_channel* to) {
    char* cursor = line.data();
    skwhit(&cursor);
    std::string keyword;
    while (std::isalnum(static_cast<unsigned char>(*cursor)) || *cursor == '_') keyword += *cursor++;
    const int index = find_keyword(keyword);
    if (index < 0) return false;
    return script_tables()->kw_table[size_t(index)].handler(kHandlerParseText, to, nullptr, &cursor, false);
  }
  bool Run(const Bytes& stream, short mode) {
    auto reader = open_memory_reader(stream);
    token_header header;
    while (session_get_bytes(reader.get(), &header, 8, kValueHeader) == kReadOk) {
      script_handler h = handler_for_token(header);
      if (!h || !h(mode, reader.get(), &header, nullptr, false)) return false;
    }
    return true;
  }
  std::string Print(const Bytes& stream) {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    script_output_file() = out;
    EXPECT_TRUE(Run(stream, kHandlerPrintText));
    script_output_file() = nullptr;
    std::fclose(out);
    std::string s(text, size);
    std::free(text);
    return s;
  }

  ScopedRestore<MaterialsState> keepGrain{materials_state};
};

TEST_F(PaperTokens, GrainPositionReadsEitherColumnKeywordAndPrintsBack) {
  const Bytes token = {0, 86, 0, 0, 0, 0, 0, 14, 0, 1, 0, 12, 0, 34};
  for (const char* line : {"grain_position oper 1 row 12 column 34\r", "grain_position oper 1 row 12 col 34\r"}) {
    SCOPED_TRACE(line);
    auto writer = open_memory_writer(false);
    ASSERT_TRUE(Parse(line, writer.get()));
    EXPECT_EQ(bytes_of(*writer), token);
    const std::string printed = Print(token);
    EXPECT_EQ(printed, "grain_position oper 1 row 12 column 34\n");
    auto again = open_memory_writer(false);
    ASSERT_TRUE(Parse(printed.substr(0, printed.size() - 1) + "\r", again.get()));
    EXPECT_EQ(bytes_of(*again), token);
  }
  auto writer = open_memory_writer(false);
  EXPECT_FALSE(Parse("grain_position oper 1 row 12 columns 34\r", writer.get()));
  EXPECT_TRUE(bytes_of(*writer).empty());
}

TEST_F(PaperTokens, PlayingMovesTheGrainOriginAndRecordsAgain) {
  auto recording = open_memory_writer(true);
  const Bytes token = {0, 86, 0, 0, 0, 0, 0, 14, 0, 2, 0, 7, 0, 9};
  ASSERT_TRUE(Run(token, kHandlerPlayBack));
  EXPECT_EQ(grain_row_org, 7);
  EXPECT_EQ(grain_col_org, 9);
  EXPECT_EQ(bytes_of(*recording), token);
}

}  // namespace
