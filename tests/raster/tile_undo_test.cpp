// Tile-granular undo: saving by aliasing and by copying, ending a step, undo/redo swaps.
#include "raster_test_support.h"

using namespace rastertest;

namespace {

// Both planes are 2 x 2 tiles of 240 pixels, so positions run from 0 to 3. Mind the argument
// orders: GetPixel takes the row first, Pattern and ControlAt take the column first.
class TileUndo : public RasterTest {
 protected:
  void SetUp() override {
    RasterTest::SetUp();
    // The undo stack aliases only while the temp file is open; it copies otherwise.
    ASSERT_TRUE(ITileManager::instance()->open_temp_file());
    live = NewDb(480, 480, 0);
    undo = NewDb(480, 480, 0);
    // Every pixel gets a value made from its own place, so a tile that comes back at the wrong
    // position shows up as a wrong value.
    std::vector<uint32_t> row(480);
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 480; ++x) row[x] = Pattern(x, y);
      live->pb_put(y, 0, 480, row.data());
    }
  }
  uint32_t Row0(IPictureDatabase* d, int x) { return d->GetPixel(0, x); }

  IPictureDatabase* live = nullptr;
  IPictureDatabase* undo = nullptr;
};

TEST_F(TileUndo, AliasingSavesWithoutCopyingAndTheFirstWriteBreaksTheAlias) {
  // The last four arguments are the first tile row and column and the last ones, both inclusive:
  // 0, 0, 1, 1 covers all four tiles.
  ASSERT_TRUE(live->alias_db(true, undo, 0, 0, 1, 1));
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(live->GetTileControl(i)->IsAliased());
    EXPECT_TRUE(undo->GetTileControl(i)->IsUndone());
    // The dirty tiles went over to the undo database as they were: nothing was copied.
    EXPECT_EQ(live->GetTileControl(i)->tile, nullptr);
    ASSERT_NE(undo->GetTileControl(i)->tile, nullptr);
    EXPECT_EQ(undo->GetTileControl(i)->tile->pdb, undo);
  }
  EXPECT_EQ(live->GetUndoPartner(), undo);
  EXPECT_EQ(undo->GetLivePartner(), live);
  EXPECT_EQ(live->GetPixel(300, 300), Pattern(300, 300));  // read through the partner's tile
  // Paging everything out: the live position reads the partner's slot.
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(ITileManager::instance()->flush_tile(undo->GetTileControl(i)->tile, true));
    // The read just before may have left the live position a tile of its own. It has to go too, or
    // the next read would be answered from memory and never reach the partner's slot.
    if (ITile* t = live->GetTileControl(i)->tile) ITileManager::instance()->flush_tile(t, true);
  }
  EXPECT_EQ(live->GetPixel(300, 300), Pattern(300, 300));

  uint32_t v = 0xABCD;
  live->pb_put(0, 0, 1, &v);  // only tile (0, 0) changes
  EXPECT_FALSE(live->ControlAt(0, 0)->IsAliased());
  EXPECT_TRUE(live->ControlAt(1, 0)->IsAliased());
  EXPECT_EQ(undo->GetPixel(0, 0), Pattern(0, 0));
  EXPECT_EQ(live->GetPixel(0, 0), 0xABCDu);
  // The page-out of the written tile goes to the live control's own slot.
  ASSERT_TRUE(ITileManager::instance()->flush_tile(live->ControlAt(0, 0)->tile, true));
  // With a shared slot this page-out would overwrite the saved pixels, and the undo database would
  // then read back 0xABCD.
  EXPECT_NE(live->ControlAt(0, 0)->diskaddr, undo->ControlAt(0, 0)->diskaddr);
  EXPECT_EQ(undo->GetPixel(0, 0), Pattern(0, 0));
  EXPECT_EQ(live->GetPixel(0, 0), 0xABCDu);

  uint32_t before[4];
  // Row 100, column 100 lies in tile (0, 0), the one that was written. Its value is kept to show
  // that ending the step leaves that tile's other pixels alone.
  live->pb_get_column(100, 100, 1, &before[0]);
  // Ending the step cuts the link between the two databases. Position 0 was written and stays
  // saved; the three still aliased are handed back to the live plane and lose their undone mark.
  EXPECT_EQ(undo->cleanup_aliased_pdb(), 0);
  EXPECT_EQ(live->GetUndoPartner(), nullptr);
  EXPECT_TRUE(undo->ControlAt(0, 0)->IsUndone());
  for (int i = 1; i < 4; ++i) {
    EXPECT_FALSE(live->GetTileControl(i)->IsAliased());
    EXPECT_FALSE(undo->GetTileControl(i)->IsUndone());
  }
  // Only tile (0, 0) is left saved, so the rectangle is that one tile, with bottom and right
  // exclusive.
  Rect r = undo->GetUndoneRect();
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.bottom, 240);
  EXPECT_EQ(r.right, 240);
  // With the tiles paged out, the reads below must be served from what the live controls
  // themselves record, now that no partner is left to read through.
  for (int i = 0; i < 4; ++i)
    if (ITile* t = live->GetTileControl(i)->tile) ITileManager::instance()->flush_tile(t, true);
  EXPECT_EQ(live->GetPixel(300, 300), Pattern(300, 300));
  EXPECT_EQ(live->GetPixel(100, 100), before[0]);
}

TEST_F(TileUndo, RectangleCoveringAnAliasedTileReplacesItAndUndoKeepsTheOld) {
  ASSERT_TRUE(live->alias_db(true, undo, 0, 0, 1, 1));
  // Tile (1, 0) whole, written without being read first, and one value of tile (0, 0).
  Rect const whole{0, 240, 240, 480};
  std::vector<uint32_t> fresh(static_cast<size_t>(kTileWords));
  // The low 12 bits count up and wrap every 4096 values, which is no multiple of the 240-pixel
  // row, so neighbouring rows differ. The last value, index 57599 = 14 * 4096 + 255, is
  // 0x00ABC0FF.
  for (size_t i = 0; i < fresh.size(); ++i) fresh[i] = 0x00ABC000u | uint32_t(i % 4096);
  ASSERT_TRUE(live->pb_put_rect(&whole, fresh.data()));
  EXPECT_FALSE(live->ControlAt(1, 0)->IsAliased());
  // The rectangle starts at column 240, exactly on the tile edge, so the tile to its left must not
  // lose its alias.
  EXPECT_TRUE(live->ControlAt(0, 0)->IsAliased());
  EXPECT_EQ(live->GetPixel(0, 240), fresh[0]);
  EXPECT_EQ(live->GetPixel(239, 479), fresh.back());
  EXPECT_EQ(undo->GetPixel(0, 240), Pattern(240, 0));
  EXPECT_EQ(undo->GetPixel(239, 479), Pattern(479, 239));
  EXPECT_EQ(live->GetPixel(10, 10), Pattern(10, 10)) << "the tile beside it is untouched";
}

TEST_F(TileUndo, AliasingWithoutTheTempFileFailsAndChangesNothing) {
  ITileManager::instance()->close_temp_file();
  // The pointer is kept so that the checks after the failed call can tell the very same tile,
  // still dirty, from a replacement with equal pixels.
  ITile* dirty = live->ControlAt(0, 0)->tile;
  ASSERT_TRUE(dirty && dirty->GetFlag(kTileDirty));
  EXPECT_FALSE(live->alias_db(true, undo, 0, 0, 1, 1));
  EXPECT_FALSE(ITileManager::instance()->GetTempFileOpen()) << "saving does not open the file";
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(live->GetTileControl(i)->IsAliased()) << i;
    EXPECT_FALSE(undo->GetTileControl(i)->IsUndone()) << i;
  }
  EXPECT_EQ(live->ControlAt(0, 0)->tile, dirty);
  EXPECT_TRUE(dirty->GetFlag(kTileDirty));
  EXPECT_EQ(live->GetPixel(300, 300), Pattern(300, 300));
  // Copying needs no temp file.
  EXPECT_TRUE(live->alias_db(false, undo, 0, 0, 1, 1));
  EXPECT_EQ(undo->GetPixel(300, 300), Pattern(300, 300));
}

// A pinned tile's address is in use, so it cannot move to the undo database as other dirty tiles
// do. A write through that address also bypasses pb_put, which would break the alias, so the saved
// state must not depend on this buffer.
TEST_F(TileUndo, PinnedDirtyTileStaysWithTheLivePosition) {
  ITile* pinned = live->ControlAt(0, 0)->tile;
  ASSERT_TRUE(pinned && pinned->GetFlag(kTileDirty));
  pinned->Lock();
  ASSERT_TRUE(live->alias_db(true, undo, 0, 0, 0, 0));
  EXPECT_EQ(live->ControlAt(0, 0)->tile, pinned);
  EXPECT_FALSE(pinned->GetFlag(kTileDirty));  // written out for the undo database instead
  pinned->GetData()[0] = 0xBAD;               // a late write through the pinned pointer
  pinned->Unlock();
  EXPECT_EQ(undo->GetPixel(0, 0), Pattern(0, 0));
}

TEST_F(TileUndo, SavingTwiceInOneStepKeepsTheFirstState) {
  for (bool alias : {true, false}) {
    // Each mode gets its own undo database, so marks left by the aliased pass cannot decide the
    // copied one.
    IPictureDatabase* u = NewDb(480, 480, 0);
    uint32_t orig = live->GetPixel(5, 5);
    ASSERT_TRUE(live->alias_db(alias, u, 0, 0, 0, 0));
    // Flipping the low 16 bits always gives a value other than the original, whatever the pattern
    // holds there.
    uint32_t v = orig ^ 0xFFFF;
    live->pb_put(5, 5, 1, &v);
    // The second save covers a position already saved and since changed. Were it to save again,
    // the undo database would read v here instead of orig.
    ASSERT_TRUE(live->alias_db(alias, u, 0, 0, 0, 0));
    EXPECT_EQ(u->GetPixel(5, 5), orig) << (alias ? "aliased" : "copied");
    u->cleanup_aliased_pdb();
    // The original pixel is put back so that the next mode starts from the same plane.
    live->pb_put(5, 5, 1, &orig);
  }
}

TEST_F(TileUndo, CopySaveAndSwapForUndoAndRedo) {
  ASSERT_TRUE(live->alias_db(false, undo, 0, 0, 1, 0));  // tile column 0, rows 0 and 1
  uint32_t v = 0x1234;
  // Row 250, column 10 falls in tile (0, 1), the second of the two saved tiles.
  live->pb_put(250, 10, 1, &v);
  // An inverted rectangle stands for empty: any tile joined to it replaces all four edges. The
  // swap widens it to the tiles it exchanged, here rows 0 to 480 and columns 0 to 240.
  Rect r{32767, 32767, -32767, -32767};
  live->SwapTileArrays(undo, false, r);  // undo
  EXPECT_EQ(live->GetPixel(250, 10), Pattern(10, 250));
  EXPECT_EQ(undo->GetPixel(250, 10), 0x1234u);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.bottom, 480);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 240);
  // The tiles changed owner in the swap, so their back pointers must name the live control and
  // database again; a page-out that followed old ones would record the pixels with the wrong
  // position.
  for (int i = 0; i < 4; ++i)
    if (ITile* t = live->GetTileControl(i)->tile) {
      EXPECT_EQ(t->control, live->GetTileControl(i));
      EXPECT_EQ(t->pdb, live);
    }
  // Undo and redo are the same exchange: the first swap left the changed tiles in the undo
  // database, and the second brings them back.
  live->SwapTileArrays(undo, false, r);  // redo
  EXPECT_EQ(live->GetPixel(250, 10), 0x1234u);
  Rect packed{32767, 32767, -32767, -32767};
  live->SwapTileArrays(undo, true, packed);
  // With the flag set the right edge comes back as 960, four times the 240 that the plain swaps
  // gave for the same tiles.
  EXPECT_EQ(packed.right, 960);
}

TEST_F(TileUndo, TouchTileCopiesOncePerStep) {
  live->TouchTile(undo, 1, 1);
  EXPECT_TRUE(undo->ControlAt(1, 1)->IsUndone());
  uint32_t v = 77;
  live->pb_put(300, 300, 1, &v);
  // The position is already marked undone, so the second touch must leave it alone; copying again
  // would save the 77 just written.
  live->TouchTile(undo, 1, 1);
  EXPECT_EQ(undo->GetPixel(300, 300), Pattern(300, 300));
  EXPECT_FALSE(undo->ControlAt(0, 0)->IsUndone());
}

TEST_F(TileUndo, TouchingAPositionOfOneValueSavesTheValueAlone) {
  IPictureDatabase* fresh = NewDb(480, 480, 0xFF000000);  // a new layer: every position constant
  ASSERT_TRUE(fresh->ControlAt(1, 0)->IsConstant());
  // TouchTile takes the tile column before the tile row, so 1, 0 is the top right tile, holding
  // columns 240 to 479.
  fresh->TouchTile(undo, 1, 0);
  ITileControl* saved = undo->ControlAt(1, 0);
  EXPECT_TRUE(saved->IsUndone());
  EXPECT_TRUE(saved->IsConstant());
  EXPECT_EQ(saved->constant, 0xFF000000u);
  EXPECT_EQ(saved->tile, nullptr);  // nothing copied
  std::vector<uint32_t> v(240, 0x00123456);
  fresh->pb_put(7, 240, 240, v.data());
  fresh->TouchTile(undo, 1, 0);  // saved once per step: the first state stays
  EXPECT_EQ(undo->GetPixel(7, 300), 0xFF000000u);
  std::vector<uint32_t> got(480);
  ASSERT_TRUE(undo->pb_get_combined(fresh, 7, 0, 480, got.data()));
  // The right half comes from the saved value. The left was never saved and must come from the
  // live plane; the undo database's own fill there is 0 and would fail the comparison.
  for (int x = 0; x < 480; ++x) ASSERT_EQ(got[x], 0xFF000000u) << x;
  // Undo gives the value back; redo the stroke's pixels.
  Rect r = undo->GetUndoneRect();
  fresh->SwapTileArrays(undo, false, r);
  EXPECT_EQ(fresh->GetPixel(7, 300), 0xFF000000u);
  fresh->SwapTileArrays(undo, false, r);
  EXPECT_EQ(fresh->GetPixel(7, 300), 0x00123456u);
}

TEST_F(TileUndo, CombinedRowShowsThePixelsBeforeTheStep) {
  // Only the right tile is saved before the write crosses both, so the combined row takes its left
  // half from the live plane, already 5, and its right half from the saved tile.
  live->TouchTile(undo, 1, 0);
  std::vector<uint32_t> v(480, 5);
  live->pb_put(3, 0, 480, v.data());
  std::vector<uint32_t> got(480);
  ASSERT_TRUE(undo->pb_get_combined(live, 3, 0, 480, got.data()));
  for (int x = 0; x < 240; ++x) ASSERT_EQ(got[x], 5u);
  for (int x = 240; x < 480; ++x) ASSERT_EQ(got[x], Pattern(x, 3));
}

TEST_F(TileUndo, NothingSavedGivesTheEmptyUndoneRect) {
  Rect r = undo->GetUndoneRect();
  EXPECT_EQ(r.top, 32767);
  EXPECT_EQ(r.left, 32767);
  EXPECT_EQ(r.bottom, -32767);
  EXPECT_EQ(r.right, -32767);
  EXPECT_EQ(undo->cleanup_aliased_pdb(), 0);
  // The widest plane: its last tile's rectangle stops at the largest 16-bit coordinate.
  IPictureDatabase* wide = NewDb(32767, 32767, 0);
  // 32767 / 240 leaves 136 as the last tile index. That tile starts at 32640 and would end at
  // 32880, beyond a 16-bit coordinate, so its far edges are cut to 32767.
  wide->ControlAt(136, 136)->SetUndone();
  r = wide->GetUndoneRect();
  EXPECT_EQ(r.top, 136 * 240);
  EXPECT_EQ(r.left, 136 * 240);
  EXPECT_EQ(r.bottom, 32767);
  EXPECT_EQ(r.right, 32767);
}

TEST_F(TileUndo, CleanupGivesHandedOverTilesBackWithoutLosingThem) {
  ASSERT_TRUE(live->alias_db(true, undo, 0, 0, 1, 1));
  live->GetPixel(0, 0);  // a clean copy of tile (0, 0) in the live database
  // Position 0 now has two tiles, the clean live copy and the saved dirty one. Whichever survives
  // must be dirty, since a clean tile can be dropped without being written and these pixels have
  // no other home.
  EXPECT_EQ(undo->cleanup_aliased_pdb(), 0);
  for (int i = 0; i < 4; ++i) {
    ITile* t = live->GetTileControl(i)->tile;
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->GetFlag(kTileDirty)) << "not on disk anywhere yet";
    EXPECT_EQ(t->pdb, live);
    EXPECT_EQ(undo->GetTileControl(i)->tile, nullptr);
  }
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(ITileManager::instance()->flush_tile(live->GetTileControl(i)->tile, true));
  // 0 falls in the first tile of each direction, 250 and 479 in the second, so the nine samples
  // reach all four tiles.
  for (int y : {0, 250, 479})
    for (int x : {0, 250, 479}) ASSERT_EQ(live->GetPixel(y, x), Pattern(x, y));
}

TEST_F(TileUndo, UniformSavedTileStaysUniformWhenGivenBack) {
  std::vector<uint32_t> flat(kTileWords, 0x3C3C3C3C);
  Rect r{0, 0, 240, 240};
  live->pb_put_rect(&r, flat.data());
  ASSERT_TRUE(live->alias_db(true, undo, 0, 0, 0, 0));
  // Paging out a tile of one value leaves the position marked constant. Handing it back must carry
  // that mark and value across, as there is no tile to pass on.
  ASSERT_TRUE(ITileManager::instance()->flush_tile(undo->ControlAt(0, 0)->tile, true));
  EXPECT_TRUE(undo->ControlAt(0, 0)->IsConstant());
  EXPECT_EQ(undo->cleanup_aliased_pdb(), 0);
  EXPECT_TRUE(live->ControlAt(0, 0)->IsConstant());
  EXPECT_EQ(live->GetPixel(10, 10), 0x3C3C3C3Cu);
}

// Copying a uniform tile saves its pixels, not a missing buffer: undo gives the uniform value back
// everywhere in the tile and redo the change.
TEST_F(TileUndo, CopySaveOfAUniformTileGivesItsValueBack) {
  std::vector<uint32_t> flat(kTileWords, 0x3C3C3C3C);
  Rect r{0, 0, 240, 240};
  live->pb_put_rect(&r, flat.data());
  // The page-out is what turns the position constant; until then it holds an ordinary tile that
  // merely has equal pixels.
  ASSERT_TRUE(ITileManager::instance()->flush_tile(live->ControlAt(0, 0)->tile, true));
  ASSERT_TRUE(live->ControlAt(0, 0)->IsConstant());
  ASSERT_TRUE(live->alias_db(false, undo, 0, 0, 0, 0));
  EXPECT_TRUE(undo->ControlAt(0, 0)->IsUndone());
  EXPECT_FALSE(undo->ControlAt(1, 0)->IsUndone());
  for (int y : {0, 120, 239})
    for (int x : {0, 120, 239}) ASSERT_EQ(undo->GetPixel(y, x), 0x3C3C3C3Cu) << x << "," << y;

  const uint32_t v = 0x00ABCDEF;
  live->pb_put(7, 9, 1, &v);
  Rect swapped{32767, 32767, -32767, -32767};
  live->SwapTileArrays(undo, false, swapped);  // undo
  for (int y : {0, 7, 239})
    for (int x : {0, 9, 239}) ASSERT_EQ(live->GetPixel(y, x), 0x3C3C3C3Cu) << x << "," << y;
  EXPECT_EQ(live->GetPixel(300, 300), Pattern(300, 300));  // outside the saved tile
  EXPECT_EQ(swapped.bottom, 240);
  EXPECT_EQ(swapped.right, 240);
  live->SwapTileArrays(undo, false, swapped);  // redo
  EXPECT_EQ(live->GetPixel(7, 9), v);
  EXPECT_EQ(live->GetPixel(8, 9), 0x3C3C3C3Cu);
}

TEST_F(TileUndo, DisposingTheUndoDatabaseMidStepGivesTheLivePixelsBack) {
  ASSERT_TRUE(live->alias_db(true, undo, 0, 0, 1, 1));
  // Once paged out, the saved pixels are held only through the undo database's controls, so its
  // disposal has to pass them to the live positions that still read through it.
  for (int i = 0; i < 4; ++i) ITileManager::instance()->flush_tile(undo->GetTileControl(i)->tile, true);
  undo->dispose_database();
  Forget(undo);
  undo = nullptr;
  EXPECT_EQ(live->GetUndoPartner(), nullptr);
  for (int y : {0, 250, 479})
    for (int x : {0, 250, 479}) ASSERT_EQ(live->GetPixel(y, x), Pattern(x, y));
}

// A whole undo step on a plane larger than the tile budget, saved by aliasing and by copying:
// tiles of both databases are paged out and back throughout, and undo and redo still give
// exactly the plane before and after the step.
class TileUndoPaging : public RasterTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TileUndoPaging, StepUndoRedoOnAPlaneLargerThanTheBudget) {
  bool const alias = GetParam();
  // Eight tiles cannot hold even one 12-tile plane, so every full pass over a plane forces
  // page-outs.
  SetTileBudget(8);
  constexpr int kW = 240 * 4, kH = 240 * 3;  // 12 tiles
  IPictureDatabase* live = NewDb(kW, kH, 0);
  IPictureDatabase* undo = NewDb(kW, kH, 0);
  std::vector<uint32_t> row(kW);
  // The ranges are half open, and the buffer is indexed by plane column, hence the offset x0 in
  // the put. A failed ASSERT leaves only the lambda; the test itself carries on.
  auto fill_rows = [&](uint32_t salt, int y0, int y1, int x0, int x1) {
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) row[x] = Pattern(x, y, salt);
      ASSERT_TRUE(live->pb_put(y, x0, x1 - x0, row.data() + x0));
    }
  };
  // Every 13th row is compared in full. Around the changed band that means 247 and 403 just
  // outside it, and 260 to 390 inside.
  auto expect_plane = [&](char const* what, auto want) {
    for (int y = 0; y < kH; y += 13) {
      ASSERT_TRUE(live->pb_get(y, 0, kW, row.data())) << what;
      for (int x = 0; x < kW; ++x) ASSERT_EQ(row[x], want(x, y)) << what << " " << x << "," << y;
    }
  };
  fill_rows(1, 0, kH, 0, kW);
  // The step changes rows 250 to 399 of the middle tile row's two middle tiles.
  auto changed = [](int x, int y) { return y >= 250 && y < 400 && x >= 240 && x < 720; };
  auto before = [](int x, int y) { return Pattern(x, y, 1); };
  auto after = [&](int x, int y) { return changed(x, y) ? Pattern(x, y, 2) : Pattern(x, y, 1); };

  // Aliasing fails while the temp file is closed, and this fixture, unlike TileUndo, does not open
  // it in its set-up.
  ASSERT_TRUE(ITileManager::instance()->open_temp_file());
  ASSERT_TRUE(live->alias_db(alias, undo, 0, 0, 2, 3));
  expect_plane("saved", before);
  fill_rows(2, 250, 400, 240, 720);
  EXPECT_EQ(undo->cleanup_aliased_pdb(), 0);
  expect_plane("after the step", after);
  // Aliased positions that the step never wrote are handed back at its end.
  EXPECT_EQ(undo->ControlAt(0, 0)->IsUndone(), !alias);
  EXPECT_TRUE(undo->ControlAt(1, 1)->IsUndone());

  Rect r{32767, 32767, -32767, -32767};
  live->SwapTileArrays(undo, false, r);
  expect_plane("undone", before);
  // The rectangle counts whole exchanged tiles, not the rows written. Aliasing kept just the two
  // written tiles, rows 240 to 480 and columns 240 to 720; copying kept all twelve, so the whole
  // plane is swapped.
  EXPECT_EQ(r.top, alias ? 240 : 0);
  EXPECT_EQ(r.left, alias ? 240 : 0);
  EXPECT_EQ(r.bottom, alias ? 480 : kH);
  EXPECT_EQ(r.right, alias ? 720 : kW);
  live->SwapTileArrays(undo, false, r);
  expect_plane("redone", after);
}

INSTANTIATE_TEST_SUITE_P(SaveModes, TileUndoPaging, ::testing::Bool(),
                         [](auto const& info) { return info.param ? "Aliased" : "Copied"; });

}  // namespace
