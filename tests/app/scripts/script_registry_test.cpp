// The script registries after start-up hold what the token table says: every registered number
// with its row's requirement word, flags and keywords, and every row registered unless its owner
// has no handlers yet.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "InProcessProgram.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/ScriptTokenTable.h"

namespace {

// Subsystems whose script handlers are not all built yet; their rows may still be unregistered.
const std::set<short> kOwnersNotBuiltYet = {4, 7, 8, 10, 14, 15, 16, 18, 20, 21, 22, 23, 24, 25, 27};

TEST(ScriptRegistriesAfterStartUp, MatchTheTokenTable) {
  inprocess::Program program;
  ASSERT_TRUE(program.started) << program.failure;
  const ScriptTables* tables = script_tables();
  ASSERT_NE(tables, nullptr);

  std::map<short, int> missing;
  for (const ScriptTokenRow& row : script_token_rows()) {
    const token_entry& entry = tables->to_table[static_cast<std::size_t>(row.number)];
    if (!entry.handler) {
      EXPECT_TRUE(kOwnersNotBuiltYet.count(row.owner)) << "token " << row.number << " of a built subsystem";
      ++missing[row.owner];
      continue;
    }
    EXPECT_EQ(entry.requirements, row.requirements) << "token " << row.number;
    EXPECT_EQ(entry.flags, row.flags) << "token " << row.number;
    for (const char* keyword : {row.keyword, row.alternate}) {
      if (!keyword) continue;
      const int index = find_keyword(keyword);
      ASSERT_GE(index, 0) << keyword;
      EXPECT_EQ(tables->kw_table[static_cast<std::size_t>(index)].handler, entry.handler) << keyword;
    }
  }
  for (const ScriptParameterRow& row : script_parameter_rows()) {
    const parameter_entry& entry = tables->pn_table[static_cast<std::size_t>(row.number)];
    if (!entry.handler) {
      EXPECT_TRUE(kOwnersNotBuiltYet.count(row.owner))
          << "parameter " << row.number << " of a built subsystem";
      continue;
    }
    EXPECT_EQ((entry.flags & kParameterIsLong) != 0, row.is_long) << "parameter " << row.number;
    const int index = find_keyword(row.keyword);
    ASSERT_GE(index, 0) << row.keyword;
    EXPECT_EQ(tables->kw_table[static_cast<std::size_t>(index)].handler, entry.handler) << row.keyword;
  }
  // Nothing is registered that the table does not list.
  for (int number = 0; number < kTokenCount; ++number) {
    if (tables->to_table[static_cast<std::size_t>(number)].handler) {
      EXPECT_NE(script_token_row(static_cast<short>(number)), nullptr) << "token " << number;
    }
  }
  for (int number = 0; number < kParameterCount; ++number) {
    if (tables->pn_table[static_cast<std::size_t>(number)].handler) {
      EXPECT_NE(script_parameter_row(static_cast<short>(number)), nullptr) << "parameter " << number;
    }
  }
  for (const auto& [owner, count] : missing)
    std::printf("subsystem %d: %d tokens without a handler yet\n", owner, count);
}

}  // namespace
