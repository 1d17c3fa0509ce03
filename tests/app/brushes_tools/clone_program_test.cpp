// File > Clone and Quick Clone in the started program: the clone opens in a second window and is
// the current document, with the composite of its source (or, cleared, its paper); when no band
// buffer can be had the user is told and no window opens; Clone with Alt opens nothing; the
// recorded tokens play back into new clones.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "AlertRecorder.h"
#include "InProcessProgram.h"
#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "DotPng.h"
#include "app/brushes/clone/CloneCommands.h"
#include "app/menus/CommandsTable.h"
#include "app/core/Prefs.h"
#include "brushengine/core/BrushEngineState.h"
#include "brushlibrary/BrushVariables.h"
#include "docwindow/Documents.h"
#include "docwindow/tools/ToolSelector.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "picture/model/PictureState.h"
#include "scripting/script_stream_support.h"
#include "picture/tree/LayerCreate.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/FileDialog.h"

namespace {

using namespace inprocess;

// Starts the whole program in process for each test, paints a known picture into its document and
// issues clone commands or plays back clone script lines. The fixture leaves that picture in
// source as the current document, and Run lets the program settle after a command before a test
// looks at the result. Results are read from shared state: the open_documents list,
// canvas::main_buffer, clone_source and the pixels that Row copies from a clone. A new clone
// becomes main_buffer, so a test that clones repeatedly sets it back to source first.
std::vector<std::uint32_t> Row(picture* p, int v) {
  std::vector<std::uint32_t> row(std::size_t(p->width));
  p->plane(kColourPlane)->pb_get(v, 0, p->width, row.data());
  return row;
}

class CloneProgram : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests use source without
  // checking it for null.
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    source = canvas::main_buffer;
    ASSERT_NE(source, nullptr);
    // Stripes in the document and a layer over its middle third: the composite is neither alone.
    for (int v = 0; v < source->height; ++v) {
      // Stripes are nine pixels wide, and the row number is mixed in so that a copy shifted by a
      // row cannot match: row 5, column 10 has 10 / 9 % 2 = 1 and becomes 0xFF30A050 ^ 5 =
      // 0xFF30A055.
      std::vector<std::uint32_t> row(std::size_t(source->width));
      for (int h = 0; h < source->width; ++h)
        row[std::size_t(h)] = (h / 9 % 2 ? 0xFF30A050u : 0xFFE0E0E0u) ^ v;
      source->plane(kColourPlane)->pb_put(v, 0, source->width, row.data());
    }
    // Serves as both the top and the height of the layer: for 100 rows it is 33, so the layer
    // covers rows 33 to 65.
    const int third = source->height / 3;
    layer* l = create_floater(source, 0, third, source->width, third, false, false, kNewLayerFill, true);
    ASSERT_NE(l, nullptr);
    // Only the left half of the layer is written; the right half stays as create_floater left it.
    std::vector<std::uint32_t> half(std::size_t(source->width) / 2, 0x00C02040u);
    for (int v = 0; v < third; ++v) l->color_db->pb_put(v, 0, int(half.size()), half.data());
    canvas::main_buffer = source;
    program.Settle();
  }
  // Modifiers travel in the key event of the parameters. A command that is cancelled or runs out
  // of memory must still report ran, because those tests come through here too.
  void Run(const char* command, std::uint32_t modifiers = 0) {
    CMDParams params(0, 0, true);
    params.keyEvent.modifiers = modifiers;
    EXPECT_EQ(execute_command(command, params), CommandStatus::ran) << command;
    program.Settle();
  }

  // Declaration order matters: the restorers below save their values after the program has been
  // constructed and put them back before it is destroyed.
  Program program;
  canvas* source = nullptr;
  ScopedRestore<std::uint8_t> options_{prefs.quick_clone_options};
  ScopedRestore<BrushEngineState> engine_{brush_engine_state};
  // One test installs a source that yields no buffer; left in place, it would reach later tests in
  // the same process.
  ScopedRestore<CloneBufferSource> buffers_{clone_buffer_source()};
};

TEST_F(CloneProgram, CloneAndQuickCloneOpenTheCompositeOrThePaperInASecondWindow) {
  ScopedRestore<BrushDefinition> brush(bdef);
  ScopedRestore<PictureHooks> hooks(picture_hooks());
  // Static so that the lambda can count without a capture. It keeps its value between rounds and
  // is therefore reset in each.
  static int tracingTurnedOn = 0;
  picture_hooks().toggle_tracing_paper = [](bool) { ++tracingTurnedOn; };
  struct Case {
    const char* command;
    std::uint8_t options;
    bool copied;
    bool cloneColour;  // the brush paints with the clone colour afterwards
    bool traced;       // tracing paper was turned on
  } const cases[] = {
      {"MenuFile|Clone", 0, true, false, false},
      {"MenuFile|Quick_Clone", 0, true, false, false},
      {"MenuFile|Quick_Clone", kQuickCloneClearImage, false, false, false},
      {"MenuFile|Quick_Clone", kQuickCloneCloneColor, true, true, false},
      {"MenuFile|Quick_Clone", kQuickCloneTracingPaper | kQuickCloneClearImage, false, false, true},
      // Both brush options: the clone is made the same; the cloner tool wins over clone colour.
      {"MenuFile|Quick_Clone", kQuickCloneSwitchBrush | kQuickCloneCloneColor | kQuickCloneTracingPaper, true,
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << " " << int(c.options));
    canvas::main_buffer = source;
    // Cleared so that the check after the command proves that this round set it, not the one
    // before.
    clone_source = nullptr;
    prefs.quick_clone_options = c.options;
    bdef.clone_sample = false;
    tracingTurnedOn = 0;
    // Clones of earlier rounds stay open, so the count is taken anew each time and has to grow by
    // exactly one.
    const std::size_t windows = open_documents().size();
    Run(c.command);
    EXPECT_EQ(bdef.clone_sample, c.cloneColour);
    EXPECT_EQ(tracingTurnedOn, c.traced ? 1 : 0);
    ASSERT_EQ(open_documents().size(), windows + 1);
    canvas* clone = canvas::main_buffer;
    ASSERT_NE(clone, source);
    EXPECT_EQ(clone_source, source);
    EXPECT_NE(clone->getFileName().ToUTF8().find("Clone"), std::string::npos);
    ASSERT_EQ(clone->height, source->height);
    ASSERT_EQ(clone->width, source->width);
    // The clone is expected to hold pixels with the high byte set, so both expected values get it:
    // a paper of 0x00FFFFFF is compared as 0xFFFFFFFF.
    const std::uint32_t paper = source->paper_color | 0xFF000000u;
    std::vector<std::uint32_t> composite(std::size_t(source->width));
    for (int v = 0; v < source->height; ++v) {
      // The expected row is composited from the source itself, so the test needs no knowledge of
      // how the layer blends with the stripes.
      pb_get_composited(source, short(v), 0, source->width, composite.data(), false);
      const std::vector<std::uint32_t> row = Row(clone, v);
      // The fatal assertion ends the test at the first wrong pixel instead of reporting every one
      // in the picture.
      for (int h = 0; h < source->width; ++h)
        ASSERT_EQ(row[std::size_t(h)], c.copied ? composite[std::size_t(h)] | 0xFF000000u : paper)
            << v << "," << h;
    }
  }
}

TEST_F(CloneProgram, WithoutEvenOnePixelOfBufferTheUserIsToldAndNoWindowOpens) {
  AlertRecorder alerts;
  SetAlertPresenter(&alerts);
  // Returns null whatever size is asked for, so asking for a smaller buffer fails too.
  clone_buffer_source() = [](std::size_t) -> std::uint32_t* { return nullptr; };
  const std::size_t windows = open_documents().size();
  Run("MenuFile|Clone");
  // Taken out before the assertions: a failing ASSERT returns at once, and the presenter would
  // then point at a recorder that no longer exists.
  SetAlertPresenter(nullptr);
  ASSERT_EQ(alerts.shownTexts.size(), 1u);
  EXPECT_EQ(alerts.shownTexts[0][0], EntryText(1, 11));  // out of memory
  EXPECT_EQ(open_documents().size(), windows);
  EXPECT_EQ(canvas::main_buffer, source);
  EXPECT_EQ(clone_source, source);  // switched before the copy was tried
}

TEST_F(CloneProgram, CloneWithAltOpensTheChosenFileWithTheDocumentAsSource) {
  // The process id keeps test processes running side by side out of each other's folder.
  const std::string folder =
      (std::filesystem::canonical(ScratchRoot()) / ("jot-cloneopen-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(folder);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // program opens it.
  std::ofstream(folder + "/dot.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(kDotPng), sizeof kDotPng);
  const std::size_t windows = open_documents().size();
  // Cancelled: nothing opens, but the document has become the clone source.
  clone_source = nullptr;
  // Queued before Run, because the file dialog comes up and is answered inside the command.
  program.context.dialogs->script().push(platform::DialogAnswer::hit(platform::kFileDialogCancel));
  Run("MenuFile|Clone", platform::kAlt);
  EXPECT_EQ(open_documents().size(), windows);
  EXPECT_EQ(canvas::main_buffer, source);
  EXPECT_EQ(clone_source, source);
  program.context.dialogs->script().push(platform::DialogAnswer::hit(platform::kFileDialogChoose)
                                             .type(platform::kFileDialogPath, folder + "/dot.png"));
  Run("MenuFile|Clone", platform::kAlt);
  EXPECT_EQ(open_documents().size(), windows + 1);
  ASSERT_NE(canvas::main_buffer, source);
  EXPECT_EQ(canvas::main_buffer->getFileName().ToUTF8(), "dot.png");
  EXPECT_EQ(canvas::main_buffer->width, 3);
  // Still the document, although the opened file is now the current one.
  EXPECT_EQ(clone_source, source);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

TEST_F(CloneProgram, ClonesPlayBackFromScriptText) {
  for (const char* line :
       {"clone", "quick_clone clear_image 1 tracing_paper 0 switch_brush 0 clone_color 0"}) {
    SCOPED_TRACE(line);
    canvas::main_buffer = source;
    // A fresh writer for each line, so that the second playback does not repeat the first command.
    auto stream = open_memory_writer(false);
    ASSERT_TRUE(picturetest::parse_script_line(stream.get(), line));
    const std::size_t windows = open_documents().size();
    EXPECT_TRUE(picturetest::run_stream(picturetest::bytes_of(*stream), kHandlerPlayBack));
    program.Settle();
    EXPECT_EQ(open_documents().size(), windows + 1);
    EXPECT_NE(canvas::main_buffer, source);
    EXPECT_EQ(clone_source, source);
  }
}

}  // namespace
