// The per-frame movie commands from their menus, headless with scripted answers: Set Grain
// Position (dialog 172), the grain's motion from frame to frame, and Make Nozzle From Movie's grid.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "RecordedDialogs.h"
#include "ScratchRoot.h"
#include "app/files/GrainPositionDialog.h"
#include "app/files/MovieGrain.h"
#include "app/files/MovieNozzle.h"
#include "app/files/MovieStrokePieces.h"
#include "app/menus/CommandsTable.h"
#include "documents/FrameNavigation.h"
#include "documents/FrameSheets.h"
#include "documents/FrameStack.h"
#include "materials/papers/PaperGrain.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoFrame.h"
#include "picture/picture_test_support.h"
#include "selection/marquee/MarqueeEdges.h"

namespace {

namespace fs = std::filesystem;
// Item numbers in the grain position dialog: the two buttons, the three motion choices and the two
// advance fields.
constexpr int kOk = 1, kCancel = 2, kFixed = 3, kRandom = 4, kAdvancing = 5, kColumnField = 6, kRowField = 7;

TEST(MovieNozzleGrid, TheGridIsTheMostNearlySquareThatHoldsEveryFrame) {
  struct Case {
    int frames, rows, columns;
  };
  // Spare cells are allowed: 7 frames take 2 × 4 with one left over, and 13 take 3 × 5 rather than
  // 4 × 4. No case has more rows than columns, and no frames still give a grid of one cell.
  const Case cases[] = {{1, 1, 1}, {2, 1, 2}, {3, 2, 2},  {4, 2, 2},  {5, 2, 3},
                        {7, 2, 4}, {9, 3, 3}, {12, 3, 4}, {13, 3, 5}, {0, 1, 1}};
  for (const Case& c : cases) {
    const NozzleGrid grid = movie_nozzle_grid(c.frames);
    EXPECT_EQ(grid.rows, c.rows) << c.frames;
    EXPECT_EQ(grid.columns, c.columns) << c.frames;
  }
}

TEST(FrameGrain, EachMotionTypeMovesTheGrainAsItSays) {
  // A copy and not a reference, because the test overwrites the shared state and puts this back at
  // the end. The paper's size is kept the same way.
  const FrameGrainState kept = frame_grain_state();
  const short rows = grain_nrows, columns = grain_ncols;
  grain_nrows = 64;
  grain_ncols = 128;
  // Advancing with the stored advances: frame k is made with the grain 3k columns along.
  frame_grain_state() = FrameGrainState{};
  frame_grain_state().frame_grain_motion_type = kGrainAdvancing;
  // Starts away from 0, so the check after the reset proves that the reset moved the grain.
  grain_col_org = 17;
  reset_frame_grain();
  EXPECT_EQ(grain_col_org, 0) << "the first frame at the origin";
  for (short k = 1; k <= 4; ++k) {
    advance_frame_grain();
    // The advance of 3 columns comes from a default FrameGrainState, whose row advance is 0. Four
    // steps reach 12, well inside the 128 columns, so wrapping plays no part.
    EXPECT_EQ(grain_col_org, 3 * k);
    EXPECT_EQ(grain_row_org, 0);
  }
  // Fixed leaves it; random stays within the paper.
  frame_grain_state().frame_grain_motion_type = kGrainFixed;
  advance_frame_grain();
  // Still the 3 × 4 = 12 columns reached by the last advance.
  EXPECT_EQ(grain_col_org, 12);
  frame_grain_state().frame_grain_motion_type = kGrainRandom;
  // Repeated because a single random position could fall inside the paper by chance; the bounds
  // are the 64 rows and 128 columns set above.
  for (int i = 0; i < 50; ++i) {
    advance_frame_grain();
    EXPECT_GE(grain_row_org, 0);
    EXPECT_LT(grain_row_org, 64);
    EXPECT_GE(grain_col_org, 0);
    EXPECT_LT(grain_col_org, 128);
  }
  reset_frame_grain();
  frame_grain_state() = kept;
  grain_nrows = rows;
  grain_ncols = columns;
}

class MovieOperations : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
    ASSERT_TRUE(init_undo_vector(8));
    dir_ = ScratchRoot() / ("jot_movie_ops_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    saved_host_ = platform::DialogHost::current();
    platform::DialogHost::setCurrent(&dialogs.host);
    // The grain state is shared by the program and the tests here change it, so TearDown puts this
    // copy back.
    kept_grain_ = frame_grain_state();
    movie_auto_drop = 0;
  }
  // `frames` frames of height × width, frame k filled with 0xFF000000 + k + 1.
  void MakeMovie(long frames, short height, short width) {
    doc_ = picturetest::make_document(height, width, 0xFF000000);
    const unsigned char name[] = "\004take";
    ASSERT_TRUE(make_multiframe_file(name, dir_.string(), height, width, kFrameDepth32, 0));
    mf_ = open_multiframe_file(name, dir_.string(), true, 2, 0);
    ASSERT_NE(mf_, nullptr);
    set_frame_stack(doc_, mf_);
    ASSERT_TRUE(alloc_sheets(mf_));
    init_sheets(mf_, doc_);
    // The movie is made without frames. Each one is painted on doc_, stored at its index, and then
    // counted.
    for (long f = 0; f < frames; ++f) {
      for (int v = 0; v < height; ++v)
        for (int h = 0; h < width; ++h)
          picturetest::set_pixel(doc_, kColourPlane, v, h, 0xFF000000u + std::uint32_t(f + 1));
      ASSERT_TRUE(store_frame_to_file(mf_, f, doc_));
      ASSERT_TRUE(increment_number_of_frames(mf_));
    }
    canvas::main_buffer = doc_;
    frame_chan = mf_;
  }
  void TearDown() override {
    // doc_ is still null when a test ends before MakeMovie, for instance after a failed check in
    // SetUp.
    if (doc_) {
      end_frame_access(doc_);
      cleanup_edges(doc_);
      delete doc_;
    }
    canvas::main_buffer = nullptr;
    frame_chan = nullptr;
    movie_auto_drop = 1;
    frame_grain_state() = kept_grain_;
    platform::DialogHost::setCurrent(saved_host_);
    release_undo_vector();
    fs::remove_all(dir_);
  }
  void Run(const char* key) {
    // Expects the command to run even where it then has nothing to make, so it does not suit
    // commands expected to be disabled.
    CMDParams params(0, 0, true);
    EXPECT_EQ(execute_command(key, params), CommandStatus::ran) << key;
  }

  RecordedDialogs dialogs;
  fs::path dir_;
  canvas* doc_ = nullptr;
  multiframe_file* mf_ = nullptr;
  platform::DialogHost* saved_host_ = nullptr;
  FrameGrainState kept_grain_;
};

TEST_F(MovieOperations, SetGrainPositionShowsTheAdvancesOnlyWhileAdvancing) {
  MakeMovie(2, 2, 2);
  frame_grain_state() = FrameGrainState{};
  // The values 5 and 2 differ from the defaults 3 and 0, so the text read later can only be right
  // if the dialog was filled from the state.
  frame_grain_state().grain_col_frame_advance = 5;
  frame_grain_state().grain_row_frame_advance = 2;
  bool hiddenAtFirst = false, shownWhenChosen = false;
  std::string column;
  platform::DialogAnswer answer;
  answer.templateId = kGrainPositionDialog;
  // The looks and hits play in the order they are added. This one sees the dialog before a choice
  // is made, the next one after Advancing is pressed, and the last types into fields that are
  // visible by then.
  answer.thenLook(
      [&](platform::Dialog& d) { hiddenAtFirst = d.itemHidden(kColumnField) && d.itemHidden(12); });
  answer.thenHit(kAdvancing);
  answer.thenLook([&](platform::Dialog& d) {
    shownWhenChosen = !d.itemHidden(kColumnField) && !d.itemHidden(12);
    column = d.itemText(kColumnField);
  });
  answer.thenLook([](platform::Dialog& d) {
    d.setItemText(kColumnField, "7");
    d.setItemText(kRowField, "1");
  });
  answer.thenHit(kOk);
  dialogs.host.script().push(std::move(answer));
  Run("MenuMovie|Set_Grain_Position");
  EXPECT_TRUE(hiddenAtFirst);
  EXPECT_TRUE(shownWhenChosen);
  EXPECT_EQ(column, "5") << "filled from the stored advance";
  EXPECT_EQ(frame_grain_state().frame_grain_motion_type, kGrainAdvancing);
  EXPECT_EQ(frame_grain_state().grain_col_frame_advance, 7);
  EXPECT_EQ(frame_grain_state().grain_row_frame_advance, 1);
  // An empty script shows that the dialog really came up and used the answer.
  EXPECT_TRUE(dialogs.host.script().empty());
}

TEST_F(MovieOperations, SetGrainPositionCancelChangesNothingAndOkKeepsHiddenAdvances) {
  MakeMovie(2, 2, 2);
  frame_grain_state() = FrameGrainState{};
  frame_grain_state().frame_grain_motion_type = kGrainAdvancing;
  // Both a new motion type and a new advance are entered before Cancel, so the checks below would
  // notice either one being kept. The advance stays at its default of 3.
  dialogs.host.script().push(std::move(
      platform::DialogAnswer::hit(kFixed, kGrainPositionDialog).type(kColumnField, "9").thenHit(kCancel)));
  Run("MenuMovie|Set_Grain_Position");
  EXPECT_EQ(frame_grain_state().frame_grain_motion_type, kGrainAdvancing);
  EXPECT_EQ(frame_grain_state().grain_col_frame_advance, 3);
  // Random chosen: the hidden fields keep the numbers they showed.
  dialogs.host.script().push(
      std::move(platform::DialogAnswer::hit(kRandom, kGrainPositionDialog).thenHit(kOk)));
  Run("MenuMovie|Set_Grain_Position");
  EXPECT_EQ(frame_grain_state().frame_grain_motion_type, kGrainRandom);
  EXPECT_EQ(frame_grain_state().grain_col_frame_advance, 3);
  EXPECT_EQ(frame_grain_state().grain_row_frame_advance, 0);
}

TEST_F(MovieOperations, MakeNozzleLaysSevenFramesOutInATwoByFourGridWithItsNote) {
  MakeMovie(7, 40, 30);
  canvas* nozzle = movie_nozzle_document(mf_, 72);
  ASSERT_NE(nozzle, doc_);
  ASSERT_NE(nozzle, nullptr);
  // Seven frames go into 2 rows of 4: 2 × 40 = 80 high and 4 × 30 = 120 wide.
  EXPECT_EQ(nozzle->height, 80);
  EXPECT_EQ(nozzle->width, 120);
  for (int i = 0; i < 8; ++i) {
    // Frames run along a row before going down. Index 5 is row 1, column 1, so its cell starts at
    // 40 down and 30 across.
    const int v = (i / 4) * 40, h = (i % 4) * 30;
    // The eighth cell has no frame and is expected to be opaque black, although the paper colour
    // checked below is white.
    const std::uint32_t want = i < 7 ? 0xFF000000u + std::uint32_t(i + 1) : 0xFF000000u;
    // Opposite corners of a cell, so a frame that is shifted or cut short shows up at one of them.
    for (auto [dv, dh] : {std::pair{0, 0}, std::pair{39, 29}})
      EXPECT_EQ(picturetest::get_pixel(nozzle, kColourPlane, v + dv, h + dh), want) << "cell " << i;
  }
  ASSERT_NE(nozzle->note, nullptr);
  // The note is a Pascal string: byte 0 holds the length and the text starts at byte 1, so it is
  // read with a length and not up to a zero.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(nozzle->note + 1), nozzle->note[0]),
            "image hose 7 items (height 40, width 30)");
  EXPECT_EQ(nozzle->paper_color, 0xFFFFFFFFu);
  EXPECT_TRUE(nozzle->changed);
  // The nozzle is a separate document that TearDown knows nothing about, so the test disposes of
  // it here.
  nozzle->Dispose();
}

TEST_F(MovieOperations, MakeNozzleMakesNothingTooLargeOrWithoutAMovie) {
  // 2 frames of 8192 columns: a grid 16384 wide.
  MakeMovie(2, 1, 8192);
  // Two frames go side by side in a 1 × 2 grid, and 2 × 8192 = 16384 columns is refused with a
  // null result. The menu row below still counts as run and leaves the current document in place.
  EXPECT_EQ(movie_nozzle_document(mf_, 72), nullptr);
  Run("MenuOther|Make_Nozzle_From_Movie");
  EXPECT_EQ(canvas::main_buffer, doc_) << "no document opened";
  EXPECT_EQ(movie_nozzle_document(nullptr, 72), nullptr);
}

}  // namespace

namespace {

TEST(StrokePieces, TheStrokeGrowsOverTheFramesInOverlappingPieces) {
  struct Case {
    long points, frames;
    std::vector<StrokePiece> pieces;  // [first, end)
  };
  // Neighbouring pieces share four points: 23 to 26, 47 to 50 and 71 to 74. The lengths 27 + 28 +
  // 28 + 29 make 112, which is the 100 points plus three overlaps of 4. A single frame takes the
  // whole stroke, and no points or no frames give no pieces.
  const Case cases[] = {
      {100, 4, {{0, 27}, {23, 51}, {47, 75}, {71, 100}}},
      {100, 1, {{0, 100}}},
      {0, 4, {}},
      {100, 0, {}},
  };
  for (const Case& c : cases) {
    const std::vector<StrokePiece> got = stroke_pieces(c.points, c.frames, kStrokeMovieOverlap);
    // Stops the test when the sizes differ, because the loop below indexes the expected pieces by
    // the size of the result.
    ASSERT_EQ(got.size(), c.pieces.size()) << c.points << " over " << c.frames;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].first, c.pieces[i].first) << c.points << " over " << c.frames << ", piece " << i;
      EXPECT_EQ(got[i].end, c.pieces[i].end) << c.points << " over " << c.frames << ", piece " << i;
    }
  }
}

}  // namespace
