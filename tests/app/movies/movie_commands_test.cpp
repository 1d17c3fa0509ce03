// The Movie menu's frame edits run from their menu rows, headless with scripted answers, on small
// movie files written here byte by byte; the files are read back the same way. Each frame is one
// value repeated over its 2 × 2 pixels, so a frame reads as one number.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "RecordedDialogs.h"
#include "ScratchRoot.h"
#include "app/files/MovieCommands.h"
#include "app/files/NewMovie.h"
#include "app/menus/CommandsTable.h"
#include "documents/FrameEdits.h"
#include "documents/FrameNavigation.h"
#include "documents/FrameSheets.h"
#include "documents/FrameStack.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "picture/model/UndoFrame.h"
#include "picture/picture_test_support.h"
#include "platform/dialogs/FileDialog.h"
#include "selection/marquee/MarqueeEdges.h"

namespace {

namespace fs = std::filesystem;
using Frames = std::vector<std::uint32_t>;
constexpr int kOk = 1, kCancel = 2;
// The paper colour has a zero top byte, while a blank 32-bit frame is stored with 0xFF there, so
// the two constants are not interchangeable in the comparisons.
constexpr std::uint32_t kPaper = 0x00F0E0D0;
constexpr std::uint32_t kBlank32 = kPaper | 0xFF000000;

// Frame values: depth 1 32-bit pixels (top byte 0xFF so compositing keeps them), depth 2 16-bit.
std::uint32_t mark(int i) { return 0xFF000000u | std::uint32_t(0x010203 * (i + 1)); }

// The colour cube and grey depths both fall through to one byte.
int bytes_per_pixel(short depth) { return depth == kFrameDepth32 ? 4 : depth == kFrameDepth16 ? 2 : 1; }

// Appends the low n bytes of v. For 0x0102 and n = 2, big order shifts by 8 and then 0 and gives
// 01 02; little order gives 02 01.
void put(std::vector<std::uint8_t>& out, std::uint32_t v, int n, bool big) {
  for (int i = 0; i < n; ++i) out.push_back(std::uint8_t(v >> (8 * (big ? n - 1 - i : i))));
}

// A 2 × 2 movie file in either byte order.
void write_stack(fs::path const& path, bool big, short depth, Frames const& frames) {
  // The header takes 4 + 2 + 2 + 2 + 2 + 4 + 4 = 20 bytes: frame count, height, width, byte order
  // mark, depth, where the frames start, and the bytes in one frame. read_stack relies on the same
  // offsets.
  std::vector<std::uint8_t> b;
  const int bpp = bytes_per_pixel(depth);
  put(b, std::uint32_t(frames.size()), 4, big);
  put(b, 2, 2, big);
  put(b, 2, 2, big);
  // Both marks read the same in either byte order, so a reader can test them before it knows the
  // order of the other fields.
  put(b, big ? 0 : 0xFFFF, 2, big);
  put(b, std::uint32_t(depth), 2, big);
  put(b, 20, 4, big);
  put(b, std::uint32_t(4 * bpp), 4, big);
  for (std::uint32_t v : frames)
    for (int k = 0; k < 4; ++k) put(b, v, bpp, big);
  // The stream is a temporary that closes at the end of this statement, so the file is complete on
  // disk before a caller opens it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<char const*>(b.data()), std::streamsize(b.size()));
}

// The frames of a file as read from its bytes; a frame whose pixels differ reads as 1.
Frames read_stack(fs::path const& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file shorter than its header reads as no frames. This also keeps the header reads below
  // inside the buffer.
  if (b.size() < 20) return {};
  const bool big = b[8] == 0 && b[9] == 0;
  // Reads n bytes at an offset in the file's own order and does not check the bounds itself: the
  // header test above and the test in the frame loop do that.
  auto get = [&](std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v |= std::uint32_t(b[at + i]) << (8 * (big ? n - 1 - i : i));
    return v;
  };
  const std::uint32_t count = get(0, 4);
  const int bpp = bytes_per_pixel(short(get(10, 2)));
  Frames frames;
  for (std::uint32_t f = 0; f < count; ++f) {
    const std::size_t at = 20 + std::size_t(f) * 4 * bpp;
    // A file cut short ends the list here, so the result has fewer frames than the header claims
    // and the comparison with the expected frames fails.
    if (at + 4 * bpp > b.size()) break;
    const std::uint32_t v = get(at, bpp);
    bool same = true;
    for (int k = 1; k < 4; ++k) same = same && get(at + k * bpp, bpp) == v;
    // The value 1 cannot be mistaken for one of the marks, whose top byte is 0xFF.
    frames.push_back(same ? v : 1);
  }
  // Catches bytes left behind when frames are deleted as well as missing ones. Two 32-bit frames
  // must give 20 + 2 × 16 = 52 bytes.
  EXPECT_EQ(b.size(), 20 + std::size_t(count) * 4 * bpp) << "the file ends after its last frame";
  return frames;
}

Frames marks(int n) {
  Frames f;
  for (int i = 0; i < n; ++i) f.push_back(mark(i));
  return f;
}

// A test calls Open to write a movie and make it current, runs a menu row with queued answers,
// then compares the file, the current frame and the pixels shown. Tests that loop over cases pair
// Open with Close so that each case starts from a new file.
class MovieCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
    ASSERT_TRUE(init_undo_vector(8));
    dir_ = ScratchRoot() / ("jot_movie_commands_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    saved_alert_ = picture_hooks().stop_alert;
    picture_hooks().stop_alert = [](short id) { stop_alert(id); };
    saved_host_ = platform::DialogHost::current();
    platform::DialogHost::setCurrent(&dialogs.host);
    movie_auto_drop = 0;
    // The settings outlast a dialog, so answers accepted in an earlier test would otherwise fill
    // in the fields of this one.
    movie_command_settings() = MovieCommandSettings{};
  }
  void TearDown() override {
    // Must come before the folder is removed, since the movie file in it is still open. If a case
    // has already closed its movie, this call does nothing.
    Close();
    platform::DialogHost::setCurrent(saved_host_);
    picture_hooks().stop_alert = saved_alert_;
    movie_auto_drop = 1;
    release_undo_vector();
    fs::remove_all(dir_);
  }

  // Opens `frames` as the current document's movie on frame `current`.
  void Open(Frames const& frames, short current = 0, bool big = false, short depth = kFrameDepth32) {
    // The file is written before it is opened, which replaces what the previous case left under
    // the same name.
    write_stack(dir_ / "take", big, depth, frames);
    doc_ = picturetest::make_document(2, 2, 0xFF000000);
    // Blank frames take their colour from here, so it has to be set before a command makes one.
    doc_->paper_color = kPaper;
    canvas::main_buffer = doc_;
    const unsigned char name[] = "\004take";
    mf_ = open_multiframe_file(name, dir_.string() + "/", true, 2, 1);
    ASSERT_NE(mf_, nullptr);
    set_frame_stack(doc_, mf_);
    ASSERT_TRUE(alloc_sheets(mf_));
    init_sheets(mf_, doc_);
    frame_chan = mf_;
    goto_frame_unsaved(mf_, current, false);
  }
  void Close() {
    // A null doc_ means that nothing is open, which lets TearDown call this again after a test's
    // own Close. mf_ is not reset, so it is meant to be read only after the next Open.
    if (!doc_) return;
    end_frame_access(doc_);
    cleanup_edges(doc_);
    delete doc_;
    doc_ = nullptr;
    canvas::main_buffer = nullptr;
    frame_chan = nullptr;
  }
  // Reads the disk and not the open movie, so a change held only in memory does not show up here.
  Frames File() { return read_stack(dir_ / "take"); }
  std::uint32_t Shown() { return picturetest::get_pixel(doc_, kColourPlane, 1, 1); }
  // Marks the document changed as a brush would. The erase test depends on it: the painted pixels
  // are in doc_ and not yet in the file.
  void Paint(std::uint32_t value) {
    fill_picture(doc_, value);
    doc_->changed = true;
  }
  // Stop alerts show their message in the generic alert.
  int Alerted(short id) {
    // Counts the shown texts that equal the alert's message, over the records kept since the
    // recorder was last cleared. Repeated alerts within a test therefore add up.
    const std::string text = EntryText(1, id);
    int n = 0;
    for (auto const& r : dialogs.host.recorder().records())
      for (auto const& [item, shown] : r.staticTexts) n += shown == text;
    return n;
  }
  CommandStatus Run(const char* key) { return execute_command(key, CMDParams(0, 0, true)); }
  platform::DialogScript& Answers() { return dialogs.host.script(); }

  RecordedDialogs dialogs;
  fs::path dir_;
  canvas* doc_ = nullptr;
  multiframe_file* mf_ = nullptr;
  void (*saved_alert_)(short) = nullptr;
  platform::DialogHost* saved_host_ = nullptr;
};

TEST_F(MovieCommands, AddFramesPutsBlankFramesWhereTheDialogSays) {
  const std::uint32_t B = kBlank32;
  struct Case {
    const char* name;
    const char* number;
    int radio;  // 4 before, 5 after, 6 start, 7 end
    const char* frame;
    short current;
    Frames after;
    short now_current;
    std::uint32_t shown;
  };
  // The current index stays the same in these cases and the picture follows whatever frame now has
  // that index. With one blank put at the start while index 1 is current, index 1 now holds the
  // old first frame, mark(0).
  const Case cases[] = {
      {"3 before frame 1 while it is current: the index shows a blank",
       "3",
       4,
       "1",
       0,
       {B, B, B, mark(0), mark(1), mark(2), mark(3)},
       0,
       B},
      {"1 at the end", "1", 7, "", 1, {mark(0), mark(1), mark(2), mark(3), B}, 1, mark(1)},
      {"2 after frame 3 while frame 4 is current",
       "2",
       5,
       "3",
       3,
       {mark(0), mark(1), mark(2), B, B, mark(3)},
       3,
       B},
      {"1 at the start while frame 2 is current",
       "1",
       6,
       "",
       1,
       {B, mark(0), mark(1), mark(2), mark(3)},
       1,
       mark(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(marks(4), c.current);
    // The steps play in order: the radio button, the number in item 3, the frame in item 8, then
    // OK. For the start and the end no frame is typed, as the empty string marks.
    platform::DialogAnswer answer = platform::DialogAnswer::hit(c.radio, kAddFramesDialog);
    answer.type(3, c.number);
    if (*c.frame) answer.type(8, c.frame);
    answer.thenHit(kOk);
    Answers().push(std::move(answer));
    ASSERT_EQ(Run("MenuMovie|Add_Frames"), CommandStatus::ran);
    EXPECT_EQ(File(), c.after);
    EXPECT_EQ(mf_->header.frame_count, c.after.size());
    EXPECT_EQ(mf_->current_frame, c.now_current);
    EXPECT_EQ(Shown(), c.shown);
    Close();
  }
}

TEST_F(MovieCommands, AddFramesBeepsAtANumberOrFrameOutOfRangeAndRemembersItsAnswers) {
  Open(marks(2));
  // The counts 0 and 1001 are refused, and so are a place before frame 3 of a movie with two
  // frames and a place after frame 0.
  for (auto [number, radio, frame] :
       {std::tuple{"0", 7, ""}, {"1001", 7, ""}, {"2", 4, "3"}, {"2", 5, "0"}}) {
    SCOPED_TRACE(number + std::string(" ") + frame);
    const int beeps = dialogs.host.beepCount();
    platform::DialogAnswer answer = platform::DialogAnswer::hit(radio, kAddFramesDialog);
    answer.type(3, number);
    if (*frame) answer.type(8, frame);
    // A refused OK leaves the dialog open, so the script needs a Cancel after it to end the
    // command.
    answer.thenHit(kOk).thenHit(kCancel);
    Answers().push(std::move(answer));
    Run("MenuMovie|Add_Frames");
    EXPECT_EQ(dialogs.host.beepCount(), beeps + 1);
    EXPECT_EQ(File(), marks(2));
  }
  // Accepted answers open the next dialog: 2 after frame 2.
  Answers().push(
      std::move(platform::DialogAnswer::hit(5, kAddFramesDialog).type(3, "2").type(8, "2").thenHit(kOk)));
  Run("MenuMovie|Add_Frames");
  std::string number, frame;
  int after = 0;
  platform::DialogAnswer look = platform::DialogAnswer::hit(kCancel, kAddFramesDialog);
  // The fields are copied out while the dialog is up, since it is gone by the time Run returns. A
  // value of 1 in item 5 means that its radio button is on.
  look.looks.emplace_back(0, [&](platform::Dialog& d) {
    number = d.itemText(3);
    frame = d.itemText(8);
    after = d.itemValue(5);
  });
  Answers().push(std::move(look));
  Run("MenuMovie|Add_Frames");
  EXPECT_EQ(number, "2");
  EXPECT_EQ(frame, "2");
  EXPECT_EQ(after, 1);
  // Two frames and the two accepted ones; the cancelled dialog added nothing.
  EXPECT_EQ(File().size(), 4u);
}

TEST_F(MovieCommands, DeleteFramesKeepsTheOthersInOrder) {
  struct Case {
    const char* name;
    const char* first;
    const char* last;
    short current;
    Frames after;
    short now_current;
  };
  // The new current index is the number of kept frames before the old one, held to the last frame.
  // With index 3 current, deleting frames 3 and 4 leaves two before it but only indices 0 and 1,
  // so it becomes 1; deleting frame 2 alone gives 2.
  const Case cases[] = {
      {"the last two while the last is current: the new last is current", "3", "4", 3, {mark(0), mark(1)}, 1},
      {"one before the current", "2", "2", 3, {mark(0), mark(2), mark(3)}, 2},
      {"the current and the one after: the next kept takes its place", "2", "3", 1, {mark(0), mark(3)}, 1},
      {"after the current", "3", "4", 0, {mark(0), mark(1)}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(marks(4), c.current);
    Answers().push(
        std::move(platform::DialogAnswer::hit(kOk, kDeleteFramesDialog).type(3, c.first).type(4, c.last)));
    ASSERT_EQ(Run("MenuMovie|Delete_Frames"), CommandStatus::ran);
    EXPECT_EQ(File(), c.after);
    EXPECT_EQ(mf_->current_frame, c.now_current);
    // Compares the picture with the expected frame at the new index, so a right index with an old
    // picture still fails.
    EXPECT_EQ(Shown(), c.after[std::size_t(c.now_current)]);
    Close();
  }
}

TEST_F(MovieCommands, DeleteFramesRefusesEveryFrameAndBeepsAtABackwardRange) {
  Open(marks(3), 1);
  std::string first, last;
  platform::DialogAnswer look = platform::DialogAnswer::hit(kCancel, kDeleteFramesDialog);
  look.looks.emplace_back(0, [&](platform::Dialog& d) {
    first = d.itemText(3);
    last = d.itemText(4);
  });
  Answers().push(std::move(look));
  Run("MenuMovie|Delete_Frames");
  EXPECT_EQ(first, "2") << "both open on the frame shown";
  EXPECT_EQ(last, "2");
  // Deleting the whole movie raises an alert and ends the command, so no Cancel is queued. The
  // backward range below only beeps and keeps its dialog open, and there one is.
  Answers().push(std::move(platform::DialogAnswer::hit(kOk, kDeleteFramesDialog).type(3, "1").type(4, "3")));
  Run("MenuMovie|Delete_Frames");
  EXPECT_EQ(Alerted(kAlertBadFrameRange), 1);
  EXPECT_EQ(File(), marks(3));
  const int beeps = dialogs.host.beepCount();
  Answers().push(std::move(
      platform::DialogAnswer::hit(kOk, kDeleteFramesDialog).type(3, "3").type(4, "2").thenHit(kCancel)));
  Run("MenuMovie|Delete_Frames");
  EXPECT_EQ(dialogs.host.beepCount(), beeps + 1);
  EXPECT_EQ(File(), marks(3));
  // Called directly, a range outside the frames is refused the same way.
  EXPECT_FALSE(delete_frames(mf_, 2, 2));
  // The two numbers are a zero-based first frame and a count. Above, two frames from index 2 run
  // past the end of three; here the start is negative. Each refusal adds one alert to the one from
  // the dialog, which makes three.
  EXPECT_FALSE(erase_frames(mf_, -1, 1));
  EXPECT_EQ(Alerted(kAlertBadFrameRange), 3);
  EXPECT_EQ(File(), marks(3));
}

TEST_F(MovieCommands, AfterDeleteFramesACloneSourceMovieFollowsQuietly) {
  // The source movie is on frame 4 of 6 while the painted one is on frame 4 of 4; deleting frames
  // 3 and 4 leaves the painted one on frame 2, the source two frames back.
  write_stack(dir_ / "source", false, kFrameDepth32, marks(6));
  canvas* source_doc = picturetest::make_document(2, 2, 0xFF000000);
  // The source is set up as the current document first. Open below then makes the painted movie
  // current, which is the one the menu row works on.
  canvas::main_buffer = source_doc;
  const unsigned char name[] = "\006source";
  multiframe_file* source = open_multiframe_file(name, dir_.string() + "/", true, 2, 1);
  ASSERT_NE(source, nullptr);
  set_frame_stack(source_doc, source);
  ASSERT_TRUE(alloc_sheets(source));
  init_sheets(source, source_doc);
  goto_frame_unsaved(source, 3, false);
  Open(marks(4), 3);
  // The state is set by hand as if cloning between the movies had begun, with the source's
  // recorded frame equal to the index 3 it was just sent to.
  picture_state.clone_source = source_doc;
  picture_state.clone_movie = true;
  picture_state.awaiting_movie_offset = true;
  picture_state.clone_source_cur_frame = 3;
  Answers().push(std::move(platform::DialogAnswer::hit(kOk, kDeleteFramesDialog).type(3, "3").type(4, "4")));
  ASSERT_EQ(Run("MenuMovie|Delete_Frames"), CommandStatus::ran);
  EXPECT_EQ(mf_->current_frame, 1);
  // The painted movie went from index 3 to 1, so the source goes back by the same two frames, from
  // 3 to 1.
  EXPECT_EQ(source->current_frame, 1);
  EXPECT_EQ(picture_state.clone_source_cur_frame, 1);
  EXPECT_EQ(picturetest::get_pixel(source_doc, kColourPlane, 0, 0), mark(1));
  // With the offset past the source's frames, it stays where it is and nothing is said.
  picture_state.clone_movie_offset = 10;
  Answers().push(std::move(platform::DialogAnswer::hit(kOk, kDeleteFramesDialog).type(3, "1").type(4, "1")));
  ASSERT_EQ(Run("MenuMovie|Delete_Frames"), CommandStatus::ran);
  EXPECT_EQ(source->current_frame, 1);
  EXPECT_EQ(Alerted(kAlertCloneMovieOutOfFrames), 0);
  // picture_state outlives the test, so its pointer is cleared before source_doc is deleted;
  // otherwise it would point to freed memory.
  picture_state.clone_source = nullptr;
  picture_state.clone_movie = false;
  picture_state.awaiting_movie_offset = false;
  picture_state.clone_movie_offset = 0;
  end_frame_access(source_doc);
  cleanup_edges(source_doc);
  delete source_doc;
}

TEST_F(MovieCommands, EraseFramesKeepsPaintingOnAFrameItDoesNotErase) {
  constexpr std::uint32_t kPainted = 0xFF123456;
  struct Case {
    const char* name;
    const char* first;
    const char* last;
    Frames after;
    std::uint32_t shown;
  };
  // Frame 2 of 3 is current and painted on.
  const Case cases[] = {
      {"another frame: the painting is stored first", "1", "1", {kBlank32, kPainted, mark(2)}, kPainted},
      {"the current frame: it shows the blank frame at once",
       "2",
       "3",
       {mark(0), kBlank32, kBlank32},
       kBlank32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(marks(3), 1);
    // Painting comes after Open and is not stored, so the file still holds mark(1) when the
    // command starts. Finding kPainted in the file afterwards proves that the command stored it
    // before erasing another frame.
    Paint(kPainted);
    Answers().push(
        std::move(platform::DialogAnswer::hit(kOk, kEraseFramesDialog).type(3, c.first).type(4, c.last)));
    ASSERT_EQ(Run("MenuMovie|Erase_Frames"), CommandStatus::ran);
    EXPECT_EQ(File(), c.after);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(mf_->current_frame, 1);
    Close();
  }
}

TEST_F(MovieCommands, BlankFramesByDepth) {
  // Depth 2 and grey are white, the colour cube's index 255 reads back as black.
  struct Case {
    short depth;
    std::uint32_t stored;
    std::uint32_t shown;
  };
  // The stored value is the raw pixel in the file and the shown value is the colour it becomes on
  // the canvas. They differ by depth: 0xFF is black through the cube and white in grey.
  for (const Case& c : {Case{kFrameDepth16, 0xFFFF, 0xFFFFFFFF}, Case{kFrameDepthCube, 0xFF, 0xFF000000},
                        Case{kFrameDepthGrey, 0xFF, 0xFFFFFFFF}}) {
    SCOPED_TRACE(c.depth);
    // Both frames start as 0, so a blank that failed to be written, or one that ran on into the
    // second frame, is visible in the file.
    Open({0, 0}, 0, false, c.depth);
    ASSERT_TRUE(erase_frames(mf_, 0, 1));
    EXPECT_EQ(File(), (Frames{c.stored, 0}));
    // The top byte is forced on before comparing, so only the colour counts.
    EXPECT_EQ(Shown() | 0xFF000000, c.shown);
    Close();
  }
}

TEST_F(MovieCommands, InsertMovieConvertsFramesToTheReceivingByteOrder) {
  struct Case {
    const char* name;
    short depth;
    bool big, other_big;
    int into, inserted;
    int radio;  // 3 before, 4 after, 5 start, 6 end
    const char* frame;
    Frames expect;  // indices: below 100 this movie's frames, from 100 the other's
  };
  const Case cases[] = {
      {"10 at the end of 2, other order, 32-bit",
       kFrameDepth32,
       false,
       true,
       2,
       10,
       6,
       "",
       {0, 1, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109}},
      {"2 into the middle of 10, other order, 16-bit",
       kFrameDepth16,
       true,
       false,
       10,
       2,
       4,
       "5",
       {0, 1, 2, 3, 4, 100, 101, 5, 6, 7, 8, 9}},
      {"3 at the start of 2, same order", kFrameDepth32, false, false, 2, 3, 5, "", {100, 101, 102, 0, 1}},
      {"3 before frame 2 of 4, other order, 16-bit",
       kFrameDepth16,
       false,
       true,
       4,
       3,
       3,
       "2",
       {0, 100, 101, 102, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Values that change when their bytes are swapped.
    auto value = [&](int i) {
      // At 16 bits, index 0 gives 0x8102, which would read as 0x0281 if its bytes were left
      // unswapped. Index 100 gives 0xE5CA, so the other movie's frames stay distinct from this
      // one's.
      return c.depth == kFrameDepth16 ? std::uint32_t(0x8000 | (0x0102 * (i + 1))) : mark(i);
    };
    Frames own, other, expect;
    for (int i = 0; i < c.into; ++i) own.push_back(value(i));
    for (int i = 0; i < c.inserted; ++i) other.push_back(value(100 + i));
    // Translates the indices of the case into pixel values; 100 stands for the other movie's first
    // frame, as filled in just above.
    for (int i : c.expect) expect.push_back(value(i));
    write_stack(dir_ / "reel", c.other_big, c.depth, other);
    Open(own, 1, c.big, c.depth);
    platform::DialogAnswer where = platform::DialogAnswer::hit(c.radio, kInsertMovieDialog);
    if (*c.frame) where.type(7, c.frame);
    where.thenHit(kOk);
    // The answers are queued in the order the dialogs appear: first where to insert, then which
    // file.
    Answers().push(std::move(where));
    Answers().push(
        std::move(platform::DialogAnswer::hit(platform::kFileDialogChoose, platform::kOpenFileDialogId)
                      .type(platform::kFileDialogPath, (dir_ / "reel").string())));
    ASSERT_EQ(Run("MenuMovie|Insert_Movie"), CommandStatus::ran);
    EXPECT_EQ(File(), expect);
    EXPECT_EQ(read_stack(dir_ / "reel"), other) << "the other movie is left as it was";
    // The index is kept even when frames go in ahead of it, so another picture may now be at that
    // place.
    EXPECT_EQ(mf_->current_frame, 1);
    // The open movies form a ring that starts and ends at the list head. With a single entry, two
    // steps from the head lead back to it, so a movie left open by the command would break this.
    EXPECT_EQ(&movies, movies.next->next) << "only this movie stays open";
    Close();
  }
}

TEST_F(MovieCommands, InsertMovieRefusesItselfAndOtherSizesAndDepths) {
  struct Case {
    const char* name;
    std::string file;
    short depth;
    bool other_size;
    short alert;
  };
  const Case cases[] = {
      {"itself", "take", kFrameDepth32, false, kAlertInsertSameMovie},
      {"another depth", "reel", kFrameDepth16, false, kAlertMovieDepthDiffers},
      {"another size", "reel", kFrameDepth32, true, kAlertMovieSizeDiffers},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(marks(2));
    // Written in the same byte order as the receiving movie, so what differs is the depth or the
    // size under test. The case of the movie itself does not use this file.
    write_stack(dir_ / "reel", false, c.depth, marks(3));
    if (c.other_size) {
      // The height field says 1 × 4 (frame size stays 16 bytes).
      std::fstream f(dir_ / "reel", std::ios::binary | std::ios::in | std::ios::out);
      const char height_width[4] = {1, 0, 4, 0};
      f.seekp(4);
      f.write(height_width, 4);
    }
    Answers().push(std::move(platform::DialogAnswer::hit(6, kInsertMovieDialog).thenHit(kOk)));
    Answers().push(
        std::move(platform::DialogAnswer::hit(platform::kFileDialogChoose, platform::kOpenFileDialogId)
                      .type(platform::kFileDialogPath, (dir_ / c.file).string())));
    Run("MenuMovie|Insert_Movie");
    EXPECT_EQ(Alerted(c.alert), 1);
    EXPECT_EQ(File(), marks(2));
    EXPECT_EQ(&movies, movies.next->next);
    // Empties the records so that the next case counts only its own alert.
    dialogs.host.recorder().clear();
    Close();
  }
}

TEST_F(MovieCommands, ClearNewFramesTogglesAndSetMovieCloneSourceFollowsTheMovie) {
  Open(marks(3), 2);
  // The starting value is read and not assumed: one run must change it and a second must bring it
  // back.
  const std::uint8_t before = mf_->clear_new_frames;
  ASSERT_EQ(Run("MenuMovie|Clear_New_Frames"), CommandStatus::ran);
  EXPECT_NE(mf_->clear_new_frames, before);
  Run("MenuMovie|Clear_New_Frames");
  EXPECT_EQ(mf_->clear_new_frames, before);

  ASSERT_EQ(Run("MenuMovie|Set_Movie_Clone_Source"), CommandStatus::ran);
  EXPECT_EQ(picture_state.clone_source, doc_);
  EXPECT_TRUE(picture_state.clone_movie);
  EXPECT_TRUE(picture_state.awaiting_movie_offset);
  EXPECT_EQ(picture_state.clone_movie_offset, 0);
  EXPECT_EQ(picture_state.clone_source_cur_frame, 2);
  // Cleared before TearDown deletes doc_, which the global state would otherwise still point to.
  picture_state.clone_source = nullptr;
  picture_state.clone_movie = false;
  picture_state.awaiting_movie_offset = false;
}

TEST_F(MovieCommands, WithoutAMovieTheCommandsAreDisabled) {
  for (const char* key : {"MenuMovie|Add_Frames", "MenuMovie|Delete_Frames", "MenuMovie|Erase_Frames",
                          "MenuMovie|Insert_Movie", "MenuMovie|Clear_New_Frames"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(Run(key), CommandStatus::disabled);
  }
  // A disabled command must stop before it opens a dialog. No answer is queued here that could
  // close one.
  EXPECT_TRUE(dialogs.host.recorder().records().empty());
}

TEST_F(MovieCommands, PlaybackIntoAMovieMakesItsFramesFromTheDocument) {
  struct Case {
    const char* name;
    bool save;
    // The radio items to press in the options dialog, for the number of slots and for the depth.
    int slot_radio, depth_radio;  // 0: the options are cancelled
    short slots, depth;
    Frames frames;
  };
  // A slot count of 0 means that no movie is expected. An empty frame list skips the pixel
  // comparison, as in the grey case, which checks the header and slots alone.
  const Case cases[] = {
      {"2 onion-skin frames, 32-bit", true, 3, 7, 2, kFrameDepth32, {mark(7), kBlank32, kBlank32}},
      {"5 frames, 8-bit grey", true, 6, 10, 5, kFrameDepthGrey, {}},
      {"the file dialog cancelled", false, 0, 0, 0, 0, {}},
      {"the options cancelled", true, 0, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc_ = picturetest::make_document(2, 2, mark(7));
    doc_->paper_color = kPaper;
    canvas::main_buffer = doc_;
    const fs::path reel = dir_ / "reel";
    Answers().push(std::move(
        platform::DialogAnswer::hit(c.save ? platform::kFileDialogChoose : platform::kFileDialogCancel,
                                    platform::kSaveFileDialogId)
            .type(platform::kFileDialogPath, reel.string())));
    if (c.save) {
      // The options answer is queued only when a file was chosen, because cancelling the file
      // dialog ends the command before the options appear.
      if (c.slot_radio)
        Answers().push(std::move(platform::DialogAnswer::hit(c.slot_radio, kFrameStackOptionsDialog)
                                     .thenHit(c.depth_radio)
                                     .thenHit(kOk)));
      else Answers().push(platform::DialogAnswer::hit(kCancel, kFrameStackOptionsDialog));
    }
    const bool made = start_frame_output(3);
    EXPECT_EQ(made, c.slots != 0);
    if (!made) {
      // Giving up in either dialog must leave no file behind and no movie current.
      EXPECT_FALSE(fs::exists(reel));
      EXPECT_EQ(frame_chan, nullptr);
      Close();
      continue;
    }
    // This test does not go through Open, so mf_ is taken from the movie that the command made
    // current.
    mf_ = frame_chan;
    ASSERT_NE(mf_, nullptr);
    EXPECT_EQ(get_frame_stack(doc_), mf_);
    EXPECT_EQ(mf_->header.frame_count, 3u);
    EXPECT_EQ(mf_->header.depth, c.depth);
    EXPECT_EQ(mf_->slot_count, c.slots);
    // Slots count from 0: with two of them the current frame sits in slot 1, with five in slot 4.
    EXPECT_EQ(mf_->current_slot, c.slots - 1) << "the current frame in the last slot";
    EXPECT_EQ(mf_->current_frame, 0);
    EXPECT_EQ(mf_->clear_new_frames, 1);
    if (!c.frames.empty()) {
      EXPECT_EQ(read_stack(reel), c.frames);
      EXPECT_EQ(Shown(), mark(7)) << "frame 0 is the document";
    }
    Close();
    // The cancelled cases that follow expect no file at this path, so the one just made has to go
    // first.
    fs::remove(reel);
  }
}

TEST(NewMovieRoom, AVolumeWithFourGigabytesFreeTakesAnyMovie) {
  constexpr std::uint64_t kGiB = 1ull << 30;
  struct Case {
    std::uint64_t free_bytes, frame_bytes;
    long frames;
    bool fits;
    std::uint64_t fit;
  };
  // The count that fits is the free bytes divided by the frame size, rounded down: 999 / 100 gives
  // 9. From 4 GiB free the answer is yes whatever that count says, so 100 frames of 1 GiB are
  // accepted while the count is 4; one byte less is refused with 3.
  const Case cases[] = {
      {1000, 100, 10, true, 10},       // exactly enough
      {999, 100, 10, false, 9},        // one byte short: 9 frames would fit
      {4 * kGiB, kGiB, 100, true, 4},  // 4 GB free is always enough
      {4 * kGiB - 1, kGiB, 100, false, 3},
      {0, 24, 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.free_bytes);
    // A starting value that no case expects, so a call that left it unset would fail, also where
    // the answer is 0.
    std::uint64_t fit = 99;
    EXPECT_EQ(movie_fits_in(c.free_bytes, c.frame_bytes, c.frames, fit), c.fits);
    EXPECT_EQ(fit, c.fit);
  }
}

}  // namespace
