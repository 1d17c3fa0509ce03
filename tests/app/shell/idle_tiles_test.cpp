// The idle pass writes changed tiles out in the background, one per pass,
// unless the preferences keep them in memory or the temp file has failed.

#include <gtest/gtest.h>

#include "EventBuilders.h"
#include "TileBudget.h"

#include "app/dialogs/Alerts.h"
#include "app/IdleWork.h"
#include "app/MainLoop.h"
#include "app/hooks/RasterHooks.h"
#include "framework/IndexString.h"
#include "raster/HostInfo.h"
#include "app/core/Prefs.h"
#include "base/Clock.h"
#include "platform/backends/HeadlessBackend.h"
#include "raster/RIP.h"
#include "raster/tiles/TileManager.h"

namespace {

using platform::Event;
using platform::EventType;

class IdleTilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context.backend = std::make_unique<platform::HeadlessBackend>(64, 64);
    ASSERT_TRUE(ITileManager::instance()->open_temp_file());
    db = RIP_instance()->CreatePictureDatabase(480, 240, 0, kTileDataColour);
    std::uint32_t row[480] = {};
    for (std::uint32_t& p : row) p = 0x00FF0000;
    db->pb_put(0, 0, 480, row);  // two changed tiles
    prefs = prefs_record();
    release_tile_writes();
    Activate(false);  // in the background: the work is due at once
  }
  void TearDown() override {
    Activate(true);
    db->dispose_database();
    RIP_SetDiskError(false);
    RIP_cleanupTiles();  // closes the temp file
    prefs = prefs_record();
  }
  void Activate(bool active) {
    MainDispatcher::instance().Dispatch(context, testevents::Activation(active), &idle, false);
  }
  bool Dirty(int tileRow) { return db->ControlAt(short(tileRow), 0)->tile->GetFlag(kTileDirty); }
  void IdlePass() {
    idle.wait_start_ticks = static_cast<std::uint32_t>(clock.ticks());
    idle.wait_ticks = 30;
    clock.advance(500);
    Event null;
    MainDispatcher::instance().Dispatch(context, null, &idle, false);
  }

  platform::FakeClock clock{5000};
  platform::ClockOverride useClock{clock};
  app::AppContext context;
  IdleStateParams idle;
  IPictureDatabase* db = nullptr;
};

TEST_F(IdleTilesTest, OneTileAPassInTheBackground) {
  IdlePass();
  EXPECT_NE(Dirty(0), Dirty(1));  // exactly one written
  IdlePass();
  EXPECT_FALSE(Dirty(0));
  EXPECT_FALSE(Dirty(1));
}

TEST_F(IdleTilesTest, ThePreferenceOrADiskErrorKeepsThemInMemory) {
  prefs.option_bits |= kPrefNoIdleTileWrites;
  IdlePass();
  EXPECT_TRUE(Dirty(0) && Dirty(1));
  prefs.option_bits = 0;
  RIP_SetDiskError(true);
  IdlePass();
  EXPECT_TRUE(Dirty(0) && Dirty(1));
}

TEST_F(IdleTilesTest, TheUsersNextActionLetsWritingResumeAfterADiskError) {
  RIP_SetDiskError(true);
  IdlePass();
  EXPECT_TRUE(Dirty(0) && Dirty(1));
  MainDispatcher::instance().Dispatch(context, testevents::Key(0, 0, U'a'), &idle, false);
  EXPECT_FALSE(RIP_GetDiskError());
  IdlePass();
  EXPECT_NE(Dirty(0), Dirty(1));
}

// Engine errors come through the callback from inside pixel operations; the
// idle pass shows each one once, never the callback itself.
class RecordingAlerts : public AlertPresenter {
 public:
  bool hasTemplate(short) const override { return true; }
  short show(AlertKind, short id, const AlertTexts& texts) override {
    ids.push_back(id);
    shown.push_back(texts);
    return 1;
  }
  void beep() override {}
  std::vector<AlertTexts> shown;
  std::vector<short> ids;
};

const unsigned char* EngineMessages(short list, short index) {
  static const std::string create = std::string("\x14") + "Cannot make ^3 here.";
  static const std::string full = std::string("\x0E") + "The disk full.";
  if (list != kMessagesList) return nullptr;
  if (index == kRipErrTempFileCreate) return reinterpret_cast<const unsigned char*>(create.data());
  if (index == kRipErrTempFileFull) return reinterpret_cast<const unsigned char*>(full.data());
  return nullptr;
}

TEST_F(IdleTilesTest, EngineErrorsAreShownOnceByTheIdlePassNotFromTheEngine) {
  RecordingAlerts alerts;
  SetAlertPresenter(&alerts);
  SetIndexStringSource(EngineMessages);
  std::string error;
  ASSERT_TRUE(app::installRasterCallbacks(context, error));

  unsigned char place[] = "\x07/x::tmp";
  HostInfoStorage::ReportError(kRipErrTempFileCreate, place);
  HostInfoStorage::ReportError(kRipErrTempFileCreate, place);  // the same error again: one alert
  HostInfoStorage::ReportError(kRipErrTempFileFull, nullptr);
  EXPECT_TRUE(alerts.shown.empty()) << "nothing is shown from inside the engine";

  IdlePass();
  ASSERT_EQ(alerts.shown.size(), 2u);
  EXPECT_EQ(alerts.shown[0][0], "Cannot make /x::tmp here.");
  EXPECT_EQ(alerts.shown[1][0], "The disk full.");
  IdlePass();
  EXPECT_EQ(alerts.shown.size(), 2u) << "each shown once";

  HostInfoStorage::pfnAppStopAlertCallback = nullptr;
  SetIndexStringSource(nullptr);
  SetAlertPresenter(nullptr);
}

const unsigned char* TileFileMessages(short list, short index) {
  static const std::string full = std::string("\x05") + "Full.";
  static const std::string broken = std::string("\x07") + "Broken.";
  if (list != kMessagesList) return nullptr;
  if (index == 74) return reinterpret_cast<const unsigned char*>(full.data());
  if (index == 75) return reinterpret_cast<const unsigned char*>(broken.data());
  return nullptr;
}

// A failed write and a full tile file are each told once, from the idle pass;
// after a failure, writing waits for the user's next action.
TEST_F(IdleTilesTest, TheTileFilesFailuresAreToldOnceEach) {
  RecordingAlerts alerts;
  SetAlertPresenter(&alerts);
  SetIndexStringSource(TileFileMessages);
  auto firstTexts = [&] {
    std::vector<std::string> texts;
    for (const AlertTexts& t : alerts.shown) texts.push_back(t[0]);
    return texts;
  };
  RIP_SetDiskError(true);
  IdlePass();
  IdlePass();
  EXPECT_EQ(firstTexts(), std::vector<std::string>{"Broken."});
  EXPECT_FALSE(RIP_GetDiskError());
  EXPECT_TRUE(Dirty(0) && Dirty(1)) << "no write is tried until the user acts";

  MainDispatcher::instance().Dispatch(context, testevents::Key(0, 0, U'a'), &idle, false);
  IdlePass();
  IdlePass();
  EXPECT_FALSE(Dirty(0) || Dirty(1));
  RIP_SetTempFileOverflow(true);
  IdlePass();
  IdlePass();
  EXPECT_EQ(firstTexts(), (std::vector<std::string>{"Broken.", "Full."}));
  EXPECT_FALSE(RIP_GetTempFileOverflow());
  SetIndexStringSource(nullptr);
  SetAlertPresenter(nullptr);
}

// In front, deferred writing starts 150 quiet ticks after the user's last
// event; while tiles remain the loop does not sleep, then it sleeps 30 again.
TEST_F(IdleTilesTest, InFrontTheLoopDoesNotSleepWhileTilesRemainToWrite) {
  Activate(true);  // a user event at 300 ticks
  std::vector<std::uint32_t> sleeps;
  for (int pass = 0; pass < 9; ++pass) {
    IdlePass();  // 30 ticks each: the first at 330 still counts as the user's
    sleeps.push_back(idle.sleep_ticks);
  }
  // Quiet from 330: more than 150 ticks only at 510, the seventh pass.
  EXPECT_EQ(sleeps, (std::vector<std::uint32_t>{30, 30, 30, 30, 30, 30, 0, 0, 30}));
  EXPECT_FALSE(Dirty(0) || Dirty(1));
}

// The 603 text of a place where no temp file can be made, and the full tile file's.
const unsigned char* NoPlaceMessages(short list, short index) {
  static const std::string create = std::string("\x0C") + "Cannot make.";
  static const std::string full = std::string("\x05") + "Full.";
  if (list != kMessagesList) return nullptr;
  if (index == kRipErrTempFileCreate) return reinterpret_cast<const unsigned char*>(create.data());
  if (index == kAlertTileFileFull) return reinterpret_cast<const unsigned char*>(full.data());
  return nullptr;
}

// A temp folder where no file can be made: the user is told that, once, and not also that the
// tile file is full, however many tiles wait to be paged out.
TEST_F(IdleTilesTest, ATempFileThatCannotBeMadeIsOneAlert) {
  RecordingAlerts alerts;
  ITileManager* m = ITileManager::instance();
  IPictureDatabase* big = nullptr;
  // The engine's and the shell's state as it was, whatever ends the case.
  struct Restore {
    ITileManager* m;
    IPictureDatabase*& big;
    std::uint32_t usage = m->GetUsage();
    ~Restore() {
      if (big) big->dispose_database();
      RIP_SetTempFileOverflow(false);
      RIP_instance()->SetSystemPreferences("");
      m->SetPhysicalMemoryOverride(0);
      m->SetPhysicalMemoryUsage(int(usage));
      HostInfoStorage::pfnAppStopAlertCallback = nullptr;
      SetIndexStringSource(nullptr);
      SetAlertPresenter(nullptr);
    }
  } restore{m, big};
  SetAlertPresenter(&alerts);
  SetIndexStringSource(NoPlaceMessages);
  std::string error;
  ASSERT_TRUE(app::installRasterCallbacks(context, error));
  m->close_temp_file();
  RIP_instance()->SetSystemPreferences("\x05/proc");  // no file can be made there
  testtiles::SetTileBudget(8);

  big = RIP_instance()->CreatePictureDatabase(240 * 12, 240, 0, kTileDataColour);
  std::uint32_t row[2] = {};
  for (int tx = 0; tx < 12; ++tx) {
    row[0] = std::uint32_t(tx + 1);
    big->pb_put(0, short(tx * 240), 2, row);
  }
  for (int pass = 0; pass < 3; ++pass) IdlePass();
  std::vector<std::string> texts;
  for (const AlertTexts& t : alerts.shown) texts.push_back(t[0]);
  EXPECT_EQ(texts, std::vector<std::string>{"Cannot make."});
}

}  // namespace
