// Movie ▸ Apply Script To Movie… headless: the script chosen in the library plays once on every
// frame, each frame stored with what it painted, the grain advancing between frames, and the frame
// shown before comes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "app/files/MovieGrain.h"
#include "app/files/MovieScript.h"
#include "documents/FrameNavigation.h"
#include "documents/FrameSheets.h"
#include "documents/FrameStack.h"
#include "materials/papers/PaperGrain.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoFrame.h"
#include "picture/picture_test_support.h"
#include "scripting/Playback.h"
#include "scripting/Recording.h"
#include "scripting/SessionLibrary.h"
#include "scripting/ScriptSessionHooks.h"
#include "scripting/ScriptingState.h"
#include "scripting/sessions/ScriptFileSession.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/marquee/MarqueeEdges.h"

namespace {

namespace fs = std::filesystem;
constexpr std::uint32_t kMark = 0xFF00FF00u;

// A function-local static, because proc_mark is a plain function with no test object to write to.
// It lives as long as the process, so SetUp clears it before each test.
std::vector<short>& grains_seen() {
  static std::vector<short> seen;
  return seen;
}

// Token 2 marks the top left pixel of the current document and notes the grain's column origin.
bool proc_mark(short mode, session_channel* channel, token_header* header, char**, bool) {
  // The registering call only ties token 2 to this procedure. It returns before the canvas,
  // channel or header is used.
  if (mode == kHandlerRegister) {
    register_token(2, proc_mark, 0x0102);
    return true;
  }
  // The mark goes to whatever canvas::main_buffer points to at that moment, so it lands in a frame
  // only if playback has made that frame's document current.
  picturetest::set_pixel(canvas::main_buffer, kColourPlane, 0, 0, kMark);
  grains_seen().push_back(grain_col_org);
  // The token has to be consumed even though its contents are not used, so that the reader stands
  // at the next one.
  return skip_token(channel, header) == kReadOk;
}

class ApplyScript : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(init_undo_vector(8));
    // The process id keeps test processes running side by side out of each other's folders. Tests
    // in one process share the name, which is why TearDown removes the folder.
    dir_ = ScratchRoot() / ("jot_apply_script_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    grains_seen().clear();
    ScriptSessionHooks h;
    h.has_document = [] { return true; };
    script_session_hooks() = h;
    // The marking handler is added to a copy of the session's own handlers, so the usual tokens
    // keep theirs.
    std::vector<script_handler> handlers(session_script_handlers().begin(), session_script_handlers().end());
    handlers.push_back(proc_mark);
    ASSERT_TRUE(initialize_scripts(handlers));
    const std::string path = (dir_ / "Scripts.jsd").string();
    ASSERT_TRUE(create_script_file(path));
    ASSERT_TRUE(open_session_file(path, true));
    // The script recorded here holds a single token, so one playback calls proc_mark once and adds
    // one entry to grains_seen().
    session_channel* channel = token_start(kStorageScriptFile, kPurposeScript);
    ASSERT_NE(channel, nullptr);
    const std::uint8_t token[] = {0, 2, 0, 0, 0, 0, 0, 8};
    token_put_inner(channel, token, 8, kValueBytes);
    // The index is read while the channel still gives access to its script file. After token_end
    // and the delete it could no longer be reached this way.
    script_ = static_cast<ScriptFileSession*>(channel->script_file)->header_index();
    token_end(channel);
    delete channel;

    movie_auto_drop = 0;
    doc_ = picturetest::make_document(2, 3, 0xFF000000);
    // A length-prefixed name: the octal 4 counts the letters of "take".
    const unsigned char name[] = "\004take";
    ASSERT_TRUE(make_multiframe_file(name, dir_.string(), 2, 3, kFrameDepth32, 0));
    mf_ = open_multiframe_file(name, dir_.string(), true, 2, 0);
    ASSERT_NE(mf_, nullptr);
    set_frame_stack(doc_, mf_);
    ASSERT_TRUE(alloc_sheets(mf_));
    init_sheets(mf_, doc_);
    // Each frame gets its own fill, 0xFF000001 for frame 0 up to 0xFF000003 for frame 2, so a
    // stored pixel tells which frame it came from. The count is raised after each store and ends
    // at 3.
    for (long f = 0; f < 3; ++f) {
      for (int v = 0; v < 2; ++v)
        for (int h = 0; h < 3; ++h)
          picturetest::set_pixel(doc_, kColourPlane, v, h, 0xFF000000u + std::uint32_t(f + 1));
      ASSERT_TRUE(store_frame_to_file(mf_, f, doc_));
      ASSERT_TRUE(increment_number_of_frames(mf_));
    }
    canvas::main_buffer = doc_;
    frame_chan = mf_;
    // The middle frame is shown, so a return to it can't be confused with stopping on the first or
    // the last frame.
    ASSERT_TRUE(frame_goto(1));
  }
  // The frame access and the marquee edges are released while doc_ still exists. The globals are
  // then cleared so that they don't point to the deleted document.
  void TearDown() override {
    end_frame_access(doc_);
    cleanup_edges(doc_);
    delete doc_;
    canvas::main_buffer = nullptr;
    frame_chan = nullptr;
    movie_auto_drop = 1;
    playback_stop(true);
    terminate_scripts();
    kill_all_sessions();
    while (!script_files().empty()) close_script_file(script_files().back());
    release_undo_vector();
    fs::remove_all(dir_);
  }
  // Reads the frame from the file into a throwaway document, so the check sees what was stored and
  // doc_ keeps the frame it shows. main_buffer is set to doc_ again at the end, so it can't be
  // left on the deleted probe.
  std::uint32_t StoredPixel(long frame, int v, int h) {
    canvas* probe = picturetest::make_document(2, 3, 0);
    EXPECT_TRUE(load_frame_from_file(mf_, frame, probe));
    const std::uint32_t pixel = picturetest::get_pixel(probe, kColourPlane, v, h);
    delete probe;
    canvas::main_buffer = doc_;
    return pixel;
  }

  fs::path dir_;
  // These members are built before SetUp changes the globals and destroyed after TearDown, so the
  // changes of one test don't reach the next.
  ScopedRestore<ScriptSessionHooks> hooks_{script_session_hooks()};
  ScopedRestore<ScriptingState> state_{scripting_state()};
  ScopedRestore<PlaybackGlobals> globals_{playback_globals()};
  ScopedRestore<FrameGrainState> grain_{frame_grain_state()};
  short script_ = -1;
  canvas* doc_ = nullptr;
  multiframe_file* mf_ = nullptr;
};

TEST_F(ApplyScript, TheScriptPaintsEveryFrameOnceWithTheGrainAdvancing) {
  // Starting from the default state makes the first grain origin 0, whatever ran earlier.
  frame_grain_state() = FrameGrainState{};
  frame_grain_state().frame_grain_motion_type = kGrainAdvancing;
  playback_globals().save_frames_on_playback = true;
  EXPECT_TRUE(apply_session_to_movie(script_));
  // The length of the list matters as well as its values: three entries for three frames mean that
  // no frame was played twice or skipped.
  EXPECT_EQ(grains_seen(), (std::vector<short>{0, 3, 6})) << "frame k with the grain 3k columns along";
  for (long f = 0; f < 3; ++f) {
    EXPECT_EQ(StoredPixel(f, 0, 0), kMark) << "frame " << f;
    // The corner opposite the mark must keep its fill, for example 0xFF000003 in frame 2. This
    // shows that the script painted on the frame's own picture and not on another frame's.
    EXPECT_EQ(StoredPixel(f, 1, 2), 0xFF000000u + std::uint32_t(f + 1)) << "frame " << f;
  }
  EXPECT_EQ(mf_->header.frame_count, 3u) << "no frame added";
  EXPECT_EQ(mf_->current_frame, 1) << "the frame shown before";
  // The document in memory is checked apart from the frame number: its fill must be that of frame
  // 1, 0xFF000000 + 1 + 1.
  EXPECT_EQ(picturetest::get_pixel(doc_, kColourPlane, 1, 2), 0xFF000002u);
  EXPECT_TRUE(playback_globals().save_frames_on_playback) << "the playback setting comes back";
}

TEST_F(ApplyScript, AScriptThatCannotPlayEndsOnTheFirstFrame) {
  // An index 40 past the one script recorded in SetUp, so there is nothing to play.
  EXPECT_FALSE(apply_session_to_movie(short(script_ + 40)));
  EXPECT_TRUE(grains_seen().empty());
  EXPECT_EQ(StoredPixel(1, 0, 0), 0xFF000002u) << "the frames untouched";
  EXPECT_EQ(mf_->current_frame, 1);
}

TEST_F(ApplyScript, ARectangularSelectionWorksOnEachWholeFrame) {
  // The selection starts as the single top left pixel, so a working rectangle of 2 rows by 3
  // columns afterwards can't be left over from the setup.
  doc_->rectangle_selection = 1;
  doc_->effect_rect = Rect{0, 0, 1, 1};
  EXPECT_TRUE(apply_session_to_movie(script_));
  const Rect r = doc_->effect_rect;
  EXPECT_TRUE(r.top == 0 && r.left == 0 && r.bottom == 2 && r.right == 3)
      << "the working rectangle is the whole frame";
  EXPECT_TRUE(doc_->selected) << "the document is the selected item";
}

}  // namespace
