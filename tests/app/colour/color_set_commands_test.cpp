// The colour-set commands through the file dialogs: opening a set makes it the default set and
// remembers its folder, appending adds to it, saving writes the file, and a damaged file changes
// nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "AlertRecorder.h"
#include "RecordedDialogs.h"
#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "app/colour/ColorSetCommands.h"
#include "app/colour/ColorSetPaletteCommands.h"
#include "colour/ColorSetView.h"
#include "colour/ColorSetHooks.h"
#include "colour/ColorSets.h"
#include "colour/ColourHooks.h"
#include "colour/CurrentColors.h"
#include "documents/files/SavedSFState.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/backends/HeadlessBackend.h"

namespace {

namespace fs = std::filesystem;

// Runs the colour-set commands headless against a scratch folder made for each test, with dialog
// and alert answers scripted beforehand. The fixture points the colour-set hooks at that folder
// and installs its own dialog host; a test then writes small set files, queues its answers, calls
// a command and checks the shared colour-set state, the files on disk and the recorded alerts.
// Commands and tests share process-wide state, so the fixture resets it at both ends of a test.
// The folder below is at file scope because the hook lambda that returns it captures nothing.
std::string colours_folder;

class ColorSetCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (ScratchRoot() / "colorsets-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so it needs the writable buffer, and folder_ can take
    // the name only after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    fs::create_directories(folder_ / "colours");
    fs::create_directories(folder_ / "mine");
    // The closing slash is part of the value, because file names are appended to it directly, as
    // in colours_folder + "Colors".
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
    // The current host is a process-wide pointer and host_ is a member of the fixture, so the
    // earlier host has to be back before the fixture is destroyed.
    platform::DialogHost::setCurrent(saved_);
    color_set_state() = ColorSetState{};
    colour_state.color_set_handle = nullptr;
    SavedSFState::finalize();
    fs::remove_all(folder_);
  }
  // Queues one answer that types the path and chooses it. Call it before the command, since the
  // command runs its dialog to the end before it returns.
  void AnswerWith(const std::string& path) {
    host_.script().push(
        platform::DialogAnswer::hit(platform::kFileDialogChoose).type(platform::kFileDialogPath, path));
  }
  // A string of list 1, where the colour-set prompts are.
  static std::string ListString(short index) {
    TKVStringUTF8 text;
    GetIndexString(text, 1, index);
    return text.ToUTF8();
  }
  std::string Mine(const std::string& name) const { return (folder_ / "mine" / name).string(); }
  // A file that can't be opened gives an empty string, so a search for a name in a missing file
  // fails the check instead of stopping the test.
  static std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  fs::path folder_;
  // The host is built on the backend, so the backend must be declared first; it is then also
  // destroyed last.
  platform::HeadlessBackend backend_{100, 100};
  platform::DialogHost host_{backend_};
  platform::DialogHost* saved_ = nullptr;
  // Members are constructed before SetUp runs, so these two see the hooks and colours as they were
  // before the fixture changes them.
  ScopedRestore<ColorSetHooks> hooks_{color_set_hooks()};
  ScopedRestore<ColourState> colours_{colour_state};
};

TEST_F(ColorSetCommands, OpenAppendAndSaveThroughTheDialogs) {
  // The stream is a temporary that ends with the statement, so the file is flushed and closed
  // before a command reads it.
  std::ofstream(Mine("warm.txt")) << "ROWS 2\nCOLS 2\nR:200,G:40,B:20 Brick\nR:240,G:160,B:20 Amber\n";
  std::ofstream(Mine("cool.txt")) << "R:20,G:60,B:200 Cobalt\n";

  AnswerWith(Mine("warm.txt"));
  ASSERT_TRUE(read_color_set_file(""));
  ASSERT_NE(host_.recorder().last(), nullptr);
  EXPECT_EQ(host_.recorder().last()->title, ListString(227));
  EXPECT_EQ(color_count(), 2);
  EXPECT_EQ(SavedSFState::ColorSets()->path, (folder_ / "mine").string() + "/") << "the folder is remembered";
  // The default set's file is the hooks' folder plus the hooks' set name, here colours/Colors, and
  // not the file that was picked.
  EXPECT_NE(Read(folder_ / "colours" / "Colors").find("Amber"), std::string::npos)
      << "it became the default set";

  AnswerWith(Mine("cool.txt"));
  ASSERT_TRUE(append_color_set_file(""));
  // Entries count from 0: Brick and Amber hold 0 and 1, so the appended colour is 2.
  EXPECT_EQ(color_name(2), "Cobalt");
  EXPECT_EQ(color_set_state().layout.rows, 2) << "three colours fit two rows of two";

  AnswerWith(Mine("saved.txt"));
  ASSERT_TRUE(save_color_set(false));
  ASSERT_NE(host_.recorder().last(), nullptr);
  EXPECT_EQ(host_.recorder().last()->title, ListString(229));
  EXPECT_NE(host_.recorder().last()->title, ListString(226))
      << "the save prompt is not the covering brush's alert text, which shares the list";
  // read_color_set_text gives false when the text was read, the reverse of read_color_set_file.
  // Reading the saved text back shows that the file holds all three colours in their order.
  ASSERT_FALSE(read_color_set_text(Read(Mine("saved.txt"))));
  EXPECT_EQ(color_count(), 3);
  EXPECT_EQ(color_name(0), "Brick");
}

TEST_F(ColorSetCommands, AnOverlongLineIsCutAndTheLinesAfterItStillRead) {
  const std::string name(600, 'x');
  std::ofstream(Mine("long.txt")) << "R:1,G:2,B:3 " << name << "\nR:4,G:5,B:6 Next\n";
  ASSERT_TRUE(read_color_set_file(Mine("long.txt")));
  // Two entries, not three: the cut-off rest of the 612-character line must not be read as a line
  // of its own.
  ASSERT_EQ(color_count(), 2);
  EXPECT_FALSE(color_name(0).empty());
  EXPECT_LT(color_name(0).size(), 256u);
  // The shortened name may hold nothing but x, so no part of the colour values or of the next line
  // has slipped into it.
  EXPECT_EQ(color_name(0).find_first_not_of('x'), std::string_view::npos);
  EXPECT_EQ(color_name(1), "Next");
}

TEST_F(ColorSetCommands, ADamagedFileLeavesTheSetAsItWas) {
  std::ofstream(Mine("good.txt")) << "R:1,G:2,B:3 Kept\n";
  // The first line is good and only the second is broken, so a reader that stored colours as it
  // went would leave Fine in the set.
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
  // The base goes first because it installs its own host, which is then replaced here. The base
  // has already saved the earlier host, so its TearDown serves this fixture too.
  void SetUp() override {
    ColorSetCommands::SetUp();
    ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
    platform::DialogHost::setCurrent(&dialogs.host);
  }
  RecordedDialogs dialogs;
  // Hides the base's host_, so tests of this fixture script the host that is current. AnswerWith
  // belongs to the base and still pushes to the base's host.
  platform::DialogHost& host_ = dialogs.host;
};

TEST_F(ColorSetDialogs, RenameAndFindThroughTheirDialogs) {
  ASSERT_FALSE(
      read_color_set_text("R:200,G:40,B:20 Brick\nR:240,G:160,B:20 Amber\nR:20,G:60,B:200 Cobalt Amber\n"));
  // In this dialog item 1 accepts and item 2 cancels; field 3 takes the name in both cases.
  host_.script().push(platform::DialogAnswer::hit(1, 115).type(3, "Crimson"));
  set_color_name(0);
  EXPECT_EQ(color_name(0), "Crimson");
  EXPECT_TRUE(color_set_state().color_set_changes);
  host_.script().push(platform::DialogAnswer::hit(2, 115).type(3, "Dropped"));
  set_color_name(1);
  EXPECT_EQ(color_name(1), "Amber") << "Cancel keeps the name";

  // By name: the shortest name holding the text.
  host_.script().push(platform::DialogAnswer::hit(5, 133).type(5, "Amber").thenHit(6).thenHit(1));
  find_color();
  // Red is in the high byte: 240, 160, 20 is F0, A0, 14. Cobalt Amber holds the text as well, but
  // Amber is shorter, so entry 1 wins.
  EXPECT_EQ(colour_state.fore_rgb_color, 0xF0A014u);
  EXPECT_EQ(color_set_view().swatch_select_index, 1);
  // By colour: the nearest to the edited colour.
  colour_state.fore_rgb_color = 0x1040C0;
  host_.script().push(platform::DialogAnswer::hit(6, 133).thenHit(1));
  find_color();
  // The edited colour 0x1040C0 is 16, 64, 192. Cobalt Amber at 20, 60, 200 is off by 4, 4 and 8,
  // while the other two differ by more than 180 in red alone.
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
  // Lines count from 1, and the text that is no colour stands on the second.
  EXPECT_EQ(alerts.shownTexts[1][1], "2");
  // Readable: opened, nothing said.
  std::ofstream(path) << "R:1,G:2,B:3 one\nR:4,G:5,B:6 two\n";
  EXPECT_TRUE(open_startup_color_set());
  EXPECT_EQ(color_count(), 2);
  EXPECT_EQ(color_name(1), "two");
  EXPECT_EQ(alerts.shown.size(), 2u);
  // The recorder is a local of this test, so the presenter must let go of it before the test
  // returns.
  SetAlertPresenter(nullptr);
}

TEST_F(ColorSetCommands, SortingAndTheLock) {
  ASSERT_FALSE(read_color_set_text("R:255,G:255,B:255 white\nR:0,G:0,B:0 black\nR:128,G:128,B:128 grey\n"));
  // The saved order is white, black, grey; by luminance it becomes black, grey, white, so both
  // ends change.
  sort_colors(2);  // by luminance first
  EXPECT_EQ(color_name(0), "black");
  EXPECT_EQ(color_name(2), "white");
  EXPECT_EQ(color_set_state().global_sorttype, 2);
  toggle_color_set_lock();
  EXPECT_TRUE(color_set_state().color_set_locked);
  sort_colors(0);
  EXPECT_EQ(color_name(0), "black") << "a locked set keeps its order";
  // The refused sort must not be noted either, or the stored type would no longer match the order
  // shown.
  EXPECT_EQ(color_set_state().global_sorttype, 2);
  toggle_color_set_lock();
  sort_colors(0);
  EXPECT_EQ(color_name(0), "white") << "saved order again";
}

// Answers every alert with one item and notes them.
class AnsweringAlerts : public AlertRecorder {
 public:
  explicit AnsweringAlerts(short answer) : answer_(answer) {}
  // The base call fills the shown lists that the tests read; its own result is dropped and the
  // fixed answer stands for the item chosen.
  short show(AlertKind kind, short id, const AlertTexts& texts) override {
    AlertRecorder::show(kind, id, texts);
    return answer_;
  }

 private:
  short answer_;
};

TEST_F(ColorSetCommands, AChangedSetIsSavedAndAskedAboutBeforeAFileReplacesIt) {
  std::ofstream(Mine("other.txt")) << "R:9,G:9,B:9 Other\n";
  // Answer 1 replaces the set, 2 gives up and makes the command return false, and 3 appends the
  // file instead.
  struct Case {
    short answer;
    bool result;
    std::vector<std::string> names;  // the set afterwards
  } const cases[] = {
      {1, true, {"Other"}},
      {2, false, {"Mine"}},
      {3, true, {"Mine", "Other"}},  // appended, the append dialog picking the same file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    ASSERT_FALSE(read_color_set_text("R:1,G:2,B:3 Mine\n"));
    color_set_state().color_set_changes = true;
    // Removes what an earlier pass left, so that finding Mine in the file below shows that this
    // pass wrote it.
    fs::remove(folder_ / "colours" / "Colors");
    AnsweringAlerts alerts(c.answer);
    AlertPresenter* saved = GetAlertPresenter();
    SetAlertPresenter(&alerts);
    // Only answer 3 leads on to a file dialog. Queued for the other cases, the answer would stay
    // in the script for a later dialog.
    if (c.answer == 3) AnswerWith(Mine("other.txt"));
    EXPECT_EQ(read_color_set_file(Mine("other.txt")), c.result);
    SetAlertPresenter(saved);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0], 546);
    EXPECT_EQ(alerts.shownTexts[0][1], "Colors") << "the set's name";
    EXPECT_NE(Read(folder_ / "colours" / "Colors").find("Mine"), std::string::npos)
        << "the changes were kept in the default file before asking";
    ASSERT_EQ(color_count(), short(c.names.size()));
    for (short e = 0; e < color_count(); ++e) EXPECT_EQ(color_name(e), c.names[e]);
  }
  // An unchanged set is replaced without a question.
  AnsweringAlerts alerts(2);
  AlertPresenter* saved = GetAlertPresenter();
  SetAlertPresenter(&alerts);
  color_set_state().color_set_changes = false;
  // The presenter would answer 2, which refuses the replacement, so a question asked here would
  // also turn the result false.
  EXPECT_TRUE(read_color_set_file(Mine("other.txt")));
  SetAlertPresenter(saved);
  EXPECT_TRUE(alerts.shown.empty());
}

// Notes each value pushed to the palette, in order, with bools as 0 or 1. It is at file scope
// because the hook lambdas capture nothing.
std::vector<std::pair<std::string, int>> pushed;

TEST_F(ColorSetCommands, OpeningASetShowsItsLayoutInThePalette) {
  // The fixture keeps the colour-set hooks and the colours but not these hooks, so the test has to
  // restore them itself.
  ScopedRestore<ColourHooks> colour_hooks_{colour_hooks()};
  colour_hooks().update_short = [](const char* category, short value, bool) {
    pushed.emplace_back(category, value);
  };
  colour_hooks().update_bool = [](const char* category, bool value, bool) {
    pushed.emplace_back(category, value);
  };
  std::ofstream(Mine("laid.txt"))
      << "ROWS 3\nCOLS 4\nWIDTH 20\nHEIGHT 12\nTEXTHEIGHT 0\nSPACING 2\nR:1,G:2,B:3\n";
  ASSERT_FALSE(read_color_set_text("R:1,G:2,B:3 a\nR:4,G:5,B:6 b\n"));
  // The lock, the sort type and the scroll start at values the opened set must change, so a value
  // merely left over can't pass the checks.
  color_set_state().color_set_locked = true;
  color_set_state().global_sorttype = 2;
  color_set_view().swatch_row_scroll = 1;
  // Drops whatever the preparation pushed, so that only the pushes made by opening the file count.
  pushed.clear();
  ASSERT_TRUE(read_color_set_file(Mine("laid.txt")));
  // The loop runs to the end, so the last push of a category wins. A category never pushed gives
  // -1, which matches no expected value.
  auto value_of = [](const std::string& category) {
    int value = -1;
    for (const auto& [name, v] : pushed)
      if (name == category) value = v;
    return value;
  };
  const std::pair<const char*, int> want[] = {
      {"Color Set Rows", 3},           {"Color Set Columns", 4},      {"Color Set Square Width", 20},
      {"Color Set Square Height", 12}, {"Color Set Display Text", 0}, {"Color Set Display Grid", 1},
      {"Color Set Sort Type", 0},      {"Color Set Lock", 0},
  };
  for (const auto& [category, value] : want) EXPECT_EQ(value_of(category), value) << category;
  EXPECT_FALSE(color_set_state().color_set_locked) << "an opened set is unlocked";
  EXPECT_EQ(color_set_view().swatch_row_scroll, 0);
}

}  // namespace
