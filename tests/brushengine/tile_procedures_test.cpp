// The tile procedures beside regular_tile: which rows each hands to which method with which kind
// bits, the clip to the tile, the picture and the clone rectangle, the mask addressing, and the
// eraser's three passes.
#include <vector>

#include "StoreFixture.h"
#include "brushengine/stores/CloneStores.h"
#include "brushengine/vectors/DepthVectorMethods.h"
#include "brushengine/vectors/DepthWell.h"
#include "brushengine/stores/RegularTile.h"
#include "brushengine/stores/TileProcedures.h"
#include "brushengine/core/TileWalk.h"
#include "picture/model/LayerKinds.h"

namespace storetest {
namespace {

// Runs the tile procedures on tiles of a real document and checks each message they pass on.
// Recording functions take the place of the vector, impasto and warp methods and append to runs,
// tagged with a letter for the method, so the order of calls shows as well. The TileProcedures
// fixture creates the planes and fills a tileinfo from them; a test then picks the route through
// plane_set, warpproc and the brush state. The Eraser fixture builds on it but mostly checks
// pixels and the state left behind, since the eraser puts in methods of its own. As runs is
// shared, it is cleared before each case.
struct Laid {
  uint16_t flags;
  int16_t count;
  void* dest;
  uint32_t* source;
  uint32_t* depth;
  uint32_t* aux;
  uint32_t* selection;
  uint8_t* grain;
  int16_t x, y;
  char method;  // 'w' warp, 'v' vector, 'i' impasto
};
std::vector<Laid> runs;

// The fields are copied during the call, but the pointers among them still refer to tile, clone or
// selection memory. The tests therefore compare addresses, not pixels.
Laid Capture(const VectorBrushMessage* m, char method) {
  return {m->flags,     m->count, m->dest, m->source, m->depth, m->aux,
          m->selection, m->grain, m->x,    m->y,      method};
}
void RecordVector(VectorBrushMessage* m, BrushStateRec*) { runs.push_back(Capture(m, 'v')); }
void RecordImpasto(VectorBrushMessage* m, BrushStateRec*) { runs.push_back(Capture(m, 'i')); }
void RecordWarp(VectorBrushMessage* m, BrushStateRec*) { runs.push_back(Capture(m, 'w')); }

class TileProcedures : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // Tile loads from all four planes whatever the plane set, so the three that the document lacks
    // have to exist first.
    for (PictureLayerType plane : {kMaskPlane, kDepthPlane, kWetPlane})
      ASSERT_TRUE(make_picture_plane(doc.get(), plane, 0, kTileDataColour));
    host.grain_body = grain;
    host.Install();
    saved_warp = warpproc;
    vectorproc = RecordVector;
    impastovectorproc = RecordImpasto;
    warpproc = nullptr;
    runs.clear();
  }
  void TearDown() override {
    warpproc = saved_warp;
    // The clone buffers are vectors local to a test and are gone by now, so the globals must not
    // keep their addresses.
    clone_buf_org = nullptr;
    clone_buf_depth_org = nullptr;
    StoreTest::TearDown();
  }
  // Tile (column, row) of the document's colour, mask, depth and wet planes in slots 0 to 3.
  tileinfo Tile(short column, short row, int16_t plane_set) {
    tileinfo t;
    const PictureLayerType planes[] = {kColourPlane, kMaskPlane, kDepthPlane, kWetPlane};
    for (int slot = 0; slot < 4; ++slot) {
      t.database[slot] = doc->plane(planes[slot]);
      // All four slots are filled even when the procedure should use one, so a row taken from the
      // wrong slot shows up as a wrong address instead of a null pointer.
      t.tile[slot] = RIP_load_tile(t.database[slot], column, row, true, false);
    }
    t.plane_set = plane_set;
    // The origin is in picture pixels, while the corner handed to a procedure counts from the
    // tile: column 20 of tile column 1 is picture column 260.
    t.origin_h = short(column * kTileSide);
    t.origin_v = short(row * kTileSide);
    t.width = t.height = kTileSide;
    t.column = column;
    t.row = row;
    return t;
  }
  uint8_t grain[4] = {7, 7, 7, 7};
  VectorProc saved_warp = nullptr;
};

TEST_F(TileProcedures, EachMemberHandsItsRowsToItsMethod) {
  enum Second { none, depth, aux };
  struct Case {
    const char* name;
    TileProc proc;
    int16_t plane_set;
    bool warp;
    int dest_slot;
    Second second;
    int second_slot;
    int selection_slot;  // the default selection row's slot
    // The bits add up: 0x8000 in the cases with grain, 0x4000 in those that read a clone buffer
    // and 0x2000 in the two wet ones, so grain clone is 0xC000 and wet 0xA000.
    uint16_t kind;
    bool grain;
    bool clone;           // reads the clone buffer (colour or depth)
    // "wv" means that every row is warped before its vector method runs. An empty string means the
    // procedure must return without calling a method. "grain clone, depth" has a warp installed
    // and still expects just "i", as the depth route does not use it.
    const char* methods;  // per run, in order
  } cases[] = {
      {"grain", grain_tile, 0, false, 0, none, -1, 0, 0x8000, true, false, "v"},
      {"grain, depth", grain_tile, 4, false, 0, depth, 2, 0, 0x8000, true, false, "i"},
      {"grain, wet set", grain_tile, 1, false, 0, none, -1, 0, 0x8000, true, false, ""},
      {"clone", regular_clone_tile, 0, false, 0, none, -1, 0, 0x4000, false, true, "v"},
      {"clone, warp", regular_clone_tile, 0, true, 0, none, -1, 0, 0x4000, false, true, "wv"},
      {"grain clone, warp", grain_clone_tile, 0, true, 0, none, -1, 0, 0xC000, true, true, "wv"},
      {"grain clone, depth", grain_clone_tile, 4, true, 0, depth, 2, 0, 0xC000, true, true, "i"},
      {"clone depth", regular_clone_depth_tile, 4, false, 0, depth, 2, 0, 0x4000, false, true, "i"},
      {"wet", grain_wet_tile, 1, false, 2, aux, 1, 1, 0xA000, true, false, "v"},
      {"digital wet", grain_digital_wet_tile, 0, false, 3, aux, 0, 0, 0xA000, true, false, "v"},
      {"clone drop", drop_clone_tile, 0, false, 0, none, -1, 0, 0, false, false, ""},
  };
  Dab dab(3, 4, 1, 1);
  std::vector<uint32_t> clone_colour(64 * 8), clone_depth(64 * 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runs.clear();
    // The selection mode travels in the low bits of the flags, beside the kind bits; a value other
    // than 1 shows that it is taken from the brush state.
    host.bsr.selection_mode = 2;
    warpproc = c.warp ? RecordWarp : nullptr;
    // The dab's corner at (10, 20) of tile (1, 0): picture rows 10 to 12, columns 260 to 263.
    clone_rect = Rect{10, 260, 13, 264};
    clone_buf_org = clone_colour.data();
    clone_buf_org_width = 64;
    clone_buf_depth_org = clone_depth.data();
    clone_buf_depth_org_width = 64;
    tileinfo t = Tile(1, 0, c.plane_set);
    c.proc(dab.pen(), Point{10, 20}, &t, doc.get(), &host.bsr);

    const size_t per_row = strlen(c.methods);
    // The dab has three rows, and all methods of one row run before the next row starts, so i /
    // per_row is the row and i % per_row the method. With no methods the loop is not entered, and
    // nothing is divided by zero.
    ASSERT_EQ(runs.size(), 3 * per_row);
    for (size_t i = 0; i < runs.size(); ++i) {
      const Laid& r = runs[i];
      const int row = int(i / per_row);
      EXPECT_EQ(r.method, c.methods[i % per_row]);
      EXPECT_EQ(r.flags, 2 | c.kind);
      EXPECT_EQ(r.count, 4);
      EXPECT_EQ(r.x, 260);
      EXPECT_EQ(r.y, 10 + row);
      // Addresses use the column inside the tile, 20, while the message's x is the picture column,
      // 260.
      const int offset = (10 + row) * kTileSide + 20;
      EXPECT_EQ(r.dest, t.tile[c.dest_slot]->GetData() + offset);
      EXPECT_EQ(r.selection, t.tile[c.selection_slot]->GetData() + offset);
      EXPECT_EQ(r.depth, c.second == depth ? t.tile[c.second_slot]->GetData() + offset : nullptr);
      EXPECT_EQ(r.aux, c.second == aux ? t.tile[c.second_slot]->GetData() + offset : nullptr);
      EXPECT_EQ(r.grain != nullptr, c.grain);
      const std::vector<uint32_t>& buffer = c.proc == regular_clone_depth_tile ? clone_depth : clone_colour;
      // The clone rectangle starts at the dab's corner, so row 0 reads the first pixel of the
      // buffer and each later row lies one buffer width, 64 pixels, further on.
      EXPECT_EQ(r.source, c.clone ? buffer.data() + row * 64 : nullptr);
    }
  }
}

TEST_F(TileProcedures, TheWetMembersSkipACornerBeyondTheTilesLastColumnOrRow) {
  Dab dab(3, 4, 1, 1);
  struct Case {
    // Corners are row, then column. The dab has 3 rows and 4 columns, so at (-2, -3) one pixel,
    // the tile's first, is still covered, while at -3 rows or -4 columns it lies wholly outside.
    Point corner;
    bool paints;
  } cases[] = {{{10, 239}, true}, {{10, 240}, false}, {{239, 10}, true}, {{240, 10}, false},
               {{-2, -3}, true},  {{-3, 10}, false},  {{10, -4}, false}};
  for (TileProc proc : {grain_wet_tile, grain_digital_wet_tile})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.corner.v << ", " << c.corner.h);
      runs.clear();
      tileinfo t = Tile(0, 0, 1);
      t.width = 960;  // the wet members test the corner against the 240 pixels, not the width
      proc(dab.pen(), c.corner, &t, doc.get(), &host.bsr);
      EXPECT_EQ(!runs.empty(), c.paints);
    }
}

TEST_F(TileProcedures, RunsAreClippedToThePictureAndTheCloneRectangle) {
  Dab dab(20, 20, 0, 0);
  std::vector<uint32_t> buffer(64 * 64);
  clone_buf_org = buffer.data();
  clone_buf_org_width = 64;
  // The picture is 500 wide: tile (2, 0) holds columns 480 to 499.
  tileinfo t = Tile(2, 0, 0);
  clone_rect = Rect{0, 470, 100, 600};
  regular_clone_tile(dab.pen(), Point{5, 10}, &t, doc.get(), &host.bsr);
  ASSERT_EQ(runs.size(), 20u);
  // The dab would cover picture columns 490 to 509, and the picture ends at 499. The source starts
  // at row 5 - 0 and column 490 - 470 = 20 of the clone buffer.
  EXPECT_EQ(runs[0].count, 10);  // columns 490 to 499
  EXPECT_EQ(runs[0].source, buffer.data() + 5 * 64 + 20);

  // The clone rectangle cuts rows and columns inside the tile.
  runs.clear();
  tileinfo t0 = Tile(0, 0, 0);
  clone_rect = Rect{8, 14, 12, 17};
  regular_clone_tile(dab.pen(), Point{5, 10}, &t0, doc.get(), &host.bsr);
  // The dab covers rows 5 to 24 and columns 10 to 29; the rectangle leaves rows 8 to 11 and
  // columns 14 to 16, so four runs of three pixels.
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].y, 8);
  EXPECT_EQ(runs[0].x, 14);
  EXPECT_EQ(runs[0].count, 3);
  EXPECT_EQ(runs[0].source, buffer.data());  // the buffer's first pixel is clone_rect's corner
  EXPECT_EQ(runs[3].source, buffer.data() + 3 * 64);
}

TEST_F(TileProcedures, MaskMembersAddressTheirByteAndTheirSelectionRow) {
  Dab dab(2, 3, 0, 0);
  struct Case {
    TileProc proc;
    int16_t width;
    // 220 fits a tile of 240 pixels. 400 is a valid column only in a packed row, where the same
    // 240 words hold 960 one-byte pixels.
    uint16_t step, channel;
    uint16_t kind;
    short h;  // a packed row's pixels beyond 240, inside the 500 columns of the picture
  } cases[] = {{regular_mask_tile, 240, 4, 3, 0, 220},
               {grain_mask_tile, 240, 4, 3, 0x8000, 220},
               {regular_mask_tile, 960, 1, 0, 0, 400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    runs.clear();
    host.bsr.mask_step = c.step;
    host.bsr.mask_channel = c.channel;
    host.bsr.separate_source = 0;
    tileinfo t = Tile(0, 0, 2);
    t.width = c.width;
    c.proc(dab.pen(), Point{4, c.h}, &t, doc.get(), &host.bsr);
    ASSERT_EQ(runs.size(), 2u);
    const int h = c.h;
    auto* row = reinterpret_cast<uint8_t*>(t.tile[0]->GetData() + 4 * kTileSide);
    // With step 4 and channel 3, column 220 is byte 883, the top byte of its pixel. With step 1
    // the byte index is the column itself.
    EXPECT_EQ(runs[0].dest, row + h * c.step + c.channel);
    EXPECT_EQ(runs[0].flags, 1 | c.kind);
    EXPECT_EQ(runs[0].x, h);
    // The colour plane's top bytes are the selection; a packed mask row has none, so a cleared row
    // (fully selected) stands in, never memory beyond the row.
    EXPECT_EQ(runs[0].selection,
              c.width == 240 ? t.tile[0]->GetData() + 4 * kTileSide + h : frisket_tile_row + h);
    if (c.width == 960) {
      EXPECT_EQ(frisket_tile_row[h], 0u);
    }
  }
}

TEST_F(TileProcedures, ASeparateSourceReadsTheSelectionRowIntoTheSharedRow) {
  struct Read {
    short row, first, count;
    int kind;
  };
  // A lambda without captures can become a plain function pointer, but it reaches only static
  // data. The vector survives a repeated run of the test, hence the clear.
  static std::vector<Read> reads;
  reads.clear();
  host.functions.kdwGetPictureRow = [](picture*, PictureLayerType kind, short row, short first, short count,
                                       uint32_t* out) -> int32_t {
    reads.push_back({row, first, count, int(kind)});
    for (int i = 0; i < count; ++i) out[i] = uint32_t(row) << 24;
    return 0;
  };
  host.Install();
  host.bsr.separate_source = 1;
  Dab dab(2, 3, 0, 0);
  tileinfo t = Tile(1, 1, 0);
  grain_tile(dab.pen(), Point{7, 9}, &t, doc.get(), &host.bsr);
  tileinfo m = Tile(0, 1, 2);
  m.width = 960;
  host.bsr.mask_step = 1;
  host.bsr.mask_channel = 0;
  regular_mask_tile(dab.pen(), Point{7, 450}, &m, doc.get(), &host.bsr);
  ASSERT_EQ(reads.size(), 4u);
  // Row 7 of the tile in row 1 is picture row 247. The whole width of the tile is read, not just
  // the dab's three columns, so a run's selection starts at its own column in the shared row.
  EXPECT_EQ(reads[0].row, 247);
  EXPECT_EQ(reads[0].first, 240);
  EXPECT_EQ(reads[0].count, 240);
  EXPECT_EQ(reads[0].kind, 5);
  EXPECT_EQ(reads[2].first, 0);
  // A packed mask tile asks for its full 960 pixels even though the picture is 500 wide, so the
  // shared row needs room for that many entries.
  EXPECT_EQ(reads[2].count, 960);
  ASSERT_EQ(runs.size(), 4u);
  // Every row's run points into the same buffer, so the address says where the selection was read,
  // not what the buffer holds afterwards.
  EXPECT_EQ(runs[1].selection, frisket_tile_row + 9);
  EXPECT_EQ(runs[3].selection, frisket_tile_row + 450);
}

struct DepthSample {
  short x, y;
  long radius;
};

class Eraser : public TileProcedures {
 protected:
  void SetUp() override {
    TileProcedures::SetUp();
    host.context.preserve_transparency = &preserve;
    // A fixed depth stands in for the sampled one, and the arguments are kept so that a test can
    // check where and how widely the eraser looked. sampled is static because the lambda cannot
    // capture.
    host.functions.load_averaged_pixel_depth = [](picture*, short x, short y, long radius) -> uint32_t {
      sampled = {x, y, radius};
      return 40000;
    };
    host.Install();
    host.bdef.radius = 10;
    vectorproc = RecordVector;
  }
  static inline DepthSample sampled;
  uint8_t preserve = 0;
};

TEST_F(Eraser, OnALayerLowersOnlyTheTransparencyUnlessItIsPreserved) {
  layer* l = make_layer(0, 0, 300, 300, kCruiserImageLayer);
  l->color_db->pb_put(5, 5, 1, std::vector<uint32_t>{0x00123456u}.data());
  host.main_drawing_picture = l;
  host.bsr.paper_color = 0x00FFFFFF;
  host.Install();
  impastovectorproc = nullptr;
  Dab dab(1, 1, 0, 0);
  for (uint8_t keep : {0, 1}) {
    SCOPED_TRACE(int(keep));
    preserve = keep;
    // The pass before has changed the pixel, so it is written again for each setting.
    l->color_db->pb_put(5, 5, 1, std::vector<uint32_t>{0x00123456u}.data());
    tileinfo t;
    t.database[0] = l->color_db;
    t.tile[0] = RIP_load_tile(t.database[0], 0, 0, true, false);
    t.plane_set = kPlaneSetEverything;
    t.width = t.height = kTileSide;
    eraser_tile(dab.pen(), Point{5, 5}, &t, l, &host.bsr);
    uint32_t px = 0;
    l->color_db->pb_get(5, 5, 1, &px);
    // Without preservation the top byte goes from 0 to 0xFF and the colour 123456 stays. With it
    // the top byte stays 0 and the colour becomes the paper colour.
    EXPECT_EQ(px, keep ? 0x00FFFFFFu : 0xFF123456u);
    EXPECT_EQ(vectorproc, RecordVector);  // restored
    // The caller's tileinfo must come back with the plane set it was given, as the same record may
    // serve further dabs.
    EXPECT_EQ(t.plane_set, kPlaneSetEverything);
    EXPECT_EQ(impastovectorproc, nullptr);
  }
}

TEST_F(Eraser, WithADepthPlaneLimitsTheDepthAroundTheDabsOwnPosition) {
  host.main_drawing_picture = doc.get();
  host.Install();
  host.bsr.opacity = 0x8000;
  host.bsr.smoothing = 0x10000;
  std::vector<uint32_t> raised(5, 50000);
  // The raised patch is 5 x 5, one pixel wider than the dab on each side, so that a spill over any
  // edge is caught.
  for (short v = 249; v < 254; ++v) doc->depth_db->pb_put(v, 259, 5, raised.data());
  Dab dab(3, 3, 1, 1);
  tileinfo t = Tile(1, 1, kPlaneSetEverything);
  runs.clear();
  eraser_tile(dab.pen(), Point{10, 20}, &t, doc.get(), &host.bsr);
  // vp_pen_limit lowers the depth under the dab (rows 250 to 252, columns 260 to 262) only.
  std::vector<uint32_t> depth(5);
  for (short v = 249; v < 254; ++v) {
    doc->depth_db->pb_get(v, 259, 5, depth.data());
    for (int i = 0; i < 5; ++i) {
      const bool under = v >= 250 && v <= 252 && i >= 1 && i <= 3;
      // Under the dab just the low 16 bits are compared, as these hold the depth; around it the
      // whole word must be untouched.
      if (under) EXPECT_LT(depth[size_t(i)] & 0xFFFF, 50000u) << v << " " << i;
      else EXPECT_EQ(depth[size_t(i)], 50000u) << v << " " << i;
    }
  }
  // The sample is taken at the hot spot in picture coordinates: tile origin, corner and the dab's
  // origin of 1 give column 261 and row 251. Its radius is 0.66 of the brush's 10 pixels, in
  // 16.16.
  EXPECT_EQ(sampled.x, 240 + 20 + 1);
  EXPECT_EQ(sampled.y, 240 + 10 + 1);
  EXPECT_EQ(sampled.radius, long(0.66f * 10.0f * 65536.0 + 0.5));
  EXPECT_EQ(z_average, 40000);
  EXPECT_EQ(host.bsr.depth, 0x8000);
  EXPECT_EQ(host.bsr.depth8, 0x80);
  // Smoothing was set to 0x10000 above, so the zeros show that the eraser clears it and leaves it
  // cleared on return.
  EXPECT_EQ(host.bsr.smoothing, 0);
  EXPECT_EQ(host.bsr.smoothing8, 0);
  // SetUp installed RecordImpasto, so null here shows that the eraser resets this method, unlike
  // vectorproc, which it puts back.
  EXPECT_EQ(impastovectorproc, nullptr);
}

TEST_F(Eraser, OnAWatercolourLayerTouchesNoColourOrTransparency) {
  layer* l = make_layer(0, 0, 100, 100, kCruiserWatercolour);
  host.main_drawing_picture = l;
  host.Install();
  const std::vector<uint32_t> before = snapshot(l->color_db, 100, 100);
  Dab dab(5, 5, 2, 2);
  tileinfo t;
  t.database[0] = l->color_db;
  t.tile[0] = RIP_load_tile(t.database[0], 0, 0, true, false);
  t.plane_set = kPlaneSetWet;
  t.width = t.height = kTileSide;
  eraser_tile(dab.pen(), Point{5, 5}, &t, l, &host.bsr);
  // Wet density only: the wet planes are missing here, so nothing at all changes.
  EXPECT_EQ(snapshot(l->color_db, 100, 100), before);
  // The recording method must also be back in place on the watercolour route, where no colour pass
  // has run.
  EXPECT_EQ(vectorproc, RecordVector);
}

}  // namespace
}  // namespace storetest
