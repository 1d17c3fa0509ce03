// The point functions with their truncation, the walk over a path's points, control records and
// children, and the queue operations that move whole pictures' paths.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <functional>

#include "picture/records/Frisket.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketTransform.h"
#include "frisket_test_support.h"
#include "selection/paths/FrisketSet.h"

using namespace frisket_test;

namespace {

// Checks coordinate transforms on selection paths at three levels: single points through the point
// functions, one path through process_frisket and the path operations, and whole queues. The point
// functions and path operations take their settings from the one shared block behind
// frisket_point_params(), so a test fills that block before it calls, and ParamsReset puts the
// block back to its defaults on entry and exit. Picture rotation reads a separate global,
// frisket_transform, which its test saves and restores by hand. Coordinates are fixed point with
// 65536 units to the pixel.
struct ParamsReset {
  ParamsReset() { frisket_point_params() = {}; }
  ~ParamsReset() { frisket_point_params() = {}; }
};

// One row of the table. The set function edits parameters that have just been reset, so a row
// names just what differs from the defaults; in and out are x, y pairs.
struct PointCase {
  const char* what;
  std::function<void(FrisketPointParams&)> set;
  frisket_point_fn fn;
  int32_t in[2];
  int32_t out[2];
};

TEST(FrisketPointFunctions, GiveTheWorkedValues) {
  const PointCase cases[] = {
      {"translation",
       [](auto& p) { p.trans_delta[0] = Fx(2), p.trans_delta[1] = Fx(-1); },
       te_point,
       {Fx(1), Fx(1)},
       {Fx(3), 0}},
      // -3 px x 0.5 about the origin is -1.5 px exactly.
      {"scale of a negative whole value",
       [](auto& p) { p.mag_x_factor = 0x8000; },
       me_point,
       {Fx(-3), 0},
       {Fx(-1.5), 0}},
      // -1/65536 px x 0.5 truncates toward zero: 0, not -1.
      {"truncation toward zero", [](auto& p) { p.mag_x_factor = 0x8000; }, me_point, {-1, 0}, {0, 0}},
      {"scale about the fixed point",
       [](auto& p) {
         // Distance from the anchor is scaled and the anchor added back: x is (12 - 10) * 2 + 10 =
         // 14 and y is (11 - 10) * 3 + 10 = 13.
         p.mag_anchor[0] = Fx(10), p.mag_anchor[1] = Fx(10);
         p.mag_x_factor = Fx(2), p.mag_y_factor = Fx(3);
       },
       me_point,
       {Fx(12), Fx(11)},
       {Fx(14), Fx(13)}},
      {"an axis that does not scale is unchanged",
       [](auto& p) { p.mag_y_apply = false, p.mag_x_factor = Fx(2), p.mag_y_factor = Fx(5); },
       me_point,
       {Fx(1), Fx(1.25)},
       {Fx(2), Fx(1.25)}},
      {"whole-pixel scale rounds what changed",
       [](auto& p) { p.mag_x_factor = Fx(1.5); },
       me_point_constrained,
       {Fx(1), Fx(1)},
       {Fx(2), Fx(1)}},
      {"whole-pixel scale leaves an axis that does not scale",
       [](auto& p) { p.mag_y_apply = false, p.mag_x_factor = Fx(1.25); },
       me_point_constrained,
       {Fx(1), Fx(0.25)},
       {Fx(1), Fx(0.25)}},
      {"whole-pixel rounding of a negative half",
       [](auto& p) { p.mag_x_factor = Fx(0.5); },
       me_point_constrained,
       {Fx(-3), 0},
       {Fx(-1), 0}},
      {"skew of a side edge",
       [](auto& p) { p.skew_anchor[0] = Fx(10), p.skew_x_factor = Fx(0.5), p.skew_y_factor = Fx(0.25); },
       sk_point,
       {Fx(14), Fx(3)},
       {Fx(16), Fx(4)}},
      {"skew of a top edge",
       [](auto& p) {
         // Both offsets grow with the distance from the anchor in y, 6 - 2 = 4: x becomes 3 + 4 *
         // 0.5 = 5 and y becomes 6 + 4 * 1 = 10.
         p.skew_x_apply = false, p.skew_anchor[1] = Fx(2), p.skew_x_factor = Fx(0.5), p.skew_y_factor = Fx(1);
       },
       sk_point,
       {Fx(3), Fx(6)},
       {Fx(5), Fx(10)}},
      {"quarter turn about the anchor",
       [](auto& p) {
         // The matrix is read row by row. The distance is (2, 0), so x is 5 + 0 * 2 = 5 and y is 5
         // + (-1) * 2 = 3.
         p.rot_anchor[0] = Fx(5), p.rot_anchor[1] = Fx(5);
         p.rot_matrix[0] = 0, p.rot_matrix[1] = Fx(1), p.rot_matrix[2] = Fx(-1), p.rot_matrix[3] = 0;
       },
       re_point,
       {Fx(7), Fx(5)},
       {Fx(5), Fx(3)}},
      {"queue scale to a new centre",
       [](auto& p) {
         // The old centre is taken off before scaling and the new one added after: x is (6 - 4) *
         // 2 + 40 = 44 and y is (3 - 0) * 0.5 + 1 = 2.5.
         p.oldcenter[0] = Fx(4), p.newcenter[0] = Fx(40), p.newcenter[1] = Fx(1);
         p.x_factor = Fx(2), p.y_factor = Fx(0.5);
       },
       sf_point,
       {Fx(6), Fx(3)},
       {Fx(44), Fx(2.5)}},
  };
  for (auto const& c : cases) {
    // Declared inside the loop so that each row starts from the defaults; a factor left over from
    // one row would change the result of the next.
    ParamsReset reset;
    c.set(frisket_point_params());
    // The point functions overwrite the pair they are given, so they work on a copy and the table
    // stays const.
    int32_t p[2] = {c.in[0], c.in[1]};
    c.fn(p);
    EXPECT_EQ(p[0], c.out[0]) << c.what;
    EXPECT_EQ(p[1], c.out[1]) << c.what;
  }
}

TEST(FrisketPointFunctions, PictureRotationReadsItsOwnParameters) {
  FrisketTransform const saved = frisket_transform;
  // The first pair is taken off the point, the second is added after the matrix, and the last four
  // are the matrix.
  frisket_transform = {Fx(1), Fx(1), Fx(10), Fx(20), 0, Fx(1), Fx(-1), 0};
  int32_t p[2] = {Fx(3), Fx(1)};
  ro_pt(p);
  // d = (2, 0): x' = xx.dx + yx.dy + 10, y' = xy.dx + yy.dy + 20.
  EXPECT_EQ(p[0], Fx(10));
  EXPECT_EQ(p[1], Fx(22));
  frisket_transform = saved;
}

// Reads the x of the point that starts at the given byte of a control record. Records are raw
// bytes, so the pair is copied out instead of being read through a cast pointer; eight bytes from
// that offset must lie inside the record.
int32_t BezierX(frisket const* f, int record, std::size_t at) {
  int32_t xy[2];
  std::memcpy(xy, f->bez + std::size_t(record) * kBezierRecordBytes + at, sizeof xy);
  return xy[0];
}

// Gives a path one zeroed control record with a recognisable flag word at its start and the same x
// in its three points, whose y stays 0. It overwrites bez, so the path must not have records yet.
// Returning the path lets calls be nested.
frisket* WithControlRecord(frisket* f, int32_t x) {
  f->nbez = 1;
  f->bez = static_cast<uint8_t*>(std::calloc(1, kBezierRecordBytes));
  uint16_t const flags = 0x1234;
  std::memcpy(f->bez, &flags, sizeof flags);
  for (std::size_t at : {kBezierAnchorAt, kBezierFirstControlAt, kBezierSecondControlAt})
    std::memcpy(f->bez + at, &x, sizeof x);
  return f;
}

TEST(ProcessFrisket, WalksOutlineControlRecordsAndChildren) {
  ParamsReset reset;
  // npoints 0: the outline keeps its single point, the rest still moves.
  frisket* empty = Outline({{1, 1}});
  empty->npoints = 0;
  WithControlRecord(empty, Fx(2));
  WithHole(empty, Outline({{5, 5}, {6, 5}, {6, 6}}));
  frisket_point_params().trans_delta[0] = Fx(10);
  process_frisket(empty, te_point);
  EXPECT_EQ(empty->points[0], Fx(1));
  for (std::size_t at : {kBezierAnchorAt, kBezierFirstControlAt, kBezierSecondControlAt})
    EXPECT_EQ(BezierX(empty, 0, at), Fx(12)) << at;
  uint16_t flags;
  std::memcpy(&flags, empty->bez, sizeof flags);
  EXPECT_EQ(flags, 0x1234) << "the record's flag word is not a point";
  EXPECT_FALSE(empty->flags & kFrisketBusy) << "the busy bit is put back";
  EXPECT_FALSE(empty->flags & kFrisketLocked) << "the lock is put back";
  auto* hole = static_cast<frisket*>(empty->holes.next);
  EXPECT_EQ(hole->points[0], Fx(15));
  // Three points are stored as four pairs, so index 6 is the x of the repeated first point: 5 + 10
  // = 15. A walk that stopped at npoints would leave the outline unclosed.
  EXPECT_EQ(hole->points[6], Fx(15)) << "the closing point moves as well";
  freefrisket(empty);

  // A busy or locked path stays so after the walk.
  frisket* busy = WithControlRecord(Outline({{0, 0}, {1, 0}, {1, 1}}, kFrisketBusy | kFrisketLocked), 0);
  process_frisket(busy, te_point);
  EXPECT_EQ(busy->flags & (kFrisketBusy | kFrisketLocked), kFrisketBusy | kFrisketLocked);
  freefrisket(busy);
}

TEST(FrisketTransforms, AdjusterTransformsDropTheRepresentativeFlag) {
  const frisket_op ops[] = {trans_frisket, rotate_frisket2, magnify_frisket, magnify_frisket_constrained,
                            skew_frisket};
  for (frisket_op op : ops) {
    ParamsReset reset;
    // The delta serves the move and the factor the two magnify operations; rotation and skew run
    // on their default parameters, so for them the flags and bounds are what is tested.
    frisket_point_params().trans_delta[0] = Fx(1);
    frisket_point_params().mag_x_factor = Fx(2);
    frisket* f =
        Outline({{1, 1}, {3, 1}, {3, 2}}, kFrisketRendered | kFrisketRepresentative | kFrisketSelected);
    EXPECT_EQ(op(f), nullptr);
    EXPECT_EQ(f->flags, kFrisketRendered | kFrisketSelected);
    EXPECT_LE(f->bounds.min_a, f->bounds.max_a) << "bounds recomputed";
    freefrisket(f);
  }
  frisket* kept = Outline({{1, 1}, {3, 1}, {3, 2}}, kFrisketRendered | kFrisketRepresentative);
  queue q;
  initqueue(&q);
  insqueue(q.prev, kept);
  translate_frisket_queue(&q, Fx(1), 0);
  EXPECT_TRUE(kept->flags & kFrisketRepresentative) << "a plain move of a queue keeps it";
  free_frisket_queue(&q);
}

TEST(FrisketQueueTransforms, MoveOnlyRenderedPathsAndRecomputeGroups) {
  queue q;
  initqueue(&q);
  frisket* loose = Outline({{0, 0}, {2, 0}, {2, 2}}, 0);
  frisket* rendered = Outline({{0, 0}, {2, 0}, {2, 2}});
  frisket* member = Outline({{10, 10}, {12, 10}, {12, 12}});
  // Placed far from the others so that including it by mistake would show plainly in the group's
  // bounds.
  frisket* idle_member = Outline({{-50, -50}, {-40, -50}, {-40, -40}}, 0);
  frisket* group = Group({member, idle_member});
  // Bounds are computed before the move, because the test expects the stored ones to shift along
  // with the points.
  for (frisket* f : {loose, rendered, group}) {
    frisket_bounds(f);
    insqueue(q.prev, f);
  }
  translate_frisket_queue(&q, Fx(3), Fx(-1));
  EXPECT_EQ(loose->points[0], 0) << "an unrendered path stays";
  EXPECT_EQ(rendered->points[0], Fx(3));
  EXPECT_EQ(rendered->bounds.min_b, Fx(-1)) << "stored bounds move";
  EXPECT_EQ(member->points[0], Fx(13));
  EXPECT_EQ(idle_member->points[0], Fx(-50));
  // The group's bounds come from its rendered member only.
  EXPECT_EQ(group->bounds, (Bounds{Fx(13), Fx(9), Fx(15), Fx(11)}));

  Bounds all;
  // The union runs from the moved square, 3..5 by -1..1, to the group, 13..15 by 9..11. The
  // unrendered square at 0..2 is left out, or the left edge would be 0.
  compute_frisket_queue_bounds(&q, &all);
  EXPECT_EQ(all, (Bounds{Fx(3), Fx(-1), Fx(15), Fx(11)}));
  // Moving the content under every path takes the unrendered ones along too.
  offset_frisket_queue(&q, Fx(-3), Fx(1));
  EXPECT_EQ(loose->points[0], Fx(-3));
  EXPECT_EQ(idle_member->points[0], Fx(-53));
  // The member is back at 10..12 and the idle one now spans -53..-43 by -49..-39, so after this
  // call the group's bounds take in both.
  EXPECT_EQ(group->bounds, (Bounds{Fx(-53), Fx(-49), Fx(12), Fx(12)}));

  queue none;
  initqueue(&none);
  // The result still holds the last union here, so the check shows that an empty queue overwrites
  // it with default bounds.
  compute_frisket_queue_bounds(&none, &all);
  EXPECT_EQ(all, Bounds{});
  free_frisket_queue(&q);
}

TEST(FrisketQueueTransforms, ScaleReachesControlPointsAndRecomputesBounds) {
  ParamsReset reset;
  queue q;
  initqueue(&q);
  frisket* f = WithControlRecord(Outline({{2, 2}, {4, 2}, {4, 4}}), Fx(3));
  insqueue(q.prev, f);
  int32_t const zero[2] = {0, 0};
  // Both centres are the origin, so each coordinate simply doubles: 2 to 4, the control point's 3
  // to 6. The bounds were not computed before this call, so the right edge of 8 has to come from
  // the scale itself.
  scale_frisket_queue(&q, zero, Fx(2), Fx(2), zero);
  EXPECT_EQ(f->points[0], Fx(4));
  EXPECT_EQ(BezierX(f, 0, kBezierSecondControlAt), Fx(6));
  EXPECT_EQ(f->bounds.max_a, Fx(8));
  free_frisket_queue(&q);
}

}  // namespace
