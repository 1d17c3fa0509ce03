// Every command shows once in the menus the program builds from its command bars: no menu lists
// two items of the same text, also after an effect has run and named itself in Last Effect.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/CommandsTable.h"
#include "app/menus/MenuChoices.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"
#include "platform/menus/Menu.h"

namespace {

using namespace inprocess;

constexpr char kSubmenuCommand = 0x1B;

// The texts that stand more than once in a menu, and the commands that stand there under two
// names (one handler), each with the menu's title, for every menu of the menu bar and the
// submenus under them.
std::vector<std::string> Repeated() {
  std::vector<std::string> repeated;
  std::set<short> seen;
  std::vector<platform::Menu*> pending = platform::MenuList::instance().barMenus();
  while (!pending.empty()) {
    platform::Menu* menu = pending.back();
    pending.pop_back();
    if (!menu || !seen.insert(menu->id()).second) continue;
    UpdateMenuItems(*menu);
    std::map<std::string, int> count;
    std::map<CommandHandler, std::string> handlers;
    for (short i = 1; i <= menu->itemCount(); ++i) {
      const platform::MenuItem* item = menu->item(i);
      if (item->text == "-" || item->text.empty()) continue;
      if (++count[item->text] == 2) repeated.push_back(menu->title() + " > " + item->text);
      const std::string key = command_key_of(item);
      const CommandHandler handler = key.empty() ? nullptr : get_handler(key);
      if (handler && !handlers.emplace(handler, key).second)
        repeated.push_back(menu->title() + " > " + handlers[handler] + " and " + key);
      if (item->commandChar == kSubmenuCommand)
        pending.push_back(platform::MenuList::instance().find(static_cast<unsigned char>(item->mark)));
    }
  }
  return repeated;
}

std::string Joined(const std::vector<std::string>& texts) {
  std::string all;
  for (const std::string& t : texts) all += t + "\n";
  return all;
}

TEST(MenuItemsOnce, NoMenuListsACommandTwiceBeforeOrAfterAnEffect) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  EXPECT_TRUE(Repeated().empty()) << Joined(Repeated());

  program.context.dialogs->script().push(platform::DialogAnswer::hit(1));
  execute_command("MenuEffects|Fill", CMDParams(0, 0, true));
  program.Settle();
  EXPECT_TRUE(Repeated().empty()) << "after a Fill:\n" << Joined(Repeated());
}

}  // namespace
