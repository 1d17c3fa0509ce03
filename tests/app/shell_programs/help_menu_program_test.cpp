// The Help menu of the program started in process, chosen from the menu bar: each page item hands
// its page to the browser opener (caught here, no browser starts), Keyboard Shortcuts opens the
// shortcuts dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "MenuBarPointing.h"
#include "app/menus/MenuChoices.h"
#include "app/windows/ShortcutsDialog.h"
#include "kvcore/KVPlatformUtilities.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"
#include "platform/menus/Menu.h"

namespace {

using namespace inprocess;
using namespace menubar;

TEST(HelpMenuProgram, EachPageItemChosenFromTheBarOpensItsPage) {
  // In place before start-up, which greys the page items when nothing could open them.
  std::vector<std::vector<std::string>> launched;
  struct Restore {
    TKVPlatformUtilities::Launcher previous;
    ~Restore() { TKVPlatformUtilities::SetLauncher(previous); }
  } const restore{TKVPlatformUtilities::SetLauncher([&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return kKVNoErr;
  })};
  Program program(1440, 900);  // a screen wide enough for the whole bar
  ASSERT_TRUE(program.started) << program.failure;
  platform::Menu* help = platform::MenuList::instance().find(kHelpMenuID);
  ASSERT_NE(help, nullptr);
  platform::Backend& backend = *program.context.backend;
  struct Case {
    const wchar_t* key;
    const char* page;
  } const cases[] = {
      {L"MenuHelp|Tech_Support", "/help/support.html"},
      {L"MenuHelp|Guidebook", "/help/guidebook.html"},
  };
  for (const Case& c : cases) {
    const short item = static_cast<short>(help_menu_map()[c.key]);
    ASSERT_GT(item, 0);
    EXPECT_TRUE(help->isItemEnabled(item));
    launched.clear();
    QueueChoice(backend, {OnTitle(*help), OnItem(backend, *help, item)});
    program.Settle();
    ASSERT_EQ(launched.size(), 1u) << help->item(item)->text;
    ASSERT_EQ(launched[0].size(), 2u);
    EXPECT_EQ(launched[0][0], "xdg-open");
    EXPECT_EQ(launched[0][1].rfind("file://", 0), 0u) << launched[0][1];
    EXPECT_NE(launched[0][1].find(c.page), std::string::npos) << launched[0][1];
  }

  const short shortcuts = static_cast<short>(help_menu_map()[L"MenuHelp|Keyboard_Shortcuts"]);
  ASSERT_GT(shortcuts, 0);
  launched.clear();
  program.context.dialogs->script().push(platform::DialogAnswer::hit(kSckCancel, kShortcutsDialogId));
  QueueChoice(backend, {OnTitle(*help), OnItem(backend, *help, shortcuts)});
  program.Settle();
  EXPECT_TRUE(launched.empty());
  const platform::DialogRecord* shown = program.context.dialogs->recorder().last();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->templateId, kShortcutsDialogId);
  EXPECT_TRUE(shown->closed);
}

}  // namespace
