// Selection paths of a played script moved into the playback's reference rectangle: which paths
// of a queue move, that holes and members move with their path, that control points move with the
// outline, and that a path's lock is as it was afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "frisket_test_support.h"
#include "scripting/Playback.h"
#include "selection/paths/FrisketMapping.h"
#include "selection/paths/FrisketQueues.h"

namespace {

using namespace frisket_test;

// x' = 2x + 5, y' = 3y + 7.
playback_state Mapping() {
  playback_state state;
  state.map_coordinates = true;
  state.scale_x = 2 << 16;
  state.scale_y = 3 << 16;
  state.current_origin_x = Fx(5);
  state.current_origin_y = Fx(7);
  return state;
}

// The first point of the path, in whole pixels.
std::vector<double> FirstPoint(frisket const* f) { return {f->points[0] / 65536.0, f->points[1] / 65536.0}; }

frisket* Square(double at, uint32_t flags = kFrisketRendered) {
  return Outline({{at, at}, {at + 2, at}, {at + 2, at + 2}}, flags);
}

struct FrisketMapping : ::testing::Test {
  queue q;
  playback_state state = Mapping();
  void SetUp() override { initqueue(&q); }
  void TearDown() override { free_frisket_queue(&q); }
  frisket* Add(frisket* f) {
    insqueue(q.prev, f);
    return f;
  }
};

TEST_F(FrisketMapping, TheQueueMovesItsDrawnPathsWithTheirHolesAndLeavesTheOthers) {
  // A drawn outline whose hole carries no flags of its own: the hole goes with its outline.
  frisket* drawn = Add(WithHole(Square(1), Square(2, 0)));
  // A path not drawn into the mask stays, holes and all.
  frisket* undrawn = Add(WithHole(Square(20, 0), Square(21)));
  // A group owns no points: its members move by their own flags.
  frisket* memberDrawn = Square(30);
  frisket* memberUndrawn = Square(40, 0);
  Add(Group({memberDrawn, memberUndrawn}));

  xform_frisket_queue(&state, &q);

  struct Case {
    const char* name;
    frisket const* path;
    std::vector<double> first;
  } const cases[] = {
      {"drawn path", drawn, {7, 10}},
      {"its hole", static_cast<frisket*>(drawn->holes.next), {9, 13}},
      {"path not drawn", undrawn, {20, 20}},
      {"the hole of a path not drawn", static_cast<frisket*>(undrawn->holes.next), {21, 21}},
      {"drawn member of a group", memberDrawn, {65, 97}},
      {"member not drawn", memberUndrawn, {40, 40}},
  };
  for (Case const& c : cases) EXPECT_EQ(FirstPoint(c.path), c.first) << c.name;
  // The closing point repeats the first one after the mapping too.
  EXPECT_EQ(drawn->points[2 * drawn->npoints], drawn->points[0]);
  EXPECT_EQ(drawn->points[2 * drawn->npoints + 1], drawn->points[1]);
}

TEST_F(FrisketMapping, ControlPointsMoveWithTheOutlineAndTheLockIsAsItWas) {
  frisket* open = Add(Square(1));
  frisket* locked = Add(Square(1));
  lock_frisket(locked);
  open->nbez = 1;
  open->bez = static_cast<uint8_t*>(std::calloc(1, kBezierRecordBytes));
  std::int32_t const recorded[6] = {Fx(1), Fx(2), Fx(3), Fx(4), Fx(5), Fx(6)};
  std::memcpy(open->bez + kBezierAnchorAt, recorded, sizeof recorded);

  xform_frisket_queue(&state, &q);

  std::int32_t mapped[6];
  std::memcpy(mapped, open->bez + kBezierAnchorAt, sizeof mapped);
  std::int32_t const expected[6] = {Fx(7), Fx(13), Fx(11), Fx(19), Fx(15), Fx(25)};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(mapped[i], expected[i]) << "control value " << i;
  EXPECT_EQ(FirstPoint(locked), (std::vector<double>{7, 10})) << "a locked path moves too";
  EXPECT_FALSE(open->flags & kFrisketLocked);
  EXPECT_TRUE(locked->flags & kFrisketLocked);
}

TEST_F(FrisketMapping, OnePathMovesWithEveryChildWhateverItsFlags) {
  frisket* path = WithHole(Square(1, 0), Square(2, 0));
  xform_frisket(&state, path);
  EXPECT_EQ(FirstPoint(path), (std::vector<double>{7, 10}));
  EXPECT_EQ(FirstPoint(static_cast<frisket*>(path->holes.next)), (std::vector<double>{9, 13}));
  freefrisket(path);
}

}  // namespace
