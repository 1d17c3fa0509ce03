// The engine facade: set-up, settings from the host, status, and the tracing blends.
#include <cstdlib>
#include <cstring>
#include <string>

#include "raster_test_support.h"

using namespace rastertest;

namespace {

// Gives these cases their own suite name while RasterTest's set-up and clean-up still run around
// them. RipStartUp below uses plain TEST and gets neither.
class Rip : public RasterTest {};

TEST_F(Rip, InitBuildsTheBudgetAndTheRandomTable) {
  EXPECT_TRUE(RIP_init());
  EXPECT_TRUE(RIP::RRandomData::instance()->HasTable());
  EXPECT_EQ(RIP_instance()->GetTotalMemForApp(),
            uint64_t(ITileManager::instance()->GetMaxTiles()) * kTileAccountBytes);
  EXPECT_EQ(RIP_GetDesiredFreeMem(), 5000000);
  EXPECT_EQ(RIP_instance()->GetRandomData(), RIP::RRandomData::instance());
  EXPECT_EQ(RIP_instance()->GetTileManager(), ITileManager::instance());
}

TEST(RipStartUp, NoTileIsAllocatedRightAfterInit) {
  // The threadsafe style runs the test binary again for the child, so tiles allocated by earlier
  // cases cannot affect the count. The child reports through its exit code: 0 if init succeeded
  // and no tile is allocated.
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process
  EXPECT_EXIT(
      {
        bool ok = RIP_init();
        std::exit(ok && RIP_instance()->GetRIPInfo().tiles_allocated == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(Rip, InfoCountsAllocatedLockedAndFreeTiles) {
  // The tile manager is shared between cases, so the locked count is compared with this starting
  // value rather than with a fixed number.
  RIPInfo before = RIP_instance()->GetRIPInfo();
  ITile* g = RIP_grab_tile();
  ASSERT_NE(g, nullptr);
  RIPInfo info = RIP_instance()->GetRIPInfo();
  EXPECT_EQ(info.tiles_locked, before.tiles_locked + 1);
  EXPECT_GE(info.tiles_allocated, 1);
  RIP_ungrab_tile(g);
  info = RIP_instance()->GetRIPInfo();
  EXPECT_EQ(info.tiles_locked, before.tiles_locked);
  EXPECT_GE(info.tiles_free, 1);  // the tile given back
  // An inequality, because it leaves room for allocated tiles that are neither free nor locked.
  EXPECT_LE(info.tiles_free + info.tiles_locked, info.tiles_allocated);
}

TEST_F(Rip, SystemPreferencesKeep255BytesAndAFinalZero) {
  char text[300];
  std::memset(text, 'v', sizeof text - 1);
  text[299] = 0;
  // The first byte is the length, as in "\x04/tmp", and it is set after the memset so that it
  // survives. Length 254 covers bytes 1 to 254; byte 255 must be zero although the source has a
  // 'v' there.
  text[0] = char(254);
  RIP_instance()->SetSystemPreferences(text);
  EXPECT_EQ(HostInfoStorage::tempFileLocation[254], 'v');
  EXPECT_EQ(HostInfoStorage::tempFileLocation[255], 0);
  RIP_instance()->SetSystemPreferences("");
  EXPECT_EQ(HostInfoStorage::tempFileLocation[0], 0);
}

TEST_F(Rip, TempFileGoesToTheNamedFolderUnderTheGivenName) {
  ITileManager* m = ITileManager::instance();
  // Starts with the file closed, so that the path checked below comes from the open in this case.
  m->close_temp_file();
  unsigned char name[] = "\x07Scratch";
  RIP_instance()->SetTempFileName(name);
  unsigned char empty[] = "\x00";
  RIP_instance()->SetTempFileName(empty);  // changes nothing
  char folder[16] = "\x04/tmp";
  RIP_instance()->SetSystemPreferences(folder);
  ASSERT_TRUE(m->open_temp_file());
  // rfind with position 0 matches just at the start, so whatever follows the dash is free to vary.
  EXPECT_EQ(m->GetTempFilePath().rfind("/tmp/Scratch-", 0), 0u) << m->GetTempFilePath();
  EXPECT_TRUE(RIP_GetTempFileOpen());
  RIP_cleanupTiles();
  EXPECT_FALSE(RIP_GetTempFileOpen());
  RIP_instance()->SetSystemPreferences("");
}

TEST_F(Rip, TempFileThatCannotBeMadeIsReportedWithItsPath) {
  static std::vector<uint8_t> text;
  // A lambda used as a plain function pointer cannot capture, which is why text is static. The
  // message carries its length in t[0] and its characters from t + 1.
  HostInfoStorage::pfnAppStopAlertCallback = [](short e, unsigned char* t) {
    ErrorLog::errors.push_back(e);
    text.assign(t + 1, t + 1 + t[0]);
  };
  ITileManager* m = ITileManager::instance();
  m->close_temp_file();
  char folder[] = "\x05/proc";  // a folder where no file can be made
  RIP_instance()->SetSystemPreferences(folder);
  // A place is reported once until a file opens: each run names its own.
  static int run = 0;
  const std::string temp = "temp" + std::to_string(++run);
  // Builds a length-prefixed name by hand: the count goes in the first byte and the characters
  // follow, so 16 bytes hold a name of up to 15.
  unsigned char name[16] = {uint8_t(temp.size())};
  std::memcpy(name + 1, temp.data(), temp.size());
  RIP_instance()->SetTempFileName(name);
  EXPECT_FALSE(m->open_temp_file());
  ASSERT_EQ(ErrorLog::errors, std::vector<short>{kRipErrTempFileCreate});
  // The report joins folder and name with two colons, unlike the slash in the path of an opened
  // file.
  EXPECT_EQ(std::string(text.begin(), text.end()), "/proc::" + temp);
  RIP_instance()->SetSystemPreferences("");
}

TEST_F(Rip, ViewTracingTableAndBlends) {
  // The table is indexed by the number of tiles blended, 2 to 5; the values just outside that
  // range, and 0, give null.
  for (short n : {short(1), short(6), short(0)}) EXPECT_EQ(RIP_get_view_tracing(n), nullptr) << n;
  EXPECT_EQ(RIP_get_view_tracing(2), &tile_to_view_tracing);
  EXPECT_EQ(RIP_get_view_tracing(5), &tile_to_view_tracing5);

  ITile* t[5];
  for (auto& p : t) p = RIP_grab_tile();
  std::fill_n(t[0]->GetData(), kTileWords, 0xFFFFFFFFu);
  std::fill_n(t[1]->GetData(), kTileWords, 0x00000000u);
  std::vector<uint32_t> dst(kTileWords, 0);
  Rect r{0, 0, 2, 2};
  // Two tiles are averaged per channel: 0xFF and 0x00 give 0x7F. The 2 by 2 rectangle covers
  // dst[241], which is row 1, column 1, but not dst[2].
  tile_to_view_tracing(t[0], t[1], nullptr, nullptr, nullptr, dst.data(), 240, 240, 1, &r);
  EXPECT_EQ(dst[0], 0x7F7F7F7Fu);
  EXPECT_EQ(dst[241], 0x7F7F7F7Fu);
  EXPECT_EQ(dst[2], 0u);

  // Sums stay in their own channel: a full blue channel must not spill into green.
  std::fill_n(t[0]->GetData(), kTileWords, 0x000000FEu);
  std::fill_n(t[1]->GetData(), kTileWords, 0x000000C0u);
  std::fill_n(t[2]->GetData(), kTileWords, 0x00000010u);
  std::fill_n(t[3]->GetData(), kTileWords, 0x00010001u);
  std::fill_n(t[4]->GetData(), kTileWords, 0x02000000u);
  struct Case {
    view_tracing_proc proc;
    uint32_t want;
  } const cases[] = {{tile_to_view_tracing3, 0x000000FFu},
                     {tile_to_view_tracing4, 0x000100FFu},
                     {tile_to_view_tracing5, 0x020100FFu}};
  // From three tiles on, the first is halved and the others are added in full, with each channel
  // capped: 0x7F + 0xC0 + 0x10 is 0x14F, held at 0xFF. The fourth tile adds 1 to bits 16 to 23 and
  // the fifth adds 2 to the top byte.
  for (auto const& c : cases) {
    c.proc(t[0], t[1], t[2], t[3], t[4], dst.data(), 240, 240, 1, &r);
    EXPECT_EQ(dst[0], c.want) << std::hex << dst[0];
  }
  std::fill_n(t[1]->GetData(), kTileWords, 0x00000010u);
  tile_to_view_tracing3(t[0], t[1], t[2], t[3], t[4], dst.data(), 240, 240, 1, &r);
  EXPECT_EQ(dst[0], 0x0000009Fu);  // 0x7F + 0x10 + 0x10
  // Step 2 samples every other value into a half-size buffer.
  Rect big{0, 0, 240, 240};
  std::fill_n(dst.begin(), dst.size(), 0u);
  t[0]->GetData()[2] = 0x02020202;
  t[1]->GetData()[2] = 0x02020202;
  // With step 2, source word 2 becomes dst[1]. The 240 by 240 area yields 120 by 120 values,
  // indexes 0 to 14399, so dst[14400] must keep the zero written above.
  tile_to_view_tracing(t[0], t[1], nullptr, nullptr, nullptr, dst.data(), 480, 120, 2, &big);
  EXPECT_EQ(dst[1], 0x02020202u);
  EXPECT_EQ(dst[120 * 120], 0u);
  for (auto& p : t) RIP_ungrab_tile(p);
}

TEST_F(Rip, MemoryHelpersMakeRoomAndKeepContents) {
  char* p = SMmalloc(10);
  ASSERT_NE(p, nullptr);
  std::memcpy(p, "0123456789", 10);
  // Growing must keep the ten bytes and shrinking the first four. No terminator was copied, so the
  // checks use memcmp. The block may move, hence p is reassigned.
  p = SMrealloc(p, 20);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::memcmp(p, "0123456789", 10), 0);
  p = SMrealloc(p, 4);
  EXPECT_EQ(std::memcmp(p, "0123", 4), 0);
  SMmfree(p);
  void* q = FullNewPtr(100);
  EXPECT_NE(q, nullptr);
  // Released with std::free, so FullNewPtr has to hand out storage from the malloc family; the
  // handle below goes back through its own dispose call.
  std::free(q);
  char** h = FullNewHandle(64);
  ASSERT_NE(h, nullptr);
  (*h)[63] = 1;
  FullDisposeHandle(h);
}

}  // namespace
