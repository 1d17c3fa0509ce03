// A dab on a pattern document is stored at its place and on the eight neighbouring tiles, so
// that a dab across a seam shows whole on the opposite side too.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "TestHost.h"
#include "brushengine/clone/PatternSymmetries.h"

namespace {

constexpr long kOne = 0x10000;

struct Call {
  int h, v;
  bool operator==(const Call&) const = default;
};
std::vector<Call> calls;

void Record(picture*, Point pt, long* pos, void*) {
  // The 16.16 position moves with the point.
  EXPECT_EQ(pos[0], pt.h * kOne + 5);
  EXPECT_EQ(pos[1], pt.v * kOne + 7);
  calls.push_back({pt.h, pt.v});
}
void RecordFixed(picture*, long* pos, void*) { calls.push_back({int(pos[0] >> 16), int(pos[1] >> 16)}); }

void Pattern(picture& p, short kind) {
  p.width = 100;
  p.height = 80;
  p.wrap_enabled = 1;
  p.wrap_mode = kind;
  p.wrap_shift = 10;
}

std::vector<Call> Enumerate(picture* p, int h = 95, int v = 40) {
  calls.clear();
  long pos[2] = {h * kOne + 5, v * kOne + 7};
  enumerate_pattern_symmetries(p, Point{short(v), short(h)}, pos, nullptr, Record);
  // The caller's position is left as it was.
  EXPECT_EQ(pos[0], h * kOne + 5);
  return calls;
}

TEST(PatternSymmetries, NineCallsOnTheNeighbouringTiles) {
  // A dab at (95, 40) of a 100 x 80 pattern, offset 10.
  struct Case {
    short kind;
    std::vector<Call> want;
  } cases[] = {
      // right, lower right, below, lower left, left, upper left, above, upper right
      {1,
       {{95, 40}, {195, 40}, {195, 120}, {95, 120}, {-5, 120}, {-5, 40}, {-5, -40}, {95, -40}, {195, -40}}},
      // rows shifted by the offset
      {2,
       {{95, 40}, {195, 40}, {205, 120}, {105, 120}, {5, 120}, {-5, 40}, {-15, -40}, {85, -40}, {185, -40}}},
      // columns shifted by the offset
      {3,
       {{95, 40}, {95, 120}, {195, 130}, {195, 50}, {195, -30}, {95, -40}, {-5, -50}, {-5, 30}, {-5, 110}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TestHost host;
    picture p;
    Pattern(p, c.kind);
    EXPECT_EQ(Enumerate(&p), c.want);
    // The 16.16 form visits the same places.
    calls.clear();
    long pos[2] = {95 * kOne + 5, 40 * kOne + 7};
    enumerate_pattern_symmetries_fixed(&p, pos, nullptr, RecordFixed);
    EXPECT_EQ(calls, c.want);
  }
}

TEST(PatternSymmetries, ADabAcrossTheRightEdgeReappearsOnTheLeft) {
  TestHost host;
  picture p;
  Pattern(p, 1);
  // Its copy one width to the left covers the columns past the seam from column 0 on.
  const std::vector<Call> got = Enumerate(&p, 98, 40);
  EXPECT_NE(std::find(got.begin(), got.end(), Call{-2, 40}), got.end());
}

TEST(PatternSymmetries, NoCopiesWithoutAKnownPattern) {
  TestHost host;
  picture p;
  Pattern(p, 1);
  p.wrap_enabled = 0;
  EXPECT_EQ(Enumerate(&p), (std::vector<Call>{{95, 40}}));
  Pattern(p, 4);
  EXPECT_EQ(Enumerate(&p), (std::vector<Call>{{95, 40}}));
}

TEST(PatternSymmetries, TheDrawingPictureFollowsItsDocument) {
  TestHost host;
  canvas doc;
  Pattern(doc, 1);
  layer l;  // the layer itself is no pattern
  host.main_drawing_picture = &l;
  host.main_drawing_buffer = &doc;
  EXPECT_EQ(Enumerate(&l).size(), 9u);
  // Another picture keeps its own settings.
  layer other;
  EXPECT_EQ(Enumerate(&other).size(), 1u);
}

}  // namespace
