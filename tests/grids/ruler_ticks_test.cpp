// The rulers' arithmetic: the major step at a zoom, the sub-divisions, snapping to the ticks, and
// the ruler and guide switches a saved document keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "ScopedRestore.h"
#include "docwindow/grids/RulerTicks.h"
#include "documents/riff/RiffGuides.h"
#include "documents/riff/RiffRulers.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/records/CanvasRecords.h"

namespace {

constexpr int32_t kScale100 = 0x10000, kScale25 = 0x4000;

TEST(RulerTicks, TheMajorStepGrowsWithTheIncrementUntilItIsTwentyFourScreenPixels) {
  struct Case {
    short units;
    int32_t scale;
    double increment, screen;
  } const cases[] = {
      {2, kScale100, 1, 72},                   // inches at 100 %: labels 0, 1, 2 ... 72 pixels apart
      {1, kScale100, 50, 50},                  // pixels at 100 %: never changed
      {3, kScale25, 8, 8 / 2.54 * 72 * 0.25},  // 2 cm is 14.2 pixels at 25 %: 8 cm, 56.7
      {4, kScale100, 36, 36 / 72.27 * 72},
      {1, kScale25, 200, 50},
      {2, 4 * kScale100, 1, 288},
  };
  for (Case const& c : cases) {
    RulerMajor const m = ruler_major(c.units, 72, c.scale);
    EXPECT_DOUBLE_EQ(m.increment, c.increment) << c.units << " " << c.scale;
    EXPECT_NEAR(m.screen, c.screen, 1e-9) << c.units << " " << c.scale;
  }
}

TEST(RulerTicks, SubTicksAreTheFinestDivisionAtLeastThreeScreenPixelsApart) {
  struct Case {
    short units;
    int32_t scale;
    double major;
    short count;
  } const cases[] = {
      {2, kScale100, 72, 16},    // a sixteenth of 72 is 4.5 pixels
      {2, kScale100, 40, 8},     // a sixteenth of 40 is 2.5, an eighth 5
      {2, kScale100, 20, 4},     // an eighth of 20 is 2.5
      {3, kScale100, 28.35, 5},  // a millimetre is 2.8 pixels
      {4, kScale100, 36, 12},   {5, kScale25, 96, 6}, {1, kScale100, 50, 10},
  };
  for (Case const& c : cases) {
    double const d = compute_sub_increment(c.scale, c.major, c.units);
    EXPECT_EQ(ruler_drawing_state().number_sub_ticks, c.count) << c.units << " " << c.major;
    EXPECT_DOUBLE_EQ(d, c.major / c.count);
  }
  EXPECT_DOUBLE_EQ(compute_sub_increment(kScale100, 72, 9), 0.1);
}

TEST(RulerTicks, SnappingTakesXTowardTheOriginAndYToTheNearestTickOnlyWhenOn) {
  ScopedRestore<RulerDrawingState> kept{ruler_drawing_state()};
  RulerDrawingState& s = ruler_drawing_state();
  s.drawing_increment_no_zoom = 72;  // inches at 72 ppi, sixteenths
  s.ruler_spacing = 4.5;
  ruler_record r;
  r.unit = 2;
  int32_t p[2] = {int32_t(8.9 * 65536), int32_t(6.9 * 65536)};
  snap_to_ruler_ticks(r, kScale100, 2, p);
  EXPECT_EQ(p[0], int32_t(8.9 * 65536));  // rulers hidden: unchanged
  r.shown = 1;
  snap_to_ruler_ticks(r, kScale100, 2, p);
  EXPECT_EQ(p[0], int32_t(8.9 * 65536));  // snapping off
  r.snap_to_ticks = 1;
  snap_to_ruler_ticks(r, kScale100, 2, p);
  EXPECT_EQ(p[0], int32_t(4.5 * 65536 + 0.5));  // 8.9 goes down to the tick at 4.5
  EXPECT_EQ(p[1], int32_t(9.0 * 65536 + 0.5));  // 6.9 is nearer 9 than 4.5
  // From an origin at 10: x = 3 lies 7 before it and goes to 10 - 4.5.
  r.origin_h = 10 * 65536;
  int32_t q[2] = {3 * 65536, 0};
  snap_to_ruler_ticks(r, kScale100, 2, q);
  EXPECT_EQ(q[0], int32_t(5.5 * 65536 + 0.5));
}

class SavedSwitches : public ::testing::Test {
 protected:
  canvas* doc = nullptr;
  void SetUp() override {
    doc = make_picture(40, 60, "rulers", 0x00FFFFFF, false);
    ASSERT_TRUE(doc && doc->rulers && doc->guides);
  }
  void TearDown() override { dispose_picture(doc); }
};

TEST_F(SavedSwitches, TheRulerChunkCarriesTheFourteenBytesBackAndRefusesOtherSizes) {
  doc->rulers->shown = 1;
  doc->rulers->snap_to_ticks = 1;
  doc->rulers->unit = 3;
  doc->rulers->origin_h = 0x00120000;
  doc->rulers->origin_v = -0x00030000;
  doc->guides->shown = 1;
  doc->guides->snap = 0;
  auto const bytes = pack_ruler_guide_prefs(*doc);
  canvas* other = make_picture(40, 60, "other", 0x00FFFFFF, false);
  ASSERT_TRUE(other);
  EXPECT_FALSE(unpack_ruler_guide_prefs(*other, bytes.data(), 13));
  EXPECT_EQ(other->rulers->shown, 0);
  ASSERT_TRUE(unpack_ruler_guide_prefs(*other, bytes.data(), bytes.size()));
  EXPECT_EQ(other->rulers->shown, 1);
  EXPECT_EQ(other->rulers->snap_to_ticks, 1);
  EXPECT_EQ(other->rulers->unit, 3);
  EXPECT_EQ(other->rulers->origin_h, 0x00120000);
  EXPECT_EQ(other->rulers->origin_v, -0x00030000);
  EXPECT_EQ(other->guides->shown, 1);
  EXPECT_EQ(other->guides->snap, 0);
  // Units a damaged chunk gives outside 1 to 5 become inches.
  auto damaged = bytes;
  damaged[2] = 77;
  damaged[3] = 0;
  ASSERT_TRUE(unpack_ruler_guide_prefs(*other, damaged.data(), damaged.size()));
  EXPECT_EQ(other->rulers->unit, 2);
  dispose_picture(other);
}

TEST_F(SavedSwitches, PackedGuidesWriteZeroWhereTheRecordHasNoField) {
  for (bool vertical : {true, false}) {
    auto* g = new one_guide_rec;
    g->position = 0x00050000;
    g->color = 0x00FF8000u;
    g->locked = 1;
    insqueue((vertical ? doc->guides->vertical : doc->guides->horizontal).prev, g);
  }
  std::vector<uint8_t> const packed = pack_guides(doc);
  ASSERT_EQ(packed.size(), 2 * kGuideRecordBytes);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(packed[i * kGuideRecordBytes + 1], 0);
    EXPECT_EQ(packed[i * kGuideRecordBytes + 11], 0);
  }
  EXPECT_EQ(packed[0], 1);  // the vertical guide first
  EXPECT_EQ(packed[kGuideRecordBytes], 0);
}

}  // namespace
