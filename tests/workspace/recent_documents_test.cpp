// The recent documents list: its five entries in the File menu's submenu and in the stored
// sources, adding, moving to the top, removing, and what a new run reads back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "framework/DataSource.h"
#include "framework/FrameworkHost.h"
#include "framework/controls/Menu.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "platform/menus/Menu.h"
#include "workspace/ContentTypes.h"
#include "workspace/DialogHooks.h"
#include "workspace/RecentDocuments.h"

namespace {

namespace fs = std::filesystem;
using Vonti::Tessary::Framework::DataSource;
using Vonti::Tessary::Framework::DataSourceRegistry;
using Vonti::Tessary::Framework::framework_host_hooks;

const int kOpenRecentItem = 236;  // stands for the command item the menu items carry

class RecentDocuments : public ::testing::Test {
 protected:
  RecentDocuments() {
    folder() =
        (ScratchRoot() / ("jot-recent-" + std::to_string(::getpid()) + "-" + std::to_string(++serial())))
            .string();
    fs::create_directories(folder());
    framework_host_hooks() = {
        .user_folder = [] { return folder(); },
        .default_file_name =
            [](std::string& out, short type) {
              out = type == kContentUserPrefs ? "UserPrefs.xml" : "";
              return !out.empty();
            },
    };
    menu() = &ownMenu;
    workspace_dialog_hooks().recent_menu = [] { return menu(); };
    workspace_dialog_hooks().open_recent_item = []() -> const void* { return &kOpenRecentItem; };
    reset_recent_documents_state();
    ownMenu.appendItem("Open...");  // the list goes after the submenu's own item
    DataSourceRegistry::instance().initialize();
    add_recent_documents_list_to_menu();
  }
  ~RecentDocuments() override {
    DataSourceRegistry::instance().finalize();
    reset_recent_documents_state();
    std::error_code ec;
    fs::remove_all(folder(), ec);
  }
  // Quit and start again with an empty menu: the list comes back from the stored sources.
  void restart() {
    DataSourceRegistry::instance().finalize();
    reset_recent_documents_state();
    while (ownMenu.itemCount() > 1) ownMenu.removeItem(2);
    DataSourceRegistry::instance().initialize();
    add_recent_documents_list_to_menu();
  }
  std::vector<std::wstring> paths() const {
    return {global_recent_documents.paths, global_recent_documents.paths + global_recent_documents.count};
  }
  std::vector<std::string> menuTexts() const {
    std::vector<std::string> out;
    for (short i = 2; i <= ownMenu.itemCount(); ++i) out.push_back(ownMenu.item(i)->text);
    return out;
  }
  static std::wstring stored(const std::string& name) {
    DataSource<std::wstring> source("MostRecentlyUsedList-" + name, L"(none)", true);
    return source.getValue();
  }
  static void add(const std::wstring& path, bool top = true) {
    add_file_to_recent_documents_list(path, L"", top);
  }

  static std::string& folder() {
    static std::string f;
    return f;
  }
  static int& serial() {
    static int n = 0;
    return n;
  }
  static platform::Menu*& menu() {
    static platform::Menu* m = nullptr;
    return m;
  }

  ScopedRestore<Vonti::Tessary::Framework::FrameworkHostHooks> frameworkHooks{framework_host_hooks()};
  ScopedRestore<WorkspaceDialogHooks> dialogHooks{workspace_dialog_hooks()};
  platform::Menu ownMenu{300, "Recent"};
};

TEST_F(RecentDocuments, ASixthDocumentPushesTheOldestOut) {
  for (const wchar_t* p : {L"/a.jot", L"/b.jot", L"/c.jot", L"/d.jot", L"/e.jot", L"/f.jot"}) add(p);
  EXPECT_EQ(paths(), (std::vector<std::wstring>{L"/f.jot", L"/e.jot", L"/d.jot", L"/c.jot", L"/b.jot"}));
  EXPECT_EQ(menuTexts(), (std::vector<std::string>{"/f.jot", "/e.jot", "/d.jot", "/c.jot", "/b.jot"}));
  EXPECT_EQ(stored("path-4"), L"/b.jot");
  for (short i = 2; i <= ownMenu.itemCount(); ++i)
    EXPECT_EQ(ownMenu.itemProperty(i, Vonti::Tessary::Framework::kItemDataCreator,
                                   Vonti::Tessary::Framework::kItemDataTag),
              &kOpenRecentItem);
  restart();
  EXPECT_EQ(paths(), (std::vector<std::wstring>{L"/f.jot", L"/e.jot", L"/d.jot", L"/c.jot", L"/b.jot"}));
  EXPECT_EQ(menuTexts().size(), 5u);
}

TEST_F(RecentDocuments, AKnownPathMovesUpOnlyWhenAsked) {
  add(L"/a.jot");
  add(L"/b.jot");
  add_file_to_recent_documents_list(L"/a.jot", L"Renamed", false);
  EXPECT_EQ(paths(), (std::vector<std::wstring>{L"/b.jot", L"/a.jot"}));
  add_file_to_recent_documents_list(L"/a.jot", L"Renamed", true);
  EXPECT_EQ(paths(), (std::vector<std::wstring>{L"/a.jot", L"/b.jot"}));
  EXPECT_EQ(menuTexts(), (std::vector<std::string>{"Renamed", "/b.jot"}));
  // While an entry is being opened from the menu, a save of it changes nothing.
  current_recent_document = 1;
  add_file_to_recent_documents_list(L"/c.jot", L"", false);
  EXPECT_EQ(paths(), (std::vector<std::wstring>{L"/a.jot", L"/b.jot"}));
  // The book being opened is gone: its entry goes.
  remove_current_file_from_recent_documents_list();
  EXPECT_EQ(paths(), (std::vector<std::wstring>{L"/a.jot"}));
  add_file_to_recent_documents_list(L"", L"nothing", true);
  EXPECT_EQ(paths().size(), 1u);
}

TEST_F(RecentDocuments, AnEntryWithoutATitleShowsItsPathShortened) {
  const std::wstring path = L"/home/painter/Sketchbooks/Harbour studies in winter light.jot";
  add(path);
  ASSERT_EQ(menuTexts().size(), 1u);
  const std::string shown = menuTexts()[0];
  EXPECT_LE(shown.size(), 25u);
  EXPECT_NE(shown.find("..."), std::string::npos);
  EXPECT_EQ(shown.substr(shown.size() - 4), ".jot");
  EXPECT_EQ(global_recent_documents.titles[0], path);
}

TEST_F(RecentDocuments, RemovingTheThirdOfFourKeepsTheOrderAndClearsTheLastStoredEntry) {
  for (const wchar_t* p : {L"/d.jot", L"/c.jot", L"/b.jot", L"/a.jot"}) add(p);
  remove_file_from_recent_documents_list(2);
  EXPECT_EQ(paths(), (std::vector<std::wstring>{L"/a.jot", L"/b.jot", L"/d.jot"}));
  EXPECT_EQ(menuTexts(), (std::vector<std::string>{"/a.jot", "/b.jot", "/d.jot"}));
  EXPECT_EQ(stored("path-3"), L"");
  EXPECT_EQ(stored("title-3"), L"");
  remove_iterations_from_recent_documents_list(L"/a.jot");
  remove_iterations_from_recent_documents_list(L"/not-there.jot");
  EXPECT_EQ(paths(), (std::vector<std::wstring>{L"/b.jot", L"/d.jot"}));
  // Out of range, or from an empty list: nothing more goes.
  remove_file_from_recent_documents_list(7);
  EXPECT_EQ(paths().size(), 2u);
  remove_file_from_recent_documents_list(0);
  remove_file_from_recent_documents_list(0);
  remove_file_from_recent_documents_list(0);
  EXPECT_EQ(global_recent_documents.count, 0);
  EXPECT_TRUE(menuTexts().empty());
}

TEST_F(RecentDocuments, AStoredCountOutsideTheListIsHeldToIt) {
  for (const wchar_t* p : {L"/a.jot", L"/b.jot"}) add(p);
  const struct {
    short count;
    std::size_t expected;
  } cases[] = {{9, 5}, {-1, 0}, {2, 2}};
  for (const auto& c : cases) {
    {
      DataSource<short> count("MostRecentlyUsedList-count", c.count, true);
      count.setValue(c.count);
    }
    restart();
    EXPECT_EQ(paths().size(), c.expected) << c.count;
    EXPECT_EQ(menuTexts().size(), c.expected) << c.count;
  }
}

// The book used again at every start is the entry at the top already: the list, its menu and
// its stored form come out as a move to the top leaves them, also when the stored form read back
// was not the list's own (a hand-edited count) and must be written again.
TEST_F(RecentDocuments, UsingTheTopEntryAgainLeavesTheListAsAMoveToTheTopWould) {
  using Texts = std::vector<std::wstring>;
  const struct {
    const char* what;
    short storedCount;  // written over the stored count before the restart; 0 leaves it
    const wchar_t* path;
    const wchar_t* title;
    Texts paths, titles;  // the menu shows the titles
  } cases[] = {
      {"the top entry, same title", 0, L"/b.jot", L"B", {L"/b.jot", L"/a.jot"}, {L"B", L"/a.jot"}},
      {"the top entry, new title", 0, L"/b.jot", L"Bee", {L"/b.jot", L"/a.jot"}, {L"Bee", L"/a.jot"}},
      {"the second entry", 0, L"/a.jot", L"", {L"/a.jot", L"/b.jot"}, {L"/a.jot", L"B"}},
      // Held to the list's room, the count read back takes three empty entries in.
      {"the top entry after a count out of range",
       9,
       L"/b.jot",
       L"B",
       {L"/b.jot", L"/a.jot", L"", L"", L""},
       {L"B", L"/a.jot", L"", L"", L""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    while (global_recent_documents.count) remove_file_from_recent_documents_list(0);
    add(L"/a.jot");
    add_file_to_recent_documents_list(L"/b.jot", L"B", true);
    if (c.storedCount) {
      DataSource<short> count("MostRecentlyUsedList-count", c.storedCount, true);
      count.setValue(c.storedCount);
    }
    restart();
    for (int run = 0; run < 2; ++run) add_file_to_recent_documents_list(c.path, c.title, true);
    EXPECT_EQ(paths(), c.paths);
    EXPECT_EQ(
        Texts(global_recent_documents.titles, global_recent_documents.titles + global_recent_documents.count),
        c.titles);
    std::vector<std::string> menu;
    for (const std::wstring& title : c.titles) menu.push_back(TKVStringUTF8(title).ToUTF8());
    EXPECT_EQ(menuTexts(), menu);
    {
      DataSource<short> count("MostRecentlyUsedList-count", -1, true);
      EXPECT_EQ(count.getValue(), short(c.paths.size()));
    }
    for (std::size_t n = 0; n < c.paths.size(); ++n) {
      EXPECT_EQ(stored("path-" + std::to_string(n)), c.paths[n]) << n;
      EXPECT_EQ(stored("title-" + std::to_string(n)), c.titles[n]) << n;
    }
    EXPECT_EQ(stored("path-2"), L"");
    restart();
    EXPECT_EQ(paths(), c.paths) << "read back";
  }
}

TEST_F(RecentDocuments, FillingTheMenuAgainReplacesTheListPutThereBefore) {
  add(L"/a.jot");
  add(L"/b.jot");
  ownMenu.appendItem("Clear Menu");
  add_recent_documents_list_to_menu(&ownMenu, ownMenu.itemCount());
  EXPECT_EQ(ownMenu.itemCount(), 3);  // "Open...", the two entries
  EXPECT_EQ(ownMenu.item(1)->text, "Open...");
  EXPECT_EQ(ownMenu.item(2)->text, "/b.jot");
}

}  // namespace
