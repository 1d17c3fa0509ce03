// The bristle brush: the speckle pattern and its refusals, the bristle layout (one central
// bristle, the cap near 10000, the same seed giving the same layout, flat offsets), trailing and
// damping, segmented strokes, exact charge colours at full resaturation, and the missing tables.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "BrushObjectsHost.h"
#include "brushengine/DabTestSupport.h"
#include "brushes/BristleBrush.h"
#include "base/BigEndian.h"
#include "raster/RandomStreams.h"

namespace {

// Tests the bristle brush by building small speckle resources, creating brushes against a stubbed
// host and reading back the bristle table. A test adjusts the brush definition first, then creates
// the brush, which loads the pattern, then calls SetUp to lay out the bristles, and only then
// feeds it points. The fixture's host, resource file and globals are shared by the brushes of one
// test, so a changed setting reaches whichever brush is created or set up next. Strokes run
// without a picture, so results are judged by bristle positions, colours and recorded alerts.
constexpr platform::ResType kPst2 = platform::MakeResType("PST2");

// A 'PST2' resource: the count as written, then (x, y, r²) records as 0.32 fractions.
std::vector<uint8_t> SpeckleSet(int16_t count, const std::vector<std::array<uint32_t, 3>>& records) {
  // Two bytes of count, then 12 per record. The buffer follows the records supplied and not the
  // count, so a caller can build a resource whose count disagrees with its data.
  std::vector<uint8_t> data(2 + records.size() * 12);
  platform::storeBE(data.data(), count);
  // Record 1, field 2 lands at 2 + 12 + 8 = byte 22.
  for (size_t k = 0; k < records.size(); ++k)
    for (int f = 0; f < 3; ++f) platform::storeBE32(data.data() + 2 + 12 * k + 4 * f, records[k][f]);
  return data;
}

// Four speckles per cell at the quarter points, each of radius 1/4 (r² = 1/16).
std::vector<uint8_t> QuarterGrid() {
  // As 0.32 fractions, 0x40000000 is 0.25, 0xC0000000 is 0.75 and 0x10000000 is 0.0625.
  constexpr uint32_t q = 0x40000000u, h = 0xC0000000u, r2 = 0x10000000u;
  return SpeckleSet(4, {{q, q, r2}, {h, q, r2}, {q, h, r2}, {h, h, r2}});
}

// Supplies a full-charge, unanimated brush of radius 8 over the quarter grid. Brushes keep using
// the globals and host, so they must be destroyed before the fixture; locals in a test body are.
class BristleFixture : public ::testing::Test {
 protected:
  BristleFixture() : file(OpenResourceFile::Write("bristles", kPst2, QuarterGrid()), true) {
    application_rsrcid = file.ref();
    host.context.application_rsrcid = &application_rsrcid;
    // The lambda captures nothing and so cannot reach instance members, which is why alerts is
    // static. Being static, it outlives each test and has to be cleared below.
    host.functions.stop_alert = [](short alert) -> short {
      alerts.push_back(alert);
      return 0;
    };
    host.Install();
    alerts.clear();
    globals.Init();
    // random is used only after Init. The fixed seed makes layouts repeatable.
    globals.random->SetSeed(12345);
    host.bdef.radius = 8;
    host.bdef.min_radius_fraction = 1;
    host.bdef.feature_size = 1;  // four pixels a cell with this pattern
    host.bdef.opacity = 1;
    host.bdef.resat = 1;
    host.bdef.bleed = 0;
    host.bdef.radius_animator = kAnimatorNone;
    host.bdef.angle_animator = kAnimatorNone;
    host.bdef.opacity_animator = kAnimatorNone;
    host.fore_rgb_color = 0x00336699u;
  }

  // The caller owns the result. A refused creation gives null, which passes through the cast and
  // comes back as an empty pointer that tests can check.
  std::unique_ptr<CBristleBrush> make(CBrushType slot = 0) {
    CBrush* b = CBristleBrush::Create(slot, &globals);
    return std::unique_ptr<CBristleBrush>(static_cast<CBristleBrush*>(b));
  }

  // A stroke with no picture: the bristles move and charge, and nothing is drawn.
  void stroke(CBristleBrush& b, std::vector<std::pair<float, float>> points) {
    b.SetUpStroke(nullptr, nullptr, nullptr);
    BrushSavePnt prev{}, cur{};
    // The tracking states point at prev and cur, so overwriting those two structs is enough to
    // advance the stroke.
    BrushTrackingState ps{&prev}, cs{&cur};
    for (size_t i = 0; i < points.size(); ++i) {
      prev = cur;
      // Coordinates are 16.16 fixed point: 10 becomes 655360. Only the first point is passed as
      // the start of the stroke, when prev is still all zero.
      cur.x = int32_t(points[i].first * 65536), cur.y = int32_t(points[i].second * 65536);
      cur.pressure = 0x8000;
      b.PaintVector(&ps, &cs, i == 0, false, false);
    }
  }

  static inline std::vector<short> alerts;
  BrushObjectsHost host;
  short application_rsrcid = -1;
  OpenResourceFile file;
  CBrushGlobals globals;
};

TEST_F(BristleFixture, PatternLoadsFromTheResource) {
  auto b = make();
  ASSERT_TRUE(b);
  const TSpeckleDef& d = b->Speckles();
  EXPECT_EQ(d.speckleCount, 4);
  // Record 1 is (h, q), which shows that x is read before y.
  EXPECT_FLOAT_EQ(d.speckles[1].x, 0.75f);
  EXPECT_FLOAT_EQ(d.speckles[1].y, 0.25f);
  // The resource stores the square, so the radius is sqrt(1/16) = 0.25; likewise the root of 4
  // speckles is 2.
  EXPECT_FLOAT_EQ(d.meanSpeckleRadius, 0.25f);
  EXPECT_FLOAT_EQ(d.rootSpeckleCount, 2);
}

TEST_F(BristleFixture, CountsTheResourceCannotHoldFailLikeAMissingPattern) {
  const std::array<uint32_t, 3> rec{0x40000000u, 0x40000000u, 0x10000000u};
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
  } cases[] = {
      {"zero", SpeckleSet(0, {rec})},
      {"negative", SpeckleSet(-3, {rec})},
      {"too-many", SpeckleSet(3, {rec, rec})},
      {"short", {0x00}},
      {"none", {}},
  };
  for (const Case& c : cases) {
    OpenResourceFile other(OpenResourceFile::Write(std::string("bristles-") + c.name, kPst2, c.data), true);
    application_rsrcid = other.ref();
    EXPECT_FALSE(make()) << c.name;
  }
  // The host holds a pointer to this variable, so the next creation sees the change without
  // another Install.
  application_rsrcid = -1;
  EXPECT_FALSE(make());
}

TEST_F(BristleFixture, BrushSmallerThanACellHasOneCentralBristle) {
  host.bdef.radius = 1;  // a quarter cell: no speckle falls inside
  auto b = make();
  b->SetUp();
  const TSpeckleDef& d = b->Speckles();
  // Stops the test here if the count is wrong, because bristle 0 is read next.
  ASSERT_EQ(d.bristleCount, 1);
  EXPECT_EQ(d.bristles[0].offsetX, 0);
  EXPECT_EQ(d.bristles[0].offsetY, 0);
  EXPECT_EQ(d.bristles[0].radial, 0);
  EXPECT_GT(d.bristles[0].load, 0.49f);
  EXPECT_EQ(d.bristles[0].chargeColor.v, 0x00336699u);
}

TEST_F(BristleFixture, LayoutFillsTheDiscAndIsCappedNearTenThousand) {
  auto b = make();
  b->SetUp();
  const TSpeckleDef& d = b->Speckles();
  // Radius 8 is 2 cells: about pi x 4 x 4 speckles.
  EXPECT_NEAR(d.bristleCount, 50, 10);
  for (int i = 0; i < d.bristleCount; ++i) {
    const TBristlePoint& p = d.bristles[i];
    EXPECT_LT(std::hypot(p.offsetX, p.offsetY), 8.0f);
    EXPECT_LE(p.radial, 1.0f);
    EXPECT_GE(p.load, 0.0f);
  }
  // 500 cells would hold about pi x 250000 x 4, over three million speckles, so the cap decides
  // the count.
  host.bdef.radius = 2000;
  b->SetUp();
  EXPECT_NEAR(b->Speckles().bristleCount, 10000, 300);
}

TEST_F(BristleFixture, SameSeedSameLayoutAndNoGeneratorAdvances) {
  auto b = make();
  // Read after creation, so the check covers SetUp alone.
  const int32_t engine = eng_rnd_seed();
  b->SetUp();
  EXPECT_EQ(globals.random->GetSeed(), 12345);
  EXPECT_EQ(eng_rnd_seed(), engine);
  const TSpeckleDef& d = b->Speckles();
  // Values are copied out because d refers to the brush's own table, which the second SetUp fills
  // again.
  std::vector<float> first;
  for (int i = 0; i < d.bristleCount; ++i)
    first.insert(first.end(), {d.bristles[i].offsetX, d.bristles[i].offsetY, d.bristles[i].load});
  b->SetUp();
  std::vector<float> again;
  for (int i = 0; i < d.bristleCount; ++i)
    again.insert(again.end(), {d.bristles[i].offsetX, d.bristles[i].offsetY, d.bristles[i].load});
  EXPECT_EQ(first, again);
}

TEST_F(BristleFixture, FlatBrushScalesXOffsetsByTheLeastRadiusFractionAlone) {
  host.bdef.min_radius_fraction = 0.5f;
  host.bdef.radius_animator = kAnimatorPressure;
  auto round = make(0), flat = make(1);
  ASSERT_TRUE(kBrushSlots[1].flat);
  round->SetUp();
  flat->SetUp();
  BrushSavePnt pt{};
  pt.x = 100 << 16, pt.y = 50 << 16, pt.pressure = 0x8000;
  BrushTrackingState st{&pt};
  // The same state serves as both ends, so the bristles are placed with no movement between
  // points.
  round->ComputeBristles(&st, &st, false);
  flat->ComputeBristles(&st, &st, false);
  const TSpeckleDef &r = round->Speckles(), &f = flat->Speckles();
  ASSERT_EQ(r.bristleCount, f.bristleCount);
  for (int i = 0; i < r.bristleCount; ++i) {
    const TBristlePoint &a = r.bristles[i], &b = f.bristles[i];
    // The x offset is subtracted while y adds it. With a fraction of 0.5, an offsetX of 4 gives x
    // = 98, whatever the pressure.
    EXPECT_FLOAT_EQ(b.x, 100 - 0.5f * b.offsetX);
    EXPECT_FLOAT_EQ(b.y, a.y);  // y follows the size expression in both
    if (a.offsetY != 0) {
      // Recovers the round brush's scale from y, then requires the same scale in x. A zero offsetY
      // would divide by zero, so those bristles are skipped.
      const float m = (a.y - 50) / a.offsetY;
      EXPECT_FLOAT_EQ(a.x, 100 - m * a.offsetX);
    }
  }
}

TEST(BristleTrailing, DampingIsHeldBelowOne) {
  struct Case {
    float damping, k;
  } cases[] = {{0, 0}, {0.5f, 0.5f}, {1.0f, 0.99f}, {0.995f, 0.99f}, {1.5f, 0.99f}, {40, 0.99f}, {-0.3f, 0}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(bristle_trailing(c.damping), c.k) << c.damping;
  // NaN fails every ordered comparison, so clamping by comparisons alone could let it through; it
  // must come out as 0.
  EXPECT_EQ(bristle_trailing(std::nanf("")), 0);
}

TEST_F(BristleFixture, BristlesTrailByTheDampingUnlessStrokesAreSegmented) {
  host.bdef.radius = 1;  // the one central bristle
  struct Case {
    float damping;
    bool segmented;
    float x;
  } cases[] = {{1.0f, false, 11}, {0.5f, false, 60}, {0, false, 110}, {1.0f, true, 110}, {7, false, 11}};
  // Static so that the captureless callback can read it.
  static bool segmented;
  host.functions.get_draw_style_brush_value = []() -> short { return segmented; };
  // Repeated because the fixture's constructor installed the host before this callback was set.
  host.Install();
  for (const Case& c : cases) {
    host.bdef.damping = c.damping;
    segmented = c.segmented;
    auto b = make();
    b->SetUp();
    stroke(*b, {{10, 10}, {110, 10}});
    EXPECT_NEAR(b->Speckles().bristles[0].x, c.x, 1e-3) << c.damping << " " << c.segmented;
  }
}

TEST_F(BristleFixture, FullResaturationWithoutBleedPaintsTheChargeColourExactly) {
  auto b = make();
  b->SetUp();
  // Several segments, so a colour drifting from one step to the next would show.
  stroke(*b, {{20, 20}, {30, 24}, {45, 30}});
  const TSpeckleDef& d = b->Speckles();
  for (int i = 0; i < d.bristleCount; ++i) {
    EXPECT_EQ(d.bristles[i].color.v, d.bristles[i].chargeColor.v) << i;
    EXPECT_EQ(d.bristles[i].wellColor.v, d.bristles[i].chargeColor.v) << i;
  }
  EXPECT_EQ(b->GetColor().v, 0x00336699u);
}

TEST_F(BristleFixture, MissingBristleTablesShowAlert11AndPaintNothing) {
  auto b = make();  // never set up: no bristle table
  stroke(*b, {{10, 10}, {20, 10}});
  // Exactly one alert is expected for the whole stroke, although two points are painted.
  EXPECT_EQ(alerts, std::vector<short>{11});
  EXPECT_EQ(b->GetColor().v, 0u);
}

}  // namespace
