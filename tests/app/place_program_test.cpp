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
#include "app/FileCommands.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoRedo.h"
#include "platform/DialogHost.h"
#include "platform/FileDialog.h"

namespace {

using namespace inprocess;

class PlaceProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    // The document open after start-up; the program owns it and the fixture just points to it.
    doc = canvas::main_buffer;
    ASSERT_NE(doc, nullptr);
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/dot.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(kDotPng), sizeof kDotPng);
    // Plain text under a picture's extension, so the refusal has to come from reading the contents
    // and not from the name.
    std::ofstream(folder + "/note.png") << "not a picture";
  }
  void TearDown() override {
    // With an error code, a failed removal does not throw out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  // Queues the answer only; it must come before the do_file_place call that opens the dialog.
  void Choose(const std::string& name) {
    program.context.dialogs->script().push(platform::DialogAnswer::hit(platform::kFileDialogChoose)
                                               .type(platform::kFileDialogPath, folder + "/" + name));
  }
  int Layers() const { return countqueue(&doc->members); }

  // The process id keeps test runs going on at the same time out of each other's folder.
  std::string folder =
      (std::filesystem::canonical(ScratchRoot()) / ("jot-place-" + std::to_string(::getpid()))).string();
  Program program;
  canvas* doc = nullptr;
};

TEST_F(PlaceProgram, ThePictureBecomesACentredReferenceLayer) {
  // Later counts are compared with this one, so the test does not depend on how many layers the
  // document starts with.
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
  // The cast gives null if the current member is not a layer, which the next check catches.
  auto* placed = dynamic_cast<layer*>(doc->current_layer);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->reference_kind, 1);
  ASSERT_NE(placed->reference_source, nullptr);
  EXPECT_EQ(placed->reference_source->width, 3) << "the picture read";
  // Integer division rounds down: in a document 100 wide, the picture 3 wide starts at 97 / 2 =
  // 48, leaving 49 on the right.
  EXPECT_EQ(placed->bounds.left, (doc->width - 3) / 2);
  EXPECT_EQ(placed->bounds.top, (doc->height - placed->reference_source->height) / 2);
  undo(false);
  EXPECT_EQ(Layers(), before) << "one undo step takes it out";
}

}  // namespace
