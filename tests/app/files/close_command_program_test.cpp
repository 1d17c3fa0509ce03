// File ▸ Close in the program started in process: Control-W closes the current document's window,
// asking first when it has changes, and the close goes into the recording running; the close box
// of a window behind names the document it closes before the close.
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "app/files/FileCommands.h"
#include "app/files/FileTokens.h"
#include "docwindow/DocWindowHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "docwindow/DocWindow.h"
#include "docwindow/Documents.h"
#include "docwindow/view/MacEditArea.h"
#include "docwindow/view/TsryEditArea.h"
#include "documents/opening/ReadFile.h"
#include "picture/model/Canvas.h"
#include "scripting/script_stream_support.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"
#include "platform/dialogs/FileDialog.h"
#include "resources/ResourceIds.h"
#include "scripting/sessions/SessionChannel.h"

namespace {

using namespace inprocess;
using picturetest::Bytes;
using platform::DialogAnswer;

constexpr int kDiscard = 1, kCancel = 2, kSave = 3;  // the buttons of the unsaved-changes question
const Bytes kCloseToken57{0, 57, 0, 0, 0, 0, 0, 8};

class CloseCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
    quitRequests = 0;
  }
  platform::DialogHost& Dialogs() { return *program.context.dialogs; }
  std::size_t Questions() {
    std::size_t asked = 0;
    for (const platform::DialogRecord& r : Dialogs().recorder().records())
      asked += r.templateId == resources::kAlrtUnsavedChanges;
    return asked;
  }
  void PaintTheSCurve() { program.Stroke(StrokeEvents(program, strokepath::Path(), false)); }
  void ControlW() { program.Key('w', platform::kControl); }
  // A picture file opened in a window of its own, in front of the start-up page.
  canvas* OpenPicture(const std::string& name) {
    const std::string path = program.home.root() + "/" + name;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 40, 30);
    EXPECT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
    EXPECT_TRUE(open_file(TKVStringUTF8(path), false, false, false));
    program.Settle();
    return canvas::main_buffer;
  }

  Program program;
  // The last window closed asks the program to quit; counted here, so that the recording made
  // before stays open to be read.
  static inline int quitRequests = 0;
  ScopedHook<void (*)()> lastClosed_{docwindow_hooks().last_window_closed, [] { ++quitRequests; }};
};

TEST_F(CloseCommand, AnUnchangedPageClosesWithoutAskingAndTheCloseIsRecorded) {
  SessionChannelPtr recording = open_memory_writer(true);
  ControlW();
  EXPECT_EQ(Questions(), 0u);
  EXPECT_TRUE(open_documents().empty());
  EXPECT_EQ(picturetest::bytes_of(*recording), kCloseToken57);
  EXPECT_EQ(quitRequests, 1) << "the last window closed: the program quits, as with the close box";
}

TEST_F(CloseCommand, AChangedPageAsksCancelKeepsItAndRecordsNothingDiscardCloses) {
  PaintTheSCurve();
  canvas* page = canvas::main_buffer;
  SessionChannelPtr recording = open_memory_writer(true);
  Dialogs().script().push(DialogAnswer::hit(kCancel, resources::kAlrtUnsavedChanges));
  ControlW();
  EXPECT_EQ(Questions(), 1u);
  EXPECT_EQ(canvas::main_buffer, page);
  EXPECT_NE(page->edit_area, nullptr);
  EXPECT_TRUE(picturetest::bytes_of(*recording).empty()) << "a close refused is not recorded";
  EXPECT_EQ(quitRequests, 0);

  Dialogs().script().push(DialogAnswer::hit(kDiscard, resources::kAlrtUnsavedChanges));
  ControlW();
  EXPECT_EQ(Questions(), 2u);
  EXPECT_TRUE(open_documents().empty());
  EXPECT_EQ(picturetest::bytes_of(*recording), kCloseToken57);
}

// Save at the question: the page has no file yet, so the save dialog asks for one; the page is
// written there, the save and the close are recorded, and the window goes. Cancelling that save
// dialog keeps the window and its changes.
TEST_F(CloseCommand, SaveAtTheQuestionWritesThePageBeforeItCloses) {
  PaintTheSCurve();
  canvas* page = canvas::main_buffer;
  const std::string path = program.home.root() + "/Study.rif";
  Dialogs().script().push(DialogAnswer::hit(kSave, resources::kAlrtUnsavedChanges));
  Dialogs().script().push(DialogAnswer::hit(platform::kFileDialogCancel));
  ControlW();
  EXPECT_EQ(Questions(), 1u);
  EXPECT_EQ(canvas::main_buffer, page) << "no file chosen: the page stays";
  EXPECT_TRUE(bool(page->changed));
  EXPECT_FALSE(std::filesystem::exists(path));

  SessionChannelPtr recording = open_memory_writer(true);
  Dialogs().script().push(DialogAnswer::hit(kSave, resources::kAlrtUnsavedChanges));
  Dialogs().script().push(
      DialogAnswer::hit(platform::kFileDialogChoose).type(platform::kFileDialogPath, path));
  ControlW();
  EXPECT_EQ(Questions(), 2u);
  EXPECT_TRUE(Dialogs().script().empty());
  EXPECT_TRUE(open_documents().empty());
  std::ifstream in(path, std::ios::binary);
  char magic[4] = {};
  in.read(magic, 4);
  EXPECT_EQ(std::string(magic, 4), std::string("\0\x02\x20\0", 4)) << "the native file";
  const Bytes bytes = picturetest::bytes_of(*recording);
  ASSERT_GT(bytes.size(), 8u);
  EXPECT_EQ((bytes[0] << 8) | bytes[1], 141) << "save_as first";
  EXPECT_EQ(Bytes(bytes.end() - 8, bytes.end()), kCloseToken57);
}

TEST_F(CloseCommand, ClosingTheFrontDocumentLeavesThePageCurrentAndTheProgramRunning) {
  canvas* page = canvas::main_buffer;
  canvas* picture = OpenPicture("Study.png");
  ASSERT_NE(picture, page);
  SessionChannelPtr recording = open_memory_writer(true);
  ControlW();
  EXPECT_EQ(open_documents().size(), 1u);
  EXPECT_EQ(canvas::main_buffer, page);
  EXPECT_EQ(quitRequests, 0);
  EXPECT_EQ(picturetest::bytes_of(*recording), kCloseToken57) << "the current document needs no name";
}

// A window behind is not the current document's: its close names the document first (token 59),
// so that a script closes that one and not the one in front.
TEST_F(CloseCommand, TheCloseBoxOfAWindowBehindRecordsItsNameBeforeTheClose) {
  canvas* page = canvas::main_buffer;
  const std::string pageName = page->getFileName().ToUTF8();
  canvas* picture = OpenPicture("Study.png");
  ASSERT_NE(picture, page);
  auto* behind = TsryMacDocWindow::FromWindow(page->edit_area->GetWindow());
  ASSERT_FALSE(page->edit_area->IsCurrent());
  SessionChannelPtr recording = open_memory_writer(true);
  behind->OnClose();
  program.Settle();
  EXPECT_EQ(canvas::main_buffer, picture);
  EXPECT_EQ(open_documents().size(), 1u);
  const Bytes bytes = picturetest::bytes_of(*recording);
  ASSERT_GT(bytes.size(), 16u);
  EXPECT_EQ((bytes[0] << 8) | bytes[1], 59);
  EXPECT_EQ(bytes[8], pageName.size());
  EXPECT_EQ(std::string(bytes.begin() + 9, bytes.begin() + 9 + long(pageName.size())), pageName);
  EXPECT_EQ(Bytes(bytes.end() - 8, bytes.end()), kCloseToken57);
}

// A played "close" goes through the same command: the current document closes, asking first when
// it has changes, and the close is recorded again.
TEST_F(CloseCommand, APlayedCloseAsksForAChangedDocument) {
  PaintTheSCurve();
  auto line = open_memory_writer(false);
  ASSERT_TRUE(picturetest::parse_script_line(line.get(), "close"));
  const Bytes played = picturetest::bytes_of(*line);
  Dialogs().script().push(DialogAnswer::hit(kCancel, resources::kAlrtUnsavedChanges));
  EXPECT_TRUE(picturetest::run_stream(played, kHandlerPlayBack));
  EXPECT_EQ(Questions(), 1u);
  EXPECT_EQ(open_documents().size(), 1u);
  SessionChannelPtr recording = open_memory_writer(true);
  Dialogs().script().push(DialogAnswer::hit(kDiscard, resources::kAlrtUnsavedChanges));
  EXPECT_TRUE(picturetest::run_stream(played, kHandlerPlayBack));
  EXPECT_TRUE(open_documents().empty());
  EXPECT_EQ(picturetest::bytes_of(*recording), kCloseToken57);
  EXPECT_EQ(quitRequests, 0) << "a script's close leaves the program running";
}

}  // namespace
