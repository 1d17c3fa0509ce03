// The shown grid kept in the settings file between runs, and a damaged copy there refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "base/ResourceStore.h"
#include "docwindow/grids/GridSettings.h"
#include "effects/NamedPresets.h"
#include "picture/records/GridDefinition.h"
#include "workspace/ContentsManager.h"

namespace {

namespace fs = std::filesystem;
using platform::ResourceStore;

// Points the shared settings object at a scratch resource file, then sends the global grid through
// save and restore, first with a good record and then with one whose spacing is 0. Both calls work
// on the global grid, so each check follows from what the test put there just before restoring.
class GridSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes running at the same time off each other's
    // file.
    path_ = ScratchRoot() / ("grid-settings-" + std::to_string(::getpid()) + ".rsrc");
    fs::remove(path_);
    ASSERT_EQ(ResourceStore::Instance().CreateFile(path_), platform::kResOK);
    file_ = ResourceStore::Instance().OpenFile(path_, platform::kResPermReadWrite);
    ASSERT_NE(file_, -1);
    settings().SetFRefNum(file_, false);
  }
  void TearDown() override {
    // Detached before the file closes, so the singleton, which outlives the test, does not keep a
    // closed reference number.
    settings().SetFRefNum(-1, false);
    ResourceStore::Instance().CloseFile(file_);
    fs::remove(path_);
  }
  static ResourceFile& settings() { return ContentsManager::GetInstance().GetTessarySettings(); }

  fs::path path_;
  std::int16_t file_ = -1;
  ScopedRestore<grid_def> shown{global_grid_definition};
};

TEST_F(GridSettings, TheShownGridComesBackAsItWasSavedAndADamagedOneIsRefused) {
  global_grid_definition.spacingX = 30;
  global_grid_definition.kind = kGridDots;
  global_grid_definition.lineColor = 0x00ABCDEFu;
  save_grid_settings();
  // Back to defaults first, so 30, dots and the colour can only come from the file.
  global_grid_definition = grid_def{};
  restore_grid_settings();
  EXPECT_EQ(global_grid_definition.spacingX, 30.0f);
  EXPECT_EQ(global_grid_definition.kind, kGridDots);
  EXPECT_EQ(global_grid_definition.lineColor, 0x00ABCDEFu);
  // A record with spacing 0 (damaged, or written by anything) would stop every redraw.
  ASSERT_TRUE(save_resource(
      platform::MakeResType("GRST"), "CurrentGrid", file_, kGridDefBytes,
      [](std::span<std::uint8_t> body) {
        grid_def bad;
        // The other fields keep their defaults, so the spacing alone decides the refusal.
        bad.spacingX = 0;
        std::memcpy(body.data(), &bad, kGridDefBytes);
      },
      nullptr, 0));
  global_grid_definition = grid_def{};
  restore_grid_settings();
  // 12 is the default spacing: neither the record's 0 nor the earlier 30 came through.
  EXPECT_EQ(global_grid_definition.spacingX, 12.0f);
}

}  // namespace
