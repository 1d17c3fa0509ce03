// The Papers card's Make Paper in the started program: dialog 108 (compared with a reviewed
// reference) keeps OK dimmed while the name is empty, refuses a name of 32 characters with alert
// 335 and stays, previews the spot chosen, and OK keeps a halftone paper of the screen in the
// library, listed in the selector with the chosen paper unchanged; Cancel adds nothing.
// JOT_WRITE_REFERENCES=1 writes the reference anew.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/brushes/MakePaperCommand.h"
#include "app/menus/CommandsTable.h"
#include "materials/papers/PaperGrain.h"
#include "materials/papers/PaperLibrary.h"
#include "materials_selectors/MaterialSelectors.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"

namespace {

using inprocess::Program;

void RunCommand(Program& program, const char* command) {
  CMDParams params(0, 0, true);
  EXPECT_EQ(execute_command(command, params), CommandStatus::ran) << command;
  program.Settle();
}

TEST(MakePaperProgram, AHalftoneScreenBecomesANamedPaper) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  ScopedRestore<MakePaperSettings> settings{make_paper_settings()};
  make_paper_settings() = MakePaperSettings{};
  std::vector<std::string> const before = paper_names();
  ASSERT_FALSE(before.empty());
  std::string const chosen = GetCurrentGrainName();
  platform::DialogHost& dialogs = *program.context.dialogs;

  dialogs.script().push(platform::DialogAnswer::hit(2, kMakePaperDialog).type(3, "Felt"));
  RunCommand(program, "MenuPapersPal|Make_Paper");
  EXPECT_EQ(paper_names(), before);

  platform::Surface shown;
  bool ok_dimmed = false;
  platform::DialogAnswer answer;
  answer.templateId = kMakePaperDialog;
  answer.type(3, "").thenHit(9);  // a click on the label: the dialog goes on with the name emptied
  answer.thenLook([&](platform::Dialog& d) {
    ok_dimmed = !d.itemEnabled(1);
    d.setItemText(3, std::string(32, 'x'));
  });
  answer.thenHit(1);  // refused: alert 335
  answer.thenLook([](platform::Dialog& d) {
    d.setItemText(3, "Screen Lines");
    d.setItemValue(7, 3);
  });
  answer.thenHit(7);
  answer.thenLook([&](platform::Dialog&) { shown = program.Screen(); });
  answer.thenHit(1);
  dialogs.script().push(std::move(answer));
  dialogs.script().push(platform::DialogAnswer::hit(1));  // alert 335
  RunCommand(program, "MenuPapersPal|Make_Paper");
  EXPECT_TRUE(dialogs.script().empty());
  EXPECT_TRUE(ok_dimmed);
  referencescreens::ExpectLikeReference(shown, "make-paper-dialog.png", 24);
  std::vector<std::string> expected = before;
  expected.push_back("Screen Lines");
  EXPECT_EQ(paper_names(), expected);
  EXPECT_EQ(make_paper_settings().texture_spot_index, 3);
  EXPECT_EQ(GetCurrentGrainName(), chosen) << "the chosen paper stays chosen";
  EXPECT_EQ(CPaperSelector::getWorkspaceInstance().GetIndexByKey("Screen Lines"), int(expected.size()) - 1);
}

}  // namespace
