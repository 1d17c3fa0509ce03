// Moving between the frames of a stack: the onion skin's divisors and fills, thumbnails sampled
// from the slots, the five-slot layout before the first frame, what a save stores and counts, the
// four keys' moves from a new frame and at frame 0, the clone-source movie in step, and ending
// access when the window closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "ScratchRoot.h"
#include "document_test_support.h"
#include "documents/DocumentsHooks.h"
#include "documents/FrameNavigation.h"
#include "documents/FrameSheets.h"
#include "documents/FrameStack.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "raster/RIP.h"
#include "selection/marquee/MarqueeEdges.h"

namespace {

namespace fs = std::filesystem;

// Drives the frame keys, the slots and saving over real stack files of tiny one-colour frames, so
// that a single pixel tells which frame a slot or the canvas shows. Movie writes a stack and
// attaches it to a new document, and MakeCurrent makes that document the one the keys act on.
// Hooks collect alerts in this list and switch the onion skin through a flag. The first tests fill
// a stack record by hand and need no file.
std::vector<short> alerts;
void RecordAlert(short id) { alerts.push_back(id); }
// The hook reads this flag at each call, so a test that wants the onion skin sets it before Movie
// fills the slots.
bool tracing = false;
bool Tracing() { return tracing; }

std::uint32_t Pixel(picture* p, short v = 0, short h = 0) {
  std::uint32_t value = 0;
  RIP_pb_get(p->plane(kColourPlane), v, h, 1, &value);
  return value;
}

class FrameNavigation : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = ScratchRoot() / ("jot_frame_nav_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    alerts.clear();
    tracing = false;
    // Global setting, 0 during these tests and put back to 1 in TearDown.
    movie_auto_drop = 0;
    ASSERT_TRUE(init_undo_vector(8));
  }
  void TearDown() override {
    for (canvas* doc : docs_) {
      // A test that has already ended access leaves no stack here, so nothing is closed twice. The
      // stack goes before its document, because the lookup needs the document.
      if (multiframe_file* mf = get_frame_stack(doc)) {
        close_multiframe_file(mf);
        free_sheets(mf);
        delete mf;
      }
      cleanup_edges(doc);
      delete doc;
    }
    // These globals may still point at the documents and stacks just deleted, so they are cleared
    // before the next test.
    canvas::main_buffer = nullptr;
    frame_chan = nullptr;
    picture_state.clone_source = nullptr;
    picture_state.clone_movie = false;
    movie_auto_drop = 1;
    release_undo_vector();
    fs::remove_all(dir_);
  }

  // A 2 × 3 document whose stack holds frames of the given colours (one value per frame), shown
  // in `slots` slots with the canvas in `current_slot`, on frame `on`.
  canvas* Movie(std::string const& name, std::vector<std::uint32_t> const& frames, short slots,
                short current_slot, short on = 0) {
    canvas* doc = doctest::MakeDocument(2, 3, [](short, short) { return 0xFF000000u; });
    docs_.push_back(doc);
    // The name is passed with its length in the first byte.
    const unsigned char pname[] = {static_cast<unsigned char>(name.size())};
    std::vector<unsigned char> bytes(pname, pname + 1);
    bytes.insert(bytes.end(), name.begin(), name.end());
    EXPECT_TRUE(make_multiframe_file(bytes.data(), dir_.string(), 2, 3, kFrameDepth32, 0));
    multiframe_file* mf = open_multiframe_file(bytes.data(), dir_.string(), true, slots, current_slot);
    EXPECT_NE(mf, nullptr);
    set_frame_stack(doc, mf);
    EXPECT_TRUE(alloc_sheets(mf));
    init_sheets(mf, doc);
    // Each frame is stored at the index equal to the current count, and only then is the count
    // raised. That is how a stack grows by one frame.
    for (std::size_t f = 0; f < frames.size(); ++f) {
      fill_picture(doc, frames[f]);
      EXPECT_TRUE(store_frame_to_file(mf, long(f), doc));
      EXPECT_TRUE(increment_number_of_frames(mf));
    }
    // Storing used the canvas as a brush, so it still holds the last colour. The wanted frame is
    // loaded here and the other slots are filled around it.
    mf->current_frame = 0;
    establish_frame(mf, on, false);
    return doc;
  }
  void MakeCurrent(canvas* doc) {
    canvas::main_buffer = doc;
    frame_chan = get_frame_stack(doc);
  }

  // As members, the hooks are in place before SetUp and outlast TearDown, so an alert raised while
  // a stack is closing is recorded too.
  ScopedHook<void (*)(short)> alert_hook_{picture_hooks().stop_alert, &RecordAlert};
  ScopedHook<bool (*)()> tracing_hook_{picture_hooks().clone_tracing, &Tracing};
  fs::path dir_;
  std::vector<canvas*> docs_;
};

TEST(FrameSheets, DivisorsAndFillsFollowTheSlotCount) {
  struct Case {
    short slots, divisor;
    // An empty slot's fill is white divided by the same number: 255 / 4 = 63 (0x3F), 255 / 6 = 42
    // (0x2A), 255 / 8 = 31 (0x1F). With two slots the divisor is 1 and the pixel keeps its value.
    std::uint32_t fill, pixel, divided;
  } const cases[] = {
      {2, 1, 0xFFFFFFFF, 0xFF102030, 0xFF102030},
      {3, 4, 0x3F3F3F3F, 0xFFFFFFFF, 0x3F3F3F3F},
      {4, 6, 0x2A2A2A2A, 0xFF0C1218, 0x00020304},  // red, green and blue alone; top byte cleared
      {5, 8, 0x1F1F1F1F, 0xFFFFFFFF, 0x1F1F1F1F},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.slots);
    EXPECT_EQ(tracing_weight(c.slots).divisor, c.divisor);
    EXPECT_EQ(tracing_weight(c.slots).empty_fill, c.fill);
    canvas* p = doctest::MakeDocument(1, 2, [&](short, short) { return c.pixel; });
    pro_rate_picture(p, c.divisor);
    // The second column is read, so a division that stopped after the first pixel would fail.
    EXPECT_EQ(Pixel(p, 0, 1), c.divided);
    delete p;
  }
}

TEST(FrameSheets, ThumbnailsSampleTheNearestPixelHalfAStepIn) {
  // 1 × 6 columns sampled into 3: 0.5 + 2i truncated, columns 0, 2 and 4.
  canvas* p = doctest::MakeDocument(1, 6, [](short, short h) { return 0xFF000000u | std::uint32_t(h); });
  multiframe_file mf;
  mf.thumb_height = 1;
  mf.thumb_width = 3;
  mf.slots[0].shown = p;
  // The thumbnail is given its size, 1 * 3 values, before it is computed.
  mf.slots[0].thumbnail.assign(3, 0);
  compute_frame_stack_thumbnail(&mf, 0);
  EXPECT_EQ(mf.slots[0].thumbnail, (std::vector<std::uint32_t>{0xFF000000, 0xFF000002, 0xFF000004}));
  fill_thumbnail(&mf, 0, 7);
  EXPECT_EQ(mf.slots[0].thumbnail, (std::vector<std::uint32_t>{7, 7, 7}));
  delete p;
}

// One sheet for each slot but the canvas's: a sheet too many would cost a frame's memory.
TEST(FrameSheets, EverySlotButTheCanvasGetsASheet) {
  // One slot is the canvas alone and needs no sheet; five slots need four.
  for (short slots = 1; slots <= 5; ++slots) {
    SCOPED_TRACE(slots);
    multiframe_file mf;
    mf.header.height = 2;
    mf.header.width = 3;
    mf.slot_count = slots;
    ASSERT_TRUE(alloc_sheets(&mf));
    int made = 0;
    for (picture* sheet : mf.sheets) made += sheet != nullptr;
    EXPECT_EQ(made, slots - 1);
    free_sheets(&mf);
    // Freeing also sets the pointers to null, so none is left pointing at a deleted sheet.
    for (picture* sheet : mf.sheets) EXPECT_EQ(sheet, nullptr);
  }
}

// Five slots with the canvas last: the sheets show the four earlier frames, those before frame 0
// empty, and the onion skin dims the frames that are there.
TEST_F(FrameNavigation, FiveSlotsBeforeTheFirstFrameAreFilledEmpty) {
  tracing = true;
  // With the canvas in slot 4 on frame 1, slot k shows frame k - 3: slot 3 has frame 0, and slots
  // 0 to 2 fall before the start.
  canvas* doc = Movie("five", {0xFFFFFFFF, 0xFF808080}, 5, 4, 1);
  multiframe_file* mf = get_frame_stack(doc);
  EXPECT_EQ(Pixel(doc), 0xFF808080u) << "the canvas shows frame 1";
  for (short k = 0; k < 3; ++k) {
    EXPECT_EQ(Pixel(mf->slots[k].shown), 0x1F1F1F1Fu) << "slot " << k;
    // An empty slot has a white thumbnail although its sheet holds the dimmed fill.
    EXPECT_EQ(mf->slots[k].thumbnail.front(), 0xFFFFFFFFu) << "slot " << k;
  }
  EXPECT_EQ(Pixel(mf->slots[3].shown), 0x1F1F1F1Fu) << "frame 0, white divided by 8";
  EXPECT_EQ(mf->slots[3].thumbnail.front(), 0xFFFFFFFFu) << "the thumbnail is taken before dimming";
  // The canvas's slot shows the document itself and not a copy, so its pixels are not dimmed.
  EXPECT_EQ(mf->slots[4].shown, doc);
  EXPECT_EQ(mf->slots[4].thumbnail.front(), 0xFF808080u);
}

TEST_F(FrameNavigation, TheKeysMoveFromANewFrameAndStopAtFrameZero) {
  canvas* doc = Movie("keys", {0xFF111111, 0xFF222222, 0xFF333333}, 3, 1);
  MakeCurrent(doc);
  multiframe_file* mf = frame_chan;

  EXPECT_FALSE(frame_page_down()) << "nothing before frame 0";
  EXPECT_EQ(mf->current_frame, 0);

  ASSERT_TRUE(frame_goto(2));
  // The new frame's index equals the count, 3, and the count stays at 3 until the frame is stored.
  EXPECT_TRUE(frame_page_up(false)) << "past the last frame a new one starts";
  EXPECT_EQ(mf->current_frame, 3);
  EXPECT_EQ(mf->header.frame_count, 3u) << "counted only when it is saved";
  EXPECT_EQ(Pixel(doc), 0xFF333333u) << "without fill the new frame copies the one before";
  fill_picture(doc, 0xFF444444);
  // Painting through fill_picture does not mark the document, so the test does it for the next
  // move to save the frame.
  doc->changed = true;

  EXPECT_TRUE(frame_goto_end());
  EXPECT_EQ(mf->header.frame_count, 4u) << "the new frame was stored";
  EXPECT_EQ(mf->current_frame, 2) << "End from a new frame lands on the frame before it";
  EXPECT_TRUE(frame_page_up(true));
  EXPECT_EQ(Pixel(doc), 0xFF444444u) << "the stored new frame reads back";

  // Page Up from a new frame appends yet another.
  mf->clear_new_frames = 1;
  doc->paper_color = 0x00ABCDEF;
  EXPECT_TRUE(frame_page_up(true));
  EXPECT_EQ(mf->current_frame, 4);
  // The paper colour 0x00ABCDEF comes out with its top byte set to 0xFF.
  EXPECT_EQ(Pixel(doc), 0xFFABCDEFu) << "a cleared new frame is paper-coloured";
  EXPECT_TRUE(frame_page_up(true));
  // Nothing was painted on frame 4, yet leaving it stored it and raised the count from 4 to 5.
  EXPECT_EQ(mf->header.frame_count, 5u);
  EXPECT_EQ(mf->current_frame, 5);
}

TEST_F(FrameNavigation, HomeOnFrameZeroStillDropsTheHistory) {
  canvas* doc = Movie("home", {0xFF111111, 0xFF222222}, 2, 0);
  MakeCurrent(doc);
  ASSERT_TRUE(init_undo(doc, false, 7, nullptr));
  // Without an entry in the list at this point, the check for an empty history below would prove
  // nothing.
  ASSERT_FALSE(emptyqueue(&doc->undo_list));
  fill_picture(doc, 0xFF999999);  // painted but not marked changed: not stored
  // A document without a window has no title to update.
  static int retitled = 0;
  retitled = 0;
  ScopedHook<void (*)(TsryEditArea*)> retitle{canvas_hooks().update_window_title,
                                              [](TsryEditArea*) { ++retitled; }};
  EXPECT_TRUE(frame_goto_start());
  EXPECT_EQ(Pixel(doc), 0xFF111111u) << "frame 0 reloaded";
  EXPECT_TRUE(emptyqueue(&doc->undo_list));
  EXPECT_TRUE(emptyqueue(&doc->redo_list));
  EXPECT_EQ(retitled, 0);
}

TEST_F(FrameNavigation, ACloneSourceMovieFollowsOrStaysWithAnAlert) {
  canvas* painted = Movie("painted", {1, 2, 3, 4}, 2, 0);
  canvas* source = Movie("source", {5, 6, 7}, 2, 0, 1);
  MakeCurrent(painted);
  picture_state.clone_source = source;
  picture_state.clone_movie = true;
  picture_state.awaiting_movie_offset = true;
  picture_state.clone_source_cur_frame = 1;

  // The source stands on frame 1 and the painted movie on frame 0, so the offset is 1 - 0 = 1.
  // Moving to frame 1 then takes the source to frame 2.
  ASSERT_TRUE(frame_page_up(true));
  EXPECT_EQ(picture_state.clone_movie_offset, 1) << "taken at the first move";
  EXPECT_EQ(get_frame_stack(source)->current_frame, 2);
  EXPECT_TRUE(alerts.empty());

  // Frame 2 would need source frame 3, but the source ends at 2. The painted movie still moves,
  // and the call returns true.
  ASSERT_TRUE(frame_page_up(true));
  EXPECT_EQ(alerts, std::vector<short>{kAlertCloneMovieOutOfFrames}) << "the source has no frame 3";
  EXPECT_EQ(get_frame_stack(source)->current_frame, 2) << "it stays where it was";
}

TEST_F(FrameNavigation, AFailedSaveChangesNothing) {
  canvas* doc = Movie("full", {0xFF111111}, 2, 0);
  MakeCurrent(doc);
  multiframe_file* mf = frame_chan;
  // The stack holds one frame, so only index 0, or 1 for a new frame, could be stored. The move
  // has to stop before it changes the current frame.
  mf->current_frame = 5;  // out of range: nothing can be stored
  EXPECT_FALSE(frame_goto_start());
  EXPECT_EQ(mf->current_frame, 5);
}

TEST_F(FrameNavigation, ClosingTheWindowStoresTheFrameAndEndsAccess) {
  canvas* doc = Movie("close", {0xFF111111}, 2, 0);
  MakeCurrent(doc);
  fill_picture(doc, 0xFF777777);
  doc->changed = true;
  end_frame_access(doc);
  EXPECT_EQ(get_frame_stack(doc), nullptr);
  EXPECT_EQ(frame_chan, nullptr);
  // An octal escape ends after three digits, so the "c" stays a letter. After "\x05" it would be
  // taken as another hex digit.
  const unsigned char name[] = "\005close";
  multiframe_file* again = open_multiframe_file(name, dir_.string(), false, 2, 0);
  ASSERT_NE(again, nullptr);
  // The frame is read into the same document: had the painting not been stored, this would bring
  // back 0xFF111111.
  EXPECT_TRUE(load_frame_from_file(again, 0, doc));
  EXPECT_EQ(Pixel(doc), 0xFF777777u) << "the painting was stored before the stack closed";
  // This stack was never attached to a document, so TearDown would not find it and it is closed
  // here.
  close_multiframe_file(again);
  delete again;
}

}  // namespace
