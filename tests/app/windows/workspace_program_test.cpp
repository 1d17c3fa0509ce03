// The user's workspace folders as the real program keeps them: made on the first run, read on
// the next, and an earlier layout's files moved in.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "FileBytes.h"
#include "ProgramRunner.h"
#include "TempDataHome.h"
#include "workspace/archives/Compression.h"

namespace {

namespace fs = std::filesystem;

// Starts the program headless, waits until it is ready and quits it as the system would.
int RunAndQuit(const TempDataHome& home, std::string& output, std::vector<std::string> args = {}) {
  Program p = start({"XDG_DATA_HOME=" + home.root() + "/data", "XDG_CONFIG_HOME=" + home.root() + "/config",
                     "JOTTERINE_BACKEND=headless", "JOTTERINE_SCREEN=320x200", "JOTTERINE_NO_ALERTS=1"},
                    std::move(args));
  if (p.pid <= 0) return -1;
  output = readUntil(p.out, "ready\n");
  kill(p.pid, SIGTERM);
  const int code = waitExit(p.pid);
  output += readUntil(p.out, "\x01");
  close(p.out);
  return code;
}

TEST(WorkspaceProgram, ARunKeepsItsFilesInTheDefaultWorkspace) {
  TempDataHome home;
  std::string output;
  ASSERT_EQ(RunAndQuit(home, output), 0) << output;
  for (const char* file : {"/Settings.rsrc", "/UserPrefs.xml", "/Workspace.xml"})
    EXPECT_TRUE(fs::is_regular_file(home.workspace() + file)) << file << "\n" << output;
  EXPECT_EQ(ReadAll(home.workspace() + "/Workspace.xml").substr(0, 40),
            "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n");
  // The second run reads what the first one left, and starts like it.
  ASSERT_EQ(RunAndQuit(home, output), 0) << output;
  EXPECT_NE(output.find("ready"), std::string::npos);
  EXPECT_FALSE(fs::exists(home.folder() + "/Settings.rsrc"));
}

TEST(WorkspaceProgram, TheEarlierLayoutMovesIntoTheDefaultWorkspace) {
  TempDataHome home;
  std::string output;
  ASSERT_EQ(RunAndQuit(home, output), 0) << output;
  // Files as an earlier build kept them: straight in the program's data folder.
  for (const char* file : {"/Settings.rsrc", "/UserPrefs.xml"})
    fs::rename(home.workspace() + file, home.folder() + file);
  fs::create_directories(home.folder() + "/Brushes/Brushes/Mine");
  std::ofstream(home.folder() + "/Brushes/Brushes/Mine/notes.txt") << "kept";
  fs::remove_all(home.workspaces());

  ASSERT_EQ(RunAndQuit(home, output), 0) << output;
  EXPECT_FALSE(fs::exists(home.folder() + "/Settings.rsrc"));
  EXPECT_FALSE(fs::exists(home.folder() + "/Brushes"));
  EXPECT_EQ(ReadAll(home.workspace() + "/Brushes/Brushes/Mine/notes.txt"), "kept");
  EXPECT_TRUE(fs::is_regular_file(home.workspace() + "/UserPrefs.xml"));
  EXPECT_TRUE(fs::is_regular_file(home.workspace() + "/Settings.rsrc"));
}

// A workspace archive named on the command line is imported once start-up is done, and becomes
// the current workspace; it is not opened as a document.
TEST(WorkspaceProgram, AnArchiveOnTheCommandLineImportsAfterStartUp) {
  TempDataHome home;
  std::string output;
  ASSERT_EQ(RunAndQuit(home, output), 0) << output;
  const std::string archive = home.root() + "/Studio.TWS";
  std::string problem;
  ASSERT_EQ(Compression::Compress(home.workspace().c_str(), archive.c_str(), nullptr, &problem), 0)
      << problem;
  ASSERT_EQ(RunAndQuit(home, output, {archive}), 0) << output;
  EXPECT_TRUE(fs::is_regular_file(home.workspaces() + "/Studio/Settings.rsrc")) << output;
  EXPECT_EQ(ReadAll(home.workspaces() + "/Workspace.name"), "Studio\r");
  EXPECT_EQ(output.find("not opened"), std::string::npos) << output;
}

}  // namespace
