// Undo databases that keep only the changed part of each saved tile once their step is over:
// undo and redo must still give back exactly the plane before and after the step.
#include "raster_test_support.h"

using namespace rastertest;

namespace {

constexpr int kW = 720, kH = 480;  // 3 x 2 tiles

std::vector<uint32_t> Snapshot(IPictureDatabase* d) {
  std::vector<uint32_t> all(size_t(kW) * kH);
  for (int y = 0; y < kH; ++y) EXPECT_TRUE(d->pb_get(y, 0, kW, all.data() + size_t(y) * kW));
  return all;
}

// The first pixel where two snapshots differ, or -1.
long FirstDifference(std::vector<uint32_t> const& a, std::vector<uint32_t> const& b) {
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return long(i);
  return -1;
}

struct ChangeCase {
  char const* name;
  Rect changed;      // the rectangle the step writes (document coordinates)
  bool same_values;  // the step writes the values already there
  int touched;       // tiles the rectangle reaches
  int patched;       // positions left patched
  int kept;          // positions kept whole
  size_t words;      // words the patches keep
};

// The step saves all six tiles first. Rectangles are top, left, bottom, right.
ChangeCase const kChanges[] = {
    {"OneBandInOneTile", {100, 10, 108, 230}, false, 1, 1, 0, 8 * 220},
    {"OnePixel", {300, 500, 301, 501}, false, 1, 1, 0, 1},
    {"AcrossTheFourTilesOfACorner", {230, 230, 250, 250}, false, 4, 4, 0, 4 * 100},
    {"AStrokeAcrossTheWholeRow", {236, 0, 244, kW}, false, 6, 6, 0, 2 * 4 * 720},
    {"NothingChanged", {100, 100, 200, 200}, true, 1, 0, 0, 0},
    // More than half a tile changed: the tile is kept whole.
    {"MostOfATile", {0, 0, 200, 200}, false, 1, 0, 1, 0},
};

class TileUndoPatchTest : public RasterTest {
 protected:
  void SetUp() override {
    RasterTest::SetUp();
    ASSERT_TRUE(ITileManager::instance()->open_temp_file());
    live = NewDb(kW, kH, 0);
    undo = NewDb(kW, kH, 0);
    std::vector<uint32_t> row(kW);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) row[size_t(x)] = Pattern(x, y);
      live->pb_put(y, 0, kW, row.data());
    }
  }
  // Writes a rectangle: new values, or the ones there.
  void Paint(Rect const& r, uint32_t salt, bool same_values = false) {
    std::vector<uint32_t> row(kW);
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x)
        row[size_t(x)] = same_values ? Pattern(x, y) : Pattern(x, y, salt);
      ASSERT_TRUE(live->pb_put(y, r.left, r.right - r.left, row.data() + r.left));
    }
  }
  void Swap() {
    Rect r{32767, 32767, -32767, -32767};
    live->SwapTileArrays(undo, false, r);
  }
  // Undo positions that hold a tile or a temp-file slot.
  int Held() const {
    int n = 0;
    for (int i = 0; i < undo->GetPositions(); ++i) {
      ITileControl const* c = undo->GetTileControl(i);
      n += c->tile || c->GetFlag(kCtlHasSlot) ? 1 : 0;
    }
    return n;
  }
  void ExpectUndoRedo(std::vector<uint32_t> const& before, std::vector<uint32_t> const& after, int rounds) {
    for (int round = 0; round < rounds; ++round) {
      Swap();
      EXPECT_EQ(FirstDifference(Snapshot(live), before), -1) << "undo, round " << round;
      Swap();
      EXPECT_EQ(FirstDifference(Snapshot(live), after), -1) << "redo, round " << round;
    }
  }

  IPictureDatabase* live = nullptr;
  IPictureDatabase* undo = nullptr;
};

class TileUndoPatch : public TileUndoPatchTest,
                      public ::testing::WithParamInterface<std::tuple<ChangeCase, bool>> {};

TEST_P(TileUndoPatch, KeepsTheChangedRectanglesAndUndoRedoGiveThePlanesBack) {
  auto const& [c, alias] = GetParam();
  auto const before = Snapshot(live);
  ASSERT_TRUE(live->alias_db(alias, undo, 0, 0, 1, 2));
  Paint(c.changed, 7, c.same_values);
  EXPECT_EQ(undo->cleanup_aliased_pdb(), 0);
  auto const after = Snapshot(live);

  // Aliasing hands the tiles the step did not write back at its end; copying saved all six.
  int const saved = alias ? c.touched : 6;
  EXPECT_EQ(undo->compact_undo_tiles(live), saved - c.kept);
  EXPECT_EQ(undo->PatchedPositions(), c.patched);
  EXPECT_EQ(undo->PatchedWords(), c.words);
  EXPECT_EQ(Held(), c.kept) << "patched and dropped positions give their tiles and slots up";
  int undone = 0;
  for (int i = 0; i < undo->GetPositions(); ++i) undone += undo->GetTileControl(i)->IsUndone() ? 1 : 0;
  EXPECT_EQ(undone, c.patched + c.kept);
  EXPECT_EQ(undo->compact_undo_tiles(live), 0) << "a second pass finds nothing more";
  ExpectUndoRedo(before, after, 3);
}

INSTANTIATE_TEST_SUITE_P(Changes, TileUndoPatch,
                         ::testing::Combine(::testing::ValuesIn(kChanges), ::testing::Bool()),
                         [](auto const& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "Aliased" : "Copied");
                         });

// Anything but a swap that reaches a patched position gets the whole saved tile, rebuilt from the
// live one next to it: the undone state's pixels when the step is done, the step's after it is
// undone.
TEST_F(TileUndoPatchTest, ReadingAPatchedPositionRebuildsTheWholeSavedTile) {
  auto const before = Snapshot(live);
  ASSERT_TRUE(live->alias_db(false, undo, 0, 0, 1, 2));
  Rect const band{100, 10, 108, 230};
  Paint(band, 7);
  auto const after = Snapshot(live);
  undo->compact_undo_tiles(live);
  ASSERT_TRUE(undo->ControlAt(0, 0)->IsPatched());
  Swap();
  EXPECT_EQ(undo->GetPixel(104, 20), Pattern(20, 104, 7)) << "the step's pixel";
  EXPECT_FALSE(undo->ControlAt(0, 0)->IsPatched());
  EXPECT_EQ(undo->GetPixel(0, 0), Pattern(0, 0)) << "outside the band, as the live tile";
  std::vector<uint32_t> got(kW);
  ASSERT_TRUE(undo->pb_get_combined(live, 104, 0, kW, got.data()));
  for (int x = 0; x < kW; ++x) ASSERT_EQ(got[size_t(x)], after[size_t(104 * kW + x)]) << x;
  // The rebuilt tile swaps whole, and compacts again.
  EXPECT_EQ(FirstDifference(Snapshot(live), before), -1);
  Swap();
  EXPECT_EQ(FirstDifference(Snapshot(live), after), -1);
  EXPECT_EQ(undo->compact_undo_tiles(live), 1);
  EXPECT_TRUE(undo->ControlAt(0, 0)->IsPatched());
  ExpectUndoRedo(before, after, 2);
}

// A step that goes on after its copies shrank (saving again before it writes, as every step
// does) first turns the patched positions back into whole tiles: what it writes outside the first
// rectangle is undone too.
TEST_F(TileUndoPatchTest, SavingAgainAfterCompactingKeepsTheFirstStateWhole) {
  for (bool touch : {true, false}) {
    SCOPED_TRACE(touch ? "touched" : "saved over a rectangle");
    auto const before = Snapshot(live);
    ASSERT_TRUE(live->alias_db(false, undo, 0, 0, 1, 2));
    Paint(Rect{100, 10, 108, 230}, 7);
    undo->compact_undo_tiles(live);
    ASSERT_TRUE(undo->ControlAt(0, 0)->IsPatched());
    if (touch) {
      live->TouchTile(undo, 0, 0);
    } else {
      ASSERT_TRUE(live->alias_db(false, undo, 0, 0, 0, 0));
    }
    EXPECT_FALSE(undo->ControlAt(0, 0)->IsPatched());
    EXPECT_TRUE(undo->ControlAt(0, 0)->IsUndone());
    Paint(Rect{200, 0, 210, 240}, 9);
    auto const after = Snapshot(live);
    undo->compact_undo_tiles(live);
    EXPECT_EQ(undo->ControlAt(0, 0)->patch_rect().top, 100);
    EXPECT_EQ(undo->ControlAt(0, 0)->patch_rect().bottom, 210);
    ExpectUndoRedo(before, after, 2);
    Swap();  // back to the pattern for the next pass
    undo->ClearTiles();
    EXPECT_EQ(undo->PatchedPositions(), 0);
  }
}

// Saved tiles paged out to the temp file, live ones too, under a budget smaller than the two
// planes: compacting reads both back, gives the slots up, and the swaps page the live tiles in.
TEST_F(TileUndoPatchTest, CompactingTilesPagedOutUnderASmallBudget) {
  auto const before = Snapshot(live);
  ASSERT_TRUE(live->alias_db(false, undo, 0, 0, 1, 2));
  Paint(Rect{236, 0, 244, kW}, 5);
  auto const after = Snapshot(live);
  SetTileBudget(4);
  std::vector<ITile*> held;
  for (ITile* t = ITileManager::instance()->FirstTile(); t; t = t->list_next)
    if (t->control) held.push_back(t);
  for (ITile* t : held) {
    ASSERT_TRUE(ITileManager::instance()->flush_tile(t, true));
  }
  EXPECT_EQ(undo->compact_undo_tiles(live), 6);
  EXPECT_EQ(undo->PatchedPositions(), 6);
  EXPECT_EQ(Held(), 0);
  ExpectUndoRedo(before, after, 2);
}

// A new layer's positions hold one value: saving keeps the value alone, which no patch improves;
// a position the step wrote the same value over is still saved as that value.
TEST_F(TileUndoPatchTest, PositionsSavedAsOneValueStayAsTheyAre) {
  IPictureDatabase* layer = NewDb(kW, kH, 0xFF000000);
  IPictureDatabase* saved = NewDb(kW, kH, 0);
  layer->TouchTile(saved, 0, 0);
  layer->TouchTile(saved, 1, 0);
  std::vector<uint32_t> v(50, 0x00123456);
  layer->pb_put(10, 20, 50, v.data());
  EXPECT_EQ(saved->compact_undo_tiles(layer), 0);
  EXPECT_EQ(saved->PatchedPositions(), 0);
  EXPECT_TRUE(saved->ControlAt(0, 0)->IsUndone());
  EXPECT_TRUE(saved->ControlAt(1, 0)->IsUndone()) << "the live tile holds its own copy of the value";
  Rect r{32767, 32767, -32767, -32767};
  layer->SwapTileArrays(saved, false, r);
  EXPECT_EQ(layer->GetPixel(10, 20), 0xFF000000u);
  layer->SwapTileArrays(saved, false, r);
  EXPECT_EQ(layer->GetPixel(10, 20), 0x00123456u);
  EXPECT_EQ(layer->GetPixel(10, 70), 0xFF000000u);
}

// Before an undo the positions saved as one value are patched too: the swap leaves the live
// position that value again, holding no tile, and redo brings the stroke's pixels back from the
// patch, as often as it is asked.
TEST_F(TileUndoPatchTest, UndoingAStrokeOnOneValueLeavesThePositionThatValue) {
  IPictureDatabase* layer = NewDb(kW, kH, 0xFF000000);
  IPictureDatabase* saved = NewDb(kW, kH, 0);
  for (short tx = 0; tx < 3; ++tx) layer->TouchTile(saved, tx, 0);
  std::vector<uint32_t> v(600, 0x00123456);
  layer->pb_put(10, 20, 600, v.data());
  layer->pb_put(11, 20, 600, v.data());
  EXPECT_EQ(saved->compact_undo_tiles(layer, true), 3);
  EXPECT_EQ(saved->PatchedPositions(), 3);
  EXPECT_EQ(saved->PatchedWords(), size_t(2 * 600));
  for (int round = 0; round < 3; ++round) {
    Rect r{32767, 32767, -32767, -32767};
    layer->SwapTileArrays(saved, false, r);
    for (short tx = 0; tx < 3; ++tx) {
      ITileControl const* c = layer->ControlAt(tx, 0);
      EXPECT_TRUE(c->IsConstant() && !c->tile && c->constant == 0xFF000000u) << tx << ", round " << round;
    }
    EXPECT_EQ(layer->GetPixel(11, 400), 0xFF000000u);
    layer->SwapTileArrays(saved, false, r);
    for (int x : {20, 239, 240, 619}) EXPECT_EQ(layer->GetPixel(11, x), 0x00123456u) << x;
    EXPECT_EQ(layer->GetPixel(12, 400), 0xFF000000u);
    EXPECT_EQ(layer->GetPixel(11, 19), 0xFF000000u);
    EXPECT_EQ(layer->GetPixel(11, 620), 0xFF000000u);
  }
}

}  // namespace
