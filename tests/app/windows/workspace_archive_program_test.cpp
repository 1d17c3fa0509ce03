// Workspace ▸ Export and Import Workspace in the started program, their file dialogs answered with
// typed paths: the exported archive lists the workspace's files without a parent entry, and
// importing it twice makes two new workspaces, each becoming the current one; a damaged archive
// is refused with its reason and changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "InProcessProgram.h"
#include "app/menus/CommandsTable.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/FileDialog.h"
#include "workspace/WorkspaceManager.h"

namespace {

namespace fs = std::filesystem;
using inprocess::Program;
using platform::DialogAnswer;

void RunWithFile(Program& program, const char* command, const std::string& answerPath) {
  program.context.dialogs->script().push(
      DialogAnswer::hit(platform::kFileDialogChoose).type(platform::kFileDialogPath, answerPath));
  EXPECT_EQ(execute_command(command, CMDParams(0, 0, true)), CommandStatus::ran) << command;
  program.Settle();
}

std::vector<std::string> UnzipNames(const std::string& archive) {
  std::vector<std::string> names;
  FILE* pipe = popen(("unzip -Z1 '" + archive + "' 2>/dev/null").c_str(), "r");
  if (!pipe) return names;
  char line[4096];
  while (fgets(line, sizeof line, pipe)) {
    std::string name(line);
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    names.push_back(name);
  }
  pclose(pipe);
  return names;
}

bool Alerted(const Program& program, const std::string& words) {
  for (const platform::DialogRecord& r : program.context.dialogs->recorder().records())
    if (r.allStaticText().find(words) != std::string::npos) return true;
  return false;
}

TEST(WorkspaceArchiveProgram, AnExportedWorkspaceImportsAsANewCurrentWorkspace) {
  Program program(1440, 900);
  ASSERT_TRUE(program.started) << program.failure;
  const std::string archive = program.home.root() + "/Default.tws";
  RunWithFile(program, "MenuWorkspace|Export_Workspace", archive);
  const std::vector<std::string> names = UnzipNames(archive);
  ASSERT_FALSE(names.empty()) << "unzip lists the archive";
  for (const char* file : {"Workspace.xml", "Settings.rsrc"})
    EXPECT_NE(std::find(names.begin(), names.end(), file), names.end()) << file;
  for (const std::string& name : names) EXPECT_NE(name.rfind("Default/", 0), 0u) << name;

  CWorkspaceManager& manager = CWorkspaceManager::GetInstance();
  RunWithFile(program, "MenuWorkspace|Import_Workspace", archive);
  EXPECT_EQ(manager.GetCurrentWSFolderName(), "Default1");
  RunWithFile(program, "MenuWorkspace|Import_Workspace", archive);
  EXPECT_EQ(manager.GetCurrentWSFolderName(), "Default2");
  EXPECT_TRUE(fs::is_regular_file(program.home.workspaces() + "/Default2/Workspace.xml"));
  EXPECT_FALSE(Alerted(program, "could not be"));

  // A damaged archive: said why, and no workspace more.
  Write(program.home.root() + "/Broken.tws", "PK\x03\x04 cut short");
  RunWithFile(program, "MenuWorkspace|Import_Workspace", program.home.root() + "/Broken.tws");
  EXPECT_TRUE(Alerted(program, "could not be imported")) << "the user is told";
  EXPECT_EQ(manager.GetCurrentWSFolderName(), "Default2");
  EXPECT_FALSE(fs::exists(program.home.workspaces() + "/Broken"));
}

}  // namespace
