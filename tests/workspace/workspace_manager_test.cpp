// The workspace manager: switching workspaces, the name of the one chosen, the Workspace menu and
// the settings applied to a library's list.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "ScopedRestore.h"
#include "ShippedStrings.h"
#include "TempDataHome.h"
#include "TestPaths.h"
#include "platform/menus/Menu.h"
#include "workspace/ContentsManager.h"
#include "workspace/StringSubstitution.h"
#include "workspace/WorkspaceHost.h"
#include "workspace/WorkspaceManager.h"

namespace {

namespace fs = std::filesystem;

class WorkspaceManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    shown.clear();
    WorkspaceStepHooks& steps = workspace_step_hooks();
    steps = {};
    steps.write_persistent_state = [] {
      calls.push_back("write");
      return true;
    };
    steps.stop_scripts = [] { calls.push_back("stop scripts"); };
    steps.read_preferences = [] { calls.push_back("read preferences"); };
    steps.open_brushes = [] { calls.push_back("open brushes"); };
    workspace_host_hooks() = {};
    workspace_host_hooks().show_alert = [](const std::string&, const std::string& text, const std::string&,
                                           const std::string&) -> short {
      shown.push_back(text);
      return 1;
    };
    ContentsManager::finalize();
    CWorkspaceManager::finalize();
    ASSERT_EQ(ContentsManager::GetInstance().Initialize(-1, kResetNothing), 0);
    ASSERT_TRUE(CWorkspaceManager::InitWorkspaceFiles());
    ASSERT_TRUE(CWorkspaceManager::InitWorkspacePrefs());
    calls.clear();
  }
  void TearDown() override {
    ContentsManager::finalize();
    CWorkspaceManager::finalize();
    CStringSubstitution::shutdown();
    CCategoryNameLookupTable::finalize();
  }
  CWorkspaceManager& manager() { return CWorkspaceManager::GetInstance(); }

  static inline std::vector<std::string> calls, shown;
  ShippedStrings strings;
  TempDataHome home;
  ScopedRestore<WorkspaceStepHooks> restoreSteps{workspace_step_hooks()};
  ScopedRestore<WorkspaceHostHooks> restoreHost{workspace_host_hooks()};
};

TEST_F(WorkspaceManagerTest, ChoosingTheCurrentWorkspaceDoesNothing) {
  EXPECT_FALSE(manager().SelectWorkspaceByName("Default"));
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(fs::exists(home.workspaces() + "/Workspace.name"));
  // The shipped settings were copied in at start-up; nothing rewrote them.
  EXPECT_EQ(ReadAll(home.workspace() + "/Workspace.xml"), ReadAll(BinaryDir() + "/resources/Workspace.xml"));
}

TEST_F(WorkspaceManagerTest, ASwitchWritesTheOldWorkspaceAndOpensTheNewOne) {
  fs::create_directories(home.workspaces() + "/Studio");
  ASSERT_TRUE(manager().SelectWorkspaceByName("Studio"));
  EXPECT_EQ(calls, (std::vector<std::string>{"write", "stop scripts", "read preferences", "open brushes"}));
  ContentsManager& contents = ContentsManager::GetInstance();
  EXPECT_EQ(manager().GetCurrentWSFolderName(), "Studio");
  EXPECT_EQ(contents.GetUserContentsFolder(), home.workspaces() + "/Studio");
  EXPECT_EQ(contents.GetTessarySettings().GetPath(), home.workspaces() + "/Studio/Settings.rsrc");
  EXPECT_TRUE(fs::is_regular_file(home.workspaces() + "/Studio/Workspace.xml"));  // copied in
  EXPECT_TRUE(fs::is_directory(home.workspaces() + "/Studio/Brushes"));
  EXPECT_EQ(ReadAll(home.workspaces() + "/Workspace.name"), "Studio\r");
  // The old workspace's settings tree was written as it left it.
  EXPECT_EQ(ReadAll(home.workspace() + "/Workspace.xml").substr(0, 40),
            "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n");

  // The choice survives a restart.
  ContentsManager::finalize();
  CWorkspaceManager::finalize();
  ASSERT_EQ(ContentsManager::GetInstance().Initialize(-1, kResetNothing), 0);
  EXPECT_EQ(CWorkspaceManager::GetInstance().GetCurrentWSFolderName(), "Studio");
}

TEST_F(WorkspaceManagerTest, ANameThatLeadsOutOfTheWorkspacesIsRefused) {
  for (const char* name : {"", ".", "..", "../Elsewhere", "a/b", "tab\there"}) {
    EXPECT_FALSE(manager().SelectWorkspaceByName(name)) << name;
    EXPECT_FALSE(manager().CreateNewWorkspace(name)) << name;
  }
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(manager().GetCurrentWSFolderName(), "Default");
  EXPECT_FALSE(fs::exists(home.folder() + "/Elsewhere"));
}

TEST_F(WorkspaceManagerTest, AWorkspaceThatCannotBeOpenedSwitchesBack) {
  // Its brushes folder cannot be made: a file stands where it belongs.
  Write(home.workspaces() + "/Broken/Brushes", "not a folder");
  EXPECT_FALSE(manager().SelectWorkspaceByName("Broken"));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("\xE2\x80\x9C"
                          "Broken\xE2\x80\x9D could not be opened"),
            std::string::npos)
      << shown[0];
  EXPECT_EQ(manager().GetCurrentWSFolderName(), "Default");
  EXPECT_EQ(ContentsManager::GetInstance().GetUserContentsFolder(), home.workspace());
  EXPECT_NE(ContentsManager::GetInstance().GetTessarySettings().GetFRefNum(), -1);
  EXPECT_EQ(ReadAll(home.workspaces() + "/Workspace.name"), "Default\r");
}

TEST_F(WorkspaceManagerTest, TheMenuListsTheWorkspacesAndChecksTheCurrentOne) {
  fs::create_directories(home.workspaces() + "/Studio");
  Write(home.workspaces() + "/notes.txt", "not a workspace");
  platform::Menu menu(1, "Workspace");
  menu.appendItem("Customize Workspace…");
  menu.appendItem("New Workspace…");
  manager().Initialize(&menu);
  EXPECT_EQ(manager().GetLastFixedItem(), 3);  // the separator is the menu's own
  ASSERT_EQ(menu.itemCount(), 5);
  std::vector<std::string> items = {menu.item(4)->text, menu.item(5)->text};
  std::sort(items.begin(), items.end());
  EXPECT_EQ(items, (std::vector<std::string>{"Default", "Studio"}));
  auto checked = [&] {
    std::string out;
    for (short i = 1; i <= menu.itemCount(); ++i)
      if (menu.isItemChecked(i)) out += menu.item(i)->text;
    return out;
  };
  EXPECT_EQ(checked(), "Default");

  const short studio = menu.item(4)->text == "Studio" ? 4 : 5;
  manager().SelectWorkspaceFromMenu(studio);
  EXPECT_EQ(manager().GetCurrentWSFolderName(), "Studio");
  EXPECT_EQ(checked(), "Studio");

  // A workspace made or removed is in the menu at once; with none matching, none is checked.
  ASSERT_TRUE(manager().CreateNewWorkspace("Sketches", "Studio"));
  EXPECT_EQ(menu.itemCount(), 6);
  ASSERT_TRUE(manager().DeleteWorkspace("Studio"));
  EXPECT_EQ(menu.itemCount(), 5);
  EXPECT_EQ(checked(), "");
  EXPECT_EQ(manager().GetCheckedItem(), 0);
}

struct Item {
  explicit Item(std::string key) : name(std::move(key)), display(name) {}
  const std::string& GetName() const { return name; }
  void SetDisplayName(const std::string& text) { display = text; }
  std::string name, display;
};

std::string Shown(const std::vector<std::unique_ptr<Item>>& items) {
  std::string out;
  for (const auto& item : items)
    out += (out.empty() ? "" : " ") + item->name + (item->display != item->name ? "=" + item->display : "");
  return out;
}

std::vector<std::unique_ptr<Item>> Items(std::initializer_list<const char*> keys) {
  std::vector<std::unique_ptr<Item>> items;
  for (const char* key : keys) items.push_back(std::make_unique<Item>(key));
  return items;
}

TEST_F(WorkspaceManagerTest, SettingsOrderRenameAndHideTheItemsOfAList) {
  Write(home.workspace() + "/Workspace.xml",
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
        "<document key=\"Root\" visible=\"1\" name=\"\">\n"
        " <libraries key=\"Libraries\" visible=\"1\" name=\"\">\n"
        "  <papers key=\"Papers\" visible=\"1\" name=\"\">\n"
        "   <paper key=\"Rough\" visible=\"1\" name=\"Very Rough\"></paper>\n"
        "   <paper key=\"Gone\" visible=\"1\" name=\"\"></paper>\n"
        "   <paper key=\"Smooth\" visible=\"0\" name=\"\"></paper>\n"
        "   <paper key=\"Basic\" visible=\"1\" name=\"\"></paper>\n"
        "  </papers>\n"
        "  <patterns key=\"Patterns\" visible=\"1\" name=\"\">\n"
        "   <pattern key=\"Dots\" visible=\"0\" name=\"\"></pattern>\n"
        "   <pattern key=\"Lines\" visible=\"0\" name=\"\"></pattern>\n"
        "  </patterns>\n"
        " </libraries>\n"
        "</document>\n");
  manager().Initialize(nullptr);
  auto papers = Items({"Basic", "Cotton", "Smooth", "Rough", "Laid"});
  manager().ApplyWorkspaceSettings(papers, "papers", "");
  EXPECT_EQ(Shown(papers), "Rough=Very Rough Basic Cotton Laid");  // unmentioned ones after, in their order

  auto hidden = Items({"Lines", "Dots"});
  manager().ApplyWorkspaceSettings(hidden, "patterns", "");
  EXPECT_EQ(Shown(hidden), "Dots");  // every item hidden: the first one hidden stays

  auto empty = Items({});
  manager().ApplyWorkspaceSettings(empty, "patterns", "");
  EXPECT_EQ(Shown(empty), "");

  auto untouched = Items({"B", "A"});
  manager().ApplyWorkspaceSettings(untouched, "weaves", "");  // nothing said of them
  EXPECT_EQ(Shown(untouched), "B A");
  manager().ApplyWorkspaceSettings(untouched, "nosuchclass", "");
  EXPECT_EQ(Shown(untouched), "B A");
}

}  // namespace
