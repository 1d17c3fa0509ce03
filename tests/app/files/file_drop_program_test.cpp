// Files dragged from the desktop and let go over the started program: over the page each image
// becomes a layer centred where it was let go, on top and selected, one undo step each, and the
// layer adjuster becomes the tool; a native document opens as a page of its own; a file no reader
// takes is reported and adds nothing; a drop on a palette is ignored. While files are dragged over
// the page it shows a frame (like its reviewed reference), gone when the drag moves off the page,
// leaves or is let go; a drag of something that is not a file shows none.
// Run with JOT_WRITE_REFERENCES=1 to write the reference anew (then look at it before keeping it).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "AlertRecorder.h"
#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "ScratchRoot.h"
#include "app/dialogs/Alerts.h"
#include "app/menus/CommandsTable.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/DragHighlight.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoRedo.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/backends/DragReports.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"
#include "platform/surfaces/Surface.h"
#include "platform/windows/Frame.h"

namespace {

using namespace inprocess;

class FileDropProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    doc = canvas::main_buffer;
    ASSERT_NE(doc, nullptr);
    std::filesystem::create_directories(folder);
    WritePng("wide.png", 30, 20, 0xFFFF0000u);
    WritePng("small.png", 10, 6, 0xFF0000FFu);
    std::ofstream(folder + "/note.png") << "not a picture";
    CToolSelector::Instance().SetNewTool(1);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  void WritePng(std::string const& name, int w, int h, uint32_t colour) {
    platform::Surface s(w, h);
    s.fill(colour);
    std::string error;
    ASSERT_TRUE(platform::writePng(s, folder + "/" + name, error)) << error;
  }
  void Drop(std::vector<std::string> const& names, platform::Point at) {
    platform::Event drop;
    drop.type = platform::EventType::OpenDocuments;
    drop.dropped = true;
    drop.where = at;
    for (std::string const& n : names) drop.documents.push_back(folder + "/" + n);
    program.Deliver(drop);
  }
  int Layers() const { return countqueue(&doc->members); }
  static std::vector<short> Sides(Rect r) { return {r.top, r.left, r.bottom, r.right}; }

  std::string folder =
      (std::filesystem::canonical(ScratchRoot()) / ("jot-drop-" + std::to_string(::getpid()))).string();
  Program program;
  canvas* doc = nullptr;
};

TEST_F(FileDropProgram, TwoPicturesLetGoOverThePageBecomeCentredLayersEachUndoneInOneStep) {
  int const before = Layers();
  Drop({"wide.png", "small.png"}, program.ScreenPoint(150, 80));
  EXPECT_EQ(canvas::main_buffer, doc) << "no window of their own";
  ASSERT_EQ(Layers(), before + 2);
  auto* first = static_cast<cruiser*>(doc->members.prev->prev);
  auto* second = static_cast<cruiser*>(doc->members.prev);
  EXPECT_EQ(Sides(first->bounds), (std::vector<short>{70, 135, 90, 165}));
  EXPECT_EQ(Sides(second->bounds), (std::vector<short>{77, 145, 83, 155}));
  EXPECT_EQ(doc->current_layer, second) << "the last on top and selected";
  EXPECT_TRUE(second->selected);
  EXPECT_FALSE(first->selected);
  EXPECT_EQ(CToolSelector::CurrentTool(), 2) << "the layer adjuster";
  auto* pixels = static_cast<layer*>(second);
  EXPECT_EQ(pixels->color_db->GetPixel(short(pixels->bounds.top - pixels->origin_v),
                                       short(pixels->bounds.left - pixels->origin_h)),
            0x000000FFu)
      << "the picture's pixels, opaque";
  undo(false);
  EXPECT_EQ(Layers(), before + 1);
  undo(false);
  EXPECT_EQ(Layers(), before);
}

TEST_F(FileDropProgram, ANativeDocumentLetGoOverThePageOpensAsAPage) {
  // The page saved as a native document with one layer, then given a second.
  CMDParams params(0, 0, true);
  ASSERT_EQ(execute_command("MenuLayers|New_Layer", params), CommandStatus::ran);
  program.Settle();
  std::string const native = folder + "/Study.rif";
  program.context.dialogs->script().push(
      platform::DialogAnswer::hit(platform::kFileDialogChoose).type(platform::kFileDialogPath, native));
  ASSERT_EQ(execute_command("MenuFile|Save_As", params), CommandStatus::ran);
  program.Settle();
  ASSERT_TRUE(std::filesystem::exists(native));
  ASSERT_EQ(execute_command("MenuLayers|New_Layer", params), CommandStatus::ran);
  program.Settle();
  ASSERT_EQ(Layers(), 2);

  // The page it was let go over makes way for it (it is closed: `doc` is gone).
  Drop({"Study.rif"}, program.ScreenPoint(150, 80));
  canvas* opened = canvas::main_buffer;
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(countqueue(&opened->members), 1)
      << "the saved page with its one layer, not a layer laid on the page";
  EXPECT_EQ(CToolSelector::CurrentTool(), 1) << "the tool stays";
  doc = nullptr;
}

TEST_F(FileDropProgram, ThePageShowsAFrameWhileFilesAreDraggedOverIt) {
  auto report = [&](std::uint32_t phase, std::vector<std::string> const& names, platform::Point at) {
    std::vector<std::string> files;
    for (std::string const& n : names) files.push_back(folder + "/" + n);
    program.Deliver(platform::dragReport(phase, files, at));
  };
  platform::Point const page = program.ScreenPoint(150, 80);
  platform::Point const palette{40, 150};  // the brushes palette, left of the page
  platform::Surface const before = program.Screen();

  report(platform::kDragEntered, {"wide.png", "small.png"}, palette);
  report(platform::kDragMoved, {"wide.png", "small.png"}, palette);
  EXPECT_EQ(drag_highlighted_area(), nullptr) << "over a palette: no frame";
  report(platform::kDragMoved, {"wide.png", "small.png"}, page);
  EXPECT_EQ(drag_highlighted_area(), program.Area());
  referencescreens::ExpectLikeReference(program.Screen(), "file-drag-over-page.png", 2);
  report(platform::kDragMoved, {"wide.png", "small.png"}, palette);
  EXPECT_EQ(drag_highlighted_area(), nullptr) << "off the page again";
  EXPECT_EQ(platform::countDifferingPixels(before, program.Screen(), 0), 0u) << "the frame drawn away";
  report(platform::kDragMoved, {"wide.png", "small.png"}, page);
  report(platform::kDragLeft, {"wide.png", "small.png"}, page);
  EXPECT_EQ(drag_highlighted_area(), nullptr) << "the drag went away";

  // A drop ends the drag and its frame.
  report(platform::kDragEntered, {"small.png"}, page);
  report(platform::kDragMoved, {"small.png"}, page);
  ASSERT_EQ(drag_highlighted_area(), program.Area());
  Drop({"small.png"}, page);
  EXPECT_EQ(drag_highlighted_area(), nullptr);

  // Something that is not a file is never framed.
  report(platform::kDragEntered, {"small.png", "no such file"}, page);
  report(platform::kDragMoved, {"small.png", "no such file"}, page);
  EXPECT_EQ(drag_highlighted_area(), nullptr);
  report(platform::kDragLeft, {}, page);
}

TEST_F(FileDropProgram, AFileNoReaderTakesIsReportedAndAddsNothing) {
  AlertRecorder alerts;
  AlertPresenter* const shownBefore = GetAlertPresenter();
  SetAlertPresenter(&alerts);
  int const before = Layers();
  Drop({"note.png"}, program.ScreenPoint(150, 80));
  SetAlertPresenter(shownBefore);
  EXPECT_EQ(Layers(), before);
  EXPECT_EQ(canvas::main_buffer, doc);
  EXPECT_EQ(alerts.shown.size(), 1u) << "note.png: not opened";
}

TEST_F(FileDropProgram, APaletteTakesNothingDroppedOnIt) {
  AlertRecorder alerts;
  AlertPresenter* const shownBefore = GetAlertPresenter();
  SetAlertPresenter(&alerts);
  int const before = Layers();
  Drop({"wide.png"}, platform::Point{40, 150});  // the brushes palette, left of the page
  SetAlertPresenter(shownBefore);
  EXPECT_EQ(Layers(), before);
  EXPECT_EQ(canvas::main_buffer, doc) << "nothing opened either";
  EXPECT_TRUE(alerts.shown.empty());
}

}  // namespace
