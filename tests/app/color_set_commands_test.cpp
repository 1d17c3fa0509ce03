// The colour-set commands through the file dialogs: opening a set makes it the default set and
// remembers its folder, appending adds to it, saving writes the file, and a damaged file changes
// nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "AlertRecorder.h"
#include "RecordedDialogs.h"
#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "app/ColorSetCommands.h"
#include "app/ColorSetPaletteCommands.h"
#include "colour/ColorSetView.h"
#include "colour/ColorSetHooks.h"
#include "colour/ColorSets.h"
#include "colour/CurrentColors.h"
#include "documents/SavedSFState.h"
#include "platform/DialogHost.h"
#include "platform/FileDialog.h"
#include "platform/HeadlessBackend.h"

namespace {

namespace fs = std::filesystem;

// Each test runs a command against a scratch folder made afresh for it, with dialogs answered from
// a script queued beforehand, then checks the shared colour-set state, the files written or the
// alerts shown. The set, its hooks and the current dialog host are program-wide, so the fixture
// resets them before a test and puts them back after it. This string is at namespace scope so that
// the captureless folder hook can read it.
std::string colours_folder;

class ColorSetCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable string, and it holds
    // the real folder name afterwards.
    std::string pattern = (ScratchRoot() / "colorsets-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    fs::create_directories(folder_ / "colours");
    fs::create_directories(folder_ / "mine");
    // The trailing slash matters, because a file name is appended directly to this string to form
    // a path.
    colours_folder = (folder_ / "colours").string() + "/";
    color_set_hooks() = {};
    color_set_hooks().colours_folder = [] { return colours_folder; };
    color_set_hooks().default_set_name = [] { return std::string("Colors"); };
    color_set_state() = ColorSetState{};
    SavedSFState::finalize();
    saved_ = platform::DialogHost::current();
    host_.setAnswersAutomatically(true);
    platform::DialogHost::setCurrent(&host_);
  }
  void TearDown() override {
    // The host goes back first: host_ dies with the fixture, and the current pointer must not
    // outlive it.
    platform::DialogHost::setCurrent(saved_);
    color_set_state() = ColorSetState{};
    colour_state.color_set_handle = nullptr;
    SavedSFState::finalize();
    fs::remove_all(folder_);
  }
  // Queues one answer for the next file dialog, so it has to be called before the command that
  // opens the dialog.
  void AnswerWith(const std::string& path) {
    host_.script().push(
        platform::DialogAnswer::hit(platform::kFileDialogChoose).type(platform::kFileDialogPath, path));
  }
  std::string Mine(const std::string& name) const { return (folder_ / "mine" / name).string(); }
  // A file that can't be opened reads as an empty string, so a search for text in it fails the
  // test rather than throwing.
  static std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  fs::path folder_;
  platform::HeadlessBackend backend_{100, 100};
  // Built on backend_, which must therefore stay declared above it.
  platform::DialogHost host_{backend_};
  platform::DialogHost* saved_ = nullptr;
  ScopedRestore<ColorSetHooks> hooks_{color_set_hooks()};
  ScopedRestore<ColourState> colours_{colour_state};
};

TEST_F(ColorSetCommands, OpenAppendAndSaveThroughTheDialogs) {
  std::ofstream(Mine("warm.txt")) << "ROWS 2\nCOLS 2\nR:200,G:40,B:20 Brick\nR:240,G:160,B:20 Amber\n";
  std::ofstream(Mine("cool.txt")) << "R:20,G:60,B:200 Cobalt\n";

  AnswerWith(Mine("warm.txt"));
  // The empty path makes the command ask through the dialog; a path given outright, as in the
  // damaged-file test, needs no queued answer.
  ASSERT_TRUE(read_color_set_file(""));
  EXPECT_EQ(color_count(), 2);
  EXPECT_EQ(SavedSFState::ColorSets()->path, (folder_ / "mine").string() + "/") << "the folder is remembered";
  EXPECT_NE(Read(folder_ / "colours" / "Colors").find("Amber"), std::string::npos)
      << "it became the default set";

  AnswerWith(Mine("cool.txt"));
  ASSERT_TRUE(append_color_set_file(""));
  EXPECT_EQ(color_name(2), "Cobalt");
  EXPECT_EQ(color_set_state().layout.rows, 2) << "three colours fit two rows of two";

  AnswerWith(Mine("saved.txt"));
  ASSERT_TRUE(save_color_set(false));
  // A false result here means the text was read, the opposite of read_color_set_file. Reading
  // replaces the set, so the count below is 3, not 6.
  ASSERT_FALSE(read_color_set_text(Read(Mine("saved.txt"))));
  EXPECT_EQ(color_count(), 3);
  EXPECT_EQ(color_name(0), "Brick");
}

TEST_F(ColorSetCommands, ADamagedFileLeavesTheSetAsItWas) {
  std::ofstream(Mine("good.txt")) << "R:1,G:2,B:3 Kept\n";
  // The first line is valid, so a reader that kept colours as it went would leave "Fine" behind.
  std::ofstream(Mine("bad.txt")) << "R:1,G:2,B:3 Fine\nR:1 broken\n";
  ASSERT_TRUE(read_color_set_file(Mine("good.txt")));
  EXPECT_FALSE(read_color_set_file(Mine("bad.txt")));
  EXPECT_FALSE(read_color_set_file(Mine("missing.txt")));
  ASSERT_EQ(color_count(), 1);
  EXPECT_EQ(color_name(0), "Kept");
}

// The dialogs from the program's resource file, answered from the script.
class ColorSetDialogs : public ColorSetCommands {
 protected:
  void SetUp() override {
    // The base set-up runs first because it saves the previous host, which the inherited TearDown
    // restores; only then does the resource-backed host take over.
    ColorSetCommands::SetUp();
    ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
    platform::DialogHost::setCurrent(&dialogs.host);
  }
  RecordedDialogs dialogs;
  // Hides the base's host_ for tests of this class. The inherited AnswerWith still queues on the
  // base's own host, so these tests push their answers directly.
  platform::DialogHost& host_ = dialogs.host;
};

TEST_F(ColorSetDialogs, RenameAndFindThroughTheirDialogs) {
  ASSERT_FALSE(
      read_color_set_text("R:200,G:40,B:20 Brick\nR:240,G:160,B:20 Amber\nR:20,G:60,B:200 Cobalt Amber\n"));
  host_.script().push(platform::DialogAnswer::hit(1, 115).type(3, "Crimson"));
  set_color_name(0);
  EXPECT_EQ(color_name(0), "Crimson");
  EXPECT_TRUE(color_set_state().color_set_changes);
  host_.script().push(platform::DialogAnswer::hit(2, 115).type(3, "Dropped"));
  set_color_name(1);
  EXPECT_EQ(color_name(1), "Amber") << "Cancel keeps the name";

  // By name: the shortest name holding the text.
  host_.script().push(platform::DialogAnswer::hit(5, 133).type(5, "Amber").thenHit(6).thenHit(1));
  // "Amber" is in both swatch 1 and swatch 2, "Cobalt Amber"; the shorter wins, and its 240, 160,
  // 20 becomes 0xF0A014.
  find_color();
  EXPECT_EQ(colour_state.fore_rgb_color, 0xF0A014u);
  EXPECT_EQ(color_set_view().swatch_select_index, 1);
  // By colour: the nearest to the edited colour.
  colour_state.fore_rgb_color = 0x1040C0;
  host_.script().push(platform::DialogAnswer::hit(6, 133).thenHit(1));
  // 0x1040C0 is 16, 64, 192, only 4, 4 and 8 away from swatch 2 at 20, 60, 200. The edited colour
  // takes the swatch's value, 0x143CC8.
  find_color();
  EXPECT_EQ(colour_state.fore_rgb_color, 0x143CC8u);
  EXPECT_EQ(color_set_view().swatch_select_index, 2);
}

TEST_F(ColorSetCommands, TheStartUpSetMissingOrMalformedStopsTheWorkspace) {
  AlertRecorder alerts;
  SetAlertPresenter(&alerts);
  const std::string path = colours_folder + "Colors";
  // Missing: message 605 names it and the set-up stops.
  EXPECT_FALSE(open_startup_color_set());
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shownTexts[0][3], "Colors");
  EXPECT_EQ(color_count(), 0);
  // Malformed: message 294 gives the line.
  std::ofstream(path) << "R:1,G:2,B:3 one\nnot a colour\n";
  EXPECT_FALSE(open_startup_color_set());
  ASSERT_EQ(alerts.shown.size(), 2u);
  // Lines are counted from 1: the first is a good colour and the second is not.
  EXPECT_EQ(alerts.shownTexts[1][1], "2");
  // Readable: opened, nothing said.
  std::ofstream(path) << "R:1,G:2,B:3 one\nR:4,G:5,B:6 two\n";
  EXPECT_TRUE(open_startup_color_set());
  EXPECT_EQ(color_count(), 2);
  EXPECT_EQ(color_name(1), "two");
  EXPECT_EQ(alerts.shown.size(), 2u);
  // The recorder is local to this test, so the presenter must be cleared before it goes out of
  // scope.
  SetAlertPresenter(nullptr);
}

TEST_F(ColorSetCommands, SortingAndTheLock) {
  ASSERT_FALSE(read_color_set_text("R:255,G:255,B:255 white\nR:0,G:0,B:0 black\nR:128,G:128,B:128 grey\n"));
  sort_colors(2);  // by luminance first
  EXPECT_EQ(color_name(0), "black");
  EXPECT_EQ(color_name(2), "white");
  EXPECT_EQ(color_set_state().global_sorttype, 2);
  toggle_color_set_lock();
  EXPECT_TRUE(color_set_state().color_set_locked);
  // Without the lock this would bring white back to the front and set the sort type to 0.
  sort_colors(0);
  EXPECT_EQ(color_name(0), "black") << "a locked set keeps its order";
  EXPECT_EQ(color_set_state().global_sorttype, 2);
  toggle_color_set_lock();
  sort_colors(0);
  EXPECT_EQ(color_name(0), "white") << "saved order again";
}

}  // namespace
