// Menu choices: a registered menu's item runs its command by name, a framework item by its command
// key; the zoom steps stop at their limits; help pages reach the browser as escaped file addresses;
// the Edit menu names the step Undo takes back; the window's modified mark follows the document.
#include <gtest/gtest.h>

#include <cstdlib>

#include "MenuTestSupport.h"
#include "ScopedRestore.h"
#include "app/AppleEvents.h"
#include "app/menus/CommandsTable.h"
#include "app/menus/MenuChoices.h"
#include "app/commands/CommandsNames.h"
#include "kvcore/KVPlatformUtilities.h"
#include "picture/model/UndoFrame.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace {

using namespace menutest;

int gRuns = 0;
CMDParams gParams(0, 0, false);
void Recording(const CMDParams& p) {
  ++gRuns;
  gParams = p;
}

class MenuChoicesTest : public MenuTablesTest {
 protected:
  void SetUp() override {
    MenuTablesTest::SetUp();
    gRuns = 0;
  }
};

TEST_F(MenuChoicesTest, ARegisteredItemRunsItsCommandByName) {
  ScopedCommandHandler copy("CMDCopy", &Recording);
  ScopedCommandUpdate copyUpdate("CMDCopyUpdate", [](const CMDUpdateParams&) {});
  platform::Menu& legacy = MakeMenu(920, {"Copy It|Copy"});
  parse_a_menu(&legacy);
  do_menu((920L << 16) | 1, 0, nullptr);
  EXPECT_EQ(gRuns, 1);
  EXPECT_EQ(gParams.menuID, 920);
  EXPECT_EQ(gParams.item, 1);

  platform::Menu& framework = MakeMenu(921, {"Copy"});
  framework.item(1)->commandKey = get_guid(static_cast<unsigned>(NameToCommand("Copy")));
  do_menu((921L << 16) | 1, 0x0200, nullptr);
  EXPECT_EQ(gRuns, 2);
  EXPECT_EQ(gParams.menuID, 921);
  EXPECT_EQ(gParams.keyEvent.modifiers, 0x0200u);

  do_menu((922L << 16) | 1, 0, nullptr);  // a menu nobody knows
  EXPECT_EQ(gRuns, 2);
}

std::vector<std::pair<short, bool>> gWelcomes;

// The application menu's first item and the Help menu's Welcome item show the welcome screen at
// their pages; the other items of the application menu do nothing here.
TEST_F(MenuChoicesTest, WelcomeItemsShowTheWelcomeScreenAtTheirPage) {
  ScopedRestore<AppleEventTargets> targets(apple_event_targets());
  apple_event_targets().do_welcome_screen = [](short page, bool front) {
    gWelcomes.emplace_back(page, front);
  };
  gWelcomes.clear();
  MakeMenu(1, {"About", "-", "Preferences", "Updates", "Quit"});
  for (short item : {2, 4, 5}) do_menu((1L << 16) | item, 0, nullptr);
  EXPECT_TRUE(gWelcomes.empty());
  do_menu((1L << 16) | 1, 0, nullptr);
  EXPECT_EQ(gWelcomes, (std::vector<std::pair<short, bool>>{{1, true}}));

  ScopedRestore<std::map<std::wstring, std::uint16_t>> help(help_menu_map());
  help_menu_map() = {{L"MenuHelp|Welcome", 7}};
  gWelcomes.clear();
  do_menu((static_cast<long>(kHelpMenuID) << 16) | 7, 0, nullptr);
  do_menu((static_cast<long>(kHelpMenuID) << 16) | 8, 0, nullptr);  // no key: nothing
  EXPECT_EQ(gWelcomes, (std::vector<std::pair<short, bool>>{{0, true}}));
}

TEST(ZoomSteps, InStopsAtSixteenAndOutAtOneHundredth) {
  struct Case {
    long scale;
    long in;
    long out;
  } const cases[] = {
      {0xF0000, 0x100000, 0xF0000 * 9 / 10},  // 15.0: in is capped at 16.0
      {0x100000, 0x100000, 0xE6666},          // 16.0: in does nothing
      {0x10000, 0x11C71, 0xE666},             // 1.0
      {720, 800, 655},                        // 0.011: out is raised to 0.01
      {655, 727, 655},                        // 0.01: out does nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    EXPECT_EQ(zoom_in_step(c.scale), c.in);
    EXPECT_EQ(zoom_out_step(c.scale), c.out);
  }
}

TEST(BrowserAddresses, SpacesAndHashesAreEscapedAndOnlyPagesAreOpened) {
  struct Case {
    const char* address;
    const char* opened;  // null: nothing starts
  } const cases[] = {
      {"file:///usr/share/jotterine/help/support page.html#top",
       "file:///usr/share/jotterine/help/support%20page.html%23top"},
      {"http://example.org/a b c", "http://example.org/a%20b%20c"},
      {"https://example.org/", "https://example.org/"},
      {"mailto:someone@example.org", nullptr},
      {"javascript:alert(1)", nullptr},
      {"file:relative.html", nullptr},
  };
  std::vector<std::vector<std::string>> started;
  auto previous = TKVPlatformUtilities::SetLauncher([&](const std::vector<std::string>& argv) {
    started.push_back(argv);
    return kKVNoErr;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    started.clear();
    goto_kdw_online(c.address);
    if (!c.opened) {
      EXPECT_TRUE(started.empty());
      continue;
    }
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", c.opened}));
  }
  TKVPlatformUtilities::SetLauncher(previous);
}

TEST_F(MenuChoicesTest, HelpItemsOpenTheirPagesAsFiles) {
  std::vector<std::string> opened;
  auto previous = TKVPlatformUtilities::SetLauncher([&](const std::vector<std::string>& argv) {
    opened.push_back(argv.back());
    return kKVNoErr;
  });
  load_help_menu();
  platform::Menu* help = platform::MenuList::instance().find(kHelpMenuID);
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->title(), "Help");
  EXPECT_EQ(platform::MenuList::instance().barMenus().back(), help);
  struct Case {
    const wchar_t* key;
    const char* page;
  } const cases[] = {
      {L"MenuHelp|Tech_Support", "/help/support.html"},
      {L"MenuHelp|Guidebook", "/help/guidebook.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    ASSERT_EQ(help_menu_map().count(c.key), 1u);
    EXPECT_TRUE(help->isItemEnabled(help_menu_map()[c.key]));
    opened.clear();
    do_menu((static_cast<long>(kHelpMenuID) << 16) | help_menu_map()[c.key], 0, nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("file:///", 0), 0u);
    EXPECT_NE(opened[0].find(c.page), std::string::npos);
  }
  TKVPlatformUtilities::SetLauncher(previous);
  platform::MenuList::instance().remove(kHelpMenuID);
}

// Without a program to open pages the page items are grey; the shortcuts item, which opens a
// dialog of the program's own, stays.
TEST_F(MenuChoicesTest, WithNoPageOpenerThePageItemsAreGrey) {
  auto previous = TKVPlatformUtilities::SetLauncher(nullptr);  // the real one
  const char* path = std::getenv("PATH");
  const std::string kept = path ? path : "";
  setenv("PATH", "/nonexistent", 1);
  load_help_menu();
  setenv("PATH", kept.c_str(), 1);
  platform::Menu* help = platform::MenuList::instance().find(kHelpMenuID);
  ASSERT_NE(help, nullptr);
  EXPECT_FALSE(help->isItemEnabled(help_menu_map()[L"MenuHelp|Tech_Support"]));
  EXPECT_FALSE(help->isItemEnabled(help_menu_map()[L"MenuHelp|Guidebook"]));
  EXPECT_TRUE(help->isItemEnabled(help_menu_map()[L"MenuHelp|Keyboard_Shortcuts"]));
  TKVPlatformUtilities::SetLauncher(previous);
  platform::MenuList::instance().remove(kHelpMenuID);
}

TEST(UndoNames, StepsAreNamedByTheirTextOrTheirToken) {
  ShippedStrings strings;
  undo_stack_entry entry;
  entry.menu_text_id = 1;
  EXPECT_EQ(undo_display_name(entry), L"Brush Stroke");
  std::wcscpy(entry.menu_text, L"Rotate Layer");
  EXPECT_EQ(undo_display_name(entry), L"Rotate Layer");
  // The text tool's steps and a shape made a selection have names of their own.
  const std::pair<short, const wchar_t*> named[] = {{310, L"Typing"},     {311, L"Delete Text"},
                                                    {316, L"Cut Text"},   {317, L"Paste Text"},
                                                    {318, L"Clear Text"}, {293, L"Selection"}};
  for (const auto& [token, name] : named) {
    undo_stack_entry step;
    step.menu_text_id = token;
    EXPECT_EQ(undo_display_name(step), name) << token;
  }
  struct Case {
    short token;
    bool first, second;
    short shown;
  } const cases[] = {{93, true, false, 6},
                     {93, false, false, 93},
                     {93, true, true, 93},
                     {31, true, false, 7},
                     {99, true, false, 5}};
  for (const Case& c : cases) EXPECT_EQ(undo_name_token(c.token, c.first, c.second), c.shown) << c.token;
}

TEST(WindowModification, TheMarkFollowsTheFlagAndAsksForARedrawOnlyWhenItChanges) {
  platform::Window window(7, platform::WindowLayer::Document, "Untitled", {0, 0, 100, 80}, true);
  window.validate();
  UpdateWindowModification(&window, true);
  EXPECT_TRUE(window.modified());
  EXPECT_TRUE(window.needsUpdate());
  // Only the close box, which carries the mark, is drawn again; the page beside it is not.
  const platform::Rect asked = window.updateRegion().bounds();
  const platform::Rect closeBox = platform::frameStyle(window).closeBox;
  EXPECT_EQ(asked.x, closeBox.x);
  EXPECT_EQ(asked.y, closeBox.y);
  EXPECT_EQ(asked.width, closeBox.width);
  EXPECT_EQ(asked.height, closeBox.height);
  window.validate();
  UpdateWindowModification(&window, true);
  EXPECT_FALSE(window.needsUpdate());
  UpdateWindowModification(&window, false);
  EXPECT_FALSE(window.modified());
  UpdateWindowModification(nullptr, true);

  // The close box shows a dot rather than the cross.
  const platform::Rect box = platform::frameStyle(window).closeBox;
  ASSERT_GT(box.width, 0);
  auto close_box = [&](bool modified) {
    window.setModified(modified);
    platform::drawFrame(window, true);
    std::vector<std::uint32_t> pixels;
    for (int y = box.y; y < box.y + box.height; ++y)
      for (int x = box.x; x < box.x + box.width; ++x) pixels.push_back(window.surface().pixel(x, y));
    return pixels;
  };
  const std::vector<std::uint32_t> cross = close_box(false);
  EXPECT_NE(close_box(true), cross);
  EXPECT_EQ(close_box(false), cross);
}

}  // namespace
