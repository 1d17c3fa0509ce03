// The store procedures with regular_tile: what a dab paints, where its runs go, and undo: every
// tile a stroke touches comes back bit for bit, nothing is saved with undo off, and a tile the
// undo frame cannot take is left unpainted.
#include <vector>

#include "StoreFixture.h"
#include "brushengine/stores/RegularTile.h"
#include "brushengine/stores/Stores.h"
#include "brushengine/core/TileWalk.h"
#include "picture/records/DigitalWet.h"
#include "picture/records/UserMask.h"

namespace storetest {
namespace {

// A 40 x 40 dab, hot spot in its middle, whose coverage differs from byte to byte (never 0).
Dab VariedDab() {
  // The origin at (20, 20) makes a dab laid at pt cover rows pt.v - 20 to pt.v + 19, and columns
  // likewise. ExpectStamp and the tile counts in the tests rest on that span.
  Dab d(40, 40, 20, 20);
  // Coverage runs from 1 to 250, so a mixed-up row or column offset shows up as a wrong low byte,
  // and every pixel under the dab counts as painted.
  for (int i = 0; i < 40 * 40; ++i) d.coverage()[i] = uint8_t(1 + i % 250);
  return d;
}

// What `stamp` leaves after laying `dab` at `pt` on a picture of the given size.
void ExpectStamp(std::vector<uint32_t>& image, int height, int width, Dab& dab, Point pt) {
  const pen_header* p = dab.pen();
  for (int r = 0; r < p->nrows; ++r)
    for (int c = 0; c < p->ncols; ++c) {
      // A Point holds the row (v) first and the column (h) second, so {10, 239} is row 10, column
      // 239. The dab's origin lands on the point: its first row is then 10 - 20 = -10, and the
      // bounds test below drops the rows above 0.
      const int y = pt.v - p->row_origin + r, x = pt.h - p->col_origin + c;
      if (y < 0 || x < 0 || y >= height || x >= width) continue;
      uint32_t& px = image[size_t(y) * size_t(width) + size_t(x)];
      // The top byte survives, bits 16 to 23 become 0xAB, bits 8 to 15 are cleared and the low
      // byte takes the coverage: 0x12345678 under coverage 5 becomes 0x12AB0005. Later dabs
      // replace earlier ones instead of adding up, so the stamps must be applied in the order the
      // dabs are laid.
      px = (px & 0xFF000000u) | 0x00AB0000u | dab.coverage()[r * p->ncols + c];
    }
}

class Stores : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // Tests that install their own tile procedure do not put this one back; SetUp runs before each
    // test and does it for them.
    tileproc = regular_tile;
  }
  void lay(StoreProc store, Dab& dab, Point pt, picture* p = nullptr) {
    store(dab.pen(), pt, nullptr, p ? p : doc.get(), &host.bsr);
  }
  // Counts the positions of an undo frame's database whose tile control is marked undone, which
  // the tests take as the number of tiles saved there.
  int saved_tiles(picture_database& d) {
    int n = 0;
    for (int i = 0; i < d->GetPositions(); ++i) n += d->GetTileControl(i)->IsUndone() ? 1 : 0;
    return n;
  }
};

TEST_F(Stores, PenStorePaintsEachDabAndUndoRestoresEveryTouchedTile) {
  open_stroke_undo();
  const std::vector<uint32_t> before = colour();
  std::vector<uint32_t> expected = before;
  Dab dab = VariedDab();
  // Across a tile corner, along a tile edge, and partly beyond the picture's right and bottom.
  const Point points[] = {{240, 240}, {10, 239}, {300, 470}, {495, 495}, {250, 250}};
  for (Point pt : points) {
    lay(pen_store, dab, pt);
    ExpectStamp(expected, kSide, kSide, dab, pt);
  }
  EXPECT_EQ(colour(), expected);
  // One touch per dab laid, however many tiles the dab spans.
  EXPECT_EQ(touched_canvas, 5);
  EXPECT_EQ(undo_errors_in_operation, 0);
  // The picture has 3 x 3 tiles of 240. The dabs at (240, 240) and (250, 250) reach the four tiles
  // around the first corner, (300, 470) adds row 1, column 2, and (495, 495) adds row 2, columns 1
  // and 2. That makes seven: a tile touched by several dabs is saved once, and two tiles are never
  // reached.
  EXPECT_EQ(saved_tiles(top_undo_frame(doc.get())->ud), 7);

  undo(false);
  EXPECT_EQ(colour(), before);
  redo();
  EXPECT_EQ(colour(), expected);
}

TEST_F(Stores, PaintingStopsAtThePicturesEdgeInsideTheEdgeTile) {
  // The edge tile reaches to 720; the 220 columns and rows beyond 500 are not the picture's.
  const std::vector<uint32_t> beyond_before = snapshot(doc->color_db, 720, 720);
  // The dab at (495, 495) covers rows and columns 475 to 514, so it straddles the edge at 500; the
  // loop below checks that square with a margin of five pixels.
  Dab dab = VariedDab();
  lay(pen_store, dab, Point{495, 495});
  const std::vector<uint32_t> after = snapshot(doc->color_db, 720, 720);
  for (int y = 470; y < 520; ++y)
    for (int x = 470; x < 520; ++x) {
      const size_t i = size_t(y) * 720 + size_t(x);
      if (y >= kSide || x >= kSide) {
        EXPECT_EQ(after[i], beyond_before[i]) << x << "," << y;
      }
    }
  // The last pixel inside the picture must change, or the loop above would also pass when nothing
  // was painted.
  EXPECT_NE(after[size_t(499) * 720 + 499], beyond_before[size_t(499) * 720 + 499]);
}

TEST_F(Stores, DabsAtOrBeyondTheTopLeftEdge) {
  const std::vector<uint32_t> before = colour();
  // With the origin at (0, 0) the point is the dab's top left pixel. At h = -10 the ten columns
  // are -10 to -1 and the exclusive right edge is 0; at h = -11 it is -1 and the store does not
  // touch the canvas.
  Dab dab(10, 10, 0, 0);
  struct Case {
    const char* what;
    Point pt;
    int touches;  // kdwTouchCanvas calls
  };
  const Case cases[] = {
      // right == 0 passes the store's test (right >= 0); tile 0 is visited and nothing painted.
      {"ending at the left edge", {100, -10}, 1}, {"ending at the top edge", {-10, 100}, 1},
      {"left of the picture", {100, -11}, 0},     {"right of the picture", {100, kSide}, 0},
      {"below the picture", {kSide, 100}, 0},
  };
  for (const Case& c : cases) {
    // The counter adds up over calls, so each case starts it from zero.
    touched_canvas = 0;
    lay(pen_store, dab, c.pt);
    EXPECT_EQ(touched_canvas, c.touches) << c.what;
  }
  EXPECT_EQ(colour(), before);
}

TEST_F(Stores, UndoOffOrSuppressedSavesNothingAndStillPaints) {
  struct Case {
    const char* what;
    uint8_t undo_flag;
    uint8_t suppressed;
    Point pt;
  };
  // The two points differ on purpose of the check below: the picture is not restored between
  // cases, and laying the same dab again at the same point would write the same pixels and look as
  // if nothing had been painted.
  for (Case c : {Case{"undo off", 0, 0, {240, 240}}, Case{"suppressed by the document", 1, 1, {250, 230}}}) {
    open_stroke_undo();
    // Both flags are set after the frame is opened, so there is a frame that could take the tiles
    // and a count of zero comes from the flags alone.
    drawing_undo = c.undo_flag;
    doc->undo_suspended = c.suppressed;
    const std::vector<uint32_t> before = colour();
    Dab dab = VariedDab();
    lay(pen_store, dab, c.pt);
    EXPECT_NE(colour(), before) << c.what;
    EXPECT_EQ(saved_tiles(top_undo_frame(doc.get())->ud), 0) << c.what;
    EXPECT_EQ(undo_errors_in_operation, 0) << c.what;
    doc->undo_suspended = 0;
  }
}

TEST_F(Stores, ATileTheFrameCannotTakeIsNotPainted) {
  // Undo is on for the stroke but the document has no frame to take the tiles.
  drawing_undo = 1;
  const std::vector<uint32_t> before = colour();
  Dab dab = VariedDab();
  lay(pen_store, dab, Point{240, 240});
  EXPECT_EQ(colour(), before);
  // The dab at (240, 240) spans four tiles, and each one that cannot be saved counts one error.
  EXPECT_EQ(undo_errors_in_operation, 4);

  // A frame without a copy of the depth plane cannot take depth tiles: the depth stays.
  open_stroke_undo();
  // The depth plane is made only after the frame was opened, which is why the frame has no copy of
  // it. Made before the frame, as in DepthStoreSamplesTheAverageAndUndoRestoresTheDepth, its tiles
  // could be saved and the depth would be painted.
  ASSERT_TRUE(make_picture_plane(doc.get(), kDepthPlane, 0x100, kTileDataColour));
  const std::vector<uint32_t> depth_before = snapshot(doc->depth_db, kSide, kSide);
  impastotileproc = regular_tile;
  // Coverage is at least 1, so this would change every depth value under the dab if the store let
  // it run.
  impastovectorproc = [](VectorBrushMessage* m, BrushStateRec*) {
    for (int i = 0; i < m->count; ++i) m->depth[i] += m->pen[i];
  };
  lay(pen_depth_store, dab, Point{100, 100});
  EXPECT_EQ(snapshot(doc->depth_db, kSide, kSide), depth_before);
}

TEST_F(Stores, RunsCarryPictureCoordinatesAndTheSelectionMode) {
  struct Run {
    int x, y, count, flags;
    bool operator==(const Run&) const = default;
  };
  // A lambda without captures can stand in for the procedure pointer, and it can still reach a
  // static local. The static outlives the test body, hence the clear before use.
  static std::vector<Run> runs;
  runs.clear();
  vectorproc = [](VectorBrushMessage* m, BrushStateRec*) {
    runs.push_back({m->x, m->y, m->count, m->flags});
  };
  host.bsr.selection_mode = 3;
  // Two rows from 239 and six columns from 237 cross a tile corner at (240, 240), so each row
  // splits into columns 237 to 239 and 240 to 242. In the expected runs the third number is the
  // count and the fourth the selection mode; both happen to be 3.
  Dab dab(2, 6, 0, 0);
  lay(pen_store, dab, Point{239, 237});
  // Tile (0,0) first with the row it holds, then tile (1,0), then the row below in both.
  const std::vector<Run> expected = {{237, 239, 3, 3}, {240, 239, 3, 3}, {237, 240, 3, 3}, {240, 240, 3, 3}};
  EXPECT_EQ(runs, expected);
}

TEST_F(Stores, ASeparateSourceReadsTheSelectionFromTheCanvasUnderThePicture) {
  struct RowRead {
    int kind, row, first, count;
  };
  static std::vector<RowRead> reads;
  static std::vector<uint32_t> selections;
  reads.clear();
  selections.clear();
  // Each entry carries its own column in the top byte, so the selection a run receives tells which
  // column it was read from. Columns above 255 lose their high bits in the shift; column 250 still
  // fits.
  host.functions.kdwGetPictureRow = [](picture*, PictureLayerType kind, short row, short first, short count,
                                       uint32_t* out) -> int32_t {
    reads.push_back({kind, row, first, count});
    for (int i = 0; i < count; ++i) out[i] = uint32_t(first + i) << 24;
    return 0;
  };
  host.Install();
  vectorproc = [](VectorBrushMessage* m, BrushStateRec*) { selections.push_back(m->selection[0]); };
  host.bsr.separate_source = 1;
  Dab dab(1, 3, 0, 0);
  lay(pen_store, dab, Point{300, 250});
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].kind, int(kCanvasUnderPicture));
  // The store asks for the whole tile's width of row 300, columns 240 to 479, not just the dab's
  // three columns.
  EXPECT_EQ(reads[0].row, 300);
  EXPECT_EQ(reads[0].first, 240);
  EXPECT_EQ(reads[0].count, 240);
  // The run's selection pointer is already advanced to the run's first column: it reads 250, where
  // the start of the fetched row would give 240.
  EXPECT_EQ(selections, std::vector<uint32_t>{uint32_t(250) << 24});
  host.bsr.separate_source = 0;
}

TEST_F(Stores, PenStorePaintsNothingIntoAMaskChannelTarget) {
  user_mask channel_store;
  mask_entry channel;
  channel.mask = &channel_store;
  channel.type = kMaskUser;
  host.main_drawing_mask = &channel;
  const std::vector<uint32_t> before = colour();
  Dab dab = VariedDab();
  lay(pen_store, dab, Point{100, 100});
  EXPECT_EQ(colour(), before);
  // The host must drop its pointer before channel, a local, goes out of scope.
  host.main_drawing_mask = nullptr;
}

TEST_F(Stores, DepthStoreSamplesTheAverageAndUndoRestoresTheDepth) {
  ASSERT_TRUE(make_picture_plane(doc.get(), kDepthPlane, 0, kTileDataColour));
  fill_pattern(doc->depth_db, 4, kSide, kSide);
  // The frame is opened once the depth plane exists and is filled, so it can take the depth tiles.
  open_stroke_undo();
  static long radius_asked = 0;
  host.functions.load_averaged_pixel_depth = [](picture*, short x, short y, long radius) -> uint32_t {
    radius_asked = radius;
    return uint32_t(x * 1000 + y);
  };
  host.Install();
  host.cur_radius = 10 << 16;
  impastotileproc = regular_tile;
  impastovectorproc = [](VectorBrushMessage* m, BrushStateRec*) {
    for (int i = 0; i < m->count; ++i) m->depth[i] += m->pen[i];
  };
  const std::vector<uint32_t> colour_before = colour();
  const std::vector<uint32_t> depth_before = snapshot(doc->depth_db, kSide, kSide);
  Dab dab = VariedDab();
  lay(pen_depth_store, dab, Point{230, 250});
  // The sampler receives the column as x and the row as y, the reverse of Point's order: (230,
  // 250) arrives as x = 250, y = 230, giving 250230.
  EXPECT_EQ(z_average, 250 * 1000 + 230);
  // The radius is in 16.16 fixed point: 0.66 of 10 x 65536 is 432537.6, rounded to 432538.
  EXPECT_EQ(radius_asked, long(0.66 * 10 * 65536 + 0.5));
  EXPECT_NE(snapshot(doc->depth_db, kSide, kSide), depth_before);
  EXPECT_EQ(colour(), colour_before);

  undo(false);
  EXPECT_EQ(snapshot(doc->depth_db, kSide, kSide), depth_before);
}

TEST_F(Stores, WetStoreLeavesPicturesOtherThanWatercolourLayers) {
  struct Case {
    int post_diffuse;
    int wet_mode;
  };
  for (Case c : {Case{0, 2}, Case{-1, 2}, Case{3, 0}}) {
    host.bdef.post_diffuse = int16_t(c.post_diffuse);
    // The mode starts at 7, which no case expects, so a store that left it alone would fail. It is
    // set from post_diffuse even though nothing is painted: 0 and -1 give 2, and 3 gives 0.
    host.bsr.wet_mode = 7;
    touched_canvas = 0;
    Dab dab = VariedDab();
    const std::vector<uint32_t> before = colour();
    lay(wet_store, dab, Point{100, 100});
    EXPECT_EQ(host.bsr.wet_mode, c.wet_mode);
    EXPECT_EQ(touched_canvas, 0);
    EXPECT_EQ(colour(), before);
  }
}

// The eraser's tile painting procedure stands in here as one that changes every plane it is
// handed under the dab.
void ChangeEverySlot(pen_header* pen, Point corner, tileinfo* t, picture*, BrushStateRec*) {
  // The corner is the dab's top left relative to this tile and may be negative. A dab at (235,
  // 235) starts at 215, so in the tile starting at 240 the corner is -25 and only its last 15 rows
  // and columns are written. Empty slots are skipped, and the slot number in the value tells the
  // planes apart.
  for (int slot = 0; slot < 4; ++slot) {
    if (!t->tile[slot]) continue;
    for (int r = 0; r < pen->nrows; ++r)
      for (int c = 0; c < pen->ncols; ++c) {
        const int y = corner.v + r, x = corner.h + c;
        if (y >= 0 && x >= 0 && y < 240 && x < 240)
          t->tile[slot]->GetData()[y * 240 + x] = 0x00F00000u + uint32_t(slot);
      }
  }
}

TEST_F(Stores, EraserUndoRestoresEveryPlaneItChanged) {
  struct Case {
    const char* what;
    bool watercolour_layer;
  };
  for (Case c :
       {Case{"document: all four planes", false}, Case{"watercolour layer: colour, mask, wet", true}}) {
    picture* p = doc.get();
    if (c.watercolour_layer) {
      p = make_layer(30, 40, 400, 400, kCruiserWatercolour);
      doc->current_layer = p;
    }
    std::vector<PictureLayerType> planes = {kColourPlane, kMaskPlane, kWetPlane};
    if (!c.watercolour_layer) planes.push_back(kDepthPlane);
    for (PictureLayerType t : planes) {
      // The colour plane is already there; the others are made and given their own patterns before
      // the undo frame is opened, so that it can cover them.
      if (t == kColourPlane) continue;
      ASSERT_TRUE(make_picture_plane(p, t, 0, kTileDataColour));
      fill_pattern(p->plane(t), int(t), p->height, p->width);
    }
    // A layer's strokes go into a floating frame and the document's into an ordinary one;
    // undo(false) below has to bring back either kind.
    if (c.watercolour_layer) ASSERT_TRUE(init_floating_undo(doc.get(), p, false, 1, nullptr));
    else ASSERT_TRUE(init_undo(doc.get(), false, 1, nullptr));
    drawing_undo = 1;
    std::vector<std::vector<uint32_t>> before;
    for (PictureLayerType t : planes) before.push_back(snapshot(p->plane(t), p->height, p->width));

    tileproc = ChangeEverySlot;
    host.bdef.pen_type = 15;
    Dab dab = VariedDab();
    lay(eraser_store, dab, Point{235, 235}, p);
    // Every plane must differ here, otherwise the comparison after undo would prove nothing.
    for (size_t i = 0; i < planes.size(); ++i)
      EXPECT_NE(snapshot(p->plane(planes[i]), p->height, p->width), before[i])
          << c.what << " plane " << planes[i];

    undo(false);
    for (size_t i = 0; i < planes.size(); ++i)
      EXPECT_EQ(snapshot(p->plane(planes[i]), p->height, p->width), before[i])
          << c.what << " plane " << planes[i];
    doc->current_layer = nullptr;
  }
}

TEST_F(Stores, WetStoreSavesEachPlaneIntoItsOwnCopy) {
  struct Case {
    const char* what;
    int dab_type;  // 14..18 liquid ink: slots 1 and 2 both hold the mask plane
  };
  // With liquid ink a save that went by slot number would put the mask's tiles into the wet
  // plane's copy, and undo would then write them over the wet plane. Comparing all three planes
  // after undo catches that.
  for (Case c : {Case{"watercolour", 19}, Case{"liquid ink", 14}}) {
    layer* l = make_layer(10, 10, 300, 300, kCruiserWatercolour);
    doc->current_layer = l;
    const PictureLayerType planes[] = {kColourPlane, kMaskPlane, kWetPlane};
    for (PictureLayerType t : planes) {
      if (t == kColourPlane) continue;
      ASSERT_TRUE(make_picture_plane(l, t, 0, kTileDataColour));
      fill_pattern(l->plane(t), int(t), l->height, l->width);
    }
    ASSERT_TRUE(init_floating_undo(doc.get(), l, false, 1, nullptr));
    drawing_undo = 1;
    std::vector<std::vector<uint32_t>> before;
    for (PictureLayerType t : planes) before.push_back(snapshot(l->plane(t), l->height, l->width));
    tileproc = ChangeEverySlot;
    host.bdef.pen_type = 22;
    host.bdef.dab_type = c.dab_type;
    Dab dab = VariedDab();
    lay(wet_store, dab, Point{240, 240}, l);
    EXPECT_NE(snapshot(l->color_db, l->height, l->width), before[0]) << c.what;

    undo(false);
    for (size_t i = 0; i < std::size(planes); ++i)
      EXPECT_EQ(snapshot(l->plane(planes[i]), l->height, l->width), before[i])
          << c.what << " plane " << planes[i];
    doc->current_layer = nullptr;
  }
  host.bdef.dab_type = 0;
}

TEST_F(Stores, DigitalWetStoreSavesTheWetPlaneOrTheMarkersColour) {
  ASSERT_TRUE(make_picture_plane(doc.get(), kWetPlane, 0, kTileDataColour));
  ASSERT_TRUE(picture_database::new_database(doc->marker_wet_db, doc.get(), kSide, kSide, 0, kTileDataColour,
                                             false, 0, 0));
  struct NoWet : DigitalWet {
    bool AllDry() const override { return true; }
    void ApplyWetPaint(uint32_t*, uint32_t*, long, long) override {}
    void ApplyWetPaintLayer(uint32_t*, uint32_t*, long, long) override {}
  } state;
  doc->digital_wet = &state;
  struct Case {
    int pen_type;
    int colour_tiles, wet_tiles;  // saved into the frame
  };
  static int painted;
  // This procedure only counts its calls, so the saved tiles come from the store's own choice of
  // plane and not from any change to the pixels.
  tileproc = [](pen_header*, Point, tileinfo*, picture*, BrushStateRec*) { ++painted; };
  // The dab at (100, 100) covers rows and columns 80 to 119, all in one tile, so each case saves
  // one tile and paints once. Pen type 35 saves it from the wet plane, 38 from the colour plane.
  for (Case c : {Case{35, 0, 1}, Case{38, 1, 0}}) {
    open_stroke_undo();
    painted = 0;
    host.bdef.pen_type = int16_t(c.pen_type);
    Dab dab = VariedDab();
    lay(digital_wet_store, dab, Point{100, 100});
    undo_stack_entry* f = top_undo_frame(doc.get());
    EXPECT_EQ(saved_tiles(f->ud), c.colour_tiles) << c.pen_type;
    EXPECT_EQ(saved_tiles(f->ufd), c.wet_tiles) << c.pen_type;
    EXPECT_EQ(saved_tiles(f->utd), 0) << c.pen_type;
    EXPECT_EQ(painted, 1) << c.pen_type;
  }
  // The state is a local of this test, so the document must let go of it before the test returns.
  doc->digital_wet = nullptr;
}

TEST_F(Stores, MaskStorePaintsTheChannelThroughItsFrame) {
  user_mask channel_store;
  mask_entry channel;
  channel.mask = &channel_store;
  channel.type = kMaskUser;
  // The packed plane keeps four mask columns in each 32-bit word. Its width is passed before its
  // height here, while fill_pattern and snapshot take the height first.
  ASSERT_TRUE(picture_database::new_database(channel_store.database, doc.get(), packed_mask_width(kSide),
                                             kSide, 0, kTileDataColour, false, 0, 0));
  fill_pattern(channel_store.database, 9, kSide, packed_mask_width(kSide));
  host.main_drawing_mask = &channel;
  ASSERT_TRUE(init_undo(doc.get(), true, 1, &channel));
  drawing_undo = 1;
  const std::vector<uint32_t> before = snapshot(channel_store.database, kSide, packed_mask_width(kSide));
  static std::vector<int> widths;
  widths.clear();
  // Writes one word of the packed plane under the dab's corner.
  tileproc = [](pen_header*, Point corner, tileinfo* t, picture*, BrushStateRec*) {
    widths.push_back(t->width);
    // Columns are divided by four to find the word: row 10, column 400 is word 10 x 240 + 100 =
    // 2500.
    if (corner.v >= 0 && corner.h >= 0) t->tile[0]->GetData()[corner.v * 240 + corner.h / 4] = 0xFFFFFFFF;
  };
  Dab dab(4, 4, 0, 0);
  lay(pen_mask_store, dab, Point{10, 400});
  // One tile of 240 words spans 960 mask columns, so column 400 still lies in the first tile,
  // where a plane with one word per pixel would already be in its second.
  EXPECT_EQ(widths, std::vector<int>{960});
  EXPECT_NE(snapshot(channel_store.database, kSide, packed_mask_width(kSide)), before);
  undo(false);
  EXPECT_EQ(snapshot(channel_store.database, kSide, packed_mask_width(kSide)), before);
  host.main_drawing_mask = nullptr;
}

}  // namespace
}  // namespace storetest
