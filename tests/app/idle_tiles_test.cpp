// The idle pass writes changed tiles out in the background, one per pass,
// unless the preferences keep them in memory or the temp file has failed.

#include <gtest/gtest.h>

#include "EventBuilders.h"

#include "app/MainLoop.h"
#include "app/Prefs.h"
#include "platform/base/Clock.h"
#include "platform/HeadlessBackend.h"
#include "raster/RIP.h"
#include "raster/TileManager.h"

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
    MainDispatcher::instance().Dispatch(context, testevents::Activation(active), idle, false);
  }
  bool Dirty(int tileRow) { return db->ControlAt(short(tileRow), 0)->tile->GetFlag(kTileDirty); }
  void IdlePass() {
    idle.waitStartTick = static_cast<std::uint32_t>(clock.ticks());
    idle.waitSleepTicks = 30;
    clock.advance(500);
    Event null;
    MainDispatcher::instance().Dispatch(context, null, idle, false);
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
  MainDispatcher::instance().Dispatch(context, testevents::Key(0, 0, U'a'), idle, false);
  EXPECT_FALSE(RIP_GetDiskError());
  IdlePass();
  EXPECT_NE(Dirty(0), Dirty(1));
}

}  // namespace
