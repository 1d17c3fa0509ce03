// The colour-set commands through the file dialogs: opening a set makes it the default set and
// remembers its folder, appending adds to it, saving writes the file, and a damaged file changes
// nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "app/ColorSetCommands.h"
#include "colour/ColorSetHooks.h"
#include "colour/ColorSets.h"
#include "colour/CurrentColors.h"
#include "documents/SavedSFState.h"
#include "platform/DialogHost.h"
#include "platform/FileDialog.h"
#include "platform/HeadlessBackend.h"

namespace {

namespace fs = std::filesystem;

std::string colours_folder;

class ColorSetCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (ScratchRoot() / "colorsets-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    fs::create_directories(folder_ / "colours");
    fs::create_directories(folder_ / "mine");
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
    platform::DialogHost::setCurrent(saved_);
    color_set_state() = ColorSetState{};
    colour_state.color_set_handle = nullptr;
    SavedSFState::finalize();
    fs::remove_all(folder_);
  }
  void AnswerWith(const std::string& path) {
    host_.script().push(
        platform::DialogAnswer::hit(platform::kFileDialogChoose).type(platform::kFileDialogPath, path));
  }
  std::string Mine(const std::string& name) const { return (folder_ / "mine" / name).string(); }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  fs::path folder_;
  platform::HeadlessBackend backend_{100, 100};
  platform::DialogHost host_{backend_};
  platform::DialogHost* saved_ = nullptr;
  ScopedRestore<ColorSetHooks> hooks_{color_set_hooks()};
  ScopedRestore<ColourState> colours_{colour_state};
};

TEST_F(ColorSetCommands, OpenAppendAndSaveThroughTheDialogs) {
  std::ofstream(Mine("warm.txt")) << "ROWS 2\nCOLS 2\nR:200,G:40,B:20 Brick\nR:240,G:160,B:20 Amber\n";
  std::ofstream(Mine("cool.txt")) << "R:20,G:60,B:200 Cobalt\n";

  AnswerWith(Mine("warm.txt"));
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
  ASSERT_FALSE(read_color_set_text(Read(Mine("saved.txt"))));
  EXPECT_EQ(color_count(), 3);
  EXPECT_EQ(color_name(0), "Brick");
}

TEST_F(ColorSetCommands, ADamagedFileLeavesTheSetAsItWas) {
  std::ofstream(Mine("good.txt")) << "R:1,G:2,B:3 Kept\n";
  std::ofstream(Mine("bad.txt")) << "R:1,G:2,B:3 Fine\nR:1 broken\n";
  ASSERT_TRUE(read_color_set_file(Mine("good.txt")));
  EXPECT_FALSE(read_color_set_file(Mine("bad.txt")));
  EXPECT_FALSE(read_color_set_file(Mine("missing.txt")));
  ASSERT_EQ(color_count(), 1);
  EXPECT_EQ(color_name(0), "Kept");
}

}  // namespace
