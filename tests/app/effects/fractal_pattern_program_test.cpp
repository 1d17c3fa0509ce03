// Make Fractal Pattern… of the Patterns card's menu on the program started in process: dialog 64
// with its preview, then a 512 x 512 document from a fixed seed in each output mode, each shown in
// a window of its own. The dialog and the documents are compared with reviewed references
// (JOT_WRITE_REFERENCES=1 writes them anew; look at them before keeping them).
#include <gtest/gtest.h>

#include <string>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/menus/CommandsTable.h"
#include "docwindow/newfile/UntitledName.h"
#include "effects/esoterica/FractalPattern.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "raster/RandomStreams.h"

namespace {

using inprocess::Program;

constexpr int kTolerance = 8;
constexpr int kOk = 1, kSize512 = 11;

TEST(FractalPatternProgram, ThePreviewThenA512DocumentInEachOutputMode) {
  Program program(800, 600);
  ASSERT_TRUE(program.started) << program.failure;
  ScopedRestore<FractalSettings> keep{fractal_settings()};
  platform::DialogHost& dialogs = *program.context.dialogs;
  for (short mode : {kFractalGrey, kFractalDirection, kFractalSlopes}) {
    SCOPED_TRACE(mode);
    fractal_settings() = FractalSettings{};
    fractal_settings().fr_edge = 256;
    fractal_settings().fr_outchan = mode;
    rnd_seed() = 1234;
    untitled_index() = 1;  // the window's title, whatever ran before
    platform::DialogAnswer a;
    a.templateId = kFractalDialog;
    a.thenHit(kSize512);
    if (mode == kFractalGrey)
      a.thenLook([](platform::Dialog& d) {
        referencescreens::ExpectLikeReference(d.window().surface(), "fractal-pattern-dialog.png", kTolerance);
      });
    a.thenHit(kOk);
    dialogs.script().push(a);
    canvas* before = canvas::main_buffer;
    CMDParams params(0, 0, true);
    EXPECT_EQ(execute_command("MenuPatternPal|Make_Fractal_Pattern", params), CommandStatus::ran);
    program.Settle();
    EXPECT_TRUE(dialogs.script().empty());
    canvas* doc = canvas::main_buffer;
    ASSERT_NE(doc, before) << "a new document";
    EXPECT_EQ(doc->width, 512);
    EXPECT_EQ(doc->height, 512);
    EXPECT_TRUE(doc->changed);
    referencescreens::ExpectLikeReference(program.Screen(),
                                          "fractal-pattern-mode" + std::to_string(mode) + ".png", kTolerance);
  }
}

}  // namespace
