// Content files opened by role: the shipped copy copied into the workspace on first use, folders
// made empty, a missing resource file made, shipped copies only read.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FileBytes.h"
#include "ScopedRestore.h"
#include "TempDataHome.h"
#include "base/ResourceStore.h"
#include "framework/BundleResources.h"
#include "materials/portfolios/PortfolioFiles.h"
#include "workspace/ContentFiles.h"
#include "workspace/ContentsError.h"
#include "workspace/WorkspaceHost.h"

namespace {

namespace fs = std::filesystem;

// Each test gets two sibling folders under a temporary root: shipped stands for the application's
// own folder and user for the workspace. In the Open calls of these tests the second argument
// picks between them: 3 ends in user, 0 in shipped, and 4 in neither.
class ContentFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shipped = home.root() + "/shipped";
    user = home.root() + "/user";
    fs::create_directories(shipped);
    fs::create_directories(user);
    Vonti::Tessary::Framework::SetBundleResourceFolder(shipped);
    // The list is static, so it outlives each fixture object; without this, alerts from an earlier
    // test would be compared with this one's.
    alerts.clear();
    workspace_host_hooks() = {};
    // The hook records "number name", for example "251 Absent.xml", so a test can compare the
    // whole list and catch a surplus alert as well as a missing one. The lambda captures nothing
    // and reaches alerts because it is static.
    workspace_host_hooks().stop_alert_file = [](short alert, const std::string& name) {
      alerts.push_back(std::to_string(alert) + " " + name);
    };
  }
  // Runs while home still exists, so the process-wide folder setting does not go on naming this
  // test's folder after the members are destroyed.
  void TearDown() override { Vonti::Tessary::Framework::SetBundleResourceFolder(""); }

  TempDataHome home;
  std::string shipped, user;
  static inline std::vector<std::string> alerts;
  // Initialised with the fixture's members, before SetUp replaces the hooks, so what it holds are
  // the hooks as they stood before the test.
  ScopedRestore<WorkspaceHostHooks> restore{workspace_host_hooks()};
};

TEST_F(ContentFilesTest, TheShippedFileIsCopiedOnFirstUseOnly) {
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before Open looks for it.
  std::ofstream(shipped + "/Colors") << "shipped colours";
  DataFile colors;
  colors.Initialize(shipped, -1, &user);
  ASSERT_EQ(colors.Open("Colors", 3, 0, false), kContentNoErr);
  EXPECT_EQ(colors.GetCurrentFolder(), user);
  EXPECT_EQ(ReadAll(user + "/Colors"), "shipped colours");

  // The workspace copy now differs from the shipped one, so a second copying would show as
  // "shipped colours" coming back.
  std::ofstream(user + "/Colors") << "my colours";
  ASSERT_EQ(colors.Open("Colors", 3, 0, false), kContentNoErr);
  EXPECT_EQ(ReadAll(user + "/Colors"), "my colours");
  EXPECT_TRUE(alerts.empty());
}

TEST_F(ContentFilesTest, AFolderIsMadeEmptyInTheWorkspace) {
  fs::create_directories(shipped + "/Templates");
  // A file inside the shipped folder is what gives the is_empty check its meaning: had the folder
  // been copied with its contents, Letter.tpl would be found in the workspace.
  std::ofstream(shipped + "/Templates/Letter.tpl") << "x";
  ContentsFolder templates;
  templates.Initialize(shipped, -1, &user);
  ASSERT_EQ(templates.Open("Templates", 3, 0, true), kContentNoErr);
  EXPECT_TRUE(fs::is_directory(user + "/Templates"));
  EXPECT_TRUE(fs::is_empty(user + "/Templates"));

  // One the program does not ship is made all the same.
  ContentsFolder brushes;
  brushes.Initialize(shipped, -1, &user);
  ASSERT_EQ(brushes.Open("Brushes", 3, 0, true), kContentNoErr);
  EXPECT_TRUE(fs::is_directory(user + "/Brushes"));
}

// What stands at a folder's name in the workspace: a folder is kept or made, anything else is
// not the folder.
TEST_F(ContentFilesTest, AFolderOfTheWorkspaceIsOnlyEverAFolder) {
  // The target of the folder link lies outside both shipped and user, so the link is the sole way
  // it can appear in the workspace.
  fs::create_directories(home.root() + "/elsewhere");
  const struct {
    const char* what;
    // Plain function pointers cannot carry captures, so the root needed for link targets is passed
    // as a parameter.
    void (*make)(const std::string& path, const std::string& root);
    int result;
  } cases[] = {
      {"nothing", [](const std::string&, const std::string&) {}, kContentNoErr},
      {"a folder", [](const std::string& path, const std::string&) { fs::create_directory(path); },
       kContentNoErr},
      {"a link to a folder",
       [](const std::string& path, const std::string& root) {
         fs::create_directory_symlink(root + "/elsewhere", path);
       },
       kContentNoErr},
      {"a file", [](const std::string& path, const std::string&) { std::ofstream(path) << "x"; },
       kContentFileNotFound},
      {"a link to nothing",
       [](const std::string& path, const std::string& root) { fs::create_symlink(root + "/gone", path); },
       kContentFileNotFound},
  };
  for (const auto& c : cases) {
    const std::string path = user + "/Folder";
    // Clears what the previous case left at the name. For a link this removes the link itself and
    // not its target, so elsewhere survives.
    fs::remove_all(path);
    c.make(path, home.root());
    ContentsFolder folder;
    folder.Initialize(shipped, -1, &user);
    EXPECT_EQ(folder.Open("Folder", 3, 0, true), c.result) << c.what;
    // is_directory follows links, so a link to a folder counts as one. For a link to nothing it
    // also shows that Open did not make a folder at the link's target.
    EXPECT_EQ(fs::is_directory(path), c.result == kContentNoErr) << c.what;
    if (c.result == kContentNoErr) {
      EXPECT_EQ(folder.GetCurrentFolder(), user) << c.what;
    }
  }
  // A data file of the program's own folder that is not there is named once.
  DataFile missing;
  missing.Initialize(shipped, -1, &user);
  EXPECT_EQ(missing.Open("Absent.xml", 0, 0, false), kContentFileNotFound);
  std::ofstream(shipped + "/Present.xml") << "x";
  DataFile present;
  present.Initialize(shipped, -1, &user);
  EXPECT_EQ(present.Open("Present.xml", 0, 0, false), kContentNoErr);
  // The list covers the whole test: the two folder cases that failed above raised no alert, nor
  // did Present.xml.
  EXPECT_EQ(alerts, (std::vector<std::string>{"251 Absent.xml"}));
}

TEST_F(ContentFilesTest, AMissingResourceFileIsMadeAndOpened) {
  ResourceFile settings;
  settings.Initialize(shipped, -1, &user);
  // Nothing is shipped under this name, so there is nothing to copy. The nonzero resource type
  // lets Open make the file; with 0, as in the next test, a missing file is an error.
  ASSERT_EQ(settings.Open("Settings.rsrc", 3, platform::MakeResType("QZST"), false), kContentNoErr);
  EXPECT_TRUE(fs::is_regular_file(user + "/Settings.rsrc"));
  EXPECT_NE(settings.GetFRefNum(), -1);
  // The store's own path for the reference number shows that the workspace file is the one open,
  // not merely that some file is.
  EXPECT_EQ(platform::ResourceStore::Instance().FilePath(settings.GetFRefNum()), user + "/Settings.rsrc");
  settings.Close();
  EXPECT_EQ(settings.GetFRefNum(), -1);
}

TEST_F(ContentFilesTest, WithoutAFileTypeAMissingFileIsAnError) {
  DataFile prefs;
  prefs.Initialize(shipped, -1, &user);
  EXPECT_EQ(prefs.Open("UserPrefs.xml", 3, 0, false), kContentFileNotFound);
  // The failed Open must not leave an empty file behind, which a later Open would take for the
  // user's own.
  EXPECT_FALSE(fs::exists(user + "/UserPrefs.xml"));
  ResourceFile keys;
  keys.Initialize(shipped, -1, &user);
  EXPECT_EQ(keys.Open("Tessary Keys.keys", 0, 0, false), kContentFileNotFound);
  // One alert for two failures: a file missing from the workspace is reported by the result alone,
  // while one missing from the application's folder is also named to the user.
  EXPECT_EQ(alerts, (std::vector<std::string>{"251 Tessary Keys.keys"}));
}

TEST_F(ContentFilesTest, TheApplicationFolderIsOnlyRead) {
  {
    platform::ResourceStore& store = platform::ResourceStore::Instance();
    ASSERT_EQ(store.CreateFile(shipped + "/Papers"), 0);
  }
  // Taken before the file is opened, so that opening, adding and closing are all covered by the
  // comparison at the end.
  const std::string before = ReadAll(shipped + "/Papers");
  ResourceFile papers;
  papers.Initialize(shipped, -1, &user);
  // A resource type is given here too, yet with 0 as the second argument the file is opened where
  // it stands and no workspace copy is made.
  ASSERT_EQ(papers.Open("Papers", 0, platform::MakeResType("QPAP"), false), kContentNoErr);
  EXPECT_EQ(papers.GetCurrentFolder(), shipped);
  EXPECT_FALSE(fs::exists(user + "/Papers"));
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  {
    // Makes the opened file the current one for the length of the block, so that the resource is
    // aimed at it.
    platform::CurrentResourceFileScope scope(papers.GetFRefNum());
    store.Add({1, 2}, platform::MakeResType("TEST"), 128, "x");
  }
  // The bytes are compared after closing, so a change held in memory and written out at Close
  // would show as well.
  papers.Close();
  EXPECT_EQ(ReadAll(shipped + "/Papers"), before);
}

TEST_F(ContentFilesTest, ContentsWithoutAFolderOrACloseAreTypedErrors) {
  DataFile never;
  try {
    never.Open("Colors", 3, 0, false);
    // Reached only if Open returns instead of throwing.
    ADD_FAILURE();
  } catch (const ContentsError& e) {
    EXPECT_STREQ(e.what(), "Uninitialized TessaryContents");
  }
  DataFile data;
  // Close on an object that was neither initialised nor opened throws too, rather than passing as
  // a no-op.
  EXPECT_THROW(data.Close(), ContentsError);
  // Other domains than the application's and the workspace's hold nothing.
  data.Initialize(shipped, -1, &user);
  // Once initialised, an unknown second argument is an ordinary error result, not an exception.
  EXPECT_EQ(data.Open("Colors", 4, 0, false), kContentFileNotFound);
}

TEST_F(ContentFilesTest, ThePortfolioPortThatBelongsToNeitherFolderLeavesTheCurrentOne) {
  struct Folder : portfolio_folder {
    // current_ is set straight from the derived constructor, so the folder has a port without any
    // portfolio file being opened.
    explicit Folder(portfolio_port* port) { current_ = port; }
  };
  PortfolioFolder patterns;
  auto* appPort = new portfolio_port;
  auto* userPort = new portfolio_port;
  patterns.SetApplicationPortfolioFolder(new Folder(appPort));
  patterns.SetUserPortfolioFolder(new Folder(userPort));
  // The folder set last supplies the current port, here the user's.
  EXPECT_EQ(patterns.GetCurrentPortfolioPort(), userPort);
  EXPECT_TRUE(patterns.SetCurrentPortfolioPort(appPort));
  EXPECT_EQ(patterns.GetCurrentPortfolioPort(), appPort);
  portfolio_port stranger;
  EXPECT_FALSE(patterns.SetCurrentPortfolioPort(&stranger));
  EXPECT_FALSE(patterns.SetCurrentPortfolioPort(nullptr));
  // Both refusals above returned false and left appPort in place. This must be checked before the
  // next call, which changes the current port.
  EXPECT_EQ(patterns.GetCurrentPortfolioPort(), appPort);
  // This getter has an effect: asking for the user's port also makes it current, as the following
  // line shows.
  EXPECT_EQ(patterns.GetUserPortfolioPort(), userPort);
  EXPECT_EQ(patterns.GetCurrentPortfolioPort(), userPort);
}

// A user's folder left for later is made once, by whichever use of the folder comes first, and
// leaves the folder as setting it at once would have; a folder that goes first never makes it.
TEST_F(ContentFilesTest, AUserFolderLeftForLaterIsMadeAtTheFolderFirstUse) {
  struct Folder : portfolio_folder {
    explicit Folder(portfolio_port* port) { current_ = port; }
  };
  struct Use {
    const char* name;
    void (*use)(PortfolioFolder&);
  } const uses[] = {
      {"the user's port", [](PortfolioFolder& f) { f.GetUserPortfolioPort(); }},
      {"the application's port", [](PortfolioFolder& f) { f.GetApplicationPortfolioPort(); }},
      {"the current port", [](PortfolioFolder& f) { f.GetCurrentPortfolioPort(); }},
      {"making a port current", [](PortfolioFolder& f) { f.SetCurrentPortfolioPort(nullptr); }},
      {"another application folder",
       [](PortfolioFolder& f) { f.SetApplicationPortfolioFolder(new Folder(new portfolio_port)); }},
      {"another user folder",
       [](PortfolioFolder& f) { f.SetUserPortfolioFolder(new Folder(new portfolio_port)); }},
      {"the idle pass", [](PortfolioFolder& f) { f.MakeWaitingUserFolder(); }},
  };
  for (const Use& u : uses) {
    SCOPED_TRACE(u.name);
    PortfolioFolder patterns;
    auto* userPort = new portfolio_port;
    patterns.SetApplicationPortfolioFolder(new Folder(new portfolio_port));
    int made = 0;
    patterns.SetUserPortfolioFolderLater([&] {
      ++made;
      // The callback calls a setter that is itself one of the uses that run a waiting callback.
      // The waiting one therefore has to be cleared before it runs, or it would start itself
      // again; made staying at 1 shows this.
      patterns.SetUserPortfolioFolder(new Folder(userPort));
    });
    EXPECT_TRUE(patterns.UserFolderWaiting());
    EXPECT_EQ(made, 0);
    u.use(patterns);
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(patterns.UserFolderWaiting());
    // With nothing waiting, the idle pass does nothing.
    patterns.MakeWaitingUserFolder();
    EXPECT_EQ(made, 1);
  }
  // The user's folder set last is the current one, as when it is set at once.
  PortfolioFolder patterns;
  auto* userPort = new portfolio_port;
  patterns.SetApplicationPortfolioFolder(new Folder(new portfolio_port));
  patterns.SetUserPortfolioFolderLater([&] { patterns.SetUserPortfolioFolder(new Folder(userPort)); });
  EXPECT_EQ(patterns.GetCurrentPortfolioPort(), userPort);
  int made = 0;
  {
    // Destroyed with its callback still waiting. The counter is declared outside the block so it
    // can be read afterwards, and it stays 0.
    PortfolioFolder gone;
    gone.SetUserPortfolioFolderLater([&] { ++made; });
  }
  EXPECT_EQ(made, 0);
}

// A portfolio opening left for later runs once, by whichever comes first of the contents manager's
// accessor, a port set meanwhile (which then wins, as it would after an opening at once), another
// opening left for later or the idle pass; a file that goes first never runs it.
TEST_F(ContentFilesTest, APortfolioOpeningLeftForLaterRunsOnceAtTheFirstUse) {
  ASSERT_TRUE(create_port_file(user + "/Opened", kPortImagePortfolio));
  ASSERT_TRUE(create_port_file(user + "/Set", kPortImagePortfolio));
  struct Use {
    const char* name;
    void (*use)(PortfolioDataFile&, const std::string& user);
    const char* ends;  // the file whose port the portfolio holds after the use
  } const uses[] = {
      {"a port set meanwhile",
       [](PortfolioDataFile& f, const std::string& user) {
         // The waiting opening runs first and sets its own port, then this one replaces it, so the
         // portfolio ends with "Set" although the opener ran.
         f.SetPortfolioPort(open_port_file(user + "/Set"));
       },
       "Set"},
      {"another opening left for later", [](PortfolioDataFile& f, const std::string&) { f.OpenLater([] {}); },
       "Opened"},
      {"the idle pass", [](PortfolioDataFile& f, const std::string&) { f.OpenWaiting(); }, "Opened"},
  };
  for (const Use& u : uses) {
    SCOPED_TRACE(u.name);
    PortfolioDataFile portfolio;
    portfolio.Initialize(shipped, -1, &user);
    int opened = 0;
    // Stays null until the opener runs, then holds its port for the comparison after the use.
    portfolio_port* fromOpener = nullptr;
    portfolio.OpenLater([&] {
      ++opened;
      // The opener's own use finds nothing waiting.
      EXPECT_FALSE(portfolio.OpenIsWaiting());
      fromOpener = open_port_file(user + "/Opened");
      portfolio.SetPortfolioPort(fromOpener);
    });
    EXPECT_TRUE(portfolio.OpenIsWaiting());
    // Reading the port directly does not run the waiting opening: it is still null here.
    EXPECT_EQ(portfolio.GetPortfolioPort(), nullptr);
    u.use(portfolio, user);
    EXPECT_EQ(opened, 1);
    // Only the other opening waits now.
    EXPECT_EQ(portfolio.OpenIsWaiting(), std::string(u.name) == "another opening left for later");
    // Runs the empty second opening where one was left and otherwise does nothing; in neither case
    // does the first opener run again.
    portfolio.OpenWaiting();
    EXPECT_EQ(opened, 1);
    ASSERT_NE(portfolio.GetPortfolioPort(), nullptr);
    // Compares two truths, so it checks both ways: the opener's port must be held when "Opened" is
    // expected, and must not be when "Set" is.
    EXPECT_EQ(portfolio.GetPortfolioPort() == fromOpener, std::string(u.ends) == "Opened");
  }
  int opened = 0;
  {
    // An opening still waiting when its portfolio is destroyed is dropped, not run.
    PortfolioDataFile gone;
    gone.OpenLater([&] { ++opened; });
  }
  EXPECT_EQ(opened, 0);
}

}  // namespace
