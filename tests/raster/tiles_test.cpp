// The tile manager: budget, choice of tile, constant tiles, slots, paging and its failures.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "raster_test_support.h"

using namespace rastertest;

namespace {

ITileManager* Mgr() { return ITileManager::instance(); }

struct BudgetCase {
  uint64_t physical;
  uint32_t percent;
  uint32_t tiles;
};

TEST(TileBudget, ComputedFromPhysicalMemoryAndPercentage) {
  BudgetCase const cases[] = {
      {128ull << 20, 75, 54},  // below the reserve: 16 MB is used
      {256ull << 20, 75, 218},  {2147483647ull, 100, 8445},
      {2147483647ull, 1, 84},   {2147483647ull, 0, 8},  // never fewer than 8
      {64ull << 30, 100, 9319},                         // never more than 9,319
  };
  for (auto const& c : cases)
    EXPECT_EQ(ITileManager::ComputeMaximumTiles(c.physical, c.percent), c.tiles)
        << c.physical << " bytes at " << c.percent << "%";
}

class Tiles : public RasterTest {};

TEST_F(Tiles, FreeTileIsPreferredThenGrowthThenLeastRecentlyUsed) {
  SetTileBudget(8);
  ITileManager* m = Mgr();
  m->ungrab_tile(m->grab_tile());
  m->free_mem(int64_t(1) << 40);  // one tile left
  ASSERT_EQ(m->GetNTiles(), 1u);
  ITile* first = m->FirstTile();
  first->init_tile();
  // A free tile exists: it is returned before the pool grows.
  EXPECT_EQ(m->get_free_tile(kGetTileOrdinary), first);
  EXPECT_EQ(m->GetNTiles(), 1u);

  // Attach eight tiles of a database; the ninth load reuses the least recently used one.
  IPictureDatabase* d = NewDb(240 * 9, 240, 0);
  std::vector<ITile*> loaded;
  for (int tx = 0; tx < 8; ++tx) loaded.push_back(d->load_tile(short(tx), 0, true, false));
  EXPECT_EQ(m->GetNTiles(), 8u);
  d->load_tile(0, 0, false, false);  // tile 0 is now the most recent; tile 1 the oldest
  ITile* t = d->load_tile(8, 0, true, false);
  EXPECT_EQ(t, loaded[1]);
  EXPECT_EQ(d->ControlAt(1, 0)->tile, nullptr);
  EXPECT_EQ(m->GetNTiles(), 8u);
}

TEST_F(Tiles, FreeTilesGoFrontFirstAndReuseOnlyNeverGrows) {
  SetTileBudget(8);
  ITileManager* m = Mgr();
  m->free_mem(int64_t(1) << 40);
  ITile* a = m->grab_tile();
  ITile* b = m->grab_tile();
  ASSERT_NE(a, b);
  m->ungrab_tile(a);
  m->ungrab_tile(b);  // both free (use stamp 0): b now stands at the front
  EXPECT_EQ(m->get_free_tile(kGetTileOrdinary), b);
  EXPECT_EQ(m->FirstTile(), a) << "the chosen tile moves to the back";

  IPictureDatabase* d = NewDb(240 * 3, 240, 0);
  uint32_t v = 1;
  for (int tx = 0; tx < 3; ++tx) d->pb_put(0, tx * 240, 1, &v);
  uint32_t n = m->GetNTiles();
  ASSERT_LT(n, m->GetMaxTiles());
  ITile* oldest = d->ControlAt(0, 0)->tile;
  ASSERT_NE(oldest, nullptr);
  ASSERT_EQ(m->free_tiles(), 0u);
  EXPECT_EQ(m->get_free_tile(kGetTileReuseOnly), oldest);
  EXPECT_EQ(m->GetNTiles(), n);
  EXPECT_EQ(d->ControlAt(0, 0)->tile, nullptr);
  EXPECT_EQ(d->GetPixel(0, 0), 1u) << "paged out, not lost";
}

// Each mode against each state of the pool. A free tile is taken before anything; the ordinary
// modes (0 and 2) grow the pool only when no tile is free and reuse only when it is full; reuse
// only (1) takes the least recently used unpinned tile, pages it out, and never grows the pool.
TEST_F(Tiles, EachModeAgainstEachStateOfThePool) {
  enum class Pool { AFreeTile, NoneFreeWithRoom, NoneFreeAndFull, AllPinnedWithRoom };
  enum class Gives { TheFreeTile, ANewTile, TheOldest, Nothing };
  using enum Pool;
  using enum Gives;
  struct Case {
    Pool pool;
    gft_types mode;
    Gives gives;
  } const cases[] = {
      {AFreeTile, kGetTileOrdinary, TheFreeTile},       {AFreeTile, kGetTileReuseOnly, TheFreeTile},
      {AFreeTile, kGetTileOrdinary2, TheFreeTile},      {NoneFreeWithRoom, kGetTileOrdinary, ANewTile},
      {NoneFreeWithRoom, kGetTileReuseOnly, TheOldest}, {NoneFreeWithRoom, kGetTileOrdinary2, ANewTile},
      {NoneFreeAndFull, kGetTileOrdinary, TheOldest},   {NoneFreeAndFull, kGetTileReuseOnly, TheOldest},
      {NoneFreeAndFull, kGetTileOrdinary2, TheOldest},  {AllPinnedWithRoom, kGetTileOrdinary, ANewTile},
      {AllPinnedWithRoom, kGetTileReuseOnly, Nothing},  {AllPinnedWithRoom, kGetTileOrdinary2, ANewTile},
  };
  SetTileBudget(8);
  ITileManager* m = Mgr();
  for (Case const& c : cases) {
    SCOPED_TRACE(testing::Message() << "pool " << int(c.pool) << ", mode " << c.mode);
    m->free_mem(int64_t(1) << 40);
    IPictureDatabase* d = NewDb(240 * 8, 240, 0);
    std::vector<uint32_t> row(240);
    int const written = c.pool == NoneFreeAndFull ? 8 : 4;
    for (int tx = 0; tx < written; ++tx) {
      for (int x = 0; x < 240; ++x) row[x] = Pattern(tx * 240 + x, 0);
      ASSERT_TRUE(d->pb_put(0, tx * 240, 240, row.data()));
    }
    ITile* const oldest = d->ControlAt(0, 0)->tile;
    ITile* free_tile = nullptr;
    if (c.pool == AFreeTile) {
      free_tile = m->grab_tile();
      m->ungrab_tile(free_tile);
    }
    if (c.pool == AllPinnedWithRoom)
      for (int tx = 0; tx < written; ++tx) d->ControlAt(tx, 0)->tile->Lock();
    ASSERT_EQ(m->free_tiles(), c.pool == AFreeTile ? 1u : 0u);
    uint32_t const n = m->GetNTiles();
    ASSERT_EQ(n, uint32_t(written + (c.pool == AFreeTile)));

    ITile* got = m->get_free_tile(c.mode);
    switch (c.gives) {
      case TheFreeTile:
        EXPECT_EQ(got, free_tile);
        EXPECT_EQ(m->GetNTiles(), n);
        break;
      case ANewTile:
        ASSERT_NE(got, nullptr);
        EXPECT_TRUE(got->GetFlag(kTileFree));
        EXPECT_EQ(m->GetNTiles(), n + 1);
        break;
      case TheOldest:
        EXPECT_EQ(got, oldest);
        EXPECT_EQ(m->GetNTiles(), n);
        EXPECT_EQ(d->ControlAt(0, 0)->tile, nullptr);
        EXPECT_EQ(d->GetPixel(0, 0), Pattern(0, 0)) << "paged out, not lost";
        break;
      case Nothing:
        EXPECT_EQ(got, nullptr);
        EXPECT_EQ(m->GetNTiles(), n);
        break;
    }
    for (int tx = 0; tx < written; ++tx)
      if (ITile* t = d->ControlAt(tx, 0)->tile) t->Unlock();
    Forget(d);
    d->dispose_database();
  }
}

TEST_F(Tiles, LockedTileIsNeverReusedEvenWhenOldest) {
  SetTileBudget(8);
  IPictureDatabase* d = NewDb(240 * 10, 240, 0);
  std::vector<uint32_t> row(240, 3);
  for (int tx = 0; tx < 8; ++tx) d->pb_put(0, tx * 240, 240, row.data());
  ITile* oldest = d->ControlAt(0, 0)->tile;
  oldest->Lock();
  d->load_tile(8, 0, true, false);
  d->load_tile(9, 0, true, false);
  EXPECT_EQ(d->ControlAt(0, 0)->tile, oldest);
  EXPECT_EQ(d->ControlAt(1, 0)->tile, nullptr);
  EXPECT_EQ(d->ControlAt(2, 0)->tile, nullptr);
  // GetLoadTile pins the tile it is asked to keep while it loads another.
  oldest->Unlock();
  ITile* keep = d->ControlAt(0, 0)->tile;
  for (int tx = 1; tx < 10; ++tx) d->GetLoadTile(0, short(tx), false, keep);
  EXPECT_EQ(d->ControlAt(0, 0)->tile, oldest);
  EXPECT_FALSE(oldest->GetFlag(kTileLocked));
}

TEST_F(Tiles, ReuseStillWorksAfterTwoBillionUses) {
  SetTileBudget(8);
  const ScopedRestore<uint64_t> lru(ITile::LRU);
  ITile::LRU = 0xFFFFFFF0ull;
  IPictureDatabase* d = NewDb(240 * 12, 240, 0);
  std::vector<uint32_t> row(240 * 12);
  for (size_t i = 0; i < row.size(); ++i) row[i] = uint32_t(i + 1);
  for (int y = 0; y < 3; ++y) EXPECT_TRUE(d->pb_put(y, 0, int(row.size()), row.data()));
  std::vector<uint32_t> back(row.size());
  EXPECT_TRUE(d->pb_get(2, 0, int(back.size()), back.data()));
  EXPECT_EQ(back, row);
  EXPECT_GT(ITile::LRU, 0x100000000ull);
}

TEST_F(Tiles, EveryTileLockedAndPoolFullGivesNone) {
  SetTileBudget(8);
  ITileManager* m = Mgr();
  std::vector<ITile*> grabbed;
  while (ITile* t = m->grab_tile()) grabbed.push_back(t);
  EXPECT_EQ(grabbed.size(), 8u);
  EXPECT_EQ(m->locked_tiles(), 8u);
  EXPECT_EQ(m->free_tiles(), 0u);
  EXPECT_EQ(m->get_free_tile(kGetTileOrdinary), nullptr);
  for (ITile* t : grabbed) m->ungrab_tile(t);
  EXPECT_EQ(m->free_tiles(), 8u);
}

TEST_F(Tiles, ConstantReuseOnlyFindsTheWantedConstant) {
  IPictureDatabase* d = NewDb(480, 240, 0x11111111);
  ITile* t = d->load_tile(0, 0, false, false);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->GetFlag(kTileConstant));
  EXPECT_EQ(Mgr()->get_free_tile(kGetTileConstantReuse, 0x22222222), nullptr);
  uint32_t before = Mgr()->GetNTiles();
  // The second position holds the same constant: the first tile is taken over without a fill.
  ITile* u = d->load_tile(1, 0, false, false);
  EXPECT_EQ(u, t);
  EXPECT_EQ(Mgr()->GetNTiles(), before);
  EXPECT_EQ(d->ControlAt(0, 0)->tile, nullptr);
  EXPECT_EQ(u->GetData()[12345], 0x11111111u);
}

TEST_F(Tiles, UniformTileBecomesConstantAndGivesUpItsSlot) {
  IPictureDatabase* d = NewDb(240, 240, 0);
  ITile* t = d->load_tile(0, 0, true, false);
  t->GetData()[100] = 5;  // not uniform: needs a slot
  ITileControl* c = d->ControlAt(0, 0);
  ASSERT_TRUE(Mgr()->write_tile(t, c));
  ASSERT_TRUE(c->GetFlag(kCtlHasSlot));
  uint64_t slot = c->diskaddr / kTileBytes;
  EXPECT_TRUE(Mgr()->SlotInUse(slot));

  d->load_tile(0, 0, true, false);
  std::fill_n(t->GetData(), kTileWords, 0xABCDEF01u);
  ASSERT_TRUE(Mgr()->write_tile(t, c));
  EXPECT_TRUE(c->IsConstant());
  EXPECT_EQ(c->constant, 0xABCDEF01u);
  EXPECT_FALSE(c->GetFlag(kCtlHasSlot));
  EXPECT_FALSE(Mgr()->SlotInUse(slot));
  EXPECT_FALSE(t->GetFlag(kTileDirty));
}

// One position from new to paged and back: which of tile and control hold what at each step.
TEST_F(Tiles, PositionWalksThroughConstantDirtyPagedAndBack) {
  IPictureDatabase* d = NewDb(240, 240, 7);
  ITileControl* c = d->ControlAt(0, 0);
  EXPECT_TRUE(c->IsConstant());
  EXPECT_EQ(c->tile, nullptr);
  EXPECT_FALSE(c->GetFlag(kCtlHasSlot));

  ITile* t = d->load_tile(0, 0, false, false);  // read: a tile holding the constant, clean
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->GetFlag(kTileConstant));
  EXPECT_FALSE(t->GetFlag(kTileDirty));
  EXPECT_TRUE(c->IsConstant());
  EXPECT_EQ(t->GetData()[kTileWords - 1], 7u);
  EXPECT_EQ(t->pdb, d);
  EXPECT_EQ(t->control, c);

  uint32_t v = 9;
  ASSERT_TRUE(d->pb_put(100, 100, 1, &v));  // written: dirty, neither is constant any more
  EXPECT_EQ(c->tile, t);
  EXPECT_TRUE(t->GetFlag(kTileDirty));
  EXPECT_FALSE(t->GetFlag(kTileConstant));
  EXPECT_FALSE(c->IsConstant());

  ASSERT_TRUE(Mgr()->flush_tile(t, true));  // paged out: a slot, no tile; the tile is free
  EXPECT_EQ(c->tile, nullptr);
  EXPECT_TRUE(c->GetFlag(kCtlHasSlot));
  EXPECT_EQ(t->flags, kTileFree);
  EXPECT_EQ(t->lru, 0u);
  EXPECT_EQ(t->control, nullptr);

  EXPECT_EQ(d->GetPixel(100, 100), 9u);  // read back from the slot, clean
  EXPECT_EQ(d->GetPixel(0, 0), 7u);
  ASSERT_NE(c->tile, nullptr);
  EXPECT_FALSE(c->tile->GetFlag(kTileDirty));

  v = 7;
  ASSERT_TRUE(d->pb_put(100, 100, 1, &v));  // uniform again: paging makes it constant
  ASSERT_TRUE(Mgr()->flush_tile(c->tile, true));
  EXPECT_TRUE(c->IsConstant());
  EXPECT_FALSE(c->GetFlag(kCtlHasSlot));
}

// With every tile grabbed nothing can be loaded: each accessor says so and changes nothing.
TEST_F(Tiles, NoTileToBeHadFailsEveryAccessorAndLosesNothing) {
  SetTileBudget(8);
  IPictureDatabase* d = NewDb(480, 240, 0x01010101);
  std::vector<uint32_t> row(240);
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 240; ++x) row[x] = Pattern(x, y);
    ASSERT_TRUE(d->pb_put(y, 0, 240, row.data()));
  }
  ASSERT_TRUE(Mgr()->flush_tile(d->ControlAt(0, 0)->tile, true));  // (0, 0) paged, (1, 0) constant
  std::vector<ITile*> grabbed;
  while (ITile* t = Mgr()->grab_tile()) grabbed.push_back(t);
  ASSERT_EQ(grabbed.size(), 8u);

  std::vector<uint32_t> buf(240 * 240, 0x42);
  std::vector<uint8_t> bytes(100, 0x42);
  Rect paged{10, 10, 20, 20}, constant{10, 250, 20, 260}, across{10, 230, 20, 250};
  ScanLineIter it;
  struct Case {
    char const* name;
    std::function<bool()> run;
  } const cases[] = {
      {"pb_get", [&] { return d->pb_get(0, 0, 10, buf.data()); }},
      {"pb_get_column", [&] { return d->pb_get_column(0, 5, 10, buf.data()); }},
      {"pb_get_extended", [&] { return d->pb_get_extended(0, -3, 10, buf.data()); }},
      {"pb_get_mask", [&] { return d->pb_get_mask(0, 0, 10, buf.data(), 0, false); }},
      {"pb_get_mask_packed", [&] { return d->pb_get_mask_packed(0, 0, 10, bytes.data(), false); }},
      {"pb_get_rect", [&] { return d->pb_get_rect(&paged, buf.data()); }},
      {"pb_get_scanline", [&] { return d->pb_get_scanline(0, 0, 10, buf.data(), it); }},
      {"pb_put on a constant position", [&] { return d->pb_put(0, 300, 10, buf.data()); }},
      {"pb_put_column", [&] { return d->pb_put_column(0, 300, 10, buf.data()); }},
      {"pb_put_mask", [&] { return d->pb_put_mask(0, 1000, 10, buf.data(), 0, false); }},
      {"pb_put_mask_packed", [&] { return d->pb_put_mask_packed(0, 1000, 10, bytes.data()); }},
      {"pb_put_rect", [&] { return d->pb_put_rect(&constant, buf.data()); }},
      {"pb_put_rect across", [&] { return d->pb_put_rect(&across, buf.data()); }},
      {"load_tile", [&] { return d->load_tile(0, 0, false, false) != nullptr; }},
      {"load_unaligned_tile", [&] { return d->load_unaligned_tile(&across, false) != nullptr; }},
  };
  for (auto const& c : cases) {
    std::fill(buf.begin(), buf.end(), 0x42u);
    std::fill(bytes.begin(), bytes.end(), 0x42);
    EXPECT_FALSE(c.run()) << c.name;
    EXPECT_EQ(buf[5], 0x42u) << c.name << " wrote into the buffer";
  }
  EXPECT_EQ(d->GetPixel(0, 0), 0u);
  EXPECT_EQ(d->GetMaskPixel(0, 0), 0u);
  EXPECT_EQ(d->GetPixel(0, 300), 0x01010101u);  // a constant needs no tile
  EXPECT_TRUE(d->pb_get(0, 300, 10, buf.data()));
  EXPECT_EQ(d->ControlAt(0, 0)->tile, nullptr);
  EXPECT_TRUE(d->ControlAt(1, 0)->IsConstant());

  // One tile free: the unaligned block gets it but its paged source cannot follow; the block is
  // given back unpinned.
  Mgr()->ungrab_tile(grabbed.back());
  grabbed.pop_back();
  EXPECT_EQ(d->load_unaligned_tile(&across, false), nullptr);
  EXPECT_EQ(Mgr()->locked_tiles(), 7u);
  EXPECT_NE(Mgr()->get_free_tile(kGetTileOrdinary), nullptr);

  for (ITile* t : grabbed) Mgr()->ungrab_tile(t);
  for (int y = 0; y < 240; y += 59) {
    ASSERT_TRUE(d->pb_get(y, 0, 240, row.data()));
    for (int x = 0; x < 240; ++x) ASSERT_EQ(row[x], Pattern(x, y));
    ASSERT_TRUE(d->pb_get(y, 240, 240, row.data()));
    for (int x = 0; x < 240; ++x) ASSERT_EQ(row[x], 0x01010101u);
  }
}

TEST_F(Tiles, TileIsConstantChecksEveryWord) {
  ITile* t = Mgr()->grab_tile();
  std::fill_n(t->GetData(), kTileWords, 7u);
  uint32_t v = 0;
  EXPECT_TRUE(tile_is_constant(t, v));
  EXPECT_EQ(v, 7u);
  t->GetData()[31337] = 8;  // none of the sampled words
  EXPECT_FALSE(tile_is_constant(t, v));
  EXPECT_EQ(v, 7u);
  Mgr()->ungrab_tile(t);
}

TEST_F(Tiles, SlotZeroIsNeverGivenOutAndFreeingOutsideTheMapChangesNothing) {
  ASSERT_TRUE(Mgr()->expand_temp_file(1));
  std::vector<ITileControl> ctl(5);
  for (auto& c : ctl) ASSERT_TRUE(Mgr()->allocate_tile_in_temp_file(&c));
  std::set<uint64_t> addrs;
  for (auto& c : ctl) {
    EXPECT_NE(c.diskaddr, 0u);
    addrs.insert(c.diskaddr);
  }
  EXPECT_EQ(addrs.size(), ctl.size());
  ITileControl zero;
  zero.SetFlag(kCtlHasSlot);
  zero.diskaddr = 0;
  ITileControl beyond;
  beyond.SetFlag(kCtlHasSlot);
  beyond.diskaddr = uint64_t(Mgr()->GetMapSize() + 10) * kTileBytes;
  std::vector<uint8_t> before;
  for (uint64_t s = 0; s < Mgr()->GetMapSize(); ++s) before.push_back(Mgr()->SlotInUse(s));
  Mgr()->free_tile_in_temp_file(&zero);
  Mgr()->free_tile_in_temp_file(&beyond);
  for (uint64_t s = 0; s < Mgr()->GetMapSize(); ++s) EXPECT_EQ(Mgr()->SlotInUse(s), bool(before[s]));
  // Slots are reused first-fit from the lowest.
  uint64_t lowest = ctl[0].diskaddr;
  for (auto& c : ctl) lowest = std::min(lowest, c.diskaddr);
  for (auto& c : ctl) Mgr()->free_tile_in_temp_file(&c);
  ITileControl again;
  ASSERT_TRUE(Mgr()->allocate_tile_in_temp_file(&again));
  EXPECT_EQ(again.diskaddr, kTileBytes);
  EXPECT_LE(again.diskaddr, lowest);
  Mgr()->free_tile_in_temp_file(&again);
}

TEST_F(Tiles, WriteDirtyBufferWritesTheOldestDirtyTileOnly) {
  IPictureDatabase* d = NewDb(480, 240, 0);
  ASSERT_TRUE(Mgr()->open_temp_file());
  EXPECT_FALSE(Mgr()->write_dirty_buffer());
  uint32_t row[480];
  for (int i = 0; i < 480; ++i) row[i] = uint32_t(i);
  d->pb_put(0, 0, 480, row);
  ITile* a = d->ControlAt(0, 0)->tile;
  ITile* b = d->ControlAt(1, 0)->tile;
  ASSERT_TRUE(a->GetFlag(kTileDirty) && b->GetFlag(kTileDirty));
  EXPECT_TRUE(Mgr()->write_dirty_buffer());
  EXPECT_FALSE(a->GetFlag(kTileDirty));
  EXPECT_TRUE(b->GetFlag(kTileDirty));
  EXPECT_TRUE(Mgr()->write_dirty_buffer());
  EXPECT_FALSE(Mgr()->write_dirty_buffer());
}

TEST_F(Tiles, LoweringTheBudgetFreesTilesButNeverTheLast) {
  SetTileBudget(40);
  IPictureDatabase* d = NewDb(240 * 30, 240, 0);
  std::vector<uint32_t> row(240 * 30);
  for (size_t i = 0; i < row.size(); ++i) row[i] = uint32_t(i * 3 + 1);
  d->pb_put(0, 0, int(row.size()), row.data());
  EXPECT_EQ(Mgr()->GetNTiles(), 30u);
  // 16 MB for tiles at 14 %: 72 x 14 / 100 = 10 tiles; the 20 above them are freed.
  EXPECT_EQ(Mgr()->SetPhysicalMemoryUsage(14), 20 * kTileAccountBytes);
  EXPECT_EQ(Mgr()->GetMaxTiles(), 10u);
  EXPECT_EQ(Mgr()->GetNTiles(), 10u);
  // At the budget nothing is freed, and the answer is the number of tiles.
  EXPECT_EQ(Mgr()->SetPhysicalMemoryUsage(14), 10u);
  EXPECT_EQ(Mgr()->GetNTiles(), 10u);
  std::vector<uint32_t> back(row.size());
  EXPECT_TRUE(d->pb_get(0, 0, int(back.size()), back.data()));
  EXPECT_EQ(back, row);
  // Down to 1 % (the least budget, 8 tiles) with nine of the ten pinned: only one can go.
  ASSERT_EQ(Mgr()->GetNTiles(), 10u);
  std::vector<ITile*> pinned;
  for (ITile* t = Mgr()->FirstTile(); t && pinned.size() < 9; t = t->list_next) {
    t->Lock();
    pinned.push_back(t);
  }
  EXPECT_EQ(Mgr()->SetPhysicalMemoryUsage(1), kTileAccountBytes);
  EXPECT_EQ(Mgr()->GetMaxTiles(), 8u);
  EXPECT_EQ(Mgr()->GetNTiles(), 9u);
  for (ITile* t : pinned) t->Unlock();
  // Under a raised budget nothing is freed either.
  EXPECT_EQ(Mgr()->SetPhysicalMemoryUsage(56), 9u);
  EXPECT_TRUE(d->pb_get(0, 0, int(back.size()), back.data()));
  EXPECT_EQ(back, row);
  Mgr()->free_mem(int64_t(1) << 40);
  EXPECT_EQ(Mgr()->GetNTiles(), 1u);
  EXPECT_EQ(Mgr()->free_mem(-5), uint64_t(int64_t(-5)));
}

TEST_F(Tiles, MemoryPrepMakesRoomInTheBudget) {
  SetTileBudget(20);
  IPictureDatabase* d = NewDb(240 * 20, 240, 0);
  std::vector<uint32_t> row(240 * 20, 9);
  row[0] = 1;
  d->pb_put(0, 0, int(row.size()), row.data());
  ASSERT_EQ(Mgr()->GetFreeMem(), 0u);
  EXPECT_TRUE(RIP_memory_prep(5 * kTileAccountBytes));
  EXPECT_EQ(Mgr()->GetNTiles(), 15u) << "exactly the room asked for";
  EXPECT_EQ(d->GetPixel(0, 0), 1u);
  // Free room that suffices frees nothing; a byte more frees one whole tile.
  EXPECT_TRUE(RIP_memory_prep(5 * kTileAccountBytes));
  EXPECT_EQ(Mgr()->GetNTiles(), 15u);
  EXPECT_TRUE(RIP_memory_prep(5 * kTileAccountBytes + 1));
  EXPECT_EQ(Mgr()->GetNTiles(), 14u);
  // Room that cannot be made (every tile pinned) is refused.
  for (ITile* t = Mgr()->FirstTile(); t; t = t->list_next) t->Lock();
  EXPECT_FALSE(RIP_memory_prep(8 * kTileAccountBytes));
  EXPECT_EQ(Mgr()->GetNTiles(), 14u);
  for (ITile* t = Mgr()->FirstTile(); t; t = t->list_next) t->Unlock();
}

TEST(TilesStartUp, MemoryPrepWithNoTileAllocatedAnswersAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no tile yet
  EXPECT_EXIT(
      {
        bool const ready = RIP_init() && ITileManager::instance()->GetNTiles() == 0;
        bool const answer = RIP_memory_prep(uint64_t(1) << 40);
        std::exit(ready && answer && ITileManager::instance()->GetNTiles() == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// ---- the temp file -------------------------------------------------------------------------

// A private folder for the scope, removed with what is left in it.
class PrivateFolder {
 public:
  PrivateFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tempfile-test-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~PrivateFolder() {
    if (!path_.empty()) std::filesystem::remove_all(path_);
  }
  PrivateFolder(PrivateFolder const&) = delete;
  PrivateFolder& operator=(PrivateFolder const&) = delete;
  std::string const& path() const { return path_; }

 private:
  std::string path_;
};

// Sets an environment variable for the scope and puts back what was there.
class EnvScope {
 public:
  EnvScope(char const* name, char const* value) : name_(name) {
    if (char const* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~EnvScope() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }
  EnvScope(EnvScope const&) = delete;
  EnvScope& operator=(EnvScope const&) = delete;

 private:
  char const* name_;
  std::optional<std::string> old_;
};

TEST(TempFileTest, PrivateUniqueAndUnlinked) {
  PrivateFolder folder;
  ASSERT_FALSE(folder.path().empty());
  TempFile a, b;
  ASSERT_EQ(a.Open(folder.path(), "temp"), 0);
  ASSERT_EQ(b.Open(folder.path(), "temp"), 0);
  EXPECT_NE(a.Path(), b.Path());
  struct stat st;
  EXPECT_NE(stat(a.Path().c_str(), &st), 0) << "the file must not be reachable by name";
  // A file already lying at the plain name is left alone, and nothing else stays behind.
  std::string const squatter = folder.path() + "/temp";
  int fd = open(squatter.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
  ASSERT_GE(fd, 0) << squatter;
  ASSERT_EQ(write(fd, "mine", 4), 4);
  close(fd);
  TempFile c;
  ASSERT_EQ(c.Open(folder.path(), "temp"), 0);
  ASSERT_EQ(stat(squatter.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 4);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(TempFileTest, NamePrefixCannotLeaveTheFolder) {
  struct Case {
    char const* name;
    char const* prefix;
  } const cases[] = {
      {"../../etc/x", "....etcx"}, {"", "temp"}, {"..", "temp"}, {"a\nb", "ab"}, {"Scratch", "Scratch"}};
  for (auto const& c : cases) EXPECT_EQ(TempFile::SafePrefix(c.name), c.prefix) << c.name;
}

TEST(TempFileTest, FolderFallsBackToTmpdirThenTmp) {
  PrivateFolder preferred, fromEnv;
  ASSERT_FALSE(preferred.path().empty());
  ASSERT_FALSE(fromEnv.path().empty());
  struct Case {
    char const* tmpdir;  // null: unset
    std::string preferred;
    std::string chosen;
  } const cases[] = {
      {fromEnv.path().c_str(), preferred.path(), preferred.path()},  // a usable folder wins
      {fromEnv.path().c_str(), "/no/such/folder", fromEnv.path()},
      {fromEnv.path().c_str(), "relative", fromEnv.path()},
      {fromEnv.path().c_str(), "", fromEnv.path()},
      {nullptr, "/no/such/folder", "/tmp"},
      {"", "/no/such/folder", "/tmp"},
      {"relative/tmp", "/no/such/folder", "/tmp"},
      {"/no/such/tmpdir", "/no/such/folder", "/tmp"},
  };
  for (auto const& c : cases) {
    EnvScope tmpdir("TMPDIR", c.tmpdir);
    EXPECT_EQ(TempFile::ChooseFolder(c.preferred), c.chosen)
        << "TMPDIR=" << (c.tmpdir ? c.tmpdir : "(unset)") << " preferred " << c.preferred;
  }
}

// A fake file that records writes at any offset without storing them.
struct FakeDisk {
  static inline std::map<uint64_t, uint32_t> first_word;
  static ssize_t pwrite(int, void const* buf, size_t n, off_t off) {
    first_word[uint64_t(off)] = *static_cast<uint32_t const*>(buf);
    return ssize_t(n);
  }
  static ssize_t pread(int, void* buf, size_t n, off_t off) {
    std::fill_n(static_cast<uint32_t*>(buf), n / 4, first_word[uint64_t(off)]);
    return ssize_t(n);
  }
  static int fallocate(int, off_t, off_t) { return 0; }
};

TEST_F(Tiles, SlotsBeyondFourGigabytesAndSixtyFiveThousandKeepTheirAddresses) {
  static TempFileIO const fake{FakeDisk::pread, FakeDisk::pwrite, FakeDisk::fallocate};
  TempFile::SetIO(&fake);
  Mgr()->close_temp_file();
  ASSERT_TRUE(Mgr()->open_temp_file());
  std::vector<ITileControl> ctl(70000);
  for (auto& c : ctl) ASSERT_TRUE(Mgr()->allocate_tile_in_temp_file(&c));
  ITileControl& last = ctl.back();
  EXPECT_EQ(last.diskaddr, uint64_t(70000) * kTileBytes);
  EXPECT_GT(last.diskaddr, uint64_t(1) << 32);
  EXPECT_GE(Mgr()->GetMapSize(), 70001u);
  ITile* t = Mgr()->grab_tile();
  std::fill_n(t->GetData(), kTileWords, 0x5A5A5A5Au);
  t->GetData()[1] = 1;
  ASSERT_TRUE(Mgr()->write_tile(t, &last));
  EXPECT_EQ(FakeDisk::first_word.count(last.diskaddr), 1u);
  Mgr()->ungrab_tile(t);
  for (auto& c : ctl) Mgr()->free_tile_in_temp_file(&c);
  Mgr()->close_temp_file();
  TempFile::SetIO(nullptr);
}

// ---- failures: nothing is lost -------------------------------------------------------------

struct FailingDisk {
  static inline bool fail = false;
  static ssize_t pwrite(int fd, void const* buf, size_t n, off_t off) {
    if (fail) {
      errno = EIO;
      return -1;
    }
    return ::pwrite(fd, buf, n, off);
  }
};

TEST_F(Tiles, FailedWriteKeepsTheTileDirtyInMemoryAndReportsOnce) {
  static TempFileIO const io{::pread, FailingDisk::pwrite,
                             [](int fd, off_t o, off_t l) { return posix_fallocate(fd, o, l); }};
  TempFile::SetIO(&io);
  SetTileBudget(8);
  IPictureDatabase* d = NewDb(240 * 4, 240, 0);
  std::vector<uint32_t> row(240 * 4);
  for (size_t i = 0; i < row.size(); ++i) row[i] = uint32_t(i + 1);
  for (int y = 0; y < 240; ++y) d->pb_put(y, 0, int(row.size()), row.data());

  FailingDisk::fail = true;
  ITile* t = d->ControlAt(0, 0)->tile;
  EXPECT_FALSE(Mgr()->flush_tile(t, true));
  EXPECT_TRUE(t->GetFlag(kTileDirty));
  EXPECT_EQ(d->ControlAt(0, 0)->tile, t);
  EXPECT_FALSE(Mgr()->flush_tile(d->ControlAt(1, 0)->tile, true));
  EXPECT_TRUE(Mgr()->GetDiskError());
  // Only flagged: the host tells the user once from its idle pass, never from inside the engine.
  EXPECT_TRUE(ErrorLog::errors.empty());

  FailingDisk::fail = false;
  Mgr()->SetDiskError(false);
  while (Mgr()->write_dirty_buffer()) {
  }
  Mgr()->free_mem(int64_t(1) << 40);
  std::vector<uint32_t> back(row.size());
  for (int y = 0; y < 240; ++y) {
    ASSERT_TRUE(d->pb_get(y, 0, int(back.size()), back.data()));
    ASSERT_EQ(back, row) << "row " << y;
  }
}

TEST_F(Tiles, UnwritableTileIsPassedOverForACleanOne) {
  static TempFileIO const io{::pread, FailingDisk::pwrite,
                             [](int fd, off_t o, off_t l) { return posix_fallocate(fd, o, l); }};
  TempFile::SetIO(&io);
  SetTileBudget(8);
  IPictureDatabase* d = NewDb(240 * 9, 240, 0);
  std::vector<uint32_t> row(240, 0);
  for (int tx = 0; tx < 8; ++tx) {
    row[0] = uint32_t(tx + 100);
    d->pb_put(0, tx * 240, 240, row.data());
  }
  // Tile 7 is written out and clean; the others stay dirty.
  ASSERT_TRUE(Mgr()->write_tile(d->ControlAt(7, 0)->tile, d->ControlAt(7, 0)));
  FailingDisk::fail = true;
  ITile* t = d->load_tile(8, 0, false, false);
  FailingDisk::fail = false;
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(d->ControlAt(7, 0)->tile, nullptr);  // the clean one was reused
  for (int tx = 0; tx < 7; ++tx) EXPECT_EQ(d->GetPixel(0, tx * 240), uint32_t(tx + 100));
  EXPECT_EQ(d->GetPixel(0, 7 * 240), 107u);
}

TEST_F(Tiles, TempFileThatCannotBeMadeIsReportedOnceAndLosesNoPixel) {
  SetTileBudget(8);
  Mgr()->close_temp_file();
  char unusable[] = "\x05/proc";  // no file can be made there
  RIP_instance()->SetSystemPreferences(unusable);
  unsigned char name[] = "\x08noplace1";
  RIP_instance()->SetTempFileName(name);
  IPictureDatabase* d = NewDb(240 * 12, 240, 0);
  uint32_t row[2] = {0, 0};
  bool written[12];
  for (int tx = 0; tx < 12; ++tx) {
    row[0] = uint32_t(tx + 1);
    written[tx] = d->pb_put(0, tx * 240, 2, row);
  }
  // One cause, one report: the file that cannot be made, not also a full one.
  EXPECT_EQ(ErrorLog::errors, std::vector<short>{kRipErrTempFileCreate});
  EXPECT_TRUE(written[0]);
  EXPECT_FALSE(written[11]) << "with nowhere to page to, the pool stays full";

  // A usable place again: what was written is all there, and the rest can now be written.
  RIP_instance()->SetSystemPreferences("");
  RIP_SetTempFileOverflow(false);
  for (int tx = 0; tx < 12; ++tx) {
    row[0] = uint32_t(tx + 1);
    if (!written[tx]) {
      ASSERT_TRUE(d->pb_put(0, tx * 240, 2, row));
    }
  }
  for (int tx = 0; tx < 12; ++tx) EXPECT_EQ(d->GetPixel(0, tx * 240), uint32_t(tx + 1)) << tx;
  unsigned char plain[] = "\x04temp";
  RIP_instance()->SetTempFileName(plain);
}

struct GrowOnce {
  static inline int grows = 0;
  static int fallocate(int fd, off_t off, off_t len) {
    if (grows++ > 0) return ENOSPC;
    return posix_fallocate(fd, off, len);
  }
};

TEST_F(Tiles, FullTempFileAsksTheHostForRoomThenKeepsPixels) {
  static TempFileIO const io{::pread, ::pwrite, GrowOnce::fallocate};
  Mgr()->close_temp_file();
  TempFile::SetIO(&io);
  GrowOnce::grows = 0;
  ASSERT_TRUE(Mgr()->open_temp_file());
  // The file grows once to 101 usable slots, then never again.
  static std::vector<ITileControl> held(101);
  for (auto& c : held) ASSERT_TRUE(Mgr()->allocate_tile_in_temp_file(&c));
  // The host gives up one slot the first time it is asked, and nothing after that.
  static int calls = 0;
  calls = 0;
  HostInfoStorage::pfnAppFreeMemCallback = [] {
    if (calls++ > 0) return false;
    ITileManager::instance()->free_tile_in_temp_file(&held[40]);
    return true;
  };
  ITileControl c;
  ASSERT_TRUE(Mgr()->allocate_tile_in_temp_file(&c));
  EXPECT_EQ(c.diskaddr, 41 * kTileBytes);
  EXPECT_EQ(calls, 1);
  ITileControl d2;
  EXPECT_FALSE(Mgr()->allocate_tile_in_temp_file(&d2));
  EXPECT_EQ(calls, 2);

  // A write that finds no slot keeps the tile dirty and all its pixels; overflow is reported.
  IPictureDatabase* d = NewDb(240, 240, 0);
  ITile* t = d->load_tile(0, 0, true, false);
  t->GetData()[5] = 55;
  EXPECT_FALSE(Mgr()->write_tile(t, d->ControlAt(0, 0)));
  EXPECT_TRUE(t->GetFlag(kTileDirty));
  EXPECT_FALSE(t->GetFlag(kTileLost));
  EXPECT_FALSE(d->ControlAt(0, 0)->IsConstant());
  EXPECT_EQ(t->GetData()[5], 55u);
  EXPECT_TRUE(RIP_GetTempFileOverflow());
  EXPECT_FALSE(Mgr()->write_tile(t, d->ControlAt(0, 0)));
  EXPECT_FALSE(Mgr()->write_dirty_buffer()) << "nothing could be written";
  EXPECT_TRUE(t->GetFlag(kTileDirty));
  EXPECT_TRUE(ErrorLog::errors.empty()) << "flagged for the host, not reported from the engine";
  // Room again: the pixels go out whole.
  Mgr()->free_tile_in_temp_file(&c);
  EXPECT_TRUE(Mgr()->write_tile(t, d->ControlAt(0, 0)));
  for (auto& h : held) Mgr()->free_tile_in_temp_file(&h);
  ASSERT_TRUE(Mgr()->flush_tile(t, true));
  EXPECT_EQ(d->GetPixel(0, 5), 55u);
  Mgr()->free_tile_in_temp_file(d->ControlAt(0, 0));
  TempFile::SetIO(nullptr);
  Mgr()->close_temp_file();
}

// The host makes room by disposing of an undo database, and the tile being paged out to make
// room for another belongs to that very database: the tile comes back free, nothing dangles.
TEST_F(Tiles, HostDisposingTheDatabaseBeingPagedOutFreesItsTile) {
  static TempFileIO const io{::pread, ::pwrite, GrowOnce::fallocate};
  SetTileBudget(8);
  Mgr()->close_temp_file();
  TempFile::SetIO(&io);
  GrowOnce::grows = 0;
  ASSERT_TRUE(Mgr()->open_temp_file());
  std::vector<ITileControl> held(100);
  for (auto& c : held) ASSERT_TRUE(Mgr()->allocate_tile_in_temp_file(&c));

  static IPictureDatabase* undo_db = nullptr;
  undo_db = RIP_instance()->CreatePictureDatabase(480, 240, 0, kTileDataColour);  // the host's
  uint32_t v = 5;
  undo_db->pb_put(0, 0, 1, &v);
  ASSERT_TRUE(Mgr()->flush_tile(undo_db->ControlAt(0, 0)->tile, true));  // takes the last slot
  uint64_t undo_slot = undo_db->ControlAt(0, 0)->diskaddr / kTileBytes;
  undo_db->pb_put(0, 240, 1, &v);  // dirty, no slot, and the oldest tile in memory
  ITile* victim = undo_db->ControlAt(1, 0)->tile;

  static int calls = 0;
  calls = 0;
  HostInfoStorage::pfnAppFreeMemCallback = [] {
    if (calls++ > 0 || !undo_db) return false;
    undo_db->dispose_database();
    undo_db = nullptr;
    return true;
  };
  IPictureDatabase* live = NewDb(240 * 8, 240, 0);
  for (int tx = 0; tx < 8; ++tx) {
    v = uint32_t(tx + 10);
    ASSERT_TRUE(live->pb_put(0, tx * 240, 1, &v)) << tx;
  }
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(undo_db, nullptr);
  EXPECT_FALSE(Mgr()->SlotInUse(undo_slot));
  EXPECT_EQ(victim->pdb, live) << "the freed tile went to the live database";
  for (int tx = 0; tx < 8; ++tx) EXPECT_EQ(live->GetPixel(0, tx * 240), uint32_t(tx + 10));
  for (auto& c : held) Mgr()->free_tile_in_temp_file(&c);
  TempFile::SetIO(nullptr);
  Mgr()->close_temp_file();
}

// Filling a database three times the budget while the file may not grow beyond a few slots.
void FillUnderFileSizeLimit() {
  signal(SIGXFSZ, SIG_IGN);
  ITileManager* m = ITileManager::instance();
  m->close_temp_file();
  SetTileBudget(8);
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit small = old;
  small.rlim_cur = 4 * kTileBytes;
  if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(3);
  IPictureDatabase* d = RIP_instance()->CreatePictureDatabase(240 * 24, 240, 0, kTileDataColour);
  std::vector<uint32_t> tile(kTileWords);
  std::vector<bool> written(24);
  bool any_failed = false;
  for (int tx = 0; tx < 24; ++tx) {
    for (int i = 0; i < kTileWords; ++i) tile[i] = Pattern(i, tx);
    Rect r{0, short(tx * 240), 240, short(tx * 240 + 240)};
    written[tx] = d->pb_put_rect(&r, tile.data());
    any_failed |= !written[tx];
  }
  if (!any_failed) _exit(4);
  if (!m->GetTempFileOverflow()) _exit(5);
  // Room again: every tile that was written reads back whole.
  setrlimit(RLIMIT_FSIZE, &old);
  m->SetTempFileOverflow(false);
  m->SetDiskError(false);
  for (int tx = 0; tx < 24; ++tx) {
    Rect r{0, short(tx * 240), 240, short(tx * 240 + 240)};
    if (!d->pb_get_rect(&r, tile.data())) _exit(6);
    for (int i = 0; i < kTileWords; ++i) {
      uint32_t want = written[tx] ? Pattern(i, tx) : 0;
      if (tile[i] != want) _exit(7);
    }
  }
  _exit(0);
}

TEST(TilesDeathTest, FileSizeLimitLosesNoWrittenPixel) {
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(FillUnderFileSizeLimit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
