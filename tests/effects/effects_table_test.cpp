// The effects table against the command table and the script registry: an effect is one row, so
// each row must reach its command row, its handler and its token, and nothing may reach an effect
// handler past the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "app/menus/CommandsTable.h"
#include "app/effects/EffectCommands.h"
#include "app/effects/EffectScripts.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenHeader.h"

namespace {

TEST(EffectsTableTest, EveryRowIsACommandRowBoundToItsHandler) {
  ensure_commands_bound();
  std::set<std::string> keys;
  for (const EffectCommandRow& row : effect_commands()) {
    SCOPED_TRACE(row.key);
    EXPECT_TRUE(keys.insert(row.key).second) << "one row per key";
    const UIITEM_DATA* command = find_command_row(row.key);
    ASSERT_NE(command, nullptr) << "no command row has the key";
    ASSERT_NE(command->handlerName, nullptr);
    EXPECT_STREQ(command->handlerName, row.handler_name);
    EXPECT_EQ(command->handler, row.handler) << "the command runs the row's handler";
    EXPECT_EQ(get_handler(row.key), row.handler);
    EXPECT_EQ(effect_command_handler(row.key), row.handler);
  }
  EXPECT_EQ(effect_command_handler("MenuFile|Quit"), nullptr);
  EXPECT_EQ(effect_command_handler(nullptr), nullptr);
}

TEST(EffectsTableTest, EveryCommandRowOfAnEffectHandlerIsInTheTable) {
  ensure_commands_bound();
  std::set<CommandHandler> handlers;
  std::set<std::string> keys;
  for (const EffectCommandRow& row : effect_commands()) {
    handlers.insert(row.handler);
    keys.insert(row.key);
  }
  for (const UIITEM_DATA& command : g_itemData) {
    if (!command.handler || !handlers.count(command.handler)) continue;
    EXPECT_TRUE(keys.count(command.key)) << command.key << " runs an effect the table does not list";
  }
}

TEST(EffectsTableTest, EveryTokenPlaysBackThroughItsRowsHandler) {
  const std::span<const script_handler> scripts = effect_script_handlers();
  ASSERT_TRUE(initialize_scripts(scripts));
  for (const EffectCommandRow& row : effect_commands()) {
    SCOPED_TRACE(row.key);
    if (!row.token) {
      EXPECT_EQ(row.proc, nullptr) << "a row without a token names no script handler";
      EXPECT_NE(effect_command_handler(row.key), nullptr);
      continue;
    }
    EXPECT_NE(std::find(scripts.begin(), scripts.end(), row.proc), scripts.end()) << "registered at start-up";
    token_header header{row.token, 0, kTokenHeaderSize};
    EXPECT_EQ(handler_for_token(header), row.proc) << "token " << row.token;
  }
  for (script_handler h : scripts)
    EXPECT_EQ(std::count(scripts.begin(), scripts.end(), h), 1) << "each handler registers once";
  terminate_scripts();
}

}  // namespace
