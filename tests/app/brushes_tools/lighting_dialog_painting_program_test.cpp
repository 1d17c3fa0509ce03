// Canvas ▸ Surface Lighting… open on the program started in process: a stroke in the document
// window behind the dialog paints there with the current tool, and Ctrl+Z in the dialog takes the
// stroke back; a press in the document does not end the dialog.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "InProcessProgram.h"
#include "PaintedRows.h"
#include "ScopedRestore.h"
#include "app/brushes/ImpastoLightingDialog.h"
#include "colour/CurrentColors.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/windows/Frame.h"

namespace {

using namespace inprocess;

constexpr std::uint32_t kPaper = 0x00FFFFFF;
constexpr short kLightingDialog = 299;
constexpr int kOk = 1;

class LightingDialogPainting : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
    set_fg_bg_colors(0x00203080, kPaper);
  }
  // Picture rows, at column h, near v, that the stroke changed.
  static int Painted(double h, double v) { return paintedrows::Width(h, v, kPaper); }

  Program program{1280, 800};  // room for the page beside the dialog
  ScopedRestore<ColourState> colours{colour_state};
};

// A run of `length` picture pixels along a row, every one of them shown on the page window and
// not hidden by another window; none when the picture has no such run.
std::vector<strokepath::Sample> VisibleRun(Program& program, double length) {
  const canvas* doc = canvas::main_buffer;
  auto on_page = [&](double h, double v) {
    const platform::WindowHit hit =
        platform::findWindow(program.backend().screen(), program.ScreenPoint(h, v));
    return hit.window == program.Area()->GetWindow() && hit.part == platform::WindowPart::Content;
  };
  for (double v = 20; v + 20 < doc->height; v += 10)
    for (double h = 10; h + length + 10 < doc->width; h += 10) {
      std::vector<strokepath::Sample> path;
      for (double x = h; x <= h + length && on_page(x, v); x += 4) path.push_back({x, v, 1.0});
      if (path.size() * 4 > length) return path;
    }
  return {};
}

TEST_F(LightingDialogPainting, AStrokeBehindTheDialogPaintsAndCtrlZUndoesIt) {
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  platform::DialogHost& host = *program.context.dialogs;

  std::vector<strokepath::Sample> path;
  int painted = -1, undone = -1;
  platform::DialogAnswer answer;
  answer.templateId = kLightingDialog;
  answer.thenLook([&](platform::Dialog&) {
    // A stroke along a part of the page that the dialog and the palettes leave in view.
    path = VisibleRun(program, 60);
    ASSERT_FALSE(path.empty()) << "some of the page shows beside the dialog";
    for (const Event& e : StrokeEvents(program, path, false)) program.backend().events().post(e);
  });
  answer.thenLook([&](platform::Dialog&) {
    if (path.empty()) return;
    painted = Painted(path[path.size() / 2].h, path.front().v);
    program.backend().events().post(testevents::Key('z', platform::kControl, 'z'));
  });
  answer.thenLook([&](platform::Dialog&) {
    if (!path.empty()) undone = Painted(path[path.size() / 2].h, path.front().v);
  });
  answer.thenHit(kOk);
  host.script().push(answer);

  EXPECT_EQ(impasto_dialog(host, doc), 1) << "only OK ended the dialog";
  EXPECT_TRUE(host.script().empty());
  EXPECT_GT(painted, 0) << "the current tool painted behind the dialog";
  EXPECT_EQ(undone, 0) << "Ctrl+Z in the dialog undid the stroke";
}

}  // namespace
