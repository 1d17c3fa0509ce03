// File > Place in the started program: the chosen picture becomes a reference layer centred on
// the current document, current and undoable, with a "place" step for the recording; cancelling
// or choosing a file that cannot be read changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "DotPng.h"
#include "InProcessProgram.h"
#include "ScratchRoot.h"
#include "app/files/FileCommands.h"
#include "docwindow/DocWindow.h"
#include "docwindow/Documents.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoRedo.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/FileDialog.h"
#include "scripting/script_stream_support.h"

namespace {

using namespace inprocess;

class PlaceProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    doc = canvas::main_buffer;
    ASSERT_NE(doc, nullptr);
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/dot.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(kDotPng), sizeof kDotPng);
    std::ofstream(folder + "/note.png") << "not a picture";
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  void Choose(const std::string& name) {
    program.context.dialogs->script().push(platform::DialogAnswer::hit(platform::kFileDialogChoose)
                                               .type(platform::kFileDialogPath, folder + "/" + name));
  }
  int Layers() const { return countqueue(&doc->members); }

  std::string folder =
      (std::filesystem::canonical(ScratchRoot()) / ("jot-place-" + std::to_string(::getpid()))).string();
  Program program;
  canvas* doc = nullptr;
};

TEST_F(PlaceProgram, ThePictureBecomesACentredReferenceLayer) {
  const int before = Layers();
  program.context.dialogs->script().push(platform::DialogAnswer::hit(platform::kFileDialogCancel));
  EXPECT_FALSE(do_file_place()) << "cancelled";
  Choose("note.png");
  EXPECT_FALSE(do_file_place()) << "not a picture";
  EXPECT_EQ(Layers(), before);
  EXPECT_EQ(canvas::main_buffer, doc);

  Choose("dot.png");
  ASSERT_TRUE(do_file_place());
  program.Settle();
  EXPECT_EQ(canvas::main_buffer, doc) << "placed into the document, no window of its own";
  EXPECT_EQ(Layers(), before + 1);
  auto* placed = dynamic_cast<layer*>(doc->current_layer);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->reference_kind, 1);
  ASSERT_NE(placed->reference_source, nullptr);
  EXPECT_EQ(placed->reference_source->width, 3) << "the picture read";
  EXPECT_EQ(placed->bounds.left, (doc->width - 3) / 2);
  EXPECT_EQ(placed->bounds.top, (doc->height - placed->reference_source->height) / 2);
  undo(false);
  EXPECT_EQ(Layers(), before) << "one undo step takes it out";
}

// The recorded Place played on a fresh document of the same size reads the file again and lays
// the same layer; once the file is gone, playing it places nothing and the script goes on.
TEST_F(PlaceProgram, ARecordedPlacePlaysBackOnAFreshDocument) {
  SessionChannelPtr recording = open_memory_writer(true);
  Choose("dot.png");
  ASSERT_TRUE(do_file_place());
  program.Settle();
  const picturetest::Bytes script = picturetest::bytes_of(*recording);
  recording.reset();
  // Place picks the layer adjuster first, which the recording holds as a step of its own before
  // the place step when another tool was current. Each step: token, time, then its whole length.
  std::size_t at = 0;
  while (at + 8 <= script.size() && script[at + 1] != 179)
    at += std::size_t(script[at + 6]) << 8 | script[at + 7];
  ASSERT_GT(script.size(), at + 68) << "a place step";
  EXPECT_EQ(script[at + 1], 179) << "the place step";
  const picturetest::Bytes step(script.begin() + std::ptrdiff_t(at), script.end());
  const Rect expected = doc->current_layer->bounds;

  canvas* fresh = make_picture(doc->height, doc->width, TKVStringUTF8("fresh"), 0x00FFFFFF, false);
  ASSERT_NE(fresh, nullptr);
  ASSERT_TRUE(make_edit_window(fresh));
  ASSERT_EQ(canvas::main_buffer, fresh);
  SessionChannelPtr again = open_memory_writer(true);
  EXPECT_TRUE(picturetest::run_stream(script, kHandlerPlayBack));
  program.Settle();
  ASSERT_EQ(countqueue(&fresh->members), 1);
  auto* played = dynamic_cast<layer*>(fresh->current_layer);
  ASSERT_NE(played, nullptr);
  EXPECT_EQ(played->reference_kind, 1);
  ASSERT_NE(played->reference_source, nullptr);
  EXPECT_EQ(played->reference_source->width, 3) << "the file read again";
  EXPECT_EQ(played->bounds.left, expected.left);
  EXPECT_EQ(played->bounds.top, expected.top);
  EXPECT_EQ(played->bounds.right, expected.right);
  EXPECT_EQ(played->bounds.bottom, expected.bottom);
  EXPECT_EQ(picturetest::bytes_of(*again), step)
      << "recorded again as it was (the tool is already the adjuster)";
  again.reset();

  std::filesystem::remove(folder + "/dot.png");
  EXPECT_TRUE(picturetest::run_stream(script, kHandlerPlayBack)) << "the script goes on";
  EXPECT_EQ(countqueue(&fresh->members), 1) << "nothing placed";
  fresh->edit_area->GetDocWindow()->CloseFile(false);
}

}  // namespace
