// Saving and importing in the program started in process, its file dialogs answered with typed
// paths: a stroke painted on a new layer and saved as a native file comes back, after a quit and a
// new start, as a page of its own with its layer and its stroke.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "app/CommandsTable.h"
#include "app/Quit.h"
#include "picture/model/Canvas.h"
#include "platform/DialogHost.h"
#include "platform/FileDialog.h"

namespace {

using inprocess::Program;
using platform::DialogAnswer;

void RunCommand(Program& program, const char* command) {
  CMDParams params(0, 0, true);
  EXPECT_EQ(execute_command(command, params), CommandStatus::ran) << command;
  program.Settle();
}

void AnswerFileDialog(Program& program, const std::string& path) {
  program.context.dialogs->script().push(
      DialogAnswer::hit(platform::kFileDialogChoose).type(platform::kFileDialogPath, path));
}

int LayerCount(canvas* doc) {
  int n = 0;
  for (queue* q = doc->members.next; q != &doc->members; q = q->next) ++n;
  return n;
}

TEST(SaveImportProgram, APaintedPageSavedNativeComesBackAsAPageAfterARestart) {
  auto home = std::make_shared<TempDataHome>();
  const std::string path = home->root() + "/Study.rif";
  {
    Program program(inprocess::kScreenWidth, inprocess::kScreenHeight, home);
    ASSERT_TRUE(program.started) << program.failure;
    RunCommand(program, "MenuLayers|New_Layer");
    canvas* page = canvas::main_buffer;
    ASSERT_NE(page->current_layer, nullptr);
    program.Stroke(inprocess::StrokeEvents(program, strokepath::Path(), false));
    AnswerFileDialog(program, path);
    RunCommand(program, "MenuFile|Save_As");
    EXPECT_TRUE(program.context.dialogs->script().empty());
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(bool(page->changed));
    can_quit = true;
    ASSERT_TRUE(quit_check_unattended());
  }
  Program program(inprocess::kScreenWidth, inprocess::kScreenHeight, home);
  ASSERT_TRUE(program.started) << program.failure;
  canvas* const startPage = canvas::main_buffer;
  AnswerFileDialog(program, path);
  RunCommand(program, "MenuFile|Import_Page");
  canvas* imported = canvas::main_buffer;
  ASSERT_NE(imported, nullptr);
  EXPECT_NE(imported, startPage) << "the file is a new page";
  EXPECT_EQ(LayerCount(imported), 1) << "the layer came back";
  referencescreens::ExpectLikeReference(program.Screen(), "import-page-after-restart.png", 2,
                                        "jot-import-page-diffs");
}

}  // namespace
