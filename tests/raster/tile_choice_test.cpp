// The tile manager's choice of a tile to hand out, checked against the rule itself through long
// mixed sequences of loads, writes, pins, grabs, page-outs and frees under small budgets: the
// unpinned tile with the smallest use stamp, the one nearer the front of the list among equals
// (in constant reuse only tiles holding the wanted constant); the pool grows only when no
// unused tile exists. Every position's pixels are checked along the way.
#include <map>
#include <random>
#include <set>

#include "raster_test_support.h"

using namespace rastertest;

namespace {

// The rule, evaluated over the list as it stands.
ITile* ChoiceByRule(gft_types mode, uint32_t value) {
  ITile* best = nullptr;
  for (ITile* t = ITileManager::instance()->FirstTile(); t; t = t->list_next) {
    if (t->GetFlag(kTileLocked | kTileExcluded)) continue;
    if (mode == kGetTileConstantReuse && (!t->GetFlag(kTileConstant) || t->constant != value)) continue;
    if (!best || t->lru < best->lru) best = t;
  }
  return best;
}

std::set<ITile*> TilesInList() {
  std::set<ITile*> all;
  for (ITile* t = ITileManager::instance()->FirstTile(); t; t = t->list_next) all.insert(t);
  return all;
}

class TileChoice : public RasterTest {
 protected:
  static constexpr int kSideTiles = 6;
  static constexpr uint32_t kFills[2] = {0, 0x11111111};

  // Each position holds one value throughout, or that value with its first pixel one higher.
  struct Content {
    uint32_t value;
    bool uniform;
  };

  void Write(IPictureDatabase* d, std::map<int, Content>& model, int pos, Content c) {
    std::vector<uint32_t> buf(kTileWords, c.value);
    if (!c.uniform) buf[0] = c.value + 1;
    short ty = short(pos / kSideTiles * 240), tx = short(pos % kSideTiles * 240);
    Rect r{ty, tx, short(ty + 240), short(tx + 240)};
    ASSERT_TRUE(d->pb_put_rect(&r, buf.data()));
    model[pos] = c;
  }

  void Check(IPictureDatabase* d, std::map<int, Content> const& model, uint32_t fill) {
    for (int pos = 0; pos < kSideTiles * kSideTiles; ++pos) {
      auto it = model.find(pos);
      Content c = it == model.end() ? Content{fill, true} : it->second;
      int y = pos / kSideTiles * 240, x = pos % kSideTiles * 240;
      ASSERT_EQ(d->GetPixel(y, x), c.uniform ? c.value : c.value + 1) << "position " << pos;
      ASSERT_EQ(d->GetPixel(y + 239, x + 239), c.value) << "position " << pos;
    }
  }
};

TEST_F(TileChoice, FollowsTheRuleThroughMixedUse) {
  struct Case {
    uint32_t budget;
    unsigned seed;
  } const cases[] = {{8, 1}, {12, 2}, {24, 3}, {64, 4}};
  for (Case const& c : cases) {
    SCOPED_TRACE(testing::Message() << "budget " << c.budget << ", seed " << c.seed);
    SetTileBudget(c.budget);
    ITileManager* m = ITileManager::instance();
    std::mt19937 rng(c.seed);
    IPictureDatabase* dbs[2];
    std::map<int, Content> models[2];
    for (int i = 0; i < 2; ++i) dbs[i] = NewDb(240 * kSideTiles, 240 * kSideTiles, kFills[i]);
    std::vector<ITile*> pinned, grabbed;
    int checked = 0;
    for (int step = 0; step < 1500; ++step) {
      int const which = int(rng() % 2), pos = int(rng() % (kSideTiles * kSideTiles));
      IPictureDatabase* d = dbs[which];
      short const tx = short(pos % kSideTiles), ty = short(pos / kSideTiles);
      switch (rng() % 10) {
        case 0:
        case 1:  // read a position: constant positions take a tile holding their constant
          d->load_tile(tx, ty, false, false);
          break;
        case 2: {  // write a whole position, now and then with one value throughout
          uint32_t v = rng() % 4 == 0 ? kFills[rng() % 2] : uint32_t(rng());
          Write(d, models[which], pos, {v, rng() % 2 == 0});
          break;
        }
        case 3:  // pin an attached tile, or let one go
          if (ITile* t = d->ControlAt(tx, ty)->tile;
              t && !t->GetFlag(kTileLocked) && pinned.size() + 4 < c.budget) {
            t->Lock();
            pinned.push_back(t);
          } else if (!pinned.empty()) {
            pinned.front()->Unlock();
            pinned.erase(pinned.begin());
          }
          break;
        case 4:  // grab a scratch buffer, or give one back
          if (grabbed.size() + pinned.size() + 4 < c.budget && rng() % 2) {
            if (ITile* t = m->grab_tile()) grabbed.push_back(t);
          } else if (!grabbed.empty()) {
            m->ungrab_tile(grabbed.back());
            grabbed.pop_back();
          }
          break;
        case 5:  // page a tile out
          if (ITile* t = d->ControlAt(tx, ty)->tile; t && !t->GetFlag(kTileLocked)) {
            ASSERT_TRUE(m->flush_tile(t, true));
          }
          break;
        case 6:  // background writing, and giving memory back
          m->write_dirty_buffer();
          if (rng() % 4 == 0) m->free_mem(int64_t(kTileAccountBytes) * (1 + rng() % 3));
          break;
        case 7:  // a row across every position of a tile row: the reader reserves tiles first
        {
          std::vector<uint32_t> row(240 * kSideTiles);
          ASSERT_TRUE(d->pb_get(ty * 240 + 7, 0, int(row.size()), row.data()));
          break;
        }
        default: {  // the choice itself, in every mode
          gft_types const modes[] = {kGetTileOrdinary, kGetTileReuseOnly, kGetTileConstantReuse};
          gft_types mode = modes[rng() % 3];
          uint32_t value = kFills[rng() % 2];
          ITile* expected = ChoiceByRule(mode, value);
          std::set<ITile*> before = TilesInList();
          bool const grows = mode == kGetTileOrdinary && (!expected || expected->lru != 0) &&
                             m->GetNTiles() < m->GetMaxTiles();
          ITile* got = m->get_free_tile(mode, value);
          if (grows) {
            ASSERT_NE(got, nullptr);
            EXPECT_EQ(before.count(got), 0u) << "step " << step << ": a new tile was due";
          } else {
            ASSERT_EQ(got, expected) << "step " << step << ", mode " << int(mode);
          }
          if (got) {
            EXPECT_TRUE(got->GetFlag(kTileFree));
            EXPECT_EQ(got->list_next, nullptr) << "the chosen tile goes to the back";
          }
          ++checked;
        }
      }
      if (step % 100 == 99)
        for (int i = 0; i < 2; ++i) Check(dbs[i], models[i], kFills[i]);
    }
    EXPECT_GT(checked, 200);
    for (ITile* t : pinned) t->Unlock();
    for (ITile* t : grabbed) m->ungrab_tile(t);
    for (int i = 0; i < 2; ++i) Check(dbs[i], models[i], kFills[i]);
  }
}

// Tiles freed and made again reuse their records; a choice afterwards never names a freed tile.
TEST_F(TileChoice, FreedTilesNeverComeBackThroughStaleEntries) {
  SetTileBudget(16);
  ITileManager* m = ITileManager::instance();
  IPictureDatabase* d = NewDb(240 * 16, 240, 0);
  for (int round = 0; round < 4; ++round) {
    std::vector<uint32_t> row(240 * 16);
    for (size_t i = 0; i < row.size(); ++i) row[i] = Pattern(int(i), round);
    ASSERT_TRUE(d->pb_put(0, 0, int(row.size()), row.data()));
    m->free_mem(int64_t(1) << 40);
    ASSERT_EQ(m->GetNTiles(), 1u);
    std::set<ITile*> live = TilesInList();
    ITile* t = m->get_free_tile(kGetTileReuseOnly);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(live.count(t), 1u);
    std::vector<uint32_t> back(row.size());
    ASSERT_TRUE(d->pb_get(0, 0, int(back.size()), back.data()));
    EXPECT_EQ(back, row);
  }
}

}  // namespace

namespace {

// A disposed database's tiles are given back, down to the fewest the manager keeps; the tiles a
// live database holds stay, its pixels unchanged, and the pool grows again when it is written.
TEST_F(TileChoice, UnusedTilesAreGivenBackAndHeldOnesStay) {
  SetTileBudget(64);
  ITileManager* m = ITileManager::instance();
  m->free_mem(int64_t(1) << 40);
  IPictureDatabase* kept = NewDb(240 * 4, 240, 0);
  std::vector<uint32_t> row(240 * 4);
  for (size_t i = 0; i < row.size(); ++i) row[i] = Pattern(int(i), 1);
  ASSERT_TRUE(kept->pb_put(0, 0, int(row.size()), row.data()));
  IPictureDatabase* closed = NewDb(240 * 24, 240, 0);
  std::vector<uint32_t> wide(240 * 24, 0x12345678);
  ASSERT_TRUE(closed->pb_put(0, 0, int(wide.size()), wide.data()));
  ASSERT_GE(m->GetNTiles(), 28u);
  Forget(closed);
  closed->dispose_database();
  const uint32_t before = m->GetNTiles();
  EXPECT_EQ(m->release_unused_tiles(), before - 8);
  EXPECT_EQ(m->GetNTiles(), 8u);  // the kept database's four and four unused ones
  std::vector<uint32_t> back(row.size());
  ASSERT_TRUE(kept->pb_get(0, 0, int(back.size()), back.data()));
  EXPECT_EQ(back, row);
  EXPECT_EQ(m->release_unused_tiles(), 0u);
  IPictureDatabase* again = NewDb(240 * 24, 240, 0);
  ASSERT_TRUE(again->pb_put(0, 0, int(wide.size()), wide.data()));
  EXPECT_GE(m->GetNTiles(), 28u);
  EXPECT_EQ(again->GetPixel(0, 240 * 23), 0x12345678u);
}

}  // namespace
