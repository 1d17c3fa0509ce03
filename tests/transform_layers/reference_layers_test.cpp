// Reference layers: the fixed-point mapping, the pyramid and the level a layer renders from, free
// transform and commit with their undo steps and tokens, the outline, and failures that leave the
// document as it was.
#include <gtest/gtest.h>

#include <cmath>

#include "picture/model/Shape.h"
#include "picture/records/Frisket.h"
#include "reference_document.h"
#include "selection/paths/FrisketQueues.h"

namespace transformtest {
namespace {

constexpr int32_t kOne = 65536;

TEST(ReferenceMapping, TruncatesEveryProductOnItsOwnAndMapsBackAndForth) {
  struct Case {
    char const* name;
    ref_trans t;
    int32_t in[2], out[2];
  } cases[] = {
      {"identity moves nothing",
       identity_ref_trans(5 * kOne, 7 * kOne),
       {9 * kOne + 3, -2},
       {9 * kOne + 3, -2}},
      {"origin to dest",
       [] {
         ref_trans t = identity_ref_trans(10 * kOne, 10 * kOne);
         t.dest_x = 30 * kOne;
         return t;
       }(),
       {11 * kOne, 12 * kOne},
       {31 * kOne, 12 * kOne}},
      // 3 x 1/3 of a unit in each product: each truncates to 21845, so the sum is 43690, not 43691.
      {"each product truncated",
       [] {
         ref_trans t = identity_ref_trans(0, 0);
         t.forwards_xx = t.forwards_xy = 21846;
         return t;
       }(),
       {65535, 65535},
       {21845 + 21845, 65535}},
      // Negative products truncate toward zero, not down.
      {"toward zero",
       [] {
         ref_trans t = identity_ref_trans(0, 0);
         t.forwards_xx = -kOne / 2;
         return t;
       }(),
       {3, 0},
       {-1, 0}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t p[2] = {c.in[0], c.in[1]};
    reference_to_instance(&c.t, p);
    EXPECT_EQ(p[0], c.out[0]);
    EXPECT_EQ(p[1], c.out[1]);
  }
  // A rotation by a quarter turn and back returns whole-pixel points exactly.
  ref_trans r = identity_ref_trans(0, 0);
  r.forwards_xx = r.forwards_yy = 0;
  r.forwards_xy = -kOne;
  r.forwards_yx = kOne;
  ASSERT_TRUE(recompute_backwards(&r));
  EXPECT_EQ(r.backwards_xy, kOne);
  EXPECT_EQ(r.backwards_yx, -kOne);
  int32_t p[2] = {4 * kOne, 9 * kOne};
  reference_to_instance(&r, p);
  EXPECT_EQ(p[0], -9 * kOne);
  EXPECT_EQ(p[1], 4 * kOne);
  instance_to_reference(&r, p);
  EXPECT_EQ(p[0], 4 * kOne);
  EXPECT_EQ(p[1], 9 * kOne);
  // A matrix without an inverse is refused and leaves the backward matrix alone.
  ref_trans flat = identity_ref_trans(0, 0);
  flat.forwards_yy = 0;
  EXPECT_FALSE(recompute_backwards(&flat));
  EXPECT_EQ(flat.backwards_yy, kOne);
}

TEST(ReferenceMapping, ExtentsCoverEveryCornerAndRoundOutward) {
  ref_trans t = identity_ref_trans(0, 0);
  t.forwards_xx = kOne + kOne / 2;  // 1.5 x wide: 3 columns become 4.5
  t.dest_x = kOne / 4;
  Rect const r{0, 0, 2, 3};
  int32_t e[4];
  ref_extents(&r, &t, e);
  EXPECT_EQ(e[0], kOne / 4);
  EXPECT_EQ(e[2], 4 * kOne + 3 * kOne / 4);
  Rect const whole = extents_rect(e);
  EXPECT_EQ(whole.left, 0);
  EXPECT_EQ(whole.right, 5);
  EXPECT_EQ(whole.top, 0);
  EXPECT_EQ(whole.bottom, 2);
}

class PyramidTest : public ReferenceDocument {
 protected:
  // A picture scrap of the size, every pixel `fill`.
  static layer* Scrap(short rows, short columns, uint32_t fill = 0xFF000000) {
    return make_picture_scrap(rows, columns, fill);
  }
};

TEST_F(PyramidTest, LevelsHalveRoundingUpUntilBothSidesAreAtMost120) {
  struct Case {
    short rows, columns;
    std::vector<std::pair<short, short>> levels;  // rows, columns of each level
  } const cases[] = {
      {120, 120, {{120, 120}}},
      {1, 121, {{1, 121}, {1, 61}}},
      {241, 3, {{241, 3}, {121, 2}, {61, 1}}},
      {500, 500, {{500, 500}, {250, 250}, {125, 125}, {63, 63}}},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " x " << c.columns);
    layer* s = Scrap(c.rows, c.columns);
    pyramid* p = multi_res_image(s);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->levels, short(c.levels.size()));
    EXPECT_EQ(p->references, 1);
    EXPECT_EQ(p->level[0], s);
    for (size_t i = 0; i < c.levels.size(); ++i) {
      EXPECT_EQ(p->rows[i], c.levels[i].first);
      EXPECT_EQ(p->columns[i], c.levels[i].second);
    }
    dispose_pyramid(p);  // releases the source with the levels
  }
}

TEST_F(PyramidTest, EachByteIsTheRoundedMeanOfItsBlockAndOddEdgesRepeat) {
  // 243 x 3: the reduction to 122 x 2 pairs the last row with itself and repeats the last column.
  layer* s = Scrap(243, 3);
  auto put = [&](int x, int y, uint32_t v) { s->color_db->pb_put(y, x, 1, &v); };
  put(0, 0, 0x02020202);
  put(1, 0, 0x03030303);
  put(0, 1, 0x03030303);
  put(1, 1, 0x03030303);
  put(2, 0, 0x10203040);  // the odd column: its block is itself twice over two rows
  put(2, 1, 0x10203040);
  put(0, 242, 0x0400FF08);  // the odd row: paired with itself
  put(1, 242, 0x0400FF08);
  pyramid* p = multi_res_image(s);
  ASSERT_NE(p, nullptr);
  ASSERT_GE(p->levels, 2);
  picture* next = p->level[1];
  EXPECT_EQ(next->color_db->GetPixel(0, 0), 0x03030303u);  // (2 + 3 + 3 + 3 + 2) / 4 = 3
  EXPECT_EQ(next->color_db->GetPixel(0, 1), 0x10203040u);
  EXPECT_EQ(next->color_db->GetPixel(121, 0), 0x0400FF08u);
  // The progress runs across this level's share of the display.
  ASSERT_FALSE(log.reports.empty());
  EXPECT_LE(log.reports.back(), 1.0f);
  dispose_pyramid(p);
}

TEST_F(PyramidTest, TheLevelShowsTheSourceBetweenHalfAndFullSizeNeverTheLastOfSeveral) {
  struct Case {
    char const* name;
    short rows;  // 1 x rows sources give rows/2^i levels
    double scale;
    int level;
  } const cases[] = {
      {"1:1 from level 0", 500, 1.0, 0},
      {"0.3:1 with four levels from level 1", 500, 0.3, 1},
      {"0.1:1 with three levels from level 1", 300, 0.1, 1},
      {"two levels always from level 0", 200, 0.1, 0},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    layer* s = Scrap(1, c.rows);
    pyramid* p = multi_res_image(s);
    ASSERT_NE(p, nullptr);
    ref_trans t = identity_ref_trans(0, 0);
    t.forwards_xx = t.forwards_yy = int32_t(c.scale * kOne);
    ASSERT_TRUE(recompute_backwards(&t));
    ref_trans const before = t;
    int const level = choose_pyramid_level(p, &t);
    EXPECT_EQ(level, c.level);
    EXPECT_EQ(t.forwards_xx, before.forwards_xx << level);
    EXPECT_EQ(t.dest_x, before.dest_x);
    dispose_pyramid(p);
  }
}

class ReferenceLayerTest : public ReferenceDocument {};

TEST_F(ReferenceLayerTest, FreeTransformShowsTheLayerUnchangedAndCommitAndUndoRestoreIt) {
  layer* original = AddLayer(Rect{5, 6, 25, 36});
  std::vector<uint32_t> const pixels = Pixels(original);
  layer* ref = floater_to_reference();
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(doc->current_layer, ref);
  EXPECT_EQ(ref->reference_kind, 1);
  EXPECT_EQ(ref->reference_source, original);
  EXPECT_EQ(ref->reference_transform, identity_ref_trans(6 * kOne, 5 * kOne));
  EXPECT_EQ(ref->bounds.left, 6);
  EXPECT_EQ(ref->bounds.bottom, 25);
  EXPECT_EQ(Pixels(ref), pixels);
  EXPECT_EQ(Members(), 1);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextFreeTransform);

  layer* committed = reference_to_floater(ref);
  ASSERT_NE(committed, nullptr);
  EXPECT_EQ(committed->reference_kind, 0);
  EXPECT_EQ(committed->reference_source, nullptr);
  EXPECT_EQ(Pixels(committed), pixels);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextCommitTransform);
  EXPECT_EQ(Frames(), 2);
  // Both steps were recorded: free_transform (184) and commit_transform (185).
  EXPECT_EQ(bytes_of(*recording), (Bytes{0, 184, 0, 0, 0, 0, 0, 8, 0, 185, 0, 0, 0, 0, 0, 8}));

  undo(false);  // the reference layer comes back with its source and transform
  ASSERT_EQ(Members(), 1);
  auto* back = static_cast<layer*>(doc->members.next);
  EXPECT_EQ(back, ref);
  EXPECT_EQ(back->reference_source, original);
  undo(false);
  ASSERT_EQ(Members(), 1);
  EXPECT_EQ(doc->members.next, original);
  EXPECT_EQ(Pixels(original), pixels);
}

TEST_F(ReferenceLayerTest, CommandsOnKindsTheyDoNotTakeChangeNothing) {
  layer* l = AddLayer(Rect{0, 0, 10, 10});
  EXPECT_EQ(reference_to_floater(l), nullptr);  // an ordinary layer has nothing to commit
  layer* ref = floater_to_reference();
  ASSERT_NE(ref, nullptr);
  int const frames = Frames();
  EXPECT_EQ(floater_to_reference(), nullptr);  // already a reference layer
  cruiser_group* group = make_empty_cruiser_group();
  insqueue(doc->members.prev, group);
  doc->current_layer = group;
  EXPECT_EQ(floater_to_reference(), nullptr);
  EXPECT_EQ(reference_to_floater(group), nullptr);
  auto* s = new shape;
  insqueue(doc->members.prev, s);
  doc->current_layer = s;
  EXPECT_EQ(floater_to_reference(), nullptr);
  EXPECT_EQ(Frames(), frames);
  EXPECT_FALSE(can_free_transform(doc));
  EXPECT_FALSE(can_commit_transform(doc));
  remqueue(group);
  dispose_cruiser(group);
  remqueue(s);
  dispose_cruiser(s);
}

TEST_F(ReferenceLayerTest, SetTransformRendersTheSourceThroughItAndUndoPutsTheOldOneBack) {
  layer* original = AddLayer(Rect{10, 10, 20, 30});
  layer* ref = floater_to_reference();
  ASSERT_NE(ref, nullptr);
  ref_trans t = ref->reference_transform;
  t.forwards_xx = 2 * kOne;  // twice as wide, left edge in place
  ASSERT_TRUE(recompute_backwards(&t));
  ASSERT_TRUE(do_set_transform(&t, false, 0));
  EXPECT_EQ(ref->bounds.left, 10);
  EXPECT_EQ(ref->bounds.right, 50);
  // Layer column i samples the source at i / 2, rounded to the nearest pixel.
  for (int x = 10; x < 48; ++x) EXPECT_EQ(At(ref, x, 12), Pattern(10 + (x - 10 + 1) / 2, 12)) << x;
  undo(false);
  EXPECT_EQ(ref->reference_transform, identity_ref_trans(10 * kOne, 10 * kOne));
  EXPECT_EQ(ref->bounds.right, 30);
  EXPECT_EQ(Pixels(ref), Pixels(original));
}

TEST_F(ReferenceLayerTest, NearestSamplesInTheLastHalfPixelReadTheLastColumnAndRow) {
  // A source without margins: a sample past its last column would read outside its pixels.
  layer* source = make_picture_scrap(4, 4, 0xFF000000);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) Put(source, x, y, Pattern(x, y));
  source->bounds = Rect{0, 0, 4, 4};
  source->ref_count = 1;  // this case's own hold
  ref_trans t = identity_ref_trans(0, 0);
  t.forwards_xx = t.forwards_yy = 4 * kOne;  // each source pixel covers 4 x 4 layer pixels
  ASSERT_TRUE(recompute_backwards(&t));
  layer* ref = create_reference(source, &t, false, false);
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->bounds.right, 16);
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    int const s = std::min((i * kOne / 4 + kOne / 2) >> 16, 3);
    EXPECT_EQ(At(ref, i, 15), Pattern(s, 3));
    EXPECT_EQ(At(ref, 15, i), Pattern(3, s));
  }
  dispose_picture(ref);  // releases its hold on the source
  dispose_picture(source);
}

TEST_F(ReferenceLayerTest, TheOutlineOfARotatedLayerIsTheRotatedSourceRectangle) {
  AddLayer(Rect{20, 20, 40, 40});
  layer* ref = floater_to_reference();
  ASSERT_NE(ref, nullptr);
  ref_trans t = ref->reference_transform;
  int32_t const c = int32_t(std::lround(std::cos(M_PI / 4) * kOne));
  t.forwards_xx = t.forwards_yy = c;
  t.forwards_xy = c;
  t.forwards_yx = -c;
  ASSERT_TRUE(recompute_backwards(&t));
  ASSERT_TRUE(do_set_transform(&t, false, 0));
  ASSERT_FALSE(emptyqueue(&ref->friskets));
  auto* f = static_cast<frisket*>(ref->friskets.next);
  EXPECT_EQ(f->npoints, 4);
  EXPECT_EQ(f->flags, 8194);
  // Each corner mapped forward, relative to the layer's pixel position.
  int32_t const corners[4][2] = {{20, 20}, {40, 20}, {40, 40}, {20, 40}};
  for (int i = 0; i < 4; ++i) {
    int32_t p[2] = {corners[i][0] * kOne, corners[i][1] * kOne};
    reference_to_instance(&t, p);
    EXPECT_EQ(f->points[2 * i], p[0] - ref->origin_h * kOne) << i;
    EXPECT_EQ(f->points[2 * i + 1], p[1] - ref->origin_v * kOne) << i;
  }
  EXPECT_EQ(f->points[8], f->points[0]);
  // Not the bounding box: the first corner lies on the box's left edge, halfway down.
  EXPECT_EQ(f->points[0], (ref->bounds.left - ref->origin_h) * kOne);
  EXPECT_GT(f->points[1], (ref->bounds.top - ref->origin_v + 10) * kOne);
}

TEST_F(ReferenceLayerTest, FailuresLeaveTheDocumentAsItWas) {
  layer* original = AddLayer(Rect{0, 0, 12, 12});
  std::vector<uint32_t> const pixels = Pixels(original);
  // Request 0 is the reference layer's picture, request 1 its row buffer.
  transform_faults().Reset(0);
  EXPECT_EQ(floater_to_reference(), nullptr);
  EXPECT_EQ(log.alerts, std::vector<short>{kAlertOutOfMemory});
  EXPECT_EQ(Frames(), 0);
  EXPECT_EQ(doc->members.next, original);
  EXPECT_EQ(Members(), 1);
  EXPECT_EQ(original->ref_count, 0);
  EXPECT_TRUE(bytes_of(*recording).empty());
  // A pyramid that cannot be made gives no layer, and the source keeps its count.
  for (int at : {0, 1}) {
    transform_faults().Reset(at);
    ref_trans const t = identity_ref_trans(0, 0);
    EXPECT_EQ(create_reference(original, &t, false, true), nullptr) << at;
    EXPECT_EQ(original->ref_count, 0);
  }
  // A re-render without memory beeps and keeps the layer's pixels and bounds.
  transform_faults().Reset(-1);
  layer* ref = floater_to_reference();
  ASSERT_NE(ref, nullptr);
  transform_faults().Reset(0);
  EXPECT_FALSE(redo_reference(ref));
  EXPECT_EQ(log.beeps, 1);
  EXPECT_EQ(Pixels(ref), pixels);
}

}  // namespace
}  // namespace transformtest
