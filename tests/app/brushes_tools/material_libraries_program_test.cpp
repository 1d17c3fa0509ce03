// The paper and gradient libraries in the started program, answered through scripted dialogs:
// Capture Paper makes a seamless paper of the selection, adds it to the user's library and
// chooses it; a gradient library the user opened is the one open after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "ScopedRestore.h"
#include "app/brushes/PaperCommands.h"
#include "app/Quit.h"
#include "app/menus/CommandsTable.h"
#include "base/ResourceStore.h"
#include "materials/gradients/Gradient.h"
#include "materials/gradients/GradientLibrary.h"
#include "materials/libraries/LibraryMover.h"
#include "materials/papers/PaperChoice.h"
#include "materials/papers/PaperGrain.h"
#include "materials/papers/PaperLibrary.h"
#include "materials_selectors/MaterialSelectors.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/FileDialog.h"
#include "selection/SelectionCommands.h"

namespace {

using inprocess::Program;

// Runs the paper and gradient library commands in a program started in process, with the dialog
// answers queued beforehand, and reads the outcome from the library globals and the selectors. The
// restart tests build one Program after another over a shared TempDataHome, so a later run finds
// what an earlier one kept; each earlier run has to pass quit_check_unattended before its Program
// is destroyed. WriteGradients makes the second gradient library that the opening and mover tests
// need and leaves the library that was open before as the current one.
void RunCommand(Program& program, const char* command) {
  CMDParams params(0, 0, true);
  EXPECT_EQ(execute_command(command, params), CommandStatus::ran) << command;
  program.Settle();
}

TEST(MaterialLibrariesProgram, CapturePaperMakesASeamlessPaperOfTheSelectionAndChoosesIt) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  // Leaves room for the selection below, whose right edge is at 120 and bottom edge at 70.
  ASSERT_GE(doc->width, 130);
  ASSERT_GE(doc->height, 80);
  // The order is top, left, bottom, right: 120 - 20 gives the width and 70 - 10 the height.
  const Rect area{10, 20, 70, 120};  // 100 wide, 60 high
  ASSERT_TRUE(make_new_rect_selection(doc, &area, false));
  ScopedRestore<int> keepCrossfade{capture_crossfade};
  // Deliberately more than half of the shorter side, 60 / 2 = 30, so that the limit takes effect.
  capture_crossfade = 40;
  const std::vector<std::string> before = paper_names();
  ASSERT_FALSE(before.empty());

  // The answer must be waiting before the command runs, since the dialog is shown and closed
  // within it.
  program.context.dialogs->script().push(
      platform::DialogAnswer::hit(1, kCapturePaperDialog).type(3, "Linen"));
  RunCommand(program, "MenuPapersPal|Capture_Paper");
  std::vector<std::string> expected = before;
  expected.push_back("Linen");
  EXPECT_EQ(paper_names(), expected);
  EXPECT_EQ(GetCurrentGrainName(), "Linen");
  EXPECT_EQ(CPaperSelector::getInstance().GetSelectedKey(), "Linen");
  // Indexes count from zero and the new paper comes last, hence the size less one.
  EXPECT_EQ(CPaperSelector::getWorkspaceInstance().GetIndexByKey("Linen"), int(expected.size()) - 1);
  // The crossfade is cut to half the shorter side: 30 columns and rows fade into the other edge.
  EXPECT_EQ(grain_ncols, 70);
  // The faded strip is folded into the opposite edge and shortens the tile by the crossfade: 100 -
  // 30 = 70 columns and 60 - 30 = 30 rows.
  EXPECT_EQ(grain_nrows, 30);

  // Cancelled: nothing is added.
  program.context.dialogs->script().push(platform::DialogAnswer::hit(2, kCapturePaperDialog).type(3, "Felt"));
  // A name was typed before cancelling, so a paper added by mistake would show up in the list.
  RunCommand(program, "MenuPapersPal|Capture_Paper");
  EXPECT_EQ(paper_names(), expected);
  EXPECT_EQ(GetCurrentGrainName(), "Linen");
}

// Two gradients in a library file of their own, with their icons.
void WriteGradients(const std::string& path) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  // Remembered because the new file has to be the open library while its icons are built; the last
  // line of the function goes back to this one.
  const std::string open = gradient_library.path;
  {
    // Add below names no file and so depends on the one just opened being current. The scope puts
    // the former current file back at the end of the block.
    platform::CurrentResourceFileScope keep;
    ASSERT_EQ(store.CreateFile(path), platform::kResOK);
    const std::int16_t file = store.OpenFile(path, platform::kResPermReadWrite);
    ASSERT_NE(file, -1);
    // Sunset gets 128 and Sea 129.
    std::int16_t id = 128;
    for (const auto& [name, colours] : {std::pair{"Sunset", std::vector<uint32_t>{0xFF8000, 0x400080}},
                                        std::pair{"Sea", std::vector<uint32_t>{0x004080, 0x80FFFF}}}) {
      GradientRecord r;
      r.kind = kGradientColourTable;
      r.colors = colours;
      r.count = std::int16_t(colours.size());
      store.Add(gradient_record_bytes(r), kGradientItemType, id++, name);
    }
    // Closed here so that open_ramp_file can open the finished file by its path.
    ASSERT_EQ(store.CloseFile(file), platform::kResOK);
  }
  ASSERT_TRUE(open_ramp_file(path));
  build_ramp_icons();
  ASSERT_TRUE(open_ramp_file(open));
}

TEST(MaterialLibrariesProgram, TheGradientLibraryOpenedIsOpenAgainAfterARestart) {
  // Declared before the programs and shared by all three, so the data folder outlives each run.
  auto home = std::make_shared<TempDataHome>();
  const std::string more = home->root() + "/More Gradients.grd";
  std::string shipped;
  {
    Program program(inprocess::kScreenWidth, inprocess::kScreenHeight, home);
    ASSERT_TRUE(program.started) << program.failure;
    shipped = gradient_library.path;
    ASSERT_NE(shipped, "");
    WriteGradients(more);
    program.context.dialogs->script().push(
        platform::DialogAnswer{}.type(platform::kFileDialogPath, more).thenHit(1));
    RunCommand(program, "MenuGradientsPal|Open_Grad_Library");
    ASSERT_EQ(gradient_library.path, more);
    // This run ends through the quit check while the new library is open; the next Program is
    // expected to come up with that path.
    can_quit = true;
    ASSERT_TRUE(quit_check_unattended());
  }
  {
    Program program(inprocess::kScreenWidth, inprocess::kScreenHeight, home);
    ASSERT_TRUE(program.started) << program.failure;
    EXPECT_EQ(gradient_library.path, more);
    EXPECT_EQ(GetRampFileName(), "More Gradients.grd");
    EXPECT_EQ(gradient_state.global_ramp_name, "Sunset");
    CGradSelector& selector = CGradSelector::getInstance();
    // Cells count from zero in the order WriteGradients added them: Sunset is 0 and Sea is 1.
    ASSERT_EQ(selector.GetCellCount(), 2);
    EXPECT_EQ(selector.GetKey(1), "Sea");

    // The default library comes back, after the caution, and the next run keeps it.
    program.context.dialogs->script().push(platform::DialogAnswer::hit(1));
    // The single queued answer is used up by the caution, so no file dialog is expected here.
    RunCommand(program, "MenuUnknown|OpenDefaultGradLibrary");
    EXPECT_EQ(gradient_library.path, shipped);
    can_quit = true;
    ASSERT_TRUE(quit_check_unattended());
  }
  Program program(inprocess::kScreenWidth, inprocess::kScreenHeight, home);
  ASSERT_TRUE(program.started) << program.failure;
  EXPECT_EQ(gradient_library.path, shipped);
}

TEST(MaterialLibrariesProgram, EachPapersSettingsAreKeptAcrossARestart) {
  auto home = std::make_shared<TempDataHome>();
  std::string first, second;
  {
    Program program(inprocess::kScreenWidth, inprocess::kScreenHeight, home);
    ASSERT_TRUE(program.started) << program.failure;
    const std::vector<std::string> names = paper_names();
    ASSERT_GE(names.size(), 2u);
    first = names[0];
    second = names[1];
    goto_texture_by_key(first);
    // Read as 16.16 fixed point, 2 << 16 is 2.0, 3 << 15 is 1.5 and 1 << 15 is 0.5.
    set_paper_scale(2 << 16);
    set_paper_contrast(3 << 15);
    materials_state.grain_inverted = true;
    // The second paper keeps settings of its own.
    goto_texture_by_key(second);
    set_paper_scale(1 << 15);
    // Leaving the first paper and coming back shows that its scale was stored with it and not
    // overwritten by the second paper's.
    goto_texture_by_key(first);
    EXPECT_EQ(materials_state.paper_scale, 2 << 16) << "kept while the program runs";
    can_quit = true;
    ASSERT_TRUE(quit_check_unattended());
  }
  Program program(inprocess::kScreenWidth, inprocess::kScreenHeight, home);
  ASSERT_TRUE(program.started) << program.failure;
  struct Case {
    const std::string& paper;
    std::int32_t scale, contrast;
    bool inverted;
  } const cases[] = {{first, 2 << 16, 3 << 15, true}, {second, 1 << 15, 1 << 16, false}};
  // The second paper was given only a scale, so its contrast of 1 << 16 and its plain grain show
  // that nothing leaked over from the first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paper);
    goto_texture_by_key(c.paper);
    EXPECT_EQ(GetCurrentGrainName(), c.paper);
    EXPECT_EQ(materials_state.paper_scale, c.scale);
    EXPECT_EQ(materials_state.paper_contrast, c.contrast);
    EXPECT_EQ(materials_state.grain_inverted, c.inverted);
  }
}

}  // namespace

namespace {

// Gradients ▸ Gradient Mover: the current library on the left, another opened on the right
// through the program's open dialog; a gradient dragged from the right onto the left joins the
// current library and its selector.
TEST(MaterialLibrariesProgram, TheGradientMoverCopiesIntoTheCurrentLibrary) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  const std::string more = program.home.root() + "/More.grd";
  WriteGradients(more);
  const std::vector<std::string> before = ramp_names();
  // Without this, the checks at the end could be met by a gradient that was there from the start.
  ASSERT_EQ(std::count(before.begin(), before.end(), "Sea"), 0);

  std::string leftName;
  platform::DialogAnswer mover;
  mover.templateId = kMoverDialog;
  mover.thenLook([&](platform::Dialog& d) { leftName = d.itemText(kMoverLeftName); });
  // This hit brings up the file dialog while the mover is still open; it is answered by the second
  // answer pushed below, so the mover's must be pushed first.
  mover.thenHit(kMoverRightOpen);
  mover.thenLook([&](platform::Dialog& d) {
    // The right list's second cell ("Sea") dragged onto the left list.
    const platform::Rect content = d.contentBounds();
    // Item rectangles are relative to the dialog's content, while events carry screen positions.
    // With content at (100, 50) and the right list at (200, 30), the press lands at (360, 100).
    const platform::Rect from = d.itemRect(kMoverRightList), to = d.itemRect(kMoverLeftList);
    const platform::Point press{content.x + from.x + 60, content.y + from.y + 20};
    const platform::Point drop{content.x + to.x + 100, content.y + to.y + 100};
    for (auto [type, where] :
         {std::pair{platform::EventType::MouseDown, press}, std::pair{platform::EventType::MouseMoved, drop},
          std::pair{platform::EventType::MouseUp, drop}}) {
      platform::Event e;
      e.type = type;
      e.where = where;
      e.button = 1;
      // Posting only queues the event; the drag takes place when the dialog goes on, ahead of the
      // Done hit.
      program.backend().events().post(e);
    }
  });
  mover.thenHit(kMoverDone);
  program.context.dialogs->script().push(mover);
  program.context.dialogs->script().push(
      platform::DialogAnswer{}.type(platform::kFileDialogPath, more).thenHit(platform::kFileDialogChoose));
  RunCommand(program, "MenuGradientsPal|Gradient_Mover");
  EXPECT_EQ(leftName, GetRampFileName());
  std::vector<std::string> expected = before;
  expected.push_back("Sea");
  // Comparing whole lists also shows that Sunset stayed behind and that Sea was added once, at the
  // end.
  EXPECT_EQ(ramp_names(), expected);
  EXPECT_GE(CGradSelector::getInstance().GetIndexByKey("Sea"), 0) << "the selector shows the copy";
}

// The movers of scripts, brush looks, selections and lightings: each command opens the mover for
// its kind, on the kind's current library when one is open.
TEST(MaterialLibrariesProgram, EveryKindsMoverCommandOpensTheMover) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  struct Case {
    const char* command;
    const char* title;
  } const cases[] = {
      {"MenuScriptsPal|Script_Mover", "Script Mover"},
      {"MenuOther|Look_Mover", "Brush Look Mover"},
      {"MenuSelectionsPal|Selection_Mover", "Selection Mover"},
      {"MenuOther|Lighting_Mover", "Lighting Mover"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Emptied so that a mover found below was shown by this command and not by an earlier one.
    program.context.dialogs->recorder().clear();
    program.context.dialogs->script().push(platform::DialogAnswer::hit(kMoverDone, kMoverDialog));
    RunCommand(program, c.command);
    // Other dialogs may have been recorded as well, so the last record with the mover's template
    // is taken.
    const platform::DialogRecord* shown = nullptr;
    for (const platform::DialogRecord& r : program.context.dialogs->recorder().records())
      if (r.templateId == kMoverDialog) shown = &r;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->title, c.title);
    // Drops an answer left unused, which would otherwise be given to the next case's dialog.
    program.context.dialogs->script().clear();
  }
}

}  // namespace
