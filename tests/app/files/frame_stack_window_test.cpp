// The frame stack window of a five-slot movie, headless: its look on frame 3 with tracing paper
// (thumbnails with their shadows, the marker, "---" past the last frame), after Page Up past the
// end and after a thumbnail click; which clicks move nothing; and playback, which shows frame i
// at its tick after each pass's start and stops on Escape, on the stop button, and when no frame
// can be read.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "RecordedDialogs.h"
#include "ReferenceScreens.h"
#include "ScratchRoot.h"
#include "app/base/ShellGlobals.h"
#include "app/files/FrameMovie.h"
#include "app/files/FrameStackWindow.h"
#include "base/Clock.h"
#include "documents/DocumentsHooks.h"
#include "documents/FrameEdits.h"
#include "documents/FrameNavigation.h"
#include "documents/FrameSheets.h"
#include "documents/FrameStack.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoFrame.h"
#include "picture/picture_test_support.h"
#include "palettes/WindowObjects.h"
#include "palettes/layouts/PaletteLayouts.h"
#include "platform/dialogs/Dialog.h"
#include "selection/marquee/MarqueeEdges.h"

namespace {

namespace fs = std::filesystem;

// A tick is a sixtieth of a second, and the result is 60 * frame / fps rounded to the nearest,
// halves up: frame 3 at 40 is 4.5, so 5. Working from the frame number keeps the rounding from
// adding up: frame 40 falls on 60, where steps of 2 ticks would reach 80.
TEST(FrameTicks, FrameIShowsAtItsTickAfterThePassStarts) {
  struct Case {
    long frame;
    int fps;
    std::uint64_t tick;
  } const cases[] = {
      {0, 40, 0},   {1, 40, 2}, {2, 40, 3},  {3, 40, 5}, {4, 40, 6},  {39, 40, 59},
      {40, 40, 60}, {1, 25, 2}, {5, 25, 12}, {1, 1, 60}, {3, 1, 180}, {7, 30, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.frame) + " at " + std::to_string(c.fps));
    EXPECT_EQ(movie_frame_tick(c.frame, c.fps), c.tick);
  }
  // At 40 a second, adding half the rate (20) before the whole-number division does the rounding.
  for (long i = 0; i < 200; ++i) EXPECT_EQ(movie_frame_tick(i, 40), std::uint64_t((60 * i + 20) / 40));
}

// For two to five slots the id is 169 less the count, so more slots mean a lower id; 0 says that
// there is no dialog for the count.
TEST(FrameStackDialogs, OneDialogPerSlotCount) {
  EXPECT_EQ(frame_stack_dialog_id(5), 164);
  EXPECT_EQ(frame_stack_dialog_id(4), 165);
  EXPECT_EQ(frame_stack_dialog_id(3), 166);
  EXPECT_EQ(frame_stack_dialog_id(2), 167);
  EXPECT_EQ(frame_stack_dialog_id(1), 0);
  EXPECT_EQ(frame_stack_dialog_id(6), 0);
}

constexpr short kHeight = 48, kWidth = 64;
constexpr std::uint32_t kFrameColours[] = {0xFFD03030, 0xFF30A040, 0xFF3050D0, 0xFFE0B020};

// Builds a movie of four frames on disk, opens it with five slots and shows frame index 2 in its
// window. The code counts frames from 0 while the window counts from 1, so index 2 reads "3"
// throughout these tests.
class FrameStackWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
    platform::DialogHost::setCurrent(&dialogs.host);
    install_frame_stack_window_hooks();
    make_window_queue();  // the window objects the layout looks through
    ASSERT_TRUE(init_undo_vector(8));
    // The process id keeps test processes running at the same time out of each other's movie
    // files.
    dir_ = ScratchRoot() / ("jot_frame_window_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    movie_auto_drop = 0;
    // Turns the tracing hook on and keeps the old one in the same step, for TearDown to put back.
    kept_tracing_ = std::exchange(picture_hooks().clone_tracing, [] { return true; });
    doc_ = picturetest::make_document(kHeight, kWidth, 0xFFFFFFFF);
    ASSERT_TRUE(make_multiframe_file(kName, dir_.string(), kHeight, kWidth, kFrameDepth32, 0));
    mf_ = open_multiframe_file(kName, dir_.string(), true, 5, 1);
    ASSERT_NE(mf_, nullptr);
    set_frame_stack(doc_, mf_);
    ASSERT_TRUE(alloc_sheets(mf_));
    init_sheets(mf_, doc_);
    for (long f = 0; f < 4; ++f) {
      // Each frame gets its own colour and a white band six rows high, eight rows below the last
      // one: rows 8 to 13 in the first frame, 32 to 37 in the fourth. The bands never overlap, so
      // frames laid over each other can be told apart.
      fill_picture(doc_, kFrameColours[f]);
      // A band of white across each frame, lower frame by frame.
      for (short y = short(8 + 8 * f); y < 14 + 8 * f; ++y)
        for (short x = 0; x < kWidth; ++x) picturetest::set_pixel(doc_, kColourPlane, y, x, 0xFFFFFFFF);
      ASSERT_TRUE(store_frame_to_file(mf_, f, doc_));
      // The count goes up only once the frame is stored, so index f is always the next free place.
      ASSERT_TRUE(increment_number_of_frames(mf_));
    }
    // Calls such as frame_page_up and play_movie are given no movie or picture, so these globals
    // must be set before the window and the navigation are used.
    canvas::main_buffer = doc_;
    frame_chan = mf_;
    goto_frame_unsaved(mf_, 2, false);
    make_frame_stack_window();
    ASSERT_TRUE(frame_stack_window().fs_window);
  }
  void TearDown() override {
    // Ending access closes the window too, which is checked before dispose_frame_stack_window and
    // the reset of the hooks could hide a failure.
    end_frame_access(doc_);
    EXPECT_FALSE(frame_stack_window().fs_window) << "closing the current stack closes its window";
    dispose_frame_stack_window();
    documents_hooks() = DocumentsHooks{};
    cleanup_edges(doc_);
    delete doc_;
    canvas::main_buffer = nullptr;
    frame_chan = nullptr;
    movie_auto_drop = 1;
    picture_hooks().clone_tracing = kept_tracing_;
    release_undo_vector();
    platform::DialogHost::setCurrent(nullptr);
    // The rate, the window's place and the saved layout outlive the window, so they are put back
    // for the next test: 25 frames a second and no remembered place.
    frame_stack_window().FPS_value = 25 << 16;
    frame_stack_window().place_taken = false;
    palettes::palette_layout_state.frame_stack_place.reset();
    fs::remove_all(dir_);
    FcConfigSetCurrent(nullptr);
  }

  platform::Dialog& window() { return *frame_stack_window().fs_window; }
  // Each slot takes three dialog items in a row and its label is the second: slot 2 reads
  // kFirstThumbnailItem + 7.
  std::string label(short slot) { return window().itemText(kFirstThumbnailItem + 3 * slot + 1); }
  // Reads five slots whatever the window has, so it suits only the five-slot dialog.
  std::vector<std::string> labels() {
    std::vector<std::string> all;
    for (short k = 0; k < 5; ++k) all.push_back(label(k));
    return all;
  }
  // A click at the middle of an item, in the window's own coordinates.
  void click(short item, std::uint16_t modifiers = 0) {
    // Item rectangles are relative to the window and the handler is called directly, so no screen
    // offset is added here, unlike for a click posted to the event queue.
    const platform::Rect r = window().itemRect(item);
    platform::Event e;
    e.type = platform::EventType::MouseDown;
    e.where = platform::Point{r.x + r.width / 2, r.y + r.height / 2};
    e.modifiers = modifiers;
    FRA__process_item(frame_stack_window().fs_object.get(), item, e);
  }
  void expect_screen(const char* name) {
    // Windows reach the screen's surface when it is composed, so this must come before the
    // comparison.
    dialogs.backend.screen().compose();
    referencescreens::ExpectLikeReference(dialogs.backend.screen().surface(), name, 24);
  }

  // A string with its length in front: the byte 4, then "take", which is also the file's name in
  // dir_.
  static constexpr unsigned char kName[] = "\004take";
  RecordedDialogs dialogs{640, 240, RecordedDialogs::Texts::WithBundle};
  fs::path dir_;
  canvas* doc_ = nullptr;
  multiframe_file* mf_ = nullptr;
  bool (*kept_tracing_)() = nullptr;
};

TEST_F(FrameStackWindow, ShowsTheSlotsAroundTheCurrentFrame) {
  EXPECT_EQ(window().templateId(), 164);
  EXPECT_EQ(window().itemText(kCurrentFrameItem), "3");
  EXPECT_EQ(window().itemText(kFrameCountItem), "4");
  EXPECT_EQ(labels(), (std::vector<std::string>{"2", "3", "4", "---", "---"}));
  expect_screen("frame-stack-window.png");
}

// The movie has frames 0 to 3. The first step goes from 2 to 3, the second to index 4, a new frame
// past the end. The slots move along so that the current frame stays in the second one, hence "4",
// "5" and three empty slots.
TEST_F(FrameStackWindow, PageUpPastTheEndNumbersTheNewFrame) {
  ASSERT_TRUE(frame_page_up(true));
  ASSERT_TRUE(frame_page_up(true));
  EXPECT_EQ(mf_->current_frame, 4);
  EXPECT_EQ(window().itemText(kCurrentFrameItem), "5");
  EXPECT_EQ(window().itemText(kFrameCountItem), "5") << "the new frame counts while it is shown";
  EXPECT_EQ(labels(), (std::vector<std::string>{"4", "5", "---", "---", "---"}));
  expect_screen("frame-stack-window-new-frame.png");
}

// Going to a frame that already has a slot moves only the marker: the current slot becomes 0 and
// the labels stay as they were.
TEST_F(FrameStackWindow, AThumbnailClickGoesToItsFrame) {
  click(kFirstThumbnailItem);  // slot 0 shows frame 2
  EXPECT_EQ(mf_->current_frame, 1);
  EXPECT_EQ(mf_->current_slot, 0);
  EXPECT_EQ(window().itemText(kCurrentFrameItem), "2");
  EXPECT_EQ(labels(), (std::vector<std::string>{"2", "3", "4", "---", "---"}));
  expect_screen("frame-stack-window-clicked.png");
}

TEST_F(FrameStackWindow, DeletingTheCurrentFrameShowsTheFrameAfterIt) {
  // The arguments are the first index and the number of frames. What was frame 4 moves down to
  // index 2, so the current index stays the same while the picture under it changes.
  ASSERT_TRUE(delete_frames(mf_, 2, 1));  // frame 3, the one shown
  EXPECT_EQ(mf_->header.frame_count, 3u);
  EXPECT_EQ(mf_->current_frame, 2) << "the frame after it, now third";
  EXPECT_EQ(window().itemText(kCurrentFrameItem), "3");
  EXPECT_EQ(window().itemText(kFrameCountItem), "3");
  EXPECT_EQ(labels(), (std::vector<std::string>{"2", "3", "---", "---", "---"}));
  expect_screen("frame-stack-window-deleted.png");
}

TEST_F(FrameStackWindow, ClicksOnTheCurrentOrAMissingFrameMoveNothing) {
  // Slot 2 is left out because it holds frame 4, and a click there would move. The clicks share
  // one movie, so each must leave it as it was for the next to mean anything.
  for (short slot : {1, 3, 4}) {  // the current frame, then two past the last
    SCOPED_TRACE(slot);
    click(short(kFirstThumbnailItem + 3 * slot));
    EXPECT_EQ(mf_->current_frame, 2);
    EXPECT_EQ(mf_->current_slot, 1);
  }
}

// Starts at index 2, and each click goes on from where the last one ended. Stepping back at frame
// 0 stays there, and Stop moves nothing when no movie is playing.
TEST_F(FrameStackWindow, TheButtonsStepAndJumpOnRelease) {
  struct Case {
    short item;
    short frame;  // where the click leaves the movie, one after the other (stepping back from
                  // the new frame stores it: the last frame is then 4)
  } const cases[] = {{kNextFrameItem, 3},  {kNextFrameItem, 4},     {kPreviousFrameItem, 3},
                     {kFirstFrameItem, 0}, {kPreviousFrameItem, 0}, {kLastFrameItem, 4},
                     {kStopItem, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    click(c.item);
    EXPECT_EQ(mf_->current_frame, c.frame);
    EXPECT_EQ(window().itemText(kCurrentFrameItem), std::to_string(c.frame + 1));
    // Neither paging flag may stay set once the click is over.
    EXPECT_FALSE(frame_stack_window().page_up_down || frame_stack_window().page_down_down);
  }
}

// The rate is a fixed-point number with 16 fraction bits, so 25 is held as 25 << 16.
TEST_F(FrameStackWindow, TheSliderSetsTheRateBetweenOneAndForty) {
  const platform::Rect r = window().itemRect(kFpsSliderItem);
  struct Case {
    int x;
    std::int32_t fps;
    // Null marks the case where only the range is checked, as the exact rate depends on where the
    // track lies in the item. That case comes last because it changes the rate the other two
    // expect to find.
    const char* shown;
  } const cases[] = {
      {r.x + 2, 25 << 16, "25"},            // on the title: nothing moves
      {r.x + r.width - 1, 25 << 16, "25"},  // on the value text
      {r.x + r.width / 2, 0, nullptr},      // on the track: within the range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x - r.x);
    platform::Event e;
    e.type = platform::EventType::MouseDown;
    e.where = platform::Point{c.x, r.y + r.height / 2};
    FRA__process_item(frame_stack_window().fs_object.get(), kFpsSliderItem, e);
    const std::int32_t fps = frame_stack_window().FPS_value;
    if (c.shown) {
      EXPECT_EQ(fps, c.fps);
      EXPECT_EQ(fps_report_proc(fps), c.shown);
    } else {
      EXPECT_GT(fps, kLeastFps);
      EXPECT_LT(fps, kMostFps);
    }
  }
  EXPECT_EQ(fps_report_proc(kLeastFps), "1");
  // 0x8000 is half of 1 << 16, so this is 12.5.
  EXPECT_EQ(fps_report_proc((12 << 16) + 0x8000), "13") << "rounded";
}

TEST_F(FrameStackWindow, OtherSlotCountsGetTheirOwnDialog) {
  // The five-slot movie and its window must be closed first. Then the steps of SetUp are repeated
  // on the same file with three slots, and TearDown closes this movie instead.
  end_frame_access(doc_);
  mf_ = open_multiframe_file(kName, dir_.string(), true, 3, 0);
  ASSERT_NE(mf_, nullptr);
  set_frame_stack(doc_, mf_);
  ASSERT_TRUE(alloc_sheets(mf_));
  init_sheets(mf_, doc_);
  frame_chan = mf_;
  goto_frame_unsaved(mf_, 0, false);
  make_frame_stack_window();
  ASSERT_TRUE(frame_stack_window().fs_window);
  EXPECT_EQ(window().templateId(), 166);
  // Nine items common to the dialogs and three for each slot: 18 here.
  EXPECT_EQ(window().itemCount(), 9 + 3 * 3);
  EXPECT_EQ(frame_stack_window().fs_loc, (platform::Point{100, 40})) << "reopened where it closed";
}

TEST_F(FrameStackWindow, ThePaletteLayoutKeepsItsPlace) {
  const platform::Rect c = window().contentBounds();
  // The layout keeps edges in the order top, left, bottom, right, where the window gives a corner
  // and a size.
  const Rect content{short(c.y), short(c.x), short(c.y + c.height), short(c.x + c.width)};
  const Rect packed = palettes::pack_interface_data().frame_stack;
  EXPECT_EQ(std::tie(packed.top, packed.left, packed.bottom, packed.right),
            std::tie(content.top, content.left, content.bottom, content.right))
      << "saved where it stands";
  dispose_frame_stack_window();
  Rect kept{};
  palettes::get_frame_stack_rect(kept);
  EXPECT_EQ(std::tie(kept.top, kept.left, kept.bottom, kept.right),
            std::tie(content.top, content.left, content.bottom, content.right))
      << "and where it closed";
  // With no place taken, it is worked out afresh: first from the layout saved on closing, then,
  // once that is reset, from the default.
  frame_stack_window().place_taken = false;
  init_frame_stack_window_place();
  EXPECT_EQ(frame_stack_window().fs_loc, (platform::Point{content.left, content.top}));
  palettes::palette_layout_state.frame_stack_place.reset();
  init_frame_stack_window_place();
  EXPECT_EQ(frame_stack_window().fs_loc, (platform::Point{100, 40})) << "no layout: 40 down, 100 across";
}

// Playback on a clock that moves only when slept on: the frame each wait ends on, by tick.
class FramePlayback : public FrameStackWindow {
 protected:
  // The base must be set up first, since the callback reads the movie and the event queue.
  // play_movie doesn't return until playback ends, so input can only arrive from inside one of its
  // waits. Testing for the exact count posts it once, and a count of 0 never does.
  void SetUp() override {
    FrameStackWindow::SetUp();
    clock_.onAdvance([this](std::uint64_t ms) {
      shown_.emplace_back(platform::ticksFromMilliseconds(ms) - start_tick_, mf_->current_frame);
      if (stop_after_ && shown_.size() == stop_after_) stop_(dialogs.backend.events());
    });
  }
  void play() {
    // The clock stands still between sleeps, so this is also the tick on which the first pass
    // starts.
    start_tick_ = platform::clock().ticks();
    play_movie();
  }
  void post_escape(platform::EventQueue& events) {
    platform::Event key;
    key.type = platform::EventType::KeyDown;
    key.keyCode = platform::kKeyEscape;
    key.character = 27;
    events.post(key);
  }
  // Events in the queue are in screen coordinates, so the window's content corner is added to the
  // item's. The press needs its release as well, because the buttons act on release.
  void post_stop_click(platform::EventQueue& events, std::uint16_t modifiers) {
    const platform::Rect content = window().contentBounds(), r = window().itemRect(kStopItem);
    platform::Event e;
    e.where = platform::Point{content.x + r.x + 4, content.y + r.y + 4};
    e.modifiers = modifiers;
    e.type = platform::EventType::MouseDown;
    events.post(e);
    e.type = platform::EventType::MouseUp;
    events.post(e);
  }

  platform::FakeClock clock_{1000};
  // Puts clock_ in place of the program's clock while the fixture lives. It is declared after
  // clock_ so that it goes first and the override never refers to a destroyed clock.
  platform::ClockOverride use_{clock_};
  std::uint64_t start_tick_ = 0;
  // For each wait, the ticks since play() and the index of the frame shown meanwhile.
  std::vector<std::pair<std::uint64_t, short>> shown_;
  std::size_t stop_after_ = 0;
  std::function<void(platform::EventQueue&)> stop_;
};

TEST_F(FramePlayback, StepsFramesOnTheirTicksAndEscapeReturnsToTheStart) {
  frame_stack_window().FPS_value = 40 << 16;
  // Two passes of three waits. At 40 a second the frames fall on ticks 2, 3 and 5; the second pass
  // starts at 5, which gives 7, 8 and 10.
  stop_after_ = 6;
  stop_ = [this](platform::EventQueue& events) { post_escape(events); };
  play();
  // Frame 0 of each pass shows at once and the next pass starts when frame 3 has shown: only the
  // later frames wait.
  const std::vector<std::pair<std::uint64_t, short>> expected{{2, 1}, {3, 2}, {5, 3},
                                                              {7, 1}, {8, 2}, {10, 3}};
  EXPECT_EQ(shown_, expected);
  EXPECT_EQ(mf_->current_frame, 2) << "Escape stops on the frame playback started from";
  EXPECT_FALSE(movie_playing);
  // Playback must take the Escape out of the queue, or it would be handled again afterwards.
  EXPECT_EQ(dialogs.backend.events().size(), 0u);
}

TEST_F(FramePlayback, TheStopButtonStopsOnTheStartOrWithOptionOnTheFrameShown) {
  struct Case {
    std::uint16_t modifiers;
    short stops_on;
  } const cases[] = {{0, 2}, {platform::kAlt, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modifiers);
    // Without this the count would start at 1 and never equal stop_after_ in the second case, so
    // no click would be posted. That case also needs the first to have ended on frame 2, where its
    // own playback starts.
    shown_.clear();
    stop_after_ = 1;  // while frame 1 waits for its tick
    stop_ = [&](platform::EventQueue& events) { post_stop_click(events, c.modifiers); };
    play();
    EXPECT_EQ(mf_->current_frame, c.stops_on);
    EXPECT_EQ(window().itemText(kCurrentFrameItem), std::to_string(c.stops_on + 1));
  }
}

TEST_F(FramePlayback, APassThatReadsNoFrameStopsOnTheStartFrame) {
  // If the picture counted as changed, playing would store it first and put a readable frame back
  // into the file that is cut short next.
  doc_->changed = false;  // nothing to store before playing
  fs::resize_file(dir_ / "take", 20);
  // No stop is posted here, so playback has to end by itself after a pass in which no frame could
  // be read.
  play();
  EXPECT_EQ(mf_->current_frame, 2);
  EXPECT_TRUE(shown_.empty()) << "no frame was waited for";
  EXPECT_FALSE(movie_playing);
}

}  // namespace
