// Movie ▸ Go To Frame… headless with scripted answers: the field opens on the frame shown, a
// number within the movie goes there, one outside it beeps and keeps the dialog, the arrow keys
// step the number, and Cancel moves nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "RecordedDialogs.h"
#include "ScratchRoot.h"
#include "app/files/GoToFrameDialog.h"
#include "documents/FrameNavigation.h"
#include "documents/FrameSheets.h"
#include "documents/FrameStack.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoFrame.h"
#include "picture/picture_test_support.h"
#include "selection/marquee/MarqueeEdges.h"

namespace {

namespace fs = std::filesystem;
// Builds a four-frame movie in a scratch folder, queues scripted answers on the dialog host, runs
// goto_a_frame against them and then reads the movie's current_frame. The fixture and the command
// meet through the globals canvas::main_buffer and frame_chan, which SetUp fills before a test
// body runs. Numbers in the field count from 1 while current_frame counts from 0, so typing 3
// lands on 2.
constexpr int kOk = 1, kCancel = 2, kFrameField = 3;

class GoToFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
    ASSERT_TRUE(init_undo_vector(8));
    // The process id in the name keeps test processes running side by side out of each other's
    // folder.
    dir_ = ScratchRoot() / ("jot_goto_frame_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    movie_auto_drop = 0;
    doc_ = picturetest::make_document(2, 2, 0xFF000000);
    // A Pascal string: the leading octal 4 is the length of "take".
    const unsigned char name[] = "\004take";
    ASSERT_TRUE(make_multiframe_file(name, dir_.string(), 2, 2, kFrameDepth32, 0));
    mf_ = open_multiframe_file(name, dir_.string(), true, 2, 0);
    ASSERT_NE(mf_, nullptr);
    set_frame_stack(doc_, mf_);
    ASSERT_TRUE(alloc_sheets(mf_));
    init_sheets(mf_, doc_);
    // Each pass stores the same picture at index f and then raises the frame count, so the four
    // frames differ only by their index, 0 to 3.
    for (long f = 0; f < 4; ++f) {
      ASSERT_TRUE(store_frame_to_file(mf_, f, doc_));
      ASSERT_TRUE(increment_number_of_frames(mf_));
    }
    canvas::main_buffer = doc_;
    frame_chan = mf_;
  }
  void TearDown() override {
    end_frame_access(doc_);
    cleanup_edges(doc_);
    delete doc_;
    canvas::main_buffer = nullptr;
    frame_chan = nullptr;
    // Sets a fixed 1, not a saved value, so later tests in this process start from 1.
    movie_auto_drop = 1;
    release_undo_vector();
    fs::remove_all(dir_);
  }
  platform::DialogScript& Answers() { return dialogs.host.script(); }

  RecordedDialogs dialogs;
  fs::path dir_;
  canvas* doc_ = nullptr;
  multiframe_file* mf_ = nullptr;
};

TEST_F(GoToFrame, ANumberWithinTheMovieGoesThere) {
  std::string shown;
  platform::DialogAnswer answer = platform::DialogAnswer::hit(kOk, kGoToFrameDialog);
  // This look sees the field after the typing, hence "3"; in the Cancel test nothing is typed, so
  // it sees the opening number.
  answer.looks.emplace_back(0, [&shown](platform::Dialog& d) { shown = d.itemText(kFrameField); });
  answer.type(kFrameField, "3");
  Answers().push(std::move(answer));
  goto_a_frame(dialogs.host);
  EXPECT_EQ(shown, "3") << "typed over the frame shown";
  EXPECT_EQ(mf_->current_frame, 2);
  EXPECT_EQ(dialogs.shown(kGoToFrameDialog), 1);
}

TEST_F(GoToFrame, TheFieldOpensOnTheFrameShownAndCancelMovesNothing) {
  ASSERT_TRUE(frame_goto(1));
  std::string shown;
  platform::DialogAnswer answer = platform::DialogAnswer::hit(kCancel, kGoToFrameDialog);
  answer.looks.emplace_back(0, [&shown](platform::Dialog& d) { shown = d.itemText(kFrameField); });
  Answers().push(std::move(answer));
  goto_a_frame(dialogs.host);
  EXPECT_EQ(shown, "2");
  EXPECT_EQ(mf_->current_frame, 1);
}

TEST_F(GoToFrame, ANumberOutsideTheMovieBeepsAndTheDialogStays) {
  for (const char* text : {"0", "5", "x"}) {
    SCOPED_TRACE(text);
    const int beeps = dialogs.host.beepCount();
    // The refused OK leaves the dialog running, so the queued Cancel is what ends it.
    Answers().push(std::move(
        platform::DialogAnswer::hit(kOk, kGoToFrameDialog).type(kFrameField, text).thenHit(kCancel)));
    goto_a_frame(dialogs.host);
    EXPECT_EQ(dialogs.host.beepCount(), beeps + 1);
    EXPECT_EQ(mf_->current_frame, 0);
  }
}

TEST_F(GoToFrame, TheArrowKeysStepTheNumberWithinTheMovie) {
  // From frame 4 of 4, Up stays at 4 and Down steps to 3.
  ASSERT_TRUE(frame_goto(3));
  platform::DialogAnswer answer;
  answer.templateId = kGoToFrameDialog;
  answer.thenLook([this](platform::Dialog&) {
    // Up comes first to test the upper limit: if it went on to 5, Down would give 4 and
    // current_frame would end at 3 instead of 2.
    for (std::uint32_t key : {platform::kKeyArrowUp, platform::kKeyArrowDown}) {
      platform::Event e;
      e.type = platform::EventType::KeyDown;
      e.keyCode = key;
      dialogs.backend.inject(e);
    }
  });
  answer.thenHit(kOk);
  Answers().push(std::move(answer));
  goto_a_frame(dialogs.host);
  EXPECT_EQ(mf_->current_frame, 2);
}

TEST_F(GoToFrame, WithoutAMovieNothingOpens) {
  frame_chan = nullptr;
  goto_a_frame(dialogs.host);
  EXPECT_EQ(dialogs.shown(kGoToFrameDialog), 0);
  frame_chan = mf_;
}

}  // namespace
