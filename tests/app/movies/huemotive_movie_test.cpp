// Huemotive Movie headless: the line runs once on every frame of the stack, each frame stored with
// what it made and the progress reaching 4/5 of five frames; the stack ends on the frame shown
// before; a cancelled editor, a line that does not compile or a stop after the first frame leave
// the later frames alone and the stack where it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "app/files/HuemotiveMovie.h"
#include "app/files/MovieGrain.h"
#include "documents/FrameNavigation.h"
#include "documents/FrameSheets.h"
#include "documents/FrameStack.h"
#include "effects/huemotive/HuemotiveHistory.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoFrame.h"
#include "picture/picture_test_support.h"

namespace {

namespace fs = std::filesystem;
constexpr long kFrames = 5;

element E(uint16_t token, int16_t value = 0) {
  element e;
  e.token = token;
  e.value = value;
  return e;
}
constexpr uint16_t kSrcRed = 16;

// The line Editor hands over as the user's answer. SetUp fills it with a line that compiles, and
// the cases that need another one replace it before running.
std::vector<element> answer;
bool Editor(std::vector<element>& line) {
  line = answer;
  return true;
}
bool Cancelled(std::vector<element>&) { return false; }

struct Progress {
  std::vector<float> reports;
  bool stop = false;  // a stop asked at the run's first report, once the first frame is stored
  int started = 0, done = 0;
};
// The hook lambdas capture nothing, so they reach their counts through this one static object. It
// outlives a test, which is why SetUp and the cases below assign a new Progress before they run.
Progress& progress() {
  static Progress p;
  return p;
}

class HuemotiveMovie : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(init_undo_vector(8));
    progress() = Progress{};
    huemotive_history() = HuemotiveHistory{};
    PictureHooks& h = picture_hooks();
    // The title is compared so that a start by another progress bar is not counted as a run over
    // the frames. progress_done gets no title, so its count may include other work and is tested
    // with at least 1.
    h.progress_start = [](const char* title) {
      if (std::string(title) == kHuemotiveMovieProgress) ++progress().started;
    };
    h.progress_report = [](float f) { progress().reports.push_back(f); };
    h.progress_done = [] { ++progress().done; };
    // The frames' own rows report halves and wholes; the run over the frames reports 0 first.
    h.test_abort = [] {
      // Before the first report the list is empty and the answer is no, so the first frame can
      // finish. A stop then takes hold while the latest report is exactly 0.
      const Progress& p = progress();
      return p.stop && !p.reports.empty() && p.reports.back() == 0.0f;
    };
    dir_ = ScratchRoot() / ("jot_huemotive_movie_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    movie_auto_drop = 0;
    doc_ = picturetest::make_document(2, 3, 0xFF000000);
    // A Pascal string: the first byte, 4, is the length of the name that follows.
    const unsigned char name[] = "\004take";
    ASSERT_TRUE(make_multiframe_file(name, dir_.string(), 2, 3, kFrameDepth32, 0));
    mf_ = open_multiframe_file(name, dir_.string(), true, 2, 0);
    ASSERT_NE(mf_, nullptr);
    set_frame_stack(doc_, mf_);
    ASSERT_TRUE(alloc_sheets(mf_));
    init_sheets(mf_, doc_);
    // Frame f is filled with f + 1 in the low bytes and red 0, then stored before the count grows
    // to include it. Setting red to 1 therefore turns frame 2 from 0x000003 into 0xFF0003, and the
    // low byte still tells which frame it was.
    for (long f = 0; f < kFrames; ++f) {
      for (int v = 0; v < 2; ++v)
        for (int h = 0; h < 3; ++h)
          picturetest::set_pixel(doc_, kColourPlane, v, h, 0xFF000000u + std::uint32_t(f + 1));
      ASSERT_TRUE(store_frame_to_file(mf_, f, doc_));
      ASSERT_TRUE(increment_number_of_frames(mf_));
    }
    canvas::main_buffer = doc_;
    frame_chan = mf_;
    // The third of five frames is shown, so a run that ended on the first or the last frame would
    // fail the check of current_frame.
    ASSERT_TRUE(frame_goto(2));
    // source red = 1
    answer = {E(kSrcRed), E(kTokenAssign), E(kTokenConstant, 4096), E(kTokenEnd)};
  }
  void TearDown() override {
    end_frame_access(doc_);
    delete doc_;
    canvas::main_buffer = nullptr;
    frame_chan = nullptr;
    movie_auto_drop = 1;
    release_undo_vector();
    fs::remove_all(dir_);
  }
  // Loads the frame into a separate canvas, so the value comes from the stored movie and not from
  // what doc_ shows. The top byte is masked off, and canvas::main_buffer points to doc_ again on
  // return.
  std::uint32_t StoredPixel(long frame) {
    canvas* probe = picturetest::make_document(2, 3, 0);
    EXPECT_TRUE(load_frame_from_file(mf_, frame, probe));
    const std::uint32_t pixel = picturetest::get_pixel(probe, kColourPlane, 1, 2);
    delete probe;
    canvas::main_buffer = doc_;
    return pixel & 0xFFFFFF;
  }

  fs::path dir_;
  ScopedRestore<PictureHooks> hooks_{picture_hooks()};
  ScopedRestore<FrameGrainState> grain_{frame_grain_state()};
  canvas* doc_ = nullptr;
  multiframe_file* mf_ = nullptr;
};

TEST_F(HuemotiveMovie, EveryFrameRunsOnceAndTheStackEndsWhereItStarted) {
  huemotive_movie(Editor);
  for (long f = 0; f < kFrames; ++f)
    EXPECT_EQ(StoredPixel(f), 0xFF0000u + std::uint32_t(f + 1)) << "frame " << f;
  EXPECT_EQ(mf_->current_frame, 2) << "the frame shown before";
  EXPECT_EQ(mf_->header.frame_count, std::uint32_t(kFrames)) << "no frame added";
  EXPECT_EQ(progress().started, 1);
  EXPECT_GE(progress().done, 1);
  ASSERT_FALSE(progress().reports.empty());
  // Stays at -1 unless a report equals 4/5. Both sides compute 4.0f / 5, so the exact comparison
  // needs no tolerance.
  float last_movie = -1;
  for (float r : progress().reports)
    if (r == 4.0f / 5) last_movie = r;
  EXPECT_EQ(last_movie, 4.0f / 5) << "the progress reaches 4/5";
  EXPECT_EQ(top_undo_frame(doc_), nullptr) << "no undo step: the frames are stored";
  EXPECT_EQ(huemotive_history().n_line_elts, 1);
}

TEST_F(HuemotiveMovie, CancelANonCompilingLineAndAStopLeaveTheLaterFrames) {
  struct Case {
    const char* name;
    bool cancel, compiles;
    bool stop;
    long changed;  // frames changed from the first
  } const cases[] = {
      {"cancelled", true, true, false, 0},
      {"does not compile", false, false, false, 0},
      {"stopped", false, true, true, 1},
  };
  // The cases share one movie that is not rebuilt between them. The two that change nothing must
  // come before the stopped one, which leaves frame 0 with red set.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    progress() = Progress{};
    progress().stop = c.stop;
    // The assignment has neither a value nor an end token, so Editor accepts a line that cannot
    // compile.
    if (!c.compiles) answer = {E(kSrcRed), E(kTokenAssign)};
    else answer = {E(kSrcRed), E(kTokenAssign), E(kTokenConstant, 4096), E(kTokenEnd)};
    huemotive_movie(c.cancel ? Cancelled : Editor);
    for (long f = 0; f < kFrames; ++f) {
      // With changed at 1, frame 0 is expected as 0xFF0001 and frame 1 still as 0x000002.
      const std::uint32_t expected = (f < c.changed ? 0xFF0000u : 0u) + std::uint32_t(f + 1);
      EXPECT_EQ(StoredPixel(f), expected) << "frame " << f;
    }
    EXPECT_EQ(mf_->current_frame, 2);
  }
}

}  // namespace
