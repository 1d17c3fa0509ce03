// Numbered files: the name's last digit run counted up without widening, and File ▸ Save As of a
// movie headless with scripted answers (dialog 177, then the save dialog): every frame written
// under counted-up names, a name too short refused before anything is written, a one-frame movie,
// one frame as a picture, and a cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "RecordedDialogs.h"
#include "ScratchRoot.h"
#include "app/files/SaveMovieDialog.h"
#include "app/menus/CommandsTable.h"
#include "documents/FrameNavigation.h"
#include "documents/FrameSheets.h"
#include "documents/FrameStack.h"
#include "documents/NumberedFiles.h"
#include "documents/riff/RiffStream.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoFrame.h"
#include "picture/picture_test_support.h"
#include "platform/dialogs/FileDialog.h"
#include "selection/marquee/MarqueeEdges.h"

namespace {

namespace fs = std::filesystem;
// Item numbers inside the dialogs: 1 and 2 are the buttons, 3 and 5 are the choices in dialog 177
// that the tests pick before pressing kOk.
constexpr int kOk = 1, kCancel = 2, kFrameChoice = 3, kNumberedChoice = 5;

// Builds a length-prefixed name: byte 0 holds the length and the characters follow from byte 1.
// The buffer has 255 places after the length byte, so s must not be longer than that. The full 256
// bytes let a callee rewrite the name in place.
std::vector<unsigned char> pascal(std::string const& s) {
  std::vector<unsigned char> out(256, 0);
  out[0] = static_cast<unsigned char>(s.size());
  std::memcpy(out.data() + 1, s.data(), s.size());
  return out;
}
// Reads back just as many characters as byte 0 says, so the zero padding behind them never enters
// a comparison.
std::string text(std::vector<unsigned char> const& p) {
  return std::string(p.begin() + 1, p.begin() + 1 + p[0]);
}

TEST(NumberedNames, CountingUpNeverWidensTheLastDigitRun) {
  struct Case {
    const char* name;
    bool counted;
    const char* after;
  };
  // In a1b2 just the 2 counts, giving a1b3. A run of nines would need another digit, so pic99 is
  // refused and stays as it was. In v2 shot9x the last run is the full 9, and the count does not
  // carry over to the earlier 2.
  const Case cases[] = {
      {"frame_009", true, "frame_010"}, {"a1b2", true, "a1b3"},
      {"frame_099", true, "frame_100"}, {"take_098.rif", true, "take_099.rif"},
      {"pic99", false, "pic99"},        {"9", false, "9"},
      {"take", false, "take"},          {"v2 shot9x", false, "v2 shot9x"},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> name = pascal(c.name);
    EXPECT_EQ(increment_filename(name.data()), c.counted) << c.name;
    EXPECT_EQ(text(name), c.after) << c.name;
  }
}

TEST(NumberedNames, ANameCountsOnlyAsManyNamesAsItsDigitsHold) {
  struct Case {
    const char* name;
    long count;
    bool fits;
  };
  // The name given is itself the first of the count: take_98 covers 98 and 99, so two names fit
  // and a third would need 100. Likewise 0 covers ten names and 00 a hundred. Without digits even
  // a count of 1 is refused.
  const Case cases[] = {
      {"take_98", 3, false}, {"take_98", 2, true},   {"take_098", 3, true},
      {"take_998", 2, true}, {"take_998", 3, false}, {"pic", 1, false},
      {"0", 10, true},       {"0", 11, false},       {"a7b00.rif", 100, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(test_numbered_filename(pascal(c.name).data(), c.count), c.fits) << c.name << " " << c.count;
}

class SaveMovieAs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
    ASSERT_TRUE(init_undo_vector(8));
    ASSERT_TRUE(riff_init());  // the native writer's coder
    dir_ = ScratchRoot() / ("jot_numbered_" + std::to_string(::getpid()));
    out_ = dir_ / "out";
    fs::create_directories(out_);
    // Kept so that TearDown can put the previous host back; from the next line on, dialogs are
    // answered from the script.
    saved_host_ = platform::DialogHost::current();
    platform::DialogHost::setCurrent(&dialogs.host);
    movie_auto_drop = 0;
  }
  // A movie of `frames` frames, frame k filled with grey k; the canvas shows frame 1 (or 0).
  void MakeMovie(long frames) {
    doc_ = picturetest::make_document(3, 4, 0xFF000000);
    doc_->setFileName(TKVStringUTF8("take"));
    // The same name as a length-prefixed string: the octal escape is its length, 4.
    const unsigned char name[] = "\004take";
    ASSERT_TRUE(make_multiframe_file(name, dir_.string(), 3, 4, kFrameDepth32, 0));
    mf_ = open_multiframe_file(name, dir_.string(), true, 2, 0);
    ASSERT_NE(mf_, nullptr);
    set_frame_stack(doc_, mf_);
    ASSERT_TRUE(alloc_sheets(mf_));
    init_sheets(mf_, doc_);
    for (long f = 0; f < frames; ++f) {
      // The whole frame gets one grey, 0x101010 times f + 1: frame 0 is 0xFF101010 and frame 1 is
      // 0xFF202020, the value Shown() is later compared with. Different greys also make the saved
      // files differ.
      for (int v = 0; v < 3; ++v)
        for (int h = 0; h < 4; ++h)
          picturetest::set_pixel(doc_, kColourPlane, v, h, 0xFF000000u | std::uint32_t(0x101010 * (f + 1)));
      // The frame is stored at index f first and the movie's count raised after it, so the count
      // ends equal to frames.
      ASSERT_TRUE(store_frame_to_file(mf_, f, doc_));
      ASSERT_TRUE(increment_number_of_frames(mf_));
    }
    // frame_goto takes nothing but a frame number, so the canvas and the movie are made current
    // before it is called. The canvas still holds the last grey painted until then.
    canvas::main_buffer = doc_;
    frame_chan = mf_;
    ASSERT_TRUE(frame_goto(short(frames > 1 ? 1 : 0)));
  }
  void TearDown() override {
    // doc_ is still null if setting up stopped before the canvas was made. Frame access ends while
    // the canvas exists, and the folder is removed last.
    if (doc_) {
      end_frame_access(doc_);
      cleanup_edges(doc_);
      delete doc_;
    }
    canvas::main_buffer = nullptr;
    frame_chan = nullptr;
    movie_auto_drop = 1;
    platform::DialogHost::setCurrent(saved_host_);
    release_undo_vector();
    fs::remove_all(dir_);
  }
  // Dialog 177 answered with `choice`, then the save dialog with `typed` (in out/).
  void Answer(int choice, std::string const& typed) {
    // Answers are used in the order pushed, so dialog 177 comes first: one entry picks the choice
    // and then presses kOk.
    dialogs.host.script().push(std::move(platform::DialogAnswer::hit(choice, kSaveMovieDialog).thenHit(kOk)));
    dialogs.host.script().push(platform::DialogAnswer::hit(platform::kFileDialogChoose)
                                   .type(platform::kFileDialogPath, (out_ / typed).string()));
  }
  // Answers have to be queued before this call. The command counts as run even when the user
  // cancels or the name is refused, so the tests judge the outcome by the files and the document.
  void SaveAs() {
    CMDParams params(0, 0, true);
    EXPECT_EQ(execute_command("MenuFile|Save_As", params), CommandStatus::ran);
  }
  std::vector<std::string> Written() const {
    std::vector<std::string> names;
    for (auto const& e : fs::directory_iterator(out_)) names.push_back(e.path().filename().string());
    // Directory order is unspecified. Sorting puts the names in frame order because their digit
    // runs have equal width: 098, 099, 100.
    std::sort(names.begin(), names.end());
    return names;
  }
  // A file that cannot be opened reads as an empty string.
  std::string Bytes(std::string const& name) const {
    std::ifstream in(out_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // One pixel is enough, since each frame is filled with a single grey.
  std::uint32_t Shown() const { return picturetest::get_pixel(doc_, kColourPlane, 1, 1); }

  RecordedDialogs dialogs;
  ScopedHook<void (*)(short)> alert_{picture_hooks().stop_alert,
                                     [](short id) { recorded_alerts().push_back(id); }};
  // The hook is a plain function pointer, so its lambda cannot capture the fixture and writes here
  // instead. The list outlives each test, so a test that reads it clears it first.
  static std::vector<short>& recorded_alerts() {
    static std::vector<short> ids;
    return ids;
  }
  fs::path dir_, out_;
  canvas* doc_ = nullptr;
  multiframe_file* mf_ = nullptr;
  platform::DialogHost* saved_host_ = nullptr;
};

TEST_F(SaveMovieAs, NumberedFilesCountUpFromTheChosenNameAndTheFrameShownComesBack) {
  MakeMovie(3);
  Answer(kNumberedChoice, "take_098");
  SaveAs();
  const std::vector<std::string> names = Written();
  ASSERT_EQ(names.size(), 3u);
  // Compares the beginning of the name alone, leaving open what follows the number, such as an
  // extension.
  EXPECT_EQ(names[0].rfind("take_098", 0), 0u) << names[0];
  EXPECT_EQ(names[1].rfind("take_099", 0), 0u) << names[1];
  EXPECT_EQ(names[2].rfind("take_100", 0), 0u) << names[2];
  EXPECT_NE(Bytes(names[0]), Bytes(names[1])) << "each file holds its own frame";
  EXPECT_NE(Bytes(names[1]), Bytes(names[2]));
  EXPECT_EQ(doc_->getFileName().ToUTF8(), names[2]) << "the document keeps the last name written";
  EXPECT_EQ(mf_->current_frame, 1);
  EXPECT_EQ(Shown(), 0xFF202020u) << "the frame shown before";
  EXPECT_EQ(mf_->header.frame_count, 3u);
  EXPECT_TRUE(dialogs.host.script().empty());
}

TEST_F(SaveMovieAs, ANameTooShortForEveryFrameWritesNothing) {
  MakeMovie(3);
  recorded_alerts().clear();
  // take_98 has room for 98 and 99, but three frames would need 100.
  Answer(kNumberedChoice, "take_98");
  SaveAs();
  EXPECT_TRUE(Written().empty());
  EXPECT_EQ(recorded_alerts(), std::vector<short>{kAlertNumberedNameTooShort});
  EXPECT_EQ(mf_->current_frame, 1);
  EXPECT_EQ(Shown(), 0xFF202020u);
}

TEST_F(SaveMovieAs, AOneFrameMovieWritesOneFileAndKeepsItsName) {
  MakeMovie(1);
  // pic99 cannot be counted up, yet a single frame needs no second name, so it is accepted.
  Answer(kNumberedChoice, "pic99");
  SaveAs();
  const std::vector<std::string> names = Written();
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].rfind("pic99", 0), 0u) << names[0];
  EXPECT_EQ(doc_->getFileName().ToUTF8(), names[0]);
}

TEST_F(SaveMovieAs, TheCurrentFrameAsAPictureLeavesTheDocumentTheMovies) {
  MakeMovie(3);
  Answer(kFrameChoice, "still.png");
  SaveAs();
  EXPECT_EQ(Written(), std::vector<std::string>{"still.png"});
  EXPECT_EQ(doc_->getFileName().ToUTF8(), "take");
  EXPECT_EQ(mf_->header.frame_count, 3u);
}

TEST_F(SaveMovieAs, CancelWritesNothingAndTheOtherChoicesNoMore) {
  MakeMovie(2);
  dialogs.host.script().push(platform::DialogAnswer::hit(kCancel, kSaveMovieDialog));
  SaveAs();
  // No save dialog answer is queued for these two choices; dialog 177 is the one dialog they are
  // expected to show.
  for (int item : {4, 6}) {
    dialogs.host.script().push(std::move(platform::DialogAnswer::hit(item, kSaveMovieDialog).thenHit(kOk)));
    SaveAs();
  }
  // A cancelled save dialog after the numbered choice: the document's name comes back.
  dialogs.host.script().push(
      std::move(platform::DialogAnswer::hit(kNumberedChoice, kSaveMovieDialog).thenHit(kOk)));
  dialogs.host.script().push(platform::DialogAnswer::hit(platform::kFileDialogCancel));
  SaveAs();
  EXPECT_TRUE(Written().empty());
  EXPECT_EQ(doc_->getFileName().ToUTF8(), "take");
  // One cancel, items 4 and 6, and the numbered choice make four showings.
  EXPECT_EQ(dialogs.shown(kSaveMovieDialog), 4);
  EXPECT_TRUE(dialogs.host.script().empty());
}

TEST_F(SaveMovieAs, TheStacksFullPathIsItsFolderAndName) {
  MakeMovie(1);
  // The expected folder is in canonical form, with symbolic links resolved, while the movie was
  // opened with dir_ as it stands.
  EXPECT_EQ(mf_->getFullPath(), (fs::canonical(dir_) / "take").string());
}

}  // namespace
