// The thumbnail lists' shared behaviour: the sizes kept in the settings file, double clicks, which
// rows a draw and a refresh repaint, and the main loop's refresh after a change.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "base/ResourceStore.h"
#include "palettes/windows/ListRefresh.h"
#include "palettes/layouts/PaletteLayoutHooks.h"
#include "palettes/layers/ThumbListSettings.h"
#include "palettes/layers/ThumbListTessary.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/records/CanvasRecords.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace {

using namespace palettes;

// A settings file of the case's own under the scratch root.
class ThumbListSettingsFile : public testing::Test {
 protected:
  // Static because the hook is a plain function pointer, and its lambda can reach the file number
  // only without a capture. -1 stands for no open file.
  static inline std::int16_t file = -1;
  std::filesystem::path folder;
  // Installed when the fixture is built, before SetUp has opened the file. That works because the
  // lambda reads the number at each call rather than keeping a copy.
  ScopedHook<std::int16_t (*)()> settings_{palette_layout_hooks().settings_file, [] { return file; }};
  CThumbListSettings settings;

  void SetUp() override {
    static int made = 0;
    // The process id keeps test programs running side by side apart, and the counter does the same
    // for the cases within one process.
    folder = ScratchRoot() / ("jot-thsz-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    platform::ResourceStore& store = platform::ResourceStore::Instance();
    ASSERT_EQ(store.CreateFile((folder / "Settings.rsrc").string()), platform::kResOK);
    file = store.OpenFile((folder / "Settings.rsrc").string(), platform::kResPermReadWrite);
    ASSERT_GE(file, 0);
  }
  void TearDown() override {
    // googletest runs TearDown even when an assertion in SetUp has failed, so there may be no file
    // to close.
    if (file >= 0) platform::ResourceStore::Instance().CloseFile(file);
    file = -1;
    std::error_code ec;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the case.
    std::filesystem::remove_all(folder, ec);
  }
};

TEST_F(ThumbListSettingsFile, ModesOutOfRangeReadAsSmallAndSizesFollowTheModes) {
  // Modes 0, 1, 2 and 3 mean thumbnails of 14, 32, 64 and 96 pixels. A stored value outside 0 to 3
  // reads as mode 1: 7 and -1 both give 32.
  struct Case {
    long stored_floaters, stored_masks;
    short floaters, masks, floater_size;
  } const cases[] = {
      {0, 3, 0, 3, 14}, {2, 0, 2, 0, 64}, {3, 1, 3, 1, 96}, {7, 4, 1, 1, 32}, {-1, -5, 1, 1, 32},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored_floaters << ", " << c.stored_masks);
    // The static writer puts the number into the file as it is, which is how a value that the mode
    // setters would refuse gets there. ReadSettings is then the step that has to correct it.
    CThumbListSettings::WriteSettings(kFloaterModeId, c.stored_floaters);
    CThumbListSettings::WriteSettings(kMaskModeId, c.stored_masks);
    settings.ReadSettings();
    EXPECT_EQ(settings.GetFloaterMenuMode(), c.floaters);
    EXPECT_EQ(settings.GetMaskMenuMode(), c.masks);
    EXPECT_EQ(settings.GetFloaterThumbnailSize(), c.floater_size);
  }
}

TEST_F(ThumbListSettingsFile, MissingSettingsAreSmallAndChangesAreWrittenBack) {
  // The file was created a moment ago and holds no entries, so both modes fall back to 1, which is
  // 32 pixels.
  settings.ReadSettings();
  EXPECT_EQ(settings.GetFloaterMenuMode(), 1);
  EXPECT_EQ(settings.GetMaskThumbnailSize(), 32);
  settings.FloatersThumbnailModeChange(4);  // no such mode
  EXPECT_EQ(settings.GetFloaterMenuMode(), 1);
  settings.FloatersThumbnailModeChange(3);
  settings.MasksThumbnailModeChange(0);
  settings.WriteSettings();
  // A second object starts without the first one's modes, so what it reports can only have come
  // through the file.
  CThumbListSettings again;
  again.ReadSettings();
  EXPECT_EQ(again.GetFloaterThumbnailSize(), 96);
  EXPECT_EQ(again.GetMaskThumbnailSize(), 14);
  EXPECT_EQ(CThumbListSettings::ReadSettings(kFloaterModeId), 3);
}

TEST(ThumbListSettingsNoFile, ReadsSmallAndWritesNothing) {
  // With a null hook there is no settings file to ask for. The write of 3 must be dropped quietly
  // and the read must still answer 1.
  ScopedHook<std::int16_t (*)()> none{palette_layout_hooks().settings_file, nullptr};
  CThumbListSettings::WriteSettings(kFloaterModeId, 3);
  EXPECT_EQ(CThumbListSettings::ReadSettings(kFloaterModeId), 1);
}

// A list of `rows` rows of 10 pixels that logs the rows it draws; rows listed in `stale` have
// stale thumbnails.
class LoggingList : public CThumbListTessary {
 public:
  short rows = 0;
  std::vector<short> stale;
  std::vector<short> drawn;
  bool document = true;

  bool OnHit(platform::Window* const&, const Rect&, const Point&, long, unsigned short) override {
    return false;
  }
  void OnToolTip(const Rect&, const Point&, unsigned char*) override {}
  short GetItemHeight() override { return 10; }
  short GetStartIndex() override { return 0; }
  // The end is exclusive: with rows = 3 the rows drawn are 0, 1 and 2.
  short GetLastIndex() override { return rows; }
  // Only looks the row up; drawing a row does not take it out of stale, so a case sets the list
  // itself.
  bool IsItemThumbDirty(short row) override {
    return std::find(stale.begin(), stale.end(), row) != stale.end();
  }
  // Logs the row and paints nothing, so the pixels that the cases look at come from the list code
  // in the base class.
  bool OnDrawItem(short row, Rect, platform::Window* const&) override {
    drawn.push_back(row);
    return true;
  }
  void OnResizeHeight(short) override {}
  bool HasDocument() override { return document; }
};

class ThumbLists : public testing::Test {
 protected:
  platform::Window window{7, platform::WindowLayer::Floating, "Layers", {0, 0, 80, 80}, true};
  platform::Window* port = &window;
  LoggingList list;
  // A height of 40 at 10 pixels a row gives the four positions, starting at 0, 10, 20 and 30.
  const Rect area{0, 0, 40, 50};  // four rows

  // A pixel of the content.
  uint32_t at(int h, int v) {
    // The window's surface also holds its frame, so content coordinates must be moved by the
    // content origin. The mask drops the top byte, leaving the colour alone to compare.
    const platform::Point o = platform::contentOrigin(window);
    return window.surface().pixel(o.x + h, o.y + v) & 0xFFFFFF;
  }
};

TEST_F(ThumbLists, DrawingShowsEveryRowAndARefreshOnlyTheStaleOnes) {
  list.rows = 3;
  list.stale = {1};
  // A draw ignores the stale marks and goes through all the rows, whereas the refresh below asks
  // IsItemThumbDirty and repaints row 1 alone.
  list.OnDraw(port, area);
  EXPECT_EQ(list.drawn, (std::vector<short>{0, 1, 2}));
  // Emptied so that the next check sees only the rows of the refresh.
  list.drawn.clear();
  list.OnRefresh(port, area);
  EXPECT_EQ(list.drawn, (std::vector<short>{1}));
}

TEST_F(ThumbLists, AnEmptyListIsWhiteWithoutASeparatorAndAFullOneMarksItsEnd) {
  list.rows = 0;
  list.OnDraw(port, area);
  EXPECT_TRUE(list.drawn.empty());
  EXPECT_EQ(at(10, 10), 0xFFFFFFu);
  EXPECT_EQ(at(10, 20), 0xFFFFFFu);
  list.rows = 2;
  list.OnDraw(port, area);
  // Two rows of 10 pixels end at 20, so the separator lies there and the position after it, at 30,
  // stays white.
  EXPECT_EQ(at(10, 20), kRowSeparator);  // the top of the first position after the rows
  EXPECT_EQ(at(10, 30), 0xFFFFFFu);
  // rows is still 2, so an empty log can only come from the missing document.
  list.document = false;  // without a document no rows are drawn
  list.drawn.clear();
  list.OnDraw(port, area);
  EXPECT_TRUE(list.drawn.empty());
}

TEST_F(ThumbLists, ADoubleClickIsQuickCloseAndOnTheSameRow) {
  // The second click counts when it is at most two pixels away in each direction, on the same row
  // and soon enough: 10 after the first is accepted, 100 after it is not. Each refused case breaks
  // just one of these conditions.
  struct Case {
    Point second;
    short row;
    long when;
    bool twice;
  } const cases[] = {
      {{12, 12}, 1, 110, true},                              // two pixels apart
      {{13, 10}, 1, 110, false},                             // three pixels apart
      {{10, 13}, 1, 110, false}, {{10, 10}, 2, 110, false},  // another row
      {{10, 10}, 1, 200, false},                             // too late
  };
  for (Case const& c : cases) {
    // A list remembers its last click, so each case needs a new one; otherwise the first click
    // here could pair with the second click of the case before.
    LoggingList fresh;
    EXPECT_FALSE(fresh.IsDoubleClick({10, 10}, 1, 100));
    EXPECT_EQ(fresh.IsDoubleClick(c.second, c.row, c.when), c.twice)
        << c.second.h << "," << c.second.v << " row " << c.row << " at " << c.when;
  }
}

TEST(ListRefresh, WaitsForTheButtonThenRefreshesOnceAndClearsTheMarks) {
  // Both marks are shared by the whole program, so their old values are put back when the case
  // ends.
  ScopedRestore<bool> change{CChangesBool::m_MainLoopChange}, tracking{CChangesBool::m_WasTracking};
  static int direct = 0;
  // The initialiser above runs only once per process, so a repeated run of the case needs this
  // reset.
  direct = 0;
  ScopedHook<void (*)()> refresh{refresh_layer_list, [] { ++direct; }};
  CChangesBool::m_MainLoopChange = true;
  CChangesBool::m_WasTracking = true;
  // True means that the button is still down. The refresh is put off and the mark stays set, so
  // the change is not lost but waits for the next call.
  update_list_thumbnails(true);
  EXPECT_EQ(direct, 0);
  EXPECT_TRUE(CChangesBool::m_MainLoopChange);
  update_list_thumbnails(false);
  EXPECT_EQ(direct, 1);
  EXPECT_FALSE(CChangesBool::m_MainLoopChange);
  EXPECT_FALSE(CChangesBool::m_WasTracking);
  // The mark was cleared by the call before, so this one finds nothing to do and the count stays
  // at 1.
  update_list_thumbnails(false);
  EXPECT_EQ(direct, 1);
}

}  // namespace
