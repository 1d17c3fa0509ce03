// A saved stroke read into the kept stroke's form: both point forms, and every resource that a
// damaged or foreign file may hold loading nothing rather than reading or writing past its room;
// and the Use Stroke Data switch.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/strokes/SavedStrokes.h"
#include "app/menus/CommandsTable.h"
#include "strokes/StrokeBuffer.h"

namespace {

// In host order, as the resource loader hands a resource over.
template <class T>
void Put(std::vector<std::uint8_t>& out, T v) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&v);
  out.insert(out.end(), bytes, bytes + sizeof v);
}
void PutLong(std::vector<std::uint8_t>& out, std::int32_t v) { Put(out, v); }

// A resource of `count` (as stored) and `points` points of `values` values each (8 or 7).
std::vector<std::uint8_t> Resource(short count, int points, int values) {
  std::vector<std::uint8_t> r;
  Put(r, count);
  for (int i = 0; i < points; ++i)
    for (int k = 0; k < values; ++k) PutLong(r, (i + 1) * 100 + k);
  return r;
}

TEST(SavedStrokes, BothPointFormsLoadAndBadCountsLoadNothing) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> resource;
    short room;
    bool loads;
    short count;
    bool rotations;
  } const cases[] = {
      {"32-byte points", Resource(2, 2, 8), 1200, true, 2, true},
      {"28-byte points", Resource(3, 3, 7), 1200, true, 3, false},
      {"no points", Resource(0, 0, 8), 1200, true, 0, true},
      {"a negative count", Resource(-1, 1, 8), 1200, false, 0, true},
      {"more than the kept stroke holds", Resource(3, 3, 8), 2, false, 0, true},
      {"a count beyond its bytes", Resource(4, 3, 7), 1200, false, 0, true},
      {"no count at all", {0x01}, 1200, false, 0, true},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<BrushSavePnt> points(4, BrushSavePnt{-1, -1, -1, -1, -1, -1, -1, -1});
    short count = -7;
    EXPECT_EQ(set_stroke_array(c.resource, &count, points.data(), c.room), c.loads);
    EXPECT_EQ(count, c.loads ? c.count : short(-7)) << "a refused resource leaves the count";
    for (short i = 0; i < 4; ++i) {
      if (c.loads && i < c.count) {
        EXPECT_EQ(points[i].x, (i + 1) * 100);
        EXPECT_EQ(points[i].pressure, (i + 1) * 100 + 3);
        EXPECT_EQ(points[i].wheel, (i + 1) * 100 + 6);
        EXPECT_EQ(points[i].rotation, c.rotations ? (i + 1) * 100 + 7 : 0);
      } else {
        EXPECT_EQ(points[i].x, -1) << "point " << i << " is not written";
      }
    }
  }
  short count = 0;
  EXPECT_FALSE(set_stroke_array(Resource(1, 1, 8), &count, nullptr, 10));
  EXPECT_FALSE(set_stroke_array(Resource(1, 1, 8), nullptr, nullptr, 10));
}

TEST(SavedStrokes, UseStrokeDataFlipsWithItsCommand) {
  const bool was = use_stroke_data;
  for (const bool expected : {!was, was}) {
    EXPECT_EQ(execute_command("MenuBrushPalette|Use_Stroke_Data", CMDParams(0, 0, true)), CommandStatus::ran);
    EXPECT_EQ(use_stroke_data, expected);
  }
}

}  // namespace
