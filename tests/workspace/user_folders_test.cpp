// The user's folders: the versioned folder, the workspaces in it, the name of the one chosen
// last, a reset at start-up and the files an earlier layout left straight in the data home.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FileBytes.h"
#include "ScopedRestore.h"
#include "ShippedStrings.h"
#include "TempDataHome.h"
#include "platform/backends/HeadlessBackend.h"
#include "workspace/ContentsError.h"
#include "workspace/ContentsManager.h"
#include "workspace/WorkspaceHost.h"
#include "workspace/WorkspaceManager.h"

namespace {

namespace fs = std::filesystem;

// Each test plays one or more launches of the program against a temporary data home. Files are
// laid out with Write, Start runs a launch, and the paths, files and error results are checked
// afterwards. The two managers are singletons shared by the whole test program, so they are
// finalized between launches and after each test. What one launch hands to the next is therefore
// what it left on disk under `home`.
class UserFoldersTest : public ::testing::Test {
 protected:
  // Runs before the fixture's members are destroyed, so both managers are finalized while the
  // temporary home and the strings still exist.
  void TearDown() override {
    ContentsManager::finalize();
    CWorkspaceManager::finalize();
  }
  // Finalizing first makes a second call in the same test a new launch. A failing Initialize is
  // only recorded, since ASSERT macros cannot be used in a function that returns a value, and the
  // test goes on. Use the reference returned by the latest call.
  ContentsManager& Start(ResetWorkspaceType reset = kResetNothing) {
    ContentsManager::finalize();
    CWorkspaceManager::finalize();
    ContentsManager& cm = ContentsManager::GetInstance();
    EXPECT_EQ(cm.Initialize(-1, reset), 0);
    return cm;
  }
  ShippedStrings strings;
  TempDataHome home;
};

TEST_F(UserFoldersTest, FirstRunMakesTheVersionedFolderAndTheDefaultWorkspace) {
  ContentsManager& cm = Start();
  // The user domain is the folder that holds all workspaces, the workspace domain the chosen one
  // inside it.
  EXPECT_EQ(cm.GetDomainFolder(kDomainUser), home.workspaces());
  EXPECT_EQ(cm.GetDomainFolder(kDomainWorkspace), home.workspace());
  EXPECT_EQ(cm.GetUserContentsFolder(), home.workspace());
  EXPECT_TRUE(fs::is_regular_file(home.workspace() + "/Settings.rsrc"));
  EXPECT_EQ(cm.GetTessarySettings().GetPath(), home.workspace() + "/Settings.rsrc");
  // Resources and framework come from the build folder, not from the data home.
  EXPECT_EQ(cm.GetDomainFolder(kDomainResources), BinaryDir() + "/resources");
  EXPECT_EQ(cm.GetDomainFolder(kDomainFramework), BinaryDir() + "/resources/interface");
  EXPECT_EQ(CWorkspaceManager::GetInstance().GetWorkspacesFolder(), home.workspaces());

  // The marker text tells a folder that was written from one left alone: the workspace domain
  // replaces it, while 6 and -1 must leave the caller's string as it was.
  std::string folder = "unchanged";
  cm.GetFSRef(kDomainWorkspace, folder);
  EXPECT_EQ(folder, home.workspace());
  folder = "unchanged";
  cm.GetFSRef(6, folder);
  EXPECT_EQ(folder, "unchanged");
  cm.GetFSRef(-1, folder);
  EXPECT_EQ(folder, "unchanged");
}

TEST_F(UserFoldersTest, FoldersAskedForBeforeSetUpAreATypedError) {
  // GetInstance alone, without Initialize, is the state under test, so Start must not be used
  // here.
  ContentsManager& cm = ContentsManager::GetInstance();
  std::string folder;
  try {
    cm.GetFSRef(kDomainWorkspace, folder);
    ADD_FAILURE() << "no error";
  } catch (const ContentsError& e) {
    EXPECT_STREQ(e.what(), "Uninitialized ContentsManager");
  }
  // The error has to come before anything is stored in the caller's string.
  EXPECT_TRUE(folder.empty());
}

TEST_F(UserFoldersTest, ASecondRunReadsTheFoldersTheFirstMade) {
  Start();
  Write(home.workspace() + "/kept.txt", "mine");
  ContentsManager& again = Start();
  EXPECT_EQ(again.GetUserContentsFolder(), home.workspace());
  EXPECT_EQ(ReadAll(home.workspace() + "/kept.txt"), "mine");
}

TEST_F(UserFoldersTest, ResetsRemoveWhatTheyName) {
  const struct Case {
    ResetWorkspaceType reset;
    bool otherWorkspaceStays;
    bool currentFilesStay;
  } cases[] = {
      {kResetNothing, true, true},
      {kResetWorkspaceFolder, true, false},
      {kResetUserFolder, false, false},
  };
  // With kResetWorkspaceFolder, for example, Studio/studio.txt survives and mine.txt in the
  // current workspace goes; kResetUserFolder takes both.
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.reset));
    // A plain launch comes first, so that the reset has an existing workspace to remove.
    Start();
    Write(home.workspace() + "/mine.txt", "painted");
    Write(home.workspaces() + "/Studio/studio.txt", "other");
    ContentsManager& cm = Start(c.reset);
    EXPECT_EQ(fs::exists(home.workspaces() + "/Studio/studio.txt"), c.otherWorkspaceStays);
    EXPECT_EQ(fs::exists(home.workspace() + "/mine.txt"), c.currentFilesStay);
    // Whatever was removed, the folders and a fresh settings file are there again.
    EXPECT_TRUE(fs::is_regular_file(home.workspace() + "/Settings.rsrc"));
    EXPECT_NE(cm.GetTessarySettings().GetFRefNum(), -1);
    // Otherwise the files of this case would still be there for the next one.
    fs::remove_all(home.workspaces());
  }
}

TEST_F(UserFoldersTest, TheChosenWorkspaceIsTheFirstLineOfItsNameFile) {
  // The control character case is split into two literals because \x takes in every hex digit
  // after it, and the d of "dio" is one.
  const struct Case {
    const char* what;
    std::string bytes;  // of Workspace.name; "-" for no file
    std::string current;
  } cases[] = {
      {"no file", "-", "Default"},
      {"a name", "Studio\r", "Studio"},
      {"what follows the line", "Studio\rSketches\r", "Studio"},
      {"no line end", "Studio", "Studio"},
      {"spaces belong to it", " My  Work \r", " My  Work "},
      // A name is a folder of the workspaces folder: one that leads anywhere else is refused.
      {"empty", "\r", "Default"},
      {"parent", "..\r", "Default"},
      {"itself", ".\r", "Default"},
      {"a path", "../x\r", "Default"},
      {"a sub-folder", "a/b\r", "Default"},
      {"an absolute path", "/tmp\r", "Default"},
      {"a control character",
       "Stu\x01"
       "dio\r",
       "Default"},
      {"a line feed", "Studio\nx\r", "Default"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(home.workspaces());
    // The file must be in place before Start, which chooses the workspace. "-" writes nothing,
    // unlike "\r", which gives a file whose first line is empty.
    if (c.bytes != "-") Write(home.workspaces() + "/Workspace.name", c.bytes);
    ContentsManager& cm = Start();
    EXPECT_EQ(CWorkspaceManager::GetInstance().GetCurrentWSFolderName(), c.current);
    // The name is used unchanged as the folder's name, so " My  Work " keeps its outer and double
    // spaces; a refused name ends in Default.
    EXPECT_EQ(cm.GetUserContentsFolder(), home.workspaces() + "/" + c.current);
    EXPECT_TRUE(fs::is_regular_file(home.workspaces() + "/" + c.current + "/Settings.rsrc"));
  }
  // Nothing was made outside the workspaces folder.
  EXPECT_FALSE(fs::exists(home.folder() + "/x"));
  EXPECT_FALSE(fs::exists(home.workspaces() + "/a"));
}

TEST_F(UserFoldersTest, TheNameFileIsWrittenAsALineEndedByACarriageReturn) {
  Start();
  CWorkspaceManager& manager = CWorkspaceManager::GetInstance();
  manager.SaveSelectedWorkspaceName();
  // No name file existed, so the current workspace, and the name saved, is Default.
  EXPECT_EQ(ReadAll(home.workspaces() + "/Workspace.name"), "Default\r");
}

TEST_F(UserFoldersTest, OnlyFoldersAreWorkspaces) {
  Start();
  fs::create_directories(home.workspaces() + "/Studio");
  Write(home.workspaces() + "/notes.txt", "a file");
  std::vector<std::string> names;
  CWorkspaceManager::GetInstance().GetWorkspaceNames(names);
  // Sorted so that the test does not depend on the order in which the folder is listed.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Default", "Studio"}));
}

TEST_F(UserFoldersTest, TheEarlierLayoutMovesIntoTheDefaultWorkspaceIntact) {
  {
    // A settings file of the earlier layout, made where it lived.
    ContentsManager& cm = Start();
    ASSERT_NE(cm.GetTessarySettings().GetFRefNum(), -1);
    // The manager is finalized before its settings file is moved away beneath it.
    ContentsManager::finalize();
    fs::rename(home.workspace() + "/Settings.rsrc", home.folder() + "/Settings.rsrc");
    // With the workspaces folder gone, the next launch finds only the earlier layout.
    fs::remove_all(home.workspaces());
  }
  // Read before the launch, to compare byte for byte with the file after its move.
  const std::string settings = ReadAll(home.folder() + "/Settings.rsrc");
  Write(home.folder() + "/UserPrefs.xml", "<preferences/>\n");
  Write(home.folder() + "/Brushes/Brushes/Pens/Ink.xml", "<brush/>");
  Write(home.folder() + "/alert_log.txt", "Alert: earlier\n");

  ContentsManager& cm = Start();
  EXPECT_NE(cm.GetTessarySettings().GetFRefNum(), -1);
  EXPECT_EQ(ReadAll(home.workspace() + "/Settings.rsrc"), settings);
  EXPECT_EQ(ReadAll(home.workspace() + "/UserPrefs.xml"), "<preferences/>\n");
  EXPECT_EQ(ReadAll(home.workspace() + "/Brushes/Brushes/Pens/Ink.xml"), "<brush/>");
  // Moved, not copied: the old places must be empty.
  for (const char* moved : {"/Settings.rsrc", "/UserPrefs.xml", "/Brushes"})
    EXPECT_FALSE(fs::exists(home.folder() + moved)) << moved;
  // The alert log is not the workspace's: it stays.
  EXPECT_EQ(ReadAll(home.folder() + "/alert_log.txt"), "Alert: earlier\n");
}

TEST_F(UserFoldersTest, WhatTheWorkspaceHasAlreadyIsNotReplaced) {
  Write(home.workspace() + "/UserPrefs.xml", "<preferences>new</preferences>\n");
  Write(home.folder() + "/UserPrefs.xml", "<preferences>old</preferences>\n");
  Start();
  EXPECT_EQ(ReadAll(home.workspace() + "/UserPrefs.xml"), "<preferences>new</preferences>\n");
  // The old file is not deleted either, so neither version is lost.
  EXPECT_EQ(ReadAll(home.folder() + "/UserPrefs.xml"), "<preferences>old</preferences>\n");
}

TEST_F(UserFoldersTest, ARunThatResetsTakesNothingOfTheEarlierLayout) {
  Write(home.folder() + "/UserPrefs.xml", "<preferences>old</preferences>\n");
  // Taking the old preferences in would undo the reset at once; they stay where they were.
  Start(kResetUserFolder);
  EXPECT_FALSE(fs::exists(home.workspace() + "/UserPrefs.xml"));
  EXPECT_TRUE(fs::exists(home.folder() + "/UserPrefs.xml"));
}

// Shift held at launch asks whether to reset; only OK resets.
TEST_F(UserFoldersTest, ShiftAtLaunchAsksAndOnlyOKResets) {
  ScopedRestore<WorkspaceHostHooks> restore(workspace_host_hooks());
  // Static, because the lambdas below capture nothing and could not name ordinary locals. `asked`
  // and `answer` are set anew for each case.
  static platform::HeadlessBackend* backend = nullptr;
  static short answer = 1;
  static int asked = 0;
  static std::string question, buttons;
  platform::HeadlessBackend screen(320, 200);
  backend = &screen;
  WorkspaceHostHooks& host = workspace_host_hooks();
  // Clears all hooks, so only the two set below are in force; `restore` was made earlier and gives
  // the former ones back.
  host = {};
  host.backend = []() -> platform::Backend* { return backend; };
  host.show_alert = [](const std::string&, const std::string& text, const std::string& first,
                       const std::string& second) {
    ++asked;
    question = text;
    buttons = first + "/" + second;
    // 1 stands for the first button and 2 for the second, here OK and Cancel.
    return answer;
  };
  // The first two cases would answer OK, yet expect no reset because nothing is asked without
  // Shift. The last shows that another modifier held along with Shift makes no difference.
  const struct Case {
    std::uint16_t modifiers;
    short answer;
    int asks;
    ResetWorkspaceType reset;
  } cases[] = {
      {0, 1, 0, kResetNothing},
      {platform::kControl, 1, 0, kResetNothing},
      {platform::kShift, 1, 1, kResetUserFolder},
      {platform::kShift, 2, 1, kResetNothing},
      {platform::kShift | platform::kAlt, 1, 1, kResetUserFolder},
  };
  for (const Case& c : cases) {
    asked = 0;
    answer = c.answer;
    // A key typed with the modifiers held, as the screen reports them.
    platform::Event held;
    held.type = platform::EventType::KeyDown;
    held.keyCode = 'a';
    held.modifiers = c.modifiers;
    // Each case injects its own event, so modifiers held in the case before do not carry over.
    screen.inject(held);
    EXPECT_EQ(ContentsManager::shouldResetUserWorkspace(), c.reset) << c.modifiers << " " << c.answer;
    EXPECT_EQ(asked, c.asks);
  }
  EXPECT_NE(question.find("Reset your workspaces?"), std::string::npos) << question;
  EXPECT_EQ(buttons, "OK/Cancel");
  // The static pointer outlives `screen`, which is destroyed at the end of this test.
  backend = nullptr;
}

}  // namespace
