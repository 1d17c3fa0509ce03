// The shell's side of plug-in menu items: each item a plug-in adds runs its legacy command by
// name, items inserted before earlier ones move those names down, and a command number without a
// name or a menu not listed binds nothing. The commit question: Cancel after ticking its box keeps
// the preference the tick set.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "RecordedDialogs.h"
#include "app/menus/MenuTable.h"
#include "app/hooks/plugins/PluginHostServices.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/menus/Menu.h"
#include "plugins/CommitLayer.h"
#include "plugins/PluginShellHooks.h"

namespace {

using namespace menutest;

class PluginMenuCommands : public MenuTablesTest {};

TEST_F(PluginMenuCommands, ItemsRunTheirCommandsByName) {
  platform::Menu& filters = MakeMenu(9480, {});
  struct Step {
    short command;
    short position;  // where the plug-in host puts the new item
    const char* text;
    std::vector<std::string> names_after;
  };
  const Step steps[] = {
      {171, 1, "Blur", {"Invoke AI Filter Plugin"}},
      {174, 2, "Export", {"Invoke AI Filter Plugin", "Invoke Export Plugin"}},
      {170, 1, "Acquire", {"Invoke Acquire Plugin", "Invoke AI Filter Plugin", "Invoke Export Plugin"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.text);
    const short item = filters.insertItem(s.position, s.text);
    app::register_plugin_menu_command(s.command, 9480, item);
    menu_table_item* record = get_menu_table_item(9480);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->count, short(s.names_after.size()));
    for (short i = 1; i <= record->count; ++i)
      EXPECT_EQ(str(record->nameOf(i)), s.names_after[size_t(i - 1)]);
  }
}

TEST_F(PluginMenuCommands, NothingIsBoundWithoutACommandNameOrAMenu) {
  platform::Menu& menu = MakeMenu(9481, {"Blur"});
  app::register_plugin_menu_command(9999, 9481, 1);  // no command has that number
  EXPECT_EQ(get_menu_table_item(9481), nullptr);
  app::register_plugin_menu_command(171, 9482, 1);  // no such menu
  EXPECT_EQ(get_menu_table_item(9482), nullptr);
  EXPECT_EQ(menu.itemCount(), 1);
}

TEST(CommitQuestion, CancelAfterTickingTheBoxKeepsWhatTheTickSet) {
  RecordedDialogs dialogs;
  ASSERT_TRUE(dialogs.ready());
  platform::DialogHost* saved = platform::DialogHost::current();
  platform::DialogHost::setCurrent(&dialogs.host);
  app::AppContext context;
  app::install_plugin_host_services(context);
  constexpr int kCancel = 2, kDontAsk = 4;
  dialogs.host.script().push(platform::DialogAnswer::hit(kDontAsk, kCommitQuestionDialog).thenHit(kCancel));
  static bool dont_ask = false;
  dont_ask = false;
  const short answer =
      plugin_shell_hooks().ask_commit("Commit the layer?", [] { return dont_ask = !dont_ask; });
  EXPECT_EQ(answer, kCancel);
  EXPECT_TRUE(dont_ask) << "the tick counts whatever the answer";
  platform::DialogHost::setCurrent(saved);
}

}  // namespace
