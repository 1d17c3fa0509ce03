// The record table's allocation and merging of holes, and the mosaic's records on it.
#include <algorithm>
#include <numeric>

#include "mosaic/RecordTable.h"
#include "mosaic/TileRender.h"
#include "mosaic_test_support.h"
#include "picture/model/Picture.h"

using namespace mosaictest;

namespace {

struct TableFixture : ::testing::Test {
  Noted noted;
  vlr_tab* table = init_vlrtab(400, 8);
  void TearDown() override { term_vlrtab(table); }
  std::vector<vlr_hole> holes(std::size_t chunk = 0) const { return table->chunks[chunk]->holes; }
};

TEST_F(TableFixture, RecordSizesRoundUpAndCarryTheHeader) {
  struct Case {
    long request;
    std::size_t record;
  } const cases[] = {
      {0, kVlrHeaderBytes}, {1, kVlrHeaderBytes + 8}, {8, kVlrHeaderBytes + 8}, {9, kVlrHeaderBytes + 16}};
  for (Case const& c : cases) {
    void* r = vlralloc(table, c.request);
    ASSERT_NE(r, nullptr) << c.request;
    EXPECT_EQ(vlr_record_size(r), c.record) << c.request;
    vlrfree(table, r);
  }
  EXPECT_EQ(vlralloc(table, -1), nullptr);
  EXPECT_TRUE(noted.errors.empty());
}

TEST_F(TableFixture, ARecordAsLargeAsTheChunkIsRefused) {
  EXPECT_EQ(vlralloc(table, 400 - long(kVlrHeaderBytes)), nullptr);
  EXPECT_EQ(noted.errors, std::vector<std::string>{"Corrupt hole size in VLRALLOC"});
  EXPECT_EQ(table->chunks.size(), 1u);
}

TEST_F(TableFixture, AHoleOnlyALittleLargerIsPassedOverForANewChunk) {
  // A record of 376 bytes leaves a hole of 24.
  void* big = vlralloc(table, 376 - long(kVlrHeaderBytes));
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(table->chunks.size(), 1u);
  EXPECT_EQ(holes()[0].size, 24u);
  // A record of 24 would leave less than 16 of it: passed over, a second chunk takes it.
  void* small = vlralloc(table, 8);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(table->chunks.size(), 2u);
  EXPECT_EQ(holes()[0].size, 24u);
  vlrfree(table, small);
  vlrfree(table, big);
}

TEST_F(TableFixture, AFullTableThatMayNotGrowGivesNull) {
  table->chunks_left = 0;
  EXPECT_EQ(vlralloc(table, 376 - long(kVlrHeaderBytes)) != nullptr, true);
  EXPECT_EQ(vlralloc(table, 8), nullptr);
  EXPECT_TRUE(noted.errors.empty());
}

TEST_F(TableFixture, ARecordOfAnotherTableIsRefusedAndKept) {
  vlr_tab* other = init_vlrtab(400, 8);
  void* r = vlralloc(other, 8);
  vlrfree(table, r);
  EXPECT_EQ(noted.errors, std::vector<std::string>{"Bad Table Address in VLRFREE"});
  EXPECT_EQ(other->chunks[0]->holes.size(), 1u);
  EXPECT_EQ(other->chunks[0]->holes[0].start, vlr_record_size(r));
  vlrfree(other, r);
  EXPECT_EQ(other->chunks[0]->holes[0].start, 0u);
  term_vlrtab(other);
}

// Five records of 32 bytes freed in every order leave one hole over the whole chunk; the holes
// between hold what the merges made.
TEST_F(TableFixture, FreeingInAnyOrderMergesBackToOneHole) {
  std::vector<int> order(5);
  std::iota(order.begin(), order.end(), 0);
  do {
    std::vector<void*> r;
    for (int i = 0; i < 5; ++i) r.push_back(vlralloc(table, 16));
    for (int i : order) vlrfree(table, r[std::size_t(i)]);
    ASSERT_EQ(holes().size(), 1u);
    EXPECT_EQ(holes()[0].start, 0u);
    EXPECT_EQ(holes()[0].size, 400u);
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(TableFixture, HolesMergeWithTheirNeighbours) {
  struct Case {
    std::vector<int> freed;
    std::vector<vlr_hole> holes;  // in 32-byte records, then the tail hole
  } const cases[] = {
      {{1}, {{32, 32}, {128, 272}}},       // a gap on both sides: a hole of its own
      {{1, 2}, {{32, 64}, {128, 272}}},    // behind a hole: that hole grows
      {{2, 1}, {{32, 64}, {128, 272}}},    // before a hole: its start moves down
      {{0, 2, 1}, {{0, 96}, {128, 272}}},  // between two: all three one hole
      {{2, 0, 1}, {{0, 96}, {128, 272}}},  // the other way round
  };
  for (Case const& c : cases) {
    // Four records of 32 bytes; the fourth stays, so that the tail hole keeps apart.
    std::vector<void*> r;
    for (int i = 0; i < 4; ++i) r.push_back(vlralloc(table, 16));
    for (int i : c.freed) vlrfree(table, r[std::size_t(i)]);
    std::vector<vlr_hole> got = holes();
    ASSERT_EQ(got.size(), c.holes.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].start, c.holes[k].start) << k;
      EXPECT_EQ(got[k].size, c.holes[k].size) << k;
    }
    for (int i = 0; i < 4; ++i)
      if (std::find(c.freed.begin(), c.freed.end(), i) == c.freed.end()) vlrfree(table, r[std::size_t(i)]);
    ASSERT_EQ(holes().size(), 1u);
  }
}

TEST_F(TableFixture, WithoutAFreeSlotTheSpaceIsLostUntilTheTableGoes) {
  vlr_tab* t = init_vlrtab(400, 2);
  std::vector<void*> r;
  for (int i = 0; i < 5; ++i) r.push_back(vlralloc(t, 16));
  vlrfree(t, r[1]);  // a second hole: both slots in use
  vlrfree(t, r[3]);  // no slot: lost
  EXPECT_EQ(t->chunks[0]->holes.size(), 2u);
  EXPECT_EQ(t->chunks[0]->holes[0].start, 32u);
  vlrfree(t, r[0]);
  vlrfree(t, r[2]);
  EXPECT_EQ(t->chunks[0]->holes[0].size, 96u);
  term_vlrtab(t);
}

TEST(MosaicRecords, OutlinesUpTo4091Points) {
  tile_boundary* largest = alloc_tile_boundary(kMaxOutlinePoints);
  ASSERT_NE(largest, nullptr);
  EXPECT_EQ(largest->n, 4091);
  EXPECT_EQ(largest->pts()[4091].x, 0);
  free_tile_boundary(largest);
  EXPECT_EQ(alloc_tile_boundary(4092), nullptr);
}

TEST(MosaicRecords, EqualParameterSetsShareAnIndexAndNewOnesTakeTheNext) {
  canvas* doc = make_document(8, 8, 0, 0);
  tile_parameters p = default_tile_parameters();
  EXPECT_EQ(assign_mosaic_attributes_index(doc, p), 1);
  EXPECT_EQ(assign_mosaic_attributes_index(doc, p), 1);
  tile_parameters q = p;
  q.grout_tolerance += 1;
  EXPECT_EQ(assign_mosaic_attributes_index(doc, q), 2);
  // A set given another index (as a document can hold) moves the next one past it.
  find_mosaic_attributes(doc, 2)->index = 7;
  tile_parameters r = p;
  r.width = 0;
  EXPECT_EQ(assign_mosaic_attributes_index(doc, r), 8);
  EXPECT_EQ(assign_mosaic_attributes_index(doc, q), 7);
  EXPECT_EQ(get_mosaic_attributes(8)->values, r);
  dispose_document(doc);
}

TEST(MosaicRecords, TheCoveragePlaneIsMadeAtRestAndResetWhenItExists) {
  canvas* doc = make_document(4, 5, 0, 0);
  ASSERT_TRUE(alloc_td(doc));
  coverage_plane* c = coverage_of(doc);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->px.size(), 20u);
  c->at(2, 3) = 0x12;
  ASSERT_TRUE(alloc_td(doc));
  EXPECT_EQ(coverage_of(doc), c);
  EXPECT_TRUE(std::all_of(c->px.begin(), c->px.end(), [](uint8_t v) { return v == kCoverageAtRest; }));
  dispose_document(doc);
}

}  // namespace
