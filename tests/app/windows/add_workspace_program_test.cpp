// Workspace ▸ New Workspace in the started program: dialog 123 with its typed name and base, the
// names OK refuses, the new workspace made as a copy of its base (or empty) and made current, and
// the dialog's look.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "app/menus/CommandsTable.h"
#include "app/windows/AddWorkspaceDialog.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/menus/Menu.h"
#include "platform/windows/Window.h"
#include "workspace/WorkspaceManager.h"

namespace {

namespace fs = std::filesystem;
using inprocess::Program;
using platform::DialogAnswer;

platform::Surface Cut(const platform::Surface& screen, const platform::Rect& r) {
  platform::Surface part(r.width, r.height);
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) part.setPixel(x, y, screen.pixel(r.x + x, r.y + y));
  return part;
}

TEST(AddWorkspaceNames, OnlyAFreeFolderNameIsTaken) {
  const std::vector<std::string> existing = {"Default", "Studio"};
  const struct {
    std::string name;
    bool usable;
  } cases[] = {
      {"Watercolour", true}, {"Studio 2", true},
      {"", false},           {"Default", false},
      {"Studio", false},     {"studio", true},
      {".", false},          {"..", false},
      {"a/b", false},        {NoBaseWorkspaceLabel(), false},
  };
  for (const auto& c : cases) EXPECT_EQ(NewWorkspaceNameUsable(c.name, existing), c.usable) << c.name;
}

TEST(AddWorkspaceProgram, NewWorkspaceCopiesItsBaseOrStartsEmptyAndBecomesCurrent) {
  Program program(1440, 900);
  ASSERT_TRUE(program.started) << program.failure;
  CWorkspaceManager& manager = CWorkspaceManager::GetInstance();
  platform::DialogScript& script = program.context.dialogs->script();

  // Each answer types its name and then hits the field, as the user's typing does. A name taken
  // already keeps OK unusable; Cancel makes nothing.
  bool okUsable = true;
  DialogAnswer taken;
  taken.templateId = kAddWorkspaceDialog;
  taken.type(kAddWorkspaceName, "Default").thenHit(kAddWorkspaceName).thenLook([&](platform::Dialog& d) {
    okUsable = d.itemEnabled(1);
  });
  taken.thenHit(2);
  script.push(taken);
  EXPECT_EQ(execute_command("MenuWorkspace|New_Workspace", CMDParams(0, 0, true)), CommandStatus::ran);
  EXPECT_FALSE(okUsable);
  std::vector<std::string> names;
  manager.GetWorkspaceNames(names);
  EXPECT_EQ(names, std::vector<std::string>{"Default"});

  // Based on the current workspace, which the pop-up proposes: a copy of its files.
  platform::Surface look;
  std::vector<std::string> entries;
  DialogAnswer copy;
  copy.templateId = kAddWorkspaceDialog;
  copy.type(kAddWorkspaceName, "Studio").thenHit(kAddWorkspaceName).thenLook([&](platform::Dialog& d) {
    okUsable = d.itemEnabled(1);
    look = Cut(program.Screen(), d.window().bounds());
  });
  copy.thenHit(1);
  script.push(copy);
  EXPECT_EQ(execute_command("MenuWorkspace|New_Workspace", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  EXPECT_TRUE(okUsable);
  EXPECT_EQ(manager.GetCurrentWSFolderName(), "Studio");
  EXPECT_TRUE(fs::is_regular_file(program.home.workspaces() + "/Studio/Settings.rsrc"));
  referencescreens::ExpectLikeReference(look, "add-workspace-dialog.png", 2, "jot-add-workspace-diffs");

  // The pop-up's first entry: an empty workspace (the switch gives it the shipped files).
  DialogAnswer empty;
  empty.templateId = kAddWorkspaceDialog;
  empty.type(kAddWorkspaceName, "Bare").thenLook([](platform::Dialog& d) {
    d.setItemValue(kAddWorkspaceBase, 1);
  });
  empty.thenHit(1);
  script.push(empty);
  fs::create_directories(program.home.workspaces() + "/Studio/Mine");
  EXPECT_EQ(execute_command("MenuWorkspace|New_Workspace", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  EXPECT_EQ(manager.GetCurrentWSFolderName(), "Bare");
  EXPECT_FALSE(fs::exists(program.home.workspaces() + "/Bare/Mine")) << "not a copy of Studio";
}

}  // namespace
