// The tokens of the disc filters, Super Soften, the mask commands and Auto Select: each text line
// becomes its token, prints back as the line the script shows, and that line parses to the same
// token; values outside a field's range are clamped, and every token needs a document.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "TestPaths.h"
#include "base/ResourceStore.h"
#include "effect_document.h"
#include "effects/masks/AutoSelect.h"
#include "effects/focus/DiscFilterCommands.h"
#include "effects/masks/MaskCommands.h"
#include "effects/focus/SuperSoften.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/Sessions.h"

namespace effecttest {
namespace {

// Sends script lines through the registered token handlers and checks the bytes, the printed text
// and the script list rows that come out. Parse looks up a line's keyword and has its handler
// write a token to a memory session; Print reads tokens back, header first, and has their handlers
// write text. The list tests call the same handlers in editor mode, with a callback that collects
// the rows. The handler's first argument selects the mode, so one registration serves parsing,
// printing and listing. The script tables are shared state: SetUp must fill them before Parse or
// Print is used, and TearDown ends them.
class FocusMaskTokensTest : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    script_handler const handlers[] = {proc_soften,      proc_highpass,     proc_sharpen,
                                       proc_motion_blur, proc_super_soften, proc_invert_mask,
                                       proc_clear_mask,  proc_feather_mask, proc_generate_mask};
    // Fatal, so no test body runs against tables that were not set up.
    ASSERT_TRUE(initialize_scripts(handlers));
    reset_script_parse_error();
  }
  void TearDown() override {
    terminate_scripts();
    EffectDocument::TearDown();
  }
  // Takes the line by value because the handlers need a writable buffer and move the cursor
  // through it. For "generate_mask 6 inverted" the keyword loop stops at the space, and the
  // handler receives the cursor there. An unknown keyword and a line the handler refuses both
  // return false.
  bool Parse(std::string line, session_channel* to) {
    char* cursor = line.data();
    skwhit(&cursor);
    std::string keyword;
    while (std::isalnum(static_cast<unsigned char>(*cursor)) || *cursor == '_') keyword += *cursor++;
    const int index = find_keyword(keyword);
    if (index < 0) return false;
    const keyword_entry& e = script_tables()->kw_table[size_t(index)];
    // Two keywords can share one handler and token number; alternate tells them apart and ends up
    // in the flag word. feather_selection and feather_mask both give token 112, with flags 0 and
    // 1.
    return e.handler(kHandlerParseText, to, nullptr, &cursor, e.alternate);
  }
  std::string Print(const Bytes& stream) {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    // Handlers print to this global file, so it is set for the loop and cleared before the stream
    // is closed, leaving no pointer to a closed file.
    script_output_file() = out;
    auto reader = open_memory_reader(stream);
    token_header header;
    // Each pass reads one 8-byte header and the handler reads the values after it, which leaves
    // the reader at the next token. The loop ends when no full header can be read.
    while (session_get_bytes(reader.get(), &header, 8, kValueHeader) == kReadOk) {
      script_handler h = handler_for_token(header);
      EXPECT_TRUE(h && h(kHandlerPrintText, reader.get(), &header, nullptr, false));
    }
    script_output_file() = nullptr;
    // open_memstream guarantees the buffer and size only after a flush or close, so the stream is
    // closed before the string is built. The buffer then belongs to the caller and is freed below.
    std::fclose(out);
    std::string s(text, size);
    std::free(text);
    return s;
  }
};

TEST_F(FocusMaskTokensTest, LinesBecomeTokensAndPrintBack) {
  struct Case {
    const char* line;
    uint16_t token, flag;
    // The length counts the header: 8 + 4 for one float, 8 + 3 * 4 = 20 for three, and 8 + 2 + 4 =
    // 14 for super_soften's 16-bit wrap flag and fixed-point radius.
    uint32_t length;
    const char* printed;
  } const cases[] = {
      {"soften radius 3\r", 21, 0, 12, "soften radius    3.00000\n"},
      // Soften takes radii down to 0.0999 and up to 200; the others clamp to 1..100.
      {"soften radius 0.05\r", 21, 0, 12, "soften radius    0.09990\n"},
      {"soften radius 500\r", 21, 0, 12, "soften radius  200.00000\n"},
      {"highpass radius 0.5\r", 22, 0, 12, "highpass radius    1.00000\n"},
      {"sharpen radius 2 highlight 0.5 shadow 2\r", 20, 0, 20,
       "sharpen radius    2.00000 highlight    0.50000 shadow    1.00000\n"},
      // The angle may go a little past pi.
      {"motion_blur radius 10 angle 4 thinness 0.001\r", 9, 0, 20,
       "motion_blur radius   10.00000 angle    3.14259 thinness    0.00990\n"},
      {"motion_blur radius 4.5 angle 0.5 thinness 0.25\r", 9, 0, 20,
       "motion_blur radius    4.50000 angle    0.50000 thinness    0.25000\n"},
      {"super_soften radius 2.5 wraps 1\r", 127, 0, 14, "super_soften radius    2.500 wraps 1\n"},
      {"invert_the_mask\r", 143, 0, 8, "invert_the_mask\n"},
      {"clear_the_mask\r", 142, 0, 8, "clear_the_mask\n"},
      {"feather_selection feather 3\r", 112, 0, 12, "feather_selection feather   3.000\n"},
      // The text form takes what the dialog and the script editor can record: 0 to 127.
      {"feather_mask feather 90.5\r", 112, 1, 12, "feather_mask feather  90.500\n"},
      {"feather_mask feather 300\r", 112, 1, 12, "feather_mask feather 127.000\n"},
      {"generate_selection 4\r", 104, 0, 12, "generate_selection 4\n"},
      {"generate_mask 6 inverted\r", 104, 1, 12, "generate_mask 6 inverted\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto writer = open_memory_writer(false);
    ASSERT_TRUE(Parse(c.line, writer.get()));
    const Bytes token = bytes_of(*writer);
    // Fatal, because the next lines index into the bytes. Both header words are stored high byte
    // first.
    ASSERT_EQ(token.size(), c.length);
    EXPECT_EQ(token[0] << 8 | token[1], c.token);
    EXPECT_EQ(token[2] << 8 | token[3], c.flag);
    EXPECT_EQ(Print(token), c.printed);
    auto again = open_memory_writer(false);
    // Printed lines end in a newline, while the parser is fed lines ending in a carriage return,
    // so one is added. Clamped values must survive the second pass: 500 prints as 200, and 200
    // stays 200.
    ASSERT_TRUE(Parse(std::string(c.printed) + "\r", again.get()));
    // The printed line keeps five decimals: a clamped angle of 3.1425927 comes back as 3.14259.
    if (std::string(c.line).find("angle 4") == std::string::npos) {
      EXPECT_EQ(bytes_of(*again), token);
    }
    EXPECT_EQ(script_tables()->to_table[c.token].requirements, kNeedsDocument);
  }
  // A float field is a big-endian IEEE single.
  auto writer = open_memory_writer(false);
  ASSERT_TRUE(Parse("soften radius 3\r", writer.get()));
  // 3.0 is 1.5 times 2, so the exponent field is 128 and the top fraction bit is set: 0x40400000.
  EXPECT_EQ(bytes_of(*writer), (Bytes{0, 21, 0, 0, 0, 0, 0, 12, 0x40, 0x40, 0, 0}));
}

TEST_F(FocusMaskTokensTest, BadLinesAreRefusedAndWriteNothing) {
  for (const char* line : {"soften\r", "motion_blur radius 3 angle 1\r", "super_soften wraps 1\r",
                           "invert_the_mask now\r", "feather_mask\r", "generate_mask inverted\r"}) {
    SCOPED_TRACE(line);
    auto writer = open_memory_writer(false);
    EXPECT_FALSE(Parse(line, writer.get()));
    // No partial token may remain: the motion_blur line has two good fields before the missing
    // third, and still not one byte is written.
    EXPECT_TRUE(bytes_of(*writer).empty());
  }
}

// The list callback is a plain function without a context argument, so the rows go through this
// shared vector. Each test clears it before listing a token.
std::vector<script_list_element>& ListedRows() {
  static std::vector<script_list_element> rows;
  return rows;
}
// Copies the element, so the later checks do not depend on it outliving the call.
short CollectRow(script_list_element* element, short) {
  ListedRows().push_back(*element);
  return 0;
}

// The values each token shows in the script list, as the handler describes them when its row is
// opened: kind, place in the token, label (or menu), and range.
TEST_F(FocusMaskTokensTest, OpenedTokensDescribeTheirValuesToTheScriptList) {
  struct Row {
    uint16_t kind;
    int32_t offset;
    uint16_t first, second;
    int32_t low, high;
    // The real limits are widened from float, and double(0.01f) differs from 0.01, so the table
    // writes such values with the cast to compare equal.
    double low_real, high_real;
  };
  // 3.14159265 * 65536 is 205887.4, cut to a whole number; 655 for 0.01 is cut the same way from
  // 655.36.
  constexpr int32_t kPi = 205887;  // pi in 16.16
  // Shared by the four tokens whose first value, right after the header, is a float radius. The
  // limits are given twice, in 16.16 and as reals. Soften is listed with 1 to 100 too, though its
  // text form accepts 0.0999 to 200.
  const Row radius{kSlSliderFloat, 8, 183, 3, 65536, 100 << 16, 1.0, 100.0};
  struct Case {
    const char* line;
    std::vector<Row> rows;
  } const cases[] = {
      {"soften radius 3\r", {radius}},
      {"highpass radius 3\r", {radius}},
      {"sharpen radius 2 highlight 0.5 shadow 0.25\r",
       {radius,
        {kSlSliderFloat, 12, 184, 0, 0, 65536, 0.0, 1.0},
        {kSlSliderFloat, 16, 185, 0, 0, 65536, 0.0, 1.0}}},
      {"motion_blur radius 4.5 angle 0.5 thinness 0.25\r",
       {radius,
        {kSlSliderFloat, 12, 186, 5, 0, kPi, 0.0, double(3.14159265f)},
        {kSlSliderFloat, 16, 187, 0, 655, 65536, double(0.01f), 1.0}}},
      {"super_soften radius 2.5 wraps 1\r",
       {{kSlCheckBox, 8, 0, 0, 0, 0, 0, 0}, {kSlSliderFixed, 10, 104, 2, 0, 127 << 16, 0, 0}}},
      {"invert_the_mask\r", {}},
      {"clear_the_mask\r", {}},
      {"feather_selection feather 3\r", {{kSlSliderFixed, 8, 104, 2, 0, 127 << 16, 0, 0}}},
      {"feather_mask feather 3\r", {{kSlSliderFixed, 8, 104, 2, 0, 127 << 16, 0, 0}}},
      {"generate_mask 6 inverted\r",
       {{kSlPopup, 8, 127, 0, 0, 0, 0, 0}, {kSlCheckBox, 10, 0, 0, 0, 0, 0, 0}}},
  };
  ScriptListModel& model = script_list_model();
  // The model is global, so it is copied whole here and put back at the end.
  const ScriptListModel saved = model;
  // Level 2 is marked as displayed, and every collected row must then carry that level.
  model.script_group_level = 2;
  model.display_element[2] = true;
  model.sl_elt_proc = CollectRow;
  // Chosen to differ from the values in the tokens below (angle 0.5, thinness 0.25, highlight 0.5,
  // shadow 0.25), so a handler that stored what it read would be noticed.
  motion_angle = 1.25f;
  motion_thinness = 0.75f;
  sharpen_highlight = 0.125f;
  sharpen_shadow = 0.375f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto writer = open_memory_writer(false);
    ASSERT_TRUE(Parse(c.line, writer.get()));
    const Bytes token = bytes_of(*writer);
    auto reader = open_memory_reader(token);
    token_header header;
    ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
    ListedRows().clear();
    script_handler h = handler_for_token(header);
    ASSERT_TRUE(h && h(kHandlerEditorElement, reader.get(), &header, nullptr, false));
    // A handler that stopped early would leave value bytes to be taken for the next token's
    // header.
    EXPECT_EQ(get_session_offset(reader.get()), int32_t(header.length)) << "every value is read past";
    ASSERT_EQ(ListedRows().size(), c.rows.size());
    for (size_t i = 0; i < c.rows.size(); ++i) {
      const script_list_element& e = ListedRows()[i];
      const Row& want = c.rows[i];
      EXPECT_EQ(e.kind, want.kind) << i;
      EXPECT_EQ(e.offset, want.offset) << i;
      EXPECT_EQ(e.level, 2) << i;
      EXPECT_EQ(e.first_extra, want.first) << i;
      EXPECT_EQ(e.second_extra, want.second) << i;
      EXPECT_EQ(e.low_limit, want.low) << i;
      EXPECT_EQ(e.high_limit, want.high) << i;
      EXPECT_EQ(e.low_limit_real, want.low_real) << i;
      EXPECT_EQ(e.high_limit_real, want.high_real) << i;
    }
    // Tokens without values are only the 8-byte header, which a cut would damage, so they are left
    // out.
    if (!c.rows.empty()) {
      // Dropping two bytes keeps the header whole, still announcing the full length, while the
      // last value is incomplete: half of a 4-byte number, or all of generate_mask's inverted
      // word.
      auto cut = open_memory_reader(Bytes(token.begin(), token.end() - 2));
      ASSERT_EQ(session_get_bytes(cut.get(), &header, 8, kValueHeader), kReadOk);
      EXPECT_FALSE(h(kHandlerEditorElement, cut.get(), &header, nullptr, false)) << "cut short";
    }
  }
  // Listing a token leaves the settings the next dialog starts from.
  EXPECT_EQ(motion_angle, 1.25f);
  EXPECT_EQ(motion_thinness, 0.75f);
  EXPECT_EQ(sharpen_highlight, 0.125f);
  EXPECT_EQ(sharpen_shadow, 0.375f);
  model = saved;
}

// Auto Select's source is listed with the menu of the six sources, named after that menu.
TEST_F(FocusMaskTokensTest, TheSourceRowIsNamedAfterItsMenu) {
  auto& store = platform::ResourceStore::Instance();
  const std::int16_t resources = store.OpenFile(BinaryDir() + "/resources/Jotterine.rsrc");
  ASSERT_NE(resources, -1) << "the program's resource file is missing";
  ScriptListModel& model = script_list_model();
  const ScriptListModel saved = model;
  model.script_group_level = 2;
  model.display_element[2] = true;
  model.sl_elt_proc = CollectRow;
  ListedRows().clear();
  // Token 104, flag 1, length 12, then source 3 and inverted 1, each value a 16-bit word.
  auto reader = open_memory_reader(Bytes{0, 104, 0, 1, 0, 0, 0, 12, 0, 3, 0, 1});
  token_header header;
  ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_generate_mask(kHandlerEditorElement, reader.get(), &header, nullptr, false));
  // The model and the resource file are put back before the fatal check below, so a wrong row
  // count cannot leave them changed for later tests.
  model = saved;
  store.CloseFile(resources);
  ASSERT_EQ(ListedRows().size(), 2u);
  const script_list_element& source = ListedRows()[0];
  // The label is a length-prefixed string: byte 0 holds the count and the text starts at byte 1.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(source.label + 1), source.label[0]),
            "Auto Select Source");
  EXPECT_EQ(source.second_extra, 6) << "its number of items";
}

// The editor keeps its marks in the flag word; the keyword a token was recorded under is bit 0.
TEST_F(FocusMaskTokensTest, MarkedTokensPrintUnderTheKeywordTheyWereRecordedWith) {
  EXPECT_EQ(Print(Bytes{0, 112, 0x40, 0, 0, 0, 0, 12, 0, 3, 0, 0}), "feather_selection feather   3.000\n");
  // The flag word is 0xC001: the two top bits are marks, and bit 0 alone selects feather_mask.
  // Testing the whole word for nonzero would misname the neighbouring cases, 0x4000 and 0x8000.
  // The value bytes 0, 3, 0, 0 are 3.0 in 16.16.
  EXPECT_EQ(Print(Bytes{0, 112, 0xC0, 1, 0, 0, 0, 12, 0, 3, 0, 0}), "feather_mask feather   3.000\n");
  EXPECT_EQ(Print(Bytes{0, 104, 0x80, 0, 0, 0, 0, 12, 0, 2, 0, 0}), "generate_selection 2\n");
}

}  // namespace
}  // namespace effecttest
