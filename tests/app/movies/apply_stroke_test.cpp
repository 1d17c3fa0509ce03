// Movie ▸ Apply Brush Stroke To Movie headless: each frame of a movie is painted with its piece of
// the kept stroke and stored, the frames read back from the file; without a kept stroke the
// command is greyed and paints nothing. The engine's store marks the pixel of each dab.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "TestHost.h"  // the brush engine tests' host fixture
#include "app/files/MovieGrain.h"
#include "app/files/MovieStroke.h"
#include "app/files/MovieStrokePieces.h"
#include "app/menus/CommandsTable.h"
#include "brushengine/StrokeOutput.h"
#include "brushengine/core/PenProcedures.h"
#include "brushlibrary/BrushVariables.h"
#include "documents/FrameNavigation.h"
#include "documents/FrameSheets.h"
#include "documents/FrameStack.h"
#include "picture/model/Canvas.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/model/UndoFrame.h"
#include "picture/picture_test_support.h"
#include "raster/RIP.h"
#include "selection/marquee/MarqueeEdges.h"
#include "strokes/DrawingTarget.h"
#include "strokes/StrokeBuffer.h"
#include "strokes/StrokeDriver.h"

namespace {

namespace fs = std::filesystem;
// One in 16.16 fixed point, the unit of the stroke's coordinates and pressure.
constexpr std::int32_t kOne = 0x10000;
constexpr std::uint32_t kMark = 0xFF00FF00u;
// The line covers columns 10 to 49 of 60 on the middle one of 5 rows, so it stays clear of the
// page edges. Its 40 points are shared among 4 frames.
constexpr short kHeight = 5, kWidth = 60, kFrames = 4, kPoints = 40, kRow = 2, kStart = 10;
constexpr const char* kKey = "MenuMovie|Apply_Stroke_To_Movie";

// Colours one pixel at the position it is given and ignores the pen's shape, so a marked column
// stands for a dab placed there.
void MarkingStore(void*, Point at, void*, void*, BrushStateRec*) {
  picturetest::set_pixel(canvas::main_buffer, kColourPlane, at.v, at.h, kMark);
}

// The engine with a marking store: a 3 x 3 dab of radius 2, one dab a pixel along a line.
struct Engine : TestHost {
  Engine() {
    bdef.advance = 0.25f;
    bdef.min_advance = 1.0f;
    pen.nrows = pen.ncols = 3;
    pen.row_origin = pen.col_origin = 1;
    // The pen is reached through a chain of pointers into this object: pen_vector to sets, sets[0]
    // to set, its phase to pen_handle, and that to pen. The Engine must therefore stay in place
    // while strokes are painted.
    pen_handle = &pen;
    set.radius = 2 * kOne;
    set.nphases = 1;
    set.phase_pens[0] = &pen_handle;
    sets[0] = &set;
    pen_vector = sets;
    nvector = 1;
    context.draw_extents_timestamp = &timestamp;
    Install();
    // Set after Install, so that nothing done there can replace the marking store.
    set_storeproc(MarkingStore);
  }
  pen_header pen;
  pen_header* pen_handle = nullptr;
  aa_pen set;
  aa_pen* sets[1] = {};
  std::uint32_t timestamp = 0;
};

class ApplyStroke : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    ASSERT_TRUE(init_undo_vector(8));
    dir_ = ScratchRoot() / ("jot_apply_stroke_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    movie_auto_drop = 0;
    ::bdef = BrushDefinition{};
    // The preferences hold addresses of the fixture's own bytes, both 0. prefs_ restores the
    // earlier pointers when the fixture is destroyed.
    painting_preferences().preserve_transparency = &preserve_;
    painting_preferences().pick_up_underlying_color = &pickup_;
    doc_ = picturetest::make_document(kHeight, kWidth, 0xFF000000);
    const unsigned char name[] = "\004take";
    ASSERT_TRUE(make_multiframe_file(name, dir_.string(), kHeight, kWidth, kFrameDepth32, 0));
    mf_ = open_multiframe_file(name, dir_.string(), true, 2, 0);
    ASSERT_NE(mf_, nullptr);
    set_frame_stack(doc_, mf_);
    ASSERT_TRUE(alloc_sheets(mf_));
    init_sheets(mf_, doc_);
    for (long f = 0; f < kFrames; ++f) {
      for (int v = 0; v < kHeight; ++v)
        for (int h = 0; h < kWidth; ++h) picturetest::set_pixel(doc_, kColourPlane, v, h, Ground(f));
      ASSERT_TRUE(store_frame_to_file(mf_, f, doc_));
      ASSERT_TRUE(increment_number_of_frames(mf_));
    }
    canvas::main_buffer = doc_;
    // The engine and main_buffer must name the same document, since MarkingStore paints through
    // main_buffer and not through the picture the engine holds.
    engine_.main_drawing_picture = doc_;
    frame_chan = mf_;
    // Frame 2 of 0 to 3 is neither the first nor the last, so the later check of current_frame
    // proves a real return.
    ASSERT_TRUE(frame_goto(2));
    // The stroke buffer is set up before a stroke is started in it. Each test begins with no
    // points kept, which the greyed case relies on.
    ASSERT_TRUE(init_stroke());
    start_stroke();
  }
  void TearDown() override {
    // The kept points are dropped here because the stroke buffer is global and would otherwise
    // carry the line into the next test.
    start_stroke();
    clear_drawing_buffer();
    end_frame_access(doc_);
    cleanup_edges(doc_);
    delete doc_;
    canvas::main_buffer = nullptr;
    frame_chan = nullptr;
    movie_auto_drop = 1;
    release_undo_vector();
    fs::remove_all(dir_);
  }
  // The fill of a stored frame, different for each one: 0xFF000001 for frame 0 and 0xFF000004 for
  // frame 3. None equals kMark.
  static std::uint32_t Ground(long frame) { return 0xFF000000u + std::uint32_t(frame + 1); }

  // A line along row kRow from column kStart, one point a pixel, kept as the driver keeps it.
  static void KeepLine() {
    // Point i lies at column 10 + i, so i = 39 gives column 49. Positions are multiplied by kOne
    // because the points are in fixed point.
    for (int i = 0; i < kPoints; ++i) {
      BrushSavePnt p;
      p.x = (kStart + i) * kOne;
      p.y = kRow * kOne;
      p.pressure = kOne;
      save_stroke(&p);
    }
    // Centring comes after the last point, since the middle depends on the whole line. The kept
    // coordinates then no longer equal page columns, yet the marks are expected at the original
    // ones.
    center_stroke();
  }

  // The marked pixels of a stored frame, as columns; any other change counts as a fault.
  std::set<int> MarkedColumns(long frame) {
    // The frame is loaded into a separate document, so the file is tested and not the picture in
    // memory, and doc_ is not overwritten.
    canvas* probe = picturetest::make_document(kHeight, kWidth, 0);
    EXPECT_TRUE(load_frame_from_file(mf_, frame, probe));
    std::set<int> marked;
    for (int v = 0; v < kHeight; ++v)
      for (int h = 0; h < kWidth; ++h) {
        const std::uint32_t pixel = picturetest::get_pixel(probe, kColourPlane, v, h);
        if (pixel == kMark) marked.insert(h);
        else EXPECT_EQ(pixel, Ground(frame)) << "frame " << frame << " at " << v << ", " << h;
      }
    delete probe;
    // Later calls paint and load through main_buffer, so it must not stay on the deleted probe.
    canvas::main_buffer = doc_;
    return marked;
  }

  // Declared first and so destroyed last: the engine's pens outlive the members that restore the
  // globals.
  Engine engine_;
  ScopedRestore<BrushDefinition> brush_{::bdef};
  ScopedRestore<FrameGrainState> grain_{frame_grain_state()};
  ScopedRestore<PaintingPreferences> prefs_{painting_preferences()};
  std::uint8_t preserve_ = 0, pickup_ = 0;
  fs::path dir_;
  canvas* doc_ = nullptr;
  multiframe_file* mf_ = nullptr;
};

TEST_F(ApplyStroke, EachFrameIsPaintedWithItsPieceOfTheStroke) {
  // The line must be kept before the command is looked up, because without a stroke it is
  // disabled.
  KeepLine();
  frame_grain_state() = FrameGrainState{};
  EXPECT_TRUE(is_command_enabled(kKey));
  get_handler(kKey)(CMDParams(0, 0, true));
  // The expected split comes from stroke_pieces itself, called with the same overlap. What is
  // tested is that each piece reaches its own frame, not how the pieces are cut.
  const std::vector<StrokePiece> pieces = stroke_pieces(kPoints, kFrames, kStrokeMovieOverlap);
  ASSERT_EQ(pieces.size(), std::size_t(kFrames));
  for (long f = 0; f < kFrames; ++f) {
    std::set<int> want;
    // A piece runs from first up to but not including end. Point indices become columns by adding
    // kStart, so point 0 is expected at column 10.
    for (long i = pieces[std::size_t(f)].first; i < pieces[std::size_t(f)].end; ++i)
      want.insert(int(kStart + i));
    EXPECT_EQ(MarkedColumns(f), want) << "frame " << f;
  }
  EXPECT_EQ(mf_->current_frame, 2) << "the frame shown before comes back";
  // The 40 points span 39 pixels, so the first lies 19.5 to the left of the centre, which is
  // -1277952 in fixed point. Painting must leave the points like this for the stroke to be applied
  // again.
  EXPECT_EQ(stroke_array[0].x, -(kPoints - 1) * kOne / 2) << "the kept stroke stays centred";
  EXPECT_FALSE(stroke_playback);
}

TEST_F(ApplyStroke, WithoutAKeptStrokeItIsGreyedAndPaintsNothing) {
  EXPECT_FALSE(is_command_enabled(kKey));
  // The handler is called although the command is disabled, so it has to refuse by itself and not
  // rely on the menu.
  get_handler(kKey)(CMDParams(0, 0, true));
  EXPECT_FALSE(multiframe_play_stroke(kStrokeMovieOverlap));
  for (long f = 0; f < kFrames; ++f) EXPECT_TRUE(MarkedColumns(f).empty()) << "frame " << f;
  // A kept stroke without a movie: nothing either.
  KeepLine();
  // Only the global is cleared. The file stays open in mf_, so the frames can still be read to
  // show that nothing was painted.
  frame_chan = nullptr;
  EXPECT_FALSE(multiframe_play_stroke(kStrokeMovieOverlap));
  frame_chan = mf_;
  for (long f = 0; f < kFrames; ++f) EXPECT_TRUE(MarkedColumns(f).empty()) << "frame " << f;
}

}  // namespace
