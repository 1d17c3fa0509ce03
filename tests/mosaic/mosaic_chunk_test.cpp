// The document chunk: its bytes, both versions read back, damaged chunks stopping with the tiles
// before the damage kept, and the tiles scaled with a resampled document.
#include "mosaic/MosaicChunk.h"
#include "mosaic/TileGeometry.h"
#include "mosaic/TileRender.h"
#include "mosaic_test_support.h"
#include "picture/model/Picture.h"

using namespace mosaictest;

namespace {

using Bytes = std::vector<uint8_t>;
using Pts = std::vector<std::pair<double, double>>;

// The high byte goes first and bits above 16 are dropped by the casts, so be32 can be built from
// two calls: 0x00123456 becomes 00 12 34 56.
void be16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v >> 8));
  b.push_back(uint8_t(v));
}
void be32(Bytes& b, uint32_t v) {
  be16(b, v >> 16);
  be16(b, v & 0xFFFF);
}

// A version 2 tile of n outline and m outset points (all on a 4 x 4 square's corners).
void tile_v2(Bytes& b, uint32_t colour, int index, int n, int m) {
  // A tile takes 10 bytes for colour, index and the two counts, then 8 for each point. With n and
  // m both 4 that makes 74 bytes.
  be32(b, colour);
  be16(b, uint32_t(index));
  be16(b, uint32_t(n));
  be16(b, uint32_t(m));
  for (int i = 0; i < n + m; ++i) {
    // The remainder walks the corners (0,0), (4,0), (4,4), (0,4) and starts over, so any number of
    // points can be produced, even 1000 for the limit cases.
    be32(b, uint32_t((i % 4 == 1 || i % 4 == 2 ? 4 : 0) << 16));
    be32(b, uint32_t((i % 4 >= 2 ? 4 : 0) << 16));
  }
}

// The header is 8 bytes: the version 2 mark 0xFFFE, a 16-bit count of parameter sets and a 32-bit
// count of tiles.
Bytes header_v2(int sets, uint32_t tiles) {
  Bytes b;
  be16(b, 0xFFFE);
  be16(b, uint32_t(sets));
  be32(b, tiles);
  return b;
}

struct ChunkFixture : ::testing::Test {
  Noted noted;
  canvas* doc = make_document(40, 60, 0, 0x00FFFFFF);
  void TearDown() override { dispose_document(doc); }
};

TEST_F(ChunkFixture, AnEmptyMosaicIsEightBytesAndReadsBackEmpty) {
  Bytes chunk;
  ASSERT_TRUE(pack_mosaic_tiles(doc, chunk));
  EXPECT_EQ(chunk, (Bytes{0xFF, 0xFE, 0, 0, 0, 0, 0, 0}));
  canvas* other = make_document(10, 10, 0, 0);
  EXPECT_TRUE(unpack_mosaic_tiles(other, chunk.data(), chunk.size()));
  EXPECT_EQ(get_tile_count(other), 0);
  EXPECT_TRUE(emptyqueue(attributes_list(other)));
  // Reading an empty mosaic makes no coverage, in contrast to the round trip of one tile below.
  EXPECT_EQ(coverage_of(other), nullptr);
  dispose_document(other);
}

TEST_F(ChunkFixture, OneTileWithItsSetRoundTrips) {
  // The tile is built by hand to give the outset eight known points. Once inserted before the list
  // head, that is at the tail, it belongs to the document and is disposed of with it.
  mosaic_tile* t = alloc_mosaic_tile();
  t->color = 0x00123456;
  t->attributes_index = int16_t(assign_mosaic_attributes_index(doc, default_tile_parameters()));
  t->outline = outline(Pts{{1, 1}, {5, 1}, {5, 5}, {1, 5}});
  t->outset = outline(Pts{{0, 0}, {3, -1}, {6, 0}, {7, 3}, {6, 6}, {3, 7}, {0, 6}, {-1, 3}});
  insqueue(tile_list(doc)->prev, t);
  Bytes chunk;
  ASSERT_TRUE(pack_mosaic_tiles(doc, chunk));
  // The size is 8 for the header, 34 for the set (a 2-byte index and eight 4-byte values) and 106
  // for the tile (10 + 12 points of 8 bytes), 148 together.
  ASSERT_EQ(chunk.size(), 148u);
  EXPECT_EQ(chunk[3], 1);   // one set
  EXPECT_EQ(chunk[7], 1);   // one tile
  EXPECT_EQ(chunk[9], 1);   // its index
  EXPECT_EQ(chunk[10], 0);  // width 10.0 = 0x000A0000
  EXPECT_EQ(chunk[11], 0x0A);

  canvas* other = make_document(40, 60, 0, 0);
  ASSERT_TRUE(unpack_mosaic_tiles(other, chunk.data(), chunk.size()));
  ASSERT_EQ(get_tile_count(other), 1);
  auto* back = static_cast<mosaic_tile*>(tile_list(other)->next);
  EXPECT_EQ(back->color, 0x00123456u);
  EXPECT_EQ(back->attributes_index, 1);
  EXPECT_EQ(points_of(back->outline), points_of(t->outline));
  EXPECT_EQ(points_of(back->outset), points_of(t->outset));
  // The 12 stored points do not include the closing one, so the reader has to add it: entry 8 of
  // an eight-point outset repeats entry 0.
  EXPECT_EQ(back->outset->pts()[8].x, back->outset->pts()[0].x);
  EXPECT_EQ(back->outline->bounds.right, px(5));
  EXPECT_EQ(find_mosaic_attributes(other, 1)->values, default_tile_parameters());
  EXPECT_NE(coverage_of(other), nullptr);
  dispose_document(other);
  EXPECT_TRUE(noted.alerts.empty());
}

TEST_F(ChunkFixture, VersionOneTilesRebuildTheSetsInOrderOfFirstUse) {
  Bytes b;
  // Version 1 has the mark 0xFFFF and a 32-bit tile count but no table of sets; each tile carries
  // its eight parameters itself.
  be16(b, 0xFFFF);
  be32(b, 3);
  tile_parameters p = default_tile_parameters(), q = p;
  q.width = 3 << 16;
  // The tiles use q, p, q. The first use of q makes set 1, p makes set 2, and the third tile finds
  // set 1 again, so two sets remain for three tiles.
  for (tile_parameters const& v : {q, p, q}) {
    be32(b, 0x00AABBCC);
    for (int32_t x : {v.width, v.length, v.pressure, v.grout, v.angle_spread, v.length_tolerance,
                      v.width_tolerance, v.grout_tolerance})
      be32(b, uint32_t(x));
    be16(b, 4);
    be16(b, 4);
    for (int i = 0; i < 8; ++i) {
      be32(b, uint32_t((i % 4 == 1 || i % 4 == 2 ? 4 : 0) << 16));
      be32(b, uint32_t((i % 4 >= 2 ? 4 : 0) << 16));
    }
  }
  ASSERT_TRUE(unpack_mosaic_tiles(doc, b.data(), b.size()));
  std::vector<int> indices;
  for (queue* t = tile_list(doc)->next; t != tile_list(doc); t = t->next)
    indices.push_back(static_cast<mosaic_tile*>(t)->attributes_index);
  EXPECT_EQ(indices, (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(find_mosaic_attributes(doc, 1)->values, q);
  EXPECT_EQ(find_mosaic_attributes(doc, 2)->values, p);
  EXPECT_EQ(countqueue(attributes_list(doc)), 2);
}

// Damage stops the reading at the tile where it lies; the tiles before it stay.
TEST_F(ChunkFixture, DamagedChunksKeepTheTilesBeforeTheDamage) {
  struct Case {
    char const* name;
    Bytes bytes;
    int tiles;
    bool result;
    std::vector<short> alerts;
  };
  // Two good tiles come before the third, whose counts vary. Its points are written in full, so in
  // the count cases it is the count that stops the reading and not a lack of data.
  auto two_then = [](int n, int m) {
    Bytes b = header_v2(0, 3);
    tile_v2(b, 1, 0, 4, 4);
    tile_v2(b, 2, 0, 4, 4);
    tile_v2(b, 3, 0, n, m);
    return b;
  };
  Bytes truncated = two_then(4, 4);
  // Three tiles make 8 + 3 * 74 = 230 bytes. Dropping 5 ends the data inside the last point, and
  // the whole third tile is discarded.
  truncated.resize(truncated.size() - 5);
  Bytes promises_more = header_v2(0, 100);
  tile_v2(promises_more, 1, 0, 4, 4);
  // Five sets are promised, but just two bytes of the first follow.
  Bytes short_sets = header_v2(5, 0);
  be16(short_sets, 1);
  // Point counts of 1, 1001 and 0 are refused while 1000 is accepted. The result is false when the
  // mark is unknown or absent; damage after a good header gives true with the alert.
  Case const cases[] = {
      {"n 1", two_then(1, 4), 2, true, {558}},
      {"n 1001", two_then(1001, 4), 2, true, {558}},
      {"m 0", two_then(4, 0), 2, true, {558}},
      {"n 1000 m 1000", two_then(1000, 1000), 3, true, {}},
      {"cut inside the last tile", truncated, 2, true, {558}},
      {"more tiles promised than held", promises_more, 1, true, {558}},
      {"more sets promised than held", short_sets, 0, true, {558}},
      {"not a mosaic", Bytes{0x12, 0x34, 0, 0, 0, 0, 0, 0}, 0, false, {558}},
      {"no bytes", Bytes{}, 0, false, {558}},
  };
  for (Case const& c : cases) {
    // A fresh Noted empties the shared lists for this case. When it goes out of scope, the hooks
    // of the fixture's own Noted are in force again.
    Noted local;
    canvas* d = make_document(10, 10, 0, 0);
    EXPECT_EQ(unpack_mosaic_tiles(d, c.bytes.data(), c.bytes.size()), c.result) << c.name;
    EXPECT_EQ(get_tile_count(d), c.tiles) << c.name;
    EXPECT_EQ(Noted::alerts, c.alerts) << c.name;
    dispose_document(d);
  }
}

TEST_F(ChunkFixture, HalvingTheWidthHalvesTheTilesAndTheSetsSizes) {
  tile_parameters p = default_tile_parameters();
  add_tile(doc, Pts{{10, 4}, {30, 4}, {30, 20}, {10, 20}}, 1, 2.0);
  static_cast<mosaic_tile*>(tile_list(doc)->next)->attributes_index =
      int16_t(assign_mosaic_attributes_index(doc, p));
  resize_mosaic_tiles(doc, 40, 60, 20, 30);
  auto* t = static_cast<mosaic_tile*>(tile_list(doc)->next);
  // Orientation 1 keeps (10,4) first and reverses the way round, so (10,20) comes second. Each
  // coordinate is then halved, for example (30,20) to (15,10).
  EXPECT_EQ(points_of(t->outline), (Pts{{5, 2}, {5, 10}, {15, 10}, {15, 2}}));  // as laid, in orientation 1
  EXPECT_EQ(t->outline->bounds.right, px(15));
  // The outset was widened by 2 before scaling: its left edge goes from 10 - 2 = 8 to 4, and its
  // bottom from 20 + 2 = 22 to 11.
  EXPECT_EQ(t->outset->bounds.left, px(4));
  EXPECT_EQ(t->outset->bounds.bottom, px(11));
  tile_parameters const& s = find_mosaic_attributes(doc, 1)->values;
  EXPECT_EQ(s.width, p.width / 2);
  EXPECT_EQ(s.length, p.length / 2);
  EXPECT_EQ(s.grout, p.grout / 2);
  // Pressure and the tolerance are not lengths in pixels, so they keep their values while width,
  // length and grout are halved.
  EXPECT_EQ(s.pressure, p.pressure);
  EXPECT_EQ(s.grout_tolerance, p.grout_tolerance);
  // The tool's own parameters are separate from the document's sets and must not change when a
  // document is resampled.
  EXPECT_EQ(mosaic_parameters(), default_tile_parameters());
}

}  // namespace
