// Select > Modify on the program started in process: a 100 x 100 rectangle selection (a path) is
// widened by 10, contracted by 10 again, bordered by 10 (the band is the selection) and smoothed,
// each amount asked in dialog 124 and each command one undo step. The dialog and the band are
// compared with reviewed references; run with JOT_WRITE_REFERENCES=1 to write them anew (then look
// at them before keeping them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "app/base/DispatcherHooks.h"
#include "app/menus/CommandsTable.h"
#include "docwindow/tools/ToolSelector.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/Dialog.h"
#include "selection/SelectionCommands.h"
#include "selection/marquee/MarqueeDrawing.h"

namespace {

using namespace inprocess;

constexpr int kTolerance = 8;
constexpr short kWidenDialog = 124;
constexpr Rect kSquare{20, 150, 120, 250};  // top, left, bottom, right: clear of the property bar

Rect Grown(Rect r, short by) {
  return Rect{short(r.top - by), short(r.left - by), short(r.bottom + by), short(r.right + by)};
}

class SelectionModifyProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
    previousTool = CToolSelector::CurrentTool();
    release_marquee_bitmaps();
  }
  void TearDown() override {
    CToolSelector::Instance().SetNewTool(previousTool);
    release_marquee_bitmaps();
  }
  void Look(std::string const& name) {
    release_marquee_bitmaps();
    program.clock.advance(200);
    program.Settle();
    referencescreens::ExpectLikeReference(program.Screen(), name, kTolerance);
  }
  void Run(char const* command) {
    EXPECT_EQ(execute_command(command, CMDParams(0, 0, true)), CommandStatus::ran) << command;
    program.Settle();
  }
  // Runs the command with its amount typed into dialog 124; the title and prompt are noted.
  void Modify(char const* command, char const* amount, char const* picture = nullptr) {
    platform::DialogAnswer answer;
    answer.templateId = kWidenDialog;
    answer.thenLook([this, picture](platform::Dialog& d) {
      title = d.title();
      prompt = d.itemText(5);
      shown = d.itemText(3);
      if (picture) referencescreens::ExpectLikeReference(program.Screen(), picture, kTolerance);
    });
    answer.type(3, amount).thenHit(1);
    program.context.dialogs->script().push(answer);
    Run(command);
    EXPECT_TRUE(program.context.dialogs->script().empty()) << command << ": the dialog was asked";
  }
  static int Mask(int h, int v) { return int(canvas::main_buffer->color_db->GetPixel(v, h) >> 24); }
  // The selected pixels along the square's middle row and column: where each run starts and ends.
  static std::vector<int> RowRuns(int v) {
    std::vector<int> edges;
    bool in = false;
    for (int h = 0; h < canvas::main_buffer->width; ++h)
      if ((Mask(h, v) < 128) != in) {
        in = !in;
        edges.push_back(h);
      }
    return edges;
  }

  Program program;
  short previousTool = 1;
  std::string title, prompt, shown;
};

TEST_F(SelectionModifyProgram, APathIsWidenedContractedBorderedAndSmoothedStepByStep) {
  canvas* doc = canvas::main_buffer;
  ASSERT_TRUE(make_new_rect_selection(doc, &kSquare, true));
  program.Settle();
  ASSERT_FALSE(emptyqueue(&doc->friskets)) << "a rectangle selection is a path already";
  int const mid = (kSquare.top + kSquare.bottom) / 2;
  std::vector<int> const square{kSquare.left, kSquare.right};
  EXPECT_EQ(RowRuns(mid), square);

  Modify("MenuModify|Widen", "10", "widen-dialog.png");
  EXPECT_EQ(title, "Widen Selection");
  EXPECT_EQ(prompt, "Widen by:");
  EXPECT_EQ(shown, "10");
  Rect const wide = Grown(kSquare, 10);
  EXPECT_EQ(RowRuns(mid), (std::vector<int>{wide.left, wide.right})) << "120 x 120";
  EXPECT_EQ(Mask(wide.left, wide.top), 0) << "the corner stays sharp";
  EXPECT_EQ(Mask(wide.right - 1, wide.bottom - 1), 0);

  Modify("MenuModify|Contract", "10");
  EXPECT_EQ(title, "Contract Selection");
  EXPECT_EQ(prompt, "Contract by:");
  EXPECT_EQ(RowRuns(mid), square) << "back to 100 x 100";

  Modify("MenuModify|Border", "10");
  EXPECT_EQ(title, "Border Selection");
  EXPECT_EQ(RowRuns(mid), (std::vector<int>{wide.left, kSquare.left, kSquare.right, wide.right}))
      << "a 10-pixel band";
  Look("border-band.png");
  program.Key('z', platform::kControl);
  program.Settle();
  EXPECT_EQ(RowRuns(mid), square) << "the border undone";

  Run("MenuModify|Smooth");
  EXPECT_EQ(Mask(kSquare.left, kSquare.top), 255) << "the corner is rounded off";
  EXPECT_EQ(Mask((kSquare.left + kSquare.right) / 2, kSquare.top + 1), 0) << "the side stays";
  Look("smoothed-square.png");
  program.Key('z', platform::kControl);
  program.Settle();
  EXPECT_EQ(Mask(kSquare.left, kSquare.top), 0) << "the smoothing undone";

  // Cancelling asks and changes nothing.
  platform::DialogAnswer cancel;
  cancel.templateId = kWidenDialog;
  cancel.thenHit(2);
  program.context.dialogs->script().push(cancel);
  Run("MenuModify|Widen");
  EXPECT_EQ(RowRuns(mid), square);
}

}  // namespace
