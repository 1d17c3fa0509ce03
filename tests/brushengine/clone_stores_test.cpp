// The clone stores: what lands in the destination for an offset clone, a dab partly outside the
// source, a pattern source and a random lookup; the refusals (alert 24, no source, a dab outside
// the destination); a resat that leaves the buffer to the pixel well; clipped_pic_get.
#include <vector>

#include "StoreFixture.h"
#include "brushengine/core/BrushBuffers.h"
#include "brushengine/stores/CloneStores.h"
#include "brushengine/vectors/DepthVectorMethods.h"
#include "brushengine/vectors/DepthWell.h"
#include "brushengine/stores/TileProcedures.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/PictureWrap.h"
#include "base/ResourceStore.h"
#include "raster/RandomStreams.h"
#include "resources/ResourceIds.h"
#include "TestPaths.h"

namespace storetest {
namespace {

// Every covered pixel takes its source pixel.
void CopySource(VectorBrushMessage* m, BrushStateRec*) {
  // Partial coverage copies the source whole, with no blend, so the tests can compare exact
  // pixels; a zero in the pen leaves the destination as it was.
  auto* dest = static_cast<uint32_t*>(m->dest);
  for (int i = 0; i < m->count; ++i)
    if (m->pen[i]) dest[i] = m->source[i];
}

// Flattening a Rect to top, left, bottom, right lets one EXPECT_EQ compare it and print it on
// failure.
std::vector<short> Sides(const Rect& r) { return {r.top, r.left, r.bottom, r.right}; }

constexpr int kSourcePlane = 5;  // the source's pattern differs from the destination's
// Side of the square clone buffer in pixels. It holds the 10 by 10 dabs used here; the refusal
// test narrows the host's width to 8 to make the same dab too wide.
constexpr short kBuffer = 64;

// Fixture with a 100 by 100 patterned source cloned at a fixed offset. Stores are run through
// lay(), and the results are compared with pixels computed from the pattern formula rather than
// read back from the source.
class CloneStores : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    source = make_layer(0, 0, 100, 100, kCruiserImageLayer);
    fill_pattern(source->color_db, kSourcePlane, 100, 100);
    host.clone_source = source;
    host.clone_max = 1;
    // The offset is added to a destination position to find its source: column 200, row 150 reads
    // source pixel (0, 0), so columns 200 to 299 and rows 150 to 249 have a source pixel.
    SetOffset(-200, -150);
    host.clone_buf_height = kBuffer;
    host.clone_buf_width = kBuffer;
    host.functions.clone_screen_update = [](Point) { ++screen_updates; };
    host.functions.stop_alert = [](short alert) -> short {
      alerts.push_back(alert);
      return 1;
    };
    host.Install();
    // clone_buf is a global, while the buffer it is pointed at belongs to this fixture, so the old
    // pointer is kept for TearDown to put back.
    saved_buffer = clone_buf;
    clone_buf = buffer.data();
    tileproc = regular_clone_tile;
    vectorproc = CopySource;
    // The counters are static and outlive a test, so each test has to start them afresh.
    screen_updates = 0;
    alerts.clear();
  }
  void TearDown() override {
    clone_buf = saved_buffer;
    // A test may leave these pointing into the fixture's buffer or into a vector of its own;
    // clearing them keeps a later test from following a pointer to freed memory.
    clone_buf_org = nullptr;
    clone_buf_depth_org = nullptr;
    StoreTest::TearDown();
  }
  // Sets the working offset and the master offset together, so that the two agree when a stroke
  // starts.
  void SetOffset(short dh, short dv) {
    host.clone_delta_h = host.master_clone_delta_h = dh;
    host.clone_delta_v = host.master_clone_delta_v = dv;
  }
  void lay(StoreProc store, Dab& dab, Point pt) { store(dab.pen(), pt, nullptr, doc.get(), &host.bsr); }
  static uint32_t SourcePixel(int x, int y) { return pattern(kSourcePlane, x, y); }
  static uint32_t OwnPixel(int x, int y) { return pattern(0, x, y); }

  layer* source = nullptr;
  std::vector<uint32_t> buffer = std::vector<uint32_t>(size_t(kBuffer) * kBuffer, 0xDEADBEEFu);
  uint32_t* saved_buffer = nullptr;
  // Static because the host hooks are lambdas without captures, which can't reach members of a
  // fixture instance.
  static inline int screen_updates = 0;
  static inline std::vector<short> alerts;
};

// Sixteen overlapping dabs, from h = 220 to 280 in steps of 4, with the hot spot at the centre.
// The first covers columns 215 to 224 and reads source columns 15 to 24. Overlaps are harmless to
// the expected image because a fixed offset gives a destination pixel the same source pixel each
// time.
TEST_F(CloneStores, AnOffsetCloneStrokeReproducesTheSourceShifted) {
  Dab dab(10, 10, 5, 5);
  std::vector<uint32_t> expected = colour();
  for (short h = 220; h <= 280; h += 4) {
    lay(clone_store, dab, Point{160, h});
    for (int y = 155; y < 165; ++y)
      for (int x = h - 5; x < h + 5; ++x)
        expected[size_t(y) * kSide + size_t(x)] = SourcePixel(x - 200, y - 150);
  }
  EXPECT_EQ(colour(), expected);
  EXPECT_EQ(screen_updates, 16);
  // Just the last dab's rectangle remains: 160 - 5 and 280 - 5 at the top left, with bottom and
  // right exclusive.
  EXPECT_EQ(Sides(clone_rect), (std::vector<short>{155, 275, 165, 285}));
  EXPECT_EQ(clone_buf_org, buffer.data());
  EXPECT_EQ(clone_buf_org_width, kBuffer);
}

TEST_F(CloneStores, ADabPartlyOutsideTheSourceTakesTheDestinationsOwnPixelsThere) {
  // The source is 100 x 100 at offset (-200, -150): the dab's source runs past its right edge, its
  // bottom edge, or both; a pattern source wraps instead.
  struct Case {
    Point at;
    bool pattern;
  } cases[] = {{{200, 298}, false}, {{248, 250}, false}, {{248, 298}, false}, {{248, 298}, true}};
  Dab dab(10, 10, 5, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.v << ", " << c.at.h << (c.pattern ? " pattern" : ""));
    // The last two cases land on the same spot, so the destination is repainted to keep one case's
    // paint out of the next.
    fill_pattern(doc->color_db, 0, kSide, kSide);
    set_wrap(source, picture_wrap{c.pattern, short(c.pattern ? 1 : 0)});
    lay(clone_store, dab, c.at);
    std::vector<uint32_t> expected = snapshot(doc->color_db, kSide, kSide);
    for (int y = c.at.v - 5; y < c.at.v + 5; ++y)
      for (int x = c.at.h - 5; x < c.at.h + 5; ++x) {
        const int sx = x - 200, sy = y - 150;
        // Upper bounds are enough: the lowest source coordinate among these cases is 45, so none
        // falls below zero.
        const bool inside = sx < 100 && sy < 100;
        // At column 302 the source column is 102: a pattern wraps it to column 2, a plain source
        // has nothing there and the destination's own pixel is expected.
        expected[size_t(y) * kSide + size_t(x)] = c.pattern ? SourcePixel(sx % 100, sy % 100)
                                                  : inside  ? SourcePixel(sx, sy)
                                                            : OwnPixel(x, y);
      }
    EXPECT_EQ(colour(), expected);
  }
  forget_wrap(source);
}

TEST_F(CloneStores, ARandomLookupSamplesAPlaceOfTheSourceAndLeavesTheMarkerAlone) {
  host.bsr.random_clone_lookup = 1;
  Dab dab(10, 10, 5, 5);
  start_rnd();
  for (int32_t seed : {12345, 777}) {
    SCOPED_TRACE(seed);
    // The seed is set twice: once to work out the expected corner, then again so the store meets
    // the same draws. The order matters, left before top. Scaling by 100 - 10 keeps the whole dab
    // inside the source; a draw of 0x8000 gives 45.
    rnd_seed() = seed;
    const int left = (FixRand() * (100 - 10)) >> 16;
    const int top = (FixRand() * (100 - 10)) >> 16;
    rnd_seed() = seed;
    lay(clone_store, dab, Point{300, 300});
    std::vector<uint32_t> got = colour();
    for (int r = 0; r < 10; ++r)
      for (int c = 0; c < 10; ++c)
        EXPECT_EQ(got[size_t(295 + r) * kSide + size_t(295 + c)], SourcePixel(left + c, top + r))
            << r << " " << c;
  }
  EXPECT_EQ(screen_updates, 0);
}

TEST_F(CloneStores, NothingIsPaintedWithoutASourceABufferOrAPlaceInTheDestination) {
  const std::vector<uint32_t> before = colour();
  Dab dab(10, 10, 5, 5);
  struct Case {
    const char* name;
    short buffer_width;
    bool source;
    bool buffer;
    Point at;
    size_t alerts;
  } cases[] = {{"dab wider than the buffer", 8, true, true, {100, 250}, 1},
               {"no source", kBuffer, false, true, {100, 250}, 0},
               {"no buffer", kBuffer, true, false, {100, 250}, 0},
               {"left of the destination", kBuffer, true, true, {100, -6}, 0},
               {"below the destination", kBuffer, true, true, {505, 250}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Counters are cleared for each case so that an alert or a canvas touch can't be carried over
    // from the one before.
    alerts.clear();
    touched_canvas = 0;
    host.clone_buf_width = c.buffer_width;
    host.clone_source = c.source ? source : nullptr;
    clone_buf = c.buffer ? buffer.data() : nullptr;
    lay(clone_store, dab, c.at);
    EXPECT_EQ(colour(), before);
    // ASSERT rather than EXPECT, because alerts[0] is read next and must exist.
    ASSERT_EQ(alerts.size(), c.alerts);
    if (c.alerts) {
      EXPECT_EQ(alerts[0], kAlertDabTooLargeForClone);
    } else {
      EXPECT_EQ(touched_canvas, 0);
    }
  }
}

TEST(CloneStoreAlert, TheDabTooLargeAlertIsShipped) {
  platform::ResourceStore store;
  ASSERT_GT(store.OpenFile(BinaryDir() + "/resources/Jotterine.rsrc", platform::kResPermRead), 0);
  platform::ResourceHandle res = store.Get(platform::MakeResType("ALRT"), kAlertDabTooLargeForClone);
  ASSERT_TRUE(res);
  EXPECT_EQ(resources::kAlrtDabLargerThanCloneBuffer, kAlertDabTooLargeForClone);
}

TEST_F(CloneStores, AResatBelowOneLeavesTheBufferToThePixelWell) {
  // Any covered pixel must now come from the well. The dab at row 10, column 20 maps to source row
  // -140, column -180, so the source could not supply its paint either.
  host.bdef.resat = 0.5f;
  std::vector<uint32_t> well(size_t(kBuffer) * kBuffer, 0x00010203u);
  clone_buf_org = well.data();
  clone_buf_org_width = kBuffer;
  Dab dab(4, 4, 0, 0);
  lay(clone_store, dab, Point{10, 20});
  EXPECT_EQ(clone_buf_org, well.data());
  EXPECT_EQ(buffer[0], 0xDEADBEEFu);
  EXPECT_EQ(Sides(clone_rect), (std::vector<short>{10, 20, 14, 24}));
  uint32_t px = 0;
  doc->color_db->pb_get(12, 21, 1, &px);
  EXPECT_EQ(px, 0x00010203u);  // the well's paint
}

TEST_F(CloneStores, TheDepthStoreFillsTheDepthBufferAndWalksOnlyTheDepthPlane) {
  ASSERT_TRUE(make_picture_plane(doc.get(), kDepthPlane, 0, kTileDataColour));
  // Static so that the captureless lambda below can append to it, and cleared because its contents
  // would survive a repeated run.
  static std::vector<uint32_t> sources;
  sources.clear();
  impastotileproc = regular_clone_depth_tile;
  impastovectorproc = [](VectorBrushMessage* m, BrushStateRec*) {
    for (int i = 0; i < m->count; ++i) sources.push_back(m->source[i]);
  };
  host.functions.load_averaged_pixel_depth = [](picture*, short, short, long) -> uint32_t { return 33000; };
  // Installed again because a hook was added after SetUp had installed the host.
  host.Install();
  const std::vector<uint32_t> before = colour();
  Dab dab(2, 2, 0, 0);
  lay(clone_depth_store, dab, Point{160, 210});
  EXPECT_EQ(colour(), before);
  EXPECT_EQ(z_average, 33000);
  EXPECT_EQ(clone_buf_depth_org, buffer.data());
  // The 2 by 2 dab at row 160, column 210 maps to source rows and columns 10 and 11, and the
  // pixels must arrive row by row, left to right.
  EXPECT_EQ(sources, (std::vector<uint32_t>{SourcePixel(10, 10), SourcePixel(11, 10), SourcePixel(10, 11),
                                            SourcePixel(11, 11)}));
}

TEST(ClippedPicGet, ReadsOnlyThePartInsideThePicture) {
  ASSERT_TRUE(RIP_init());
  testtiles::SetTileBudget(64);
  layer* p = make_picture_scrap(10, 10, 0);
  fill_pattern(p->color_db, 1, 10, 10);
  // For row 3, first -3, count 6, the columns run from -3 to 2, so buffer entries 3 to 5 receive
  // columns 0 to 2 and entries 0 to 2 keep the filler. Rows -1 and 10 lie just outside and must
  // write nothing.
  struct Case {
    short row, first, count;
    int written_from, written_to;  // buffer pixels read; the rest stay as they were
  } cases[] = {{3, -3, 6, 3, 6}, {3, 7, 6, 0, 3},  {-1, 0, 4, 0, 0},
               {10, 0, 4, 0, 0}, {3, -8, 4, 0, 0}, {3, 2, 4, 0, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << " " << c.first << " " << c.count);
    std::vector<uint32_t> buf(size_t(c.count), 0xEEEEEEEEu);
    clipped_pic_get(p, c.row, c.first, c.count, buf.data());
    for (int i = 0; i < c.count; ++i)
      EXPECT_EQ(buf[size_t(i)],
                i >= c.written_from && i < c.written_to ? pattern(1, c.first + i, c.row) : 0xEEEEEEEEu);
  }
  dispose_picture(p);
}

}  // namespace
}  // namespace storetest
