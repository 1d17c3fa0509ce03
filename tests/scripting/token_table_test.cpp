// The table of script tokens and parameters: its counts, its keywords and what handlers register
// from it.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "RecordingHost.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/ScriptTokenTable.h"

namespace {

// Checks the fixed rows of script tokens and parameters, then the way a row enters the live script
// tables. The first three tests read the rows directly or by number and need no set-up. The last
// one builds the tables with initialize_scripts, puts three rows into them through the register
// functions and looks at the result through script_tables and find_keyword. Those tables are
// global, so that test ends with terminate_scripts.
TEST(ScriptTokenTable, HoldsEveryNumberWithAHandler) {
  EXPECT_EQ(script_token_rows().size(), 292u);
  EXPECT_EQ(script_parameter_rows().size(), 183u);
  int withKeyword = 0, keywords = 0;
  for (const ScriptTokenRow& row : script_token_rows()) {
    if (row.keyword) ++withKeyword;
    keywords += (row.keyword ? 1 : 0) + (row.alternate ? 1 : 0);
  }
  // Four of the 292 rows have a null keyword, so code that walks the rows must test it before use.
  EXPECT_EQ(withKeyword, 288);
  // The 183 parameters count one keyword apiece, which leaves 486 - 183 = 303 for tokens: 288 main
  // spellings and 15 alternates. A spelling added to a row changes this total even when the row
  // counts stay the same.
  EXPECT_EQ(keywords + static_cast<int>(script_parameter_rows().size()), 486);
  // Numbers without a handler have no row: never 0, nor 5 and 6, nor a reserved number.
  for (short number : {0, 5, 6, 64, 82, 137, 239, 252, 262, 264, 283, 300})
    EXPECT_EQ(script_token_row(number), nullptr) << number;
  for (short number : {0, 5, 6, 40}) EXPECT_EQ(script_parameter_row(number), nullptr) << number;
}

TEST(ScriptTokenTable, RowsCarryTheirRequirementsFlagsAndOwners) {
  struct Case {
    short number;
    const char* keyword;
    std::uint16_t requirements;
    std::uint16_t flags;
    short owner;
  };
  const Case cases[] = {
      {1, "stroke_start", 0x0102, 0, 7},
      {19, "new", 0x0001, 0x0009, 16},
      {27, "clear_friskets", 0x0012, 0, 14},
      {35, "undo", 0x0042, 0, 3},
      {39, "paste", 0x0022, 0, 16},
      {40, "paste_into_new_picture", 0x0020, 0x0001, 16},
      {42, "new_tool", 0x0001, 0, 10},
      {47, "playback_session", 0x0201, 0, 9},
      {54, "playback_reference_rectangle", 0x0102, 0, 9},
      {91, "floating_name_and_options", 0x0206, 0, 3},
      {237, "sub_tool", 0x0001, 0, 10},
      {255, "control_point_scan", 0x0082, 0, 20},
      {263, "script_version_number", 0x0101, 0, 9},
      {288, "create_water_color", 0x0002, 0x0002, 3},
      {301, "check_out_nozzle", 0x0000, 0, 18},
      {339, "canvas_rotate", 0x0002, 0, 22},
  };
  for (const Case& c : cases) {
    const ScriptTokenRow* row = script_token_row(c.number);
    // A lookup by number gives null when there is no row, so the assertion must come before the
    // row is read.
    ASSERT_NE(row, nullptr) << c.number;
    EXPECT_STREQ(row->keyword, c.keyword) << c.number;
    // Whole words are compared, so a stray bit fails as well as a missing one: token 19 must carry
    // exactly 0x0009 as its flags, that is bits 0x0001 and 0x0008.
    EXPECT_EQ(row->requirements, c.requirements) << c.number;
    EXPECT_EQ(row->flags, c.flags) << c.number;
    EXPECT_EQ(row->owner, c.owner) << c.number;
  }
  struct Parameter {
    short number;
    const char* keyword;
    bool is_long;
    short owner;
  };
  const Parameter parameters[] = {{1, "penetration_slider", true, 8},
                                  {4, "grain_inverted", false, 18},
                                  {51, "delay", false, 10},
                                  {78, "clone_type", false, 7},
                                  {127, "preserve_transparency", false, 3},
                                  {186, "height_min_slider", true, 8}};
  for (const Parameter& p : parameters) {
    const ScriptParameterRow* row = script_parameter_row(p.number);
    ASSERT_NE(row, nullptr) << p.number;
    EXPECT_STREQ(row->keyword, p.keyword) << p.number;
    EXPECT_EQ(row->is_long, p.is_long) << p.number;
    EXPECT_EQ(row->owner, p.owner) << p.number;
  }
}

// Token 69 and parameter 111 once shared the keywords of token 71 and parameter 11, so their text
// read back as the other number. Every keyword is now one number's.
TEST(ScriptTokenTable, EveryKeywordBelongsToOneNumber) {
  // One set takes token keywords, alternates and parameter keywords together, so a parameter may
  // not reuse a token's spelling either.
  std::set<std::string> seen;
  for (const ScriptTokenRow& row : script_token_rows()) {
    for (const char* keyword : {row.keyword, row.alternate}) {
      if (keyword) {
        EXPECT_TRUE(seen.insert(keyword).second) << keyword;
      }
    }
  }
  for (const ScriptParameterRow& row : script_parameter_rows())
    EXPECT_TRUE(seen.insert(row.keyword).second) << row.keyword;
  EXPECT_STREQ(script_token_row(71)->keyword, "stroke_playback");
  EXPECT_STRNE(script_token_row(69)->keyword, "stroke_playback");
  EXPECT_STREQ(script_parameter_row(11)->keyword, "n_multi_slider");
  EXPECT_STRNE(script_parameter_row(111)->keyword, "n_multi_slider");
}

// Registration needs a function of this type; the test itself plays no token and so does not
// depend on the result.
bool handler(short, session_channel*, token_header*, char**, bool) { return true; }

TEST(ScriptTokenTable, HandlersRegisterFromTheirRows) {
  RecordingHost host;
  // The handler list is empty because the test registers its rows itself.
  ASSERT_TRUE(initialize_scripts({}));
  register_token_row(55, handler);
  register_token_row(19, handler);
  register_parameter_row(7, handler);
  const ScriptTables& tables = *script_tables();
  EXPECT_EQ(tables.to_table[55].requirements, 0x0201);
  EXPECT_EQ(tables.to_table[55].flags, 0x0001);
  EXPECT_EQ(tables.to_table[19].flags, 0x0009);
  EXPECT_EQ(tables.pn_table[7].flags, kParameterIsLong);
  // The spelling named first is the alternate one.
  const int open = find_keyword("open");
  const int alternate = find_keyword("tessary5_open");
  // find_keyword returns an index into kw_table, negative when the word is unknown, so both are
  // checked before they are used as subscripts.
  ASSERT_GE(open, 0);
  ASSERT_GE(alternate, 0);
  EXPECT_EQ(tables.kw_table[open].alternate, 0);
  EXPECT_EQ(tables.kw_table[alternate].alternate, 1);
  EXPECT_GE(find_keyword("scale_slider"), 0);
  EXPECT_TRUE(host.alerts().empty());
  terminate_scripts();
}

}  // namespace
