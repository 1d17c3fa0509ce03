// The unsaved mark on the page window's close box of the started program, and its title, through
// a user's saving: a stroke sets the mark, Save clears it, an Export leaves it (the page is not
// saved), Save As clears it and titles the window by the file saved, and the next stroke sets it
// again. The mark on the screen says what the page's changed flag says at every step.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "InProcessProgram.h"
#include "UnsavedMark.h"
#include "app/menus/CommandsTable.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/windows/Window.h"

namespace {

using inprocess::Program;
using platform::DialogAnswer;

class UnsavedMarkProgram : public ::testing::Test {
 protected:
  std::shared_ptr<TempDataHome> home = std::make_shared<TempDataHome>();
  Program program{inprocess::kScreenWidth, inprocess::kScreenHeight, home};

  void Run(const char* command) {
    EXPECT_EQ(execute_command(command, CMDParams(0, 0, true)), CommandStatus::ran) << command;
    program.Settle();
  }
  void AnswerFileDialog(const std::string& path) {
    program.context.dialogs->script().push(
        DialogAnswer::hit(platform::kFileDialogChoose).type(platform::kFileDialogPath, path));
  }
  void Stroke() { program.Stroke(inprocess::StrokeEvents(program, strokepath::Path(), false)); }
  std::string Title() { return program.Area()->GetWindow()->title(); }

  // The close box shows the mark exactly when the page has changes not saved.
  ::testing::AssertionResult MarkSays(bool unsaved) {
    canvas* page = canvas::main_buffer;
    if (bool(page->changed) != unsaved)
      return ::testing::AssertionFailure() << "the page's changed flag is " << bool(page->changed);
    if (program.Area()->GetWindow()->modified() != unsaved)
      return ::testing::AssertionFailure() << "the window's modified state is " << !unsaved;
    if (unsavedmark::ShowsMark(program.Screen(), program.PageCloseBox()) != unsaved)
      return ::testing::AssertionFailure()
             << "the close box " << (unsaved ? "shows no mark" : "shows the mark");
    return ::testing::AssertionSuccess();
  }
};

TEST_F(UnsavedMarkProgram, TheMarkThroughSaveExportSaveAsAndAStroke) {
  ASSERT_TRUE(program.started) << program.failure;
  EXPECT_TRUE(MarkSays(false)) << "a new page";
  Stroke();
  EXPECT_TRUE(MarkSays(true)) << "after a stroke";
  Run("MenuFile|Save");
  EXPECT_TRUE(MarkSays(false)) << "after Save";
  Stroke();
  EXPECT_TRUE(MarkSays(true)) << "after a second stroke";
  AnswerFileDialog(home->root() + "/Exported.png");
  Run("MenuFile|Export_Page");
  EXPECT_TRUE(program.context.dialogs->script().empty());
  EXPECT_TRUE(MarkSays(true)) << "an export does not save the page";
  AnswerFileDialog(home->root() + "/Study.rif");
  Run("MenuFile|Save_As");
  EXPECT_TRUE(program.context.dialogs->script().empty());
  EXPECT_TRUE(MarkSays(false)) << "after Save As";
  EXPECT_NE(Title().find("Study"), std::string::npos) << "the title names the file saved: " << Title();
  EXPECT_EQ(Title().find_first_of("~{"), std::string::npos) << "a placeholder is left: " << Title();
  Stroke();
  EXPECT_TRUE(MarkSays(true)) << "after a stroke on the saved file";
  EXPECT_NE(Title().find("Study"), std::string::npos) << Title();
}

}  // namespace
