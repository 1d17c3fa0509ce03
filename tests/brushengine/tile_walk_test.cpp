// The tile walk: which tiles a rectangle visits and in what order, which planes each plane set
// hands over and when it refuses, and the locks it holds only while the tile procedure runs.
#include <array>
#include <utility>
#include <vector>

#include "StoreFixture.h"
#include "brushengine/core/TileWalk.h"
#include "picture/records/DigitalWet.h"
#include "picture/records/UserMask.h"

namespace storetest {
namespace {

// Runs for_all_tiles_touching_rect over a small document and compares what its tile procedure
// receives with tables of expected tiles and planes. The procedure is a plain function, so Record
// leaves its findings in file-level vectors, while walk() fills a contextinfo from the fixture and
// starts the walk. The vectors grow from walk to walk, so a test must clear them before it reads
// the results of another one. Rectangles are written top, left, bottom, right, and a tile is 240
// pixels wide, or 960 mask pixels in a packed mask plane.
struct Visit {
  int column, row, origin_h, origin_v, width;
  bool operator==(const Visit&) const = default;
};

std::vector<Visit> visits;
std::vector<tileinfo> infos;
bool all_locked_during_visit = true;

void Record(contextinfo*, tileinfo* t) {
  visits.push_back({t->column, t->row, t->origin_h, t->origin_v, t->width});
  infos.push_back(*t);
  // Slots without a plane are null and are skipped. The flag only falls here, so one unlocked tile
  // in any visit stays on record until SetUp raises it again.
  for (ITile* tile : t->tile)
    if (tile && !tile->GetFlag(kTileLocked)) all_locked_during_visit = false;
}

class TileWalk : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    visits.clear();
    infos.clear();
    all_locked_during_visit = true;
  }
  // The context keeps a pointer to r, which is this function's own copy and lives until the walk
  // has returned. Without p the walk runs on the fixture's document.
  void walk(int16_t set, Rect r, picture* p = nullptr) {
    contextinfo c;
    c.picture = p ? p : doc.get();
    c.plane_set = set;
    c.rect = &r;
    c.brush_state = &host.bsr;
    for_all_tiles_touching_rect(&c, Record);
  }
  // Gives the document every plane of the eraser's set.
  void add_planes() {
    for (PictureLayerType t : {kMaskPlane, kDepthPlane, kWetPlane})
      ASSERT_TRUE(make_picture_plane(doc.get(), t, 0, kTileDataColour));
  }
  // Sets the pen type on every call but makes the planes once: on later calls wet_db is already
  // valid and the function returns early, so a loop over pen types can call it repeatedly.
  void make_digital_wet(int pen_type) {
    host.bdef.pen_type = int16_t(pen_type);
    doc->digital_wet = &wet_state;
    if (doc->wet_db.valid()) return;
    ASSERT_TRUE(make_picture_plane(doc.get(), kWetPlane, 0, kTileDataColour));
    picture_database::new_database(doc->marker_wet_db, doc.get(), kSide, kSide, 0, kTileDataColour, false, 0,
                                   0);
    ASSERT_TRUE(doc->marker_wet_db.valid());
  }
  void TearDown() override {
    // The document points at wet_state, a member of this fixture, so the link is cut before the
    // base class's teardown runs.
    doc->digital_wet = nullptr;
    StoreTest::TearDown();
  }

  struct Wet : DigitalWet {
    bool AllDry() const override { return true; }
    void ApplyWetPaint(uint32_t*, uint32_t*, long, long) override {}
    void ApplyWetPaintLayer(uint32_t*, uint32_t*, long, long) override {}
  } wet_state;
};

// Each edge is divided by 240 and the range is then cut to the grid. For {230, 470, 250, 490} the
// rows run from 230/240 = 0 to 250/240 = 1 and the columns from 470/240 = 1 to 490/240 = 2, which
// makes four tiles. A right edge of -241 gives -1, so no column remains, while a right edge of 0
// still names column 0.
TEST_F(TileWalk, VisitsTheTilesARectangleTouchesRowsFirst) {
  struct Case {
    const char* what;
    Rect r;
    std::vector<std::pair<int, int>> tiles;  // (column, row) in visiting order
  };
  const Case cases[] = {
      {"inside one tile", {10, 10, 20, 20}, {{0, 0}}},
      {"straddling a corner: four tiles, the top row first",
       {230, 470, 250, 490},
       {{1, 0}, {2, 0}, {1, 1}, {2, 1}}},
      // Truncating division: a rectangle ending at the picture's top or left edge names tile 0.
      {"ending at the left edge", {10, -20, 20, 0}, {{0, 0}}},
      {"ending at the top edge", {-20, 250, 0, 260}, {{1, 0}}},
      {"from beyond the top left", {-300, -300, 5, 5}, {{0, 0}}},
      {"covering more than the grid",
       {-10, -10, 900, 900},
       {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}},
      {"right of the grid", {0, 720, 10, 800}, {}},
      {"below the grid", {720, 0, 730, 10}, {}},
      {"left of the grid", {0, -500, 10, -241}, {}},
  };
  for (const Case& c : cases) {
    visits.clear();
    walk(kPlaneSetColour, c.r);
    std::vector<std::pair<int, int>> got;
    for (const Visit& v : visits) {
      got.emplace_back(v.column, v.row);
      EXPECT_EQ(v.origin_h, v.column * 240) << c.what;
      EXPECT_EQ(v.origin_v, v.row * 240) << c.what;
      EXPECT_EQ(v.width, 240) << c.what;
    }
    EXPECT_EQ(got, c.tiles) << c.what;
  }
}

TEST_F(TileWalk, LocksEachTileOnlyWhileItsProcedureRuns) {
  add_planes();
  walk(kPlaneSetEverything, {100, 100, 300, 300});
  ASSERT_EQ(visits.size(), 4u);
  EXPECT_TRUE(all_locked_during_visit);
  for (const tileinfo& t : infos)
    for (ITile* tile : t.tile) {
      ASSERT_NE(tile, nullptr);
      EXPECT_FALSE(tile->GetFlag(kTileLocked));
    }
  // A tile that was locked before the walk stays locked.
  ITile* held = doc->color_db->load_tile(0, 0, false, false);
  // This is the same tile (0, 0) that the next walk locks for itself, so a walk that unlocked it
  // without regard to its earlier state would fail here.
  held->Lock();
  walk(kPlaneSetColour, {0, 0, 10, 10});
  EXPECT_TRUE(held->GetFlag(kTileLocked));
  held->Unlock();
}

// In the wet set the brush decides slots 1 and 2: pen type 23 swaps the mask for the depth plane,
// and dab type 14 receives the mask in both. Every plane exists here, so an empty slot is the
// set's choice and not the result of a missing plane.
TEST_F(TileWalk, PlaneSetsHandOverTheirPlanes) {
  add_planes();
  IPictureDatabase *colour = doc->color_db, *mask = doc->mask_db, *depth = doc->depth_db, *wet = doc->wet_db;
  struct Case {
    const char* what;
    int16_t set;
    int pen_type, dab_type;
    std::array<IPictureDatabase*, 4> slots;
  };
  const Case cases[] = {
      {"colour", kPlaneSetColour, 2, 0, {colour, nullptr, nullptr, nullptr}},
      {"watercolour", kPlaneSetWet, 22, 19, {colour, mask, wet, nullptr}},
      {"watercolour removing density", kPlaneSetWet, 23, 19, {colour, depth, wet, nullptr}},
      {"liquid ink", kPlaneSetWet, 22, 14, {colour, mask, mask, nullptr}},
      {"wet plane alone", kPlaneSetWetOnly, 2, 0, {wet, nullptr, nullptr, nullptr}},
      {"depth", kPlaneSetDepth, 2, 0, {colour, nullptr, depth, nullptr}},
      {"eraser", kPlaneSetEverything, 15, 4, {colour, mask, depth, wet}},
  };
  for (const Case& c : cases) {
    host.bdef.pen_type = int16_t(c.pen_type);
    host.bdef.dab_type = c.dab_type;
    infos.clear();
    walk(c.set, {0, 0, 10, 10});
    ASSERT_EQ(infos.size(), 1u) << c.what;
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(infos[0].database[i], c.slots[size_t(i)]) << c.what << " slot " << i;
      EXPECT_EQ(infos[0].tile[i] != nullptr, c.slots[size_t(i)] != nullptr) << c.what << " slot " << i;
    }
    EXPECT_EQ(infos[0].plane_set, c.set) << c.what;
  }
}

// The channel gets a packed plane of its own, so when the colour set refuses under it, the cause
// is the mask target and not a plane the channel lacks.
TEST_F(TileWalk, SetsRefuseWithoutTheirPlanesOrUnderAMaskTarget) {
  user_mask channel_store;
  mask_entry channel;
  channel.mask = &channel_store;
  channel.type = kMaskUser;
  ASSERT_TRUE(picture_database::new_database(channel_store.database, nullptr, packed_mask_width(kSide), kSide,
                                             0, kTileDataColour, false, 0, 0));
  struct Case {
    const char* what;
    int16_t set;
    bool mask_target;
    bool visits;
  };
  const Case cases[] = {
      {"set 5 is no set", 5, false, false},
      {"above 6 is no set", 7, false, false},
      {"negative is no set", -1, false, false},
      {"watercolour without its planes", kPlaneSetWet, false, false},
      {"depth without a depth plane", kPlaneSetDepth, false, false},
      {"wet alone without a wet plane", kPlaneSetWetOnly, false, false},
      {"eraser with colour only", kPlaneSetEverything, false, true},
      {"colour under a mask channel", kPlaneSetColour, true, false},
      {"eraser under a mask channel", kPlaneSetEverything, true, true},
  };
  for (const Case& c : cases) {
    host.main_drawing_mask = c.mask_target ? &channel : nullptr;
    visits.clear();
    walk(c.set, {0, 0, 10, 10});
    EXPECT_EQ(!visits.empty(), c.visits) << c.what;
  }
  host.main_drawing_mask = nullptr;
}

TEST_F(TileWalk, MaskSetPaintsTheChannelsPackedPlaneOrTheSelectionByte) {
  user_mask channel_store;
  mask_entry channel;
  channel.mask = &channel_store;
  channel.type = kMaskUser;
  ASSERT_TRUE(picture_database::new_database(channel_store.database, nullptr, packed_mask_width(kSide), kSide,
                                             0, kTileDataColour, false, 0, 0));
  // A mask channel: its own plane, 960 mask pixels to a tile, one byte per value.
  host.main_drawing_mask = &channel;
  // Neither kind of mask target uses a step of 0, so the 1 expected below must have been written
  // by the walk.
  host.bsr.mask_step = 0;
  // At 960 mask pixels to a tile, 950/960 = 0 and 970/960 = 1, but this plane has no column 1, so
  // a single visit remains.
  walk(kPlaneSetMask, {0, 950, 10, 970});
  ASSERT_EQ(visits.size(), 1u);  // the packed plane is one tile across
  EXPECT_EQ(infos[0].database[0], static_cast<IPictureDatabase*>(channel_store.database));
  EXPECT_EQ(visits[0].width, 960);
  EXPECT_EQ(host.bsr.mask_step, 1);
  EXPECT_EQ(host.bsr.mask_channel, 0);

  // The canvas selection: the top byte of the drawing picture's colour pixels.
  channel.type = kMaskCanvas;
  visits.clear();
  infos.clear();
  // The selection lies in ordinary colour pixels, so tiles are 240 wide again and 230/240 = 0 to
  // 250/240 = 1 gives two visits. A step of 4 bytes starting at byte 3 reaches the top byte of
  // each little-endian pixel.
  walk(kPlaneSetMask, {0, 230, 10, 250});
  ASSERT_EQ(visits.size(), 2u);
  EXPECT_EQ(infos[0].database[0], static_cast<IPictureDatabase*>(doc->color_db));
  EXPECT_EQ(visits[0].width, 240);
  EXPECT_EQ(host.bsr.mask_step, 4);
  EXPECT_EQ(host.bsr.mask_channel, 3);

  channel.type = mask_type(5);
  visits.clear();
  walk(kPlaneSetMask, {0, 0, 10, 10});
  EXPECT_TRUE(visits.empty());
  host.main_drawing_mask = nullptr;
}

TEST_F(TileWalk, DigitalWetBrushesTakeTheirWetPlaneAndMarkDiffusion) {
  user_mask channel_store;
  mask_entry channel;
  channel.mask = &channel_store;
  channel.type = kMaskUser;
  struct Case {
    int pen_type;
    bool marker;
  };
  for (Case c : {Case{35, false}, Case{37, false}, Case{38, true}, Case{39, true}}) {
    make_digital_wet(c.pen_type);
    // Starts at the opposite of the value expected afterwards, so a walk that left the flag alone
    // would fail: it must become true for 35 and 37, and false for 38 and 39.
    wet_state.diffusePending = c.marker;
    // A digital-wet brush paints even with a mask channel as the target.
    host.main_drawing_mask = &channel;
    infos.clear();
    walk(kPlaneSetColour, {0, 0, 10, 10});
    ASSERT_EQ(infos.size(), 1u) << c.pen_type;
    IPictureDatabase* expected = c.marker ? doc->marker_wet_db : doc->wet_db;
    EXPECT_EQ(infos[0].database[3], expected) << c.pen_type;
    EXPECT_NE(infos[0].tile[3], nullptr) << c.pen_type;
    EXPECT_EQ(wet_state.diffusePending, !c.marker) << c.pen_type;
  }
  host.main_drawing_mask = nullptr;
  // Without a digital-wet state the slot stays empty.
  doc->digital_wet = nullptr;
  infos.clear();
  walk(kPlaneSetColour, {0, 0, 10, 10});
  // The pen type is still 39, so the missing digital-wet state alone empties the slot. at() throws
  // if nothing was visited, where operator[] would read past the end.
  EXPECT_EQ(infos.at(0).database[3], nullptr);
}

}  // namespace
}  // namespace storetest
