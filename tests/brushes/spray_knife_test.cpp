// The spray and the palette knife: which slots make them, where each lays its bristles (the
// spray's cone meeting the paper, the knife's row), the settings a file may hold that would break
// either (no spread, rays that miss the paper, a spacing of 0 or below), and where their first
// point takes its charge.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "BrushObjectsHost.h"
#include "base/BigEndian.h"
#include "brushengine/DabTestSupport.h"
#include "brushes/BrushInit.h"
#include "brushes/DigitalOilTool.h"
#include "brushes/KnifeBrush.h"
#include "brushes/SprayBrush.h"
#include "raster/RandomStreams.h"

namespace {

// Checks where bristles are put and how they are charged, without looking at pixels. A test writes
// its settings into host.bdef, makes a brush, and calls SetUp, which lays out the bristles held in
// Speckles(). Place then feeds a single pen point to ComputeBristles and copies the positions out,
// to be compared with plain arithmetic on the pen, radius and spacing. The last test goes one step
// further and runs the first PaintVector of a stroke with the mixer's functions replaced. Settings
// that shape the layout have to be in place before SetUp.
constexpr platform::ResType kPst2 = platform::MakeResType("PST2");
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Four speckles per cell at the quarter points, each of radius 1/4.
std::vector<uint8_t> QuarterGrid() {
  // Fractions of 2^32: 1/4, 3/4, and 1/16 for the third field, which holds the radius squared.
  constexpr uint32_t q = 0x40000000u, h = 0xC0000000u, r2 = 0x10000000u;
  // Two bytes of count and four records of three 32-bit values, 50 bytes in all.
  std::vector<uint8_t> data(2 + 4 * 12);
  platform::storeBE(data.data(), int16_t(4));
  const std::array<std::array<uint32_t, 3>, 4> records{{{q, q, r2}, {h, q, r2}, {q, h, r2}, {h, h, r2}}};
  for (size_t k = 0; k < 4; ++k)
    for (int f = 0; f < 3; ++f) platform::storeBE32(data.data() + 2 + 12 * k + 4 * f, records[k][size_t(f)]);
  return data;
}

// A pen in readable units, upright by default. Tilt 0.5 means 45 degrees, while bearing 0.5 means
// 180, because the two are fractions of different angles.
struct Pen {
  float x = 50, y = 40;
  float tilt = 0;     // fraction of a quarter turn
  float bearing = 0;  // fraction of a turn
  float rotation = 0;
};

class SprayKnifeFixture : public ::testing::Test {
 protected:
  SprayKnifeFixture() : file(OpenResourceFile::Write("spray-knife", kPst2, QuarterGrid()), true) {
    application_rsrcid = file.ref();
    // The context keeps this address, so the id is a member and not a local of the constructor.
    host.context.application_rsrcid = &application_rsrcid;
    // Installed before the settings are written: tests change host.bdef directly and a brush set
    // up afterwards sees the new values. The mixer test installs again after it replaces
    // host.functions.
    host.Install();
    globals.Init();
    globals.random->SetSeed(777);
    host.bdef.radius = 8;
    host.bdef.min_radius_fraction = 1;
    host.bdef.feature_size = 1;
    host.bdef.spread = 0.5f;
    host.bdef.opacity = 1;
    host.bdef.resat = 1;
    host.bdef.radius_animator = kAnimatorNone;
    host.bdef.angle_animator = kAnimatorNone;
    host.bdef.opacity_animator = kAnimatorNone;
    host.fore_rgb_color = 0x00336699u;
  }

  template <class T>
  std::unique_ptr<T> make(CBrushType slot) {
    // The cast is unchecked, so the slot must be one for which T::Create really makes a T, such as
    // 6 for the knife and 7 for the spray.
    return std::unique_ptr<T>(static_cast<T*>(T::Create(slot, &globals)));
  }

  // Converts to 16.16 fixed point, cutting off what does not fit: tilt 0.4 becomes 26214, not
  // 26214.4. That small loss is one reason the position checks allow a tolerance.
  static BrushSavePnt Point(const Pen& pen) {
    BrushSavePnt p{};
    p.x = int32_t(pen.x * 65536), p.y = int32_t(pen.y * 65536);
    p.pressure = 0x10000;
    p.tilt = int32_t(pen.tilt * 65536);
    p.bearing = int32_t(pen.bearing * 65536);
    p.rotation = int32_t(pen.rotation * 65536);
    p.wheel = 0x10000;
    return p;
  }

  // Where the bristles go for a pen.
  static std::vector<std::array<float, 2>> Place(CBristleBrush& b, const Pen& pen, bool mirror = false) {
    BrushSavePnt p = Point(pen);
    BrushTrackingState s{&p};
    // Previous and current are the same state, a pen standing still. The positions are written
    // into the brush's own bristles, so they are copied out before another call on the same brush
    // replaces them.
    b.ComputeBristles(&s, &s, mirror);
    std::vector<std::array<float, 2>> out;
    for (int32_t i = 0; i < b.Speckles().bristleCount; ++i)
      out.push_back({b.Speckles().bristles[i].x, b.Speckles().bristles[i].y});
    return out;
  }

  BrushObjectsHost host;
  short application_rsrcid = -1;
  OpenResourceFile file;
  CBrushGlobals globals;
};

TEST_F(SprayKnifeFixture, EachSlotMakesItsOwnClass) {
  // Knife and Spray are kinds of CBristleBrush too, which the last check in the loop confirms for
  // each slot; the casts to CBristleBrush in other tests rely on it.
  enum Kind { Bristle, Knife, Spray };
  const struct {
    CBrushType slot;
    Kind kind;
  } cases[] = {{0, Bristle}, {6, Knife},  {7, Spray},  {9, Bristle},
               {11, Knife},  {12, Spray}, {16, Knife}, {17, Spray}};
  for (const auto& c : cases) {
    const CBrushFactory make = brush_factory(kBrushSlots[c.slot].brush_class);
    ASSERT_TRUE(make) << c.slot;
    std::unique_ptr<CBrush> b(make(c.slot, &globals));
    ASSERT_TRUE(b) << c.slot;
    EXPECT_EQ(b->Type(), c.slot);
    EXPECT_EQ(dynamic_cast<CDigitalOilTool*>(b.get()), nullptr) << c.slot;
    EXPECT_EQ(dynamic_cast<CKnifeBrush*>(b.get()) != nullptr, c.kind == Knife) << c.slot;
    EXPECT_EQ(dynamic_cast<CSprayBrush*>(b.get()) != nullptr, c.kind == Spray) << c.slot;
    EXPECT_NE(dynamic_cast<CBristleBrush*>(b.get()), nullptr) << c.slot;
  }
}

TEST_F(SprayKnifeFixture, AVerticalSprayLaysTheDiscWhateverTheSpreadAndBearing) {
  host.bdef.radius_animator = kAnimatorPressure;  // full pressure: the whole radius
  host.bdef.min_radius_fraction = 0.5f;
  // Zero and nearly zero spread would put the nozzle at an infinite or enormous height, and a
  // negative one below the paper. An upright pen must give the plain disc for them too: an offset
  // of 0.5 lands 4 pixels from the pen at radius 8.
  for (float spread : {0.0f, 1e-7f, 0.3f, 1.2f, -0.4f})
    for (float bearing : {0.0f, 0.3f, 0.75f}) {
      host.bdef.spread = spread;
      auto b = make<CSprayBrush>(7);
      b->SetUp();
      // Guards the loop below, which would pass without checking anything if the layout were
      // empty.
      ASSERT_GT(b->Speckles().bristleCount, 10);
      const auto at = Place(*b, {50, 40, 0, bearing});
      for (int32_t i = 0; i < b->Speckles().bristleCount; ++i) {
        const TBristlePoint& p = b->Speckles().bristles[i];
        // Offsets are in radius units: within the unit disc.
        EXPECT_LE(std::hypot(p.offsetX, p.offsetY), 1.0f);
        EXPECT_NEAR(at[i][0], 50 + 8 * p.offsetX, 1e-4) << spread << " " << bearing;
        EXPECT_NEAR(at[i][1], 40 + 8 * p.offsetY, 1e-4) << spread << " " << bearing;
      }
    }
}

TEST_F(SprayKnifeFixture, ATiltedSprayLeansWithTheBearingAndTheModifierMirrorsIt) {
  auto b = make<CSprayBrush>(7);
  b->SetUp();
  // The mean position of the bristles, used to tell a leaning footprint from one centred on the
  // pen.
  auto centre = [](const std::vector<std::array<float, 2>>& at) {
    std::array<float, 2> c{0, 0};
    for (const auto& p : at) c[0] += p[0] / float(at.size()), c[1] += p[1] / float(at.size());
    return c;
  };
  const Pen pen{50, 40, 0.4f, 0.125f};
  const auto plain = Place(*b, pen);
  const auto mirrored = Place(*b, pen, true);
  const auto c = centre(plain);
  // Leaning: the footprint's centre leaves the pen point, and the mirrored one sits opposite.
  EXPECT_GT(std::hypot(c[0] - 50, c[1] - 40), 0.5f);
  // Mirroring is a reflection through the pen point, bristle by bristle: one at x 53 for the plain
  // spray must be at 47 in the mirrored one.
  for (size_t i = 0; i < plain.size(); ++i) {
    EXPECT_NEAR(mirrored[i][0] - 50, -(plain[i][0] - 50), 1e-3) << i;
    EXPECT_NEAR(mirrored[i][1] - 40, -(plain[i][1] - 40), 1e-3) << i;
  }
}

// The limit is a tilt of 0.5, that is 45 degrees. Steeper tilts must give exactly equal positions,
// not merely close ones, while 0.45 must still differ. With the fixture's spread of 0.5 radians
// the outermost ray leans about 0.79 + 0.5 = 1.29, short of a quarter turn, so no position is NaN,
// which would make the equality fail.
TEST_F(SprayKnifeFixture, TiltsFromAQuarterTurnUpSprayAlike) {
  auto b = make<CSprayBrush>(7);
  b->SetUp();
  const auto held = Place(*b, {50, 40, 0.5f, 0.2f});
  for (float tilt : {0.6f, 0.99f, 1.0f}) EXPECT_EQ(Place(*b, {50, 40, tilt, 0.2f}), held) << tilt;
  EXPECT_NE(Place(*b, {50, 40, 0.45f, 0.2f}), held);
}

// A ray that runs level with the paper or away from it, and no spread on a tilted pen (the nozzle
// infinitely high), leave their bristles off the paper: not a number, never drawn.
TEST_F(SprayKnifeFixture, RaysThatMissThePaperLeaveTheirBristlesOffIt) {
  // Tilt and spread add up against a quarter turn of 1.571 radians. Narrow: 0.4 x 1.571 + 0.3 =
  // 0.93, so every ray lands. Wide: 0.785 + 1.2 = 1.99, so the rays on the far side miss while the
  // others still land.
  const struct {
    const char* name;
    float spread;
    float tilt;
    bool someOn, someOff;
  } cases[] = {
      {"narrow", 0.3f, 0.4f, true, false},
      {"wide", 1.2f, 0.5f, true, true},
      {"right angle", 1.5707964f, 0.3f, true, true},
      {"none, tilted", 0.0f, 0.3f, false, true},
  };
  for (const auto& c : cases) {
    host.bdef.spread = c.spread;
    auto b = make<CSprayBrush>(7);
    b->SetUp();
    int on = 0, off = 0;
    for (const auto& p : Place(*b, {50, 40, c.tilt, 0.1f})) (bristle_on_paper(p[0], p[1]) ? on : off)++;
    EXPECT_EQ(on > 0, c.someOn) << c.name;
    EXPECT_EQ(off > 0, c.someOff) << c.name;
  }
}

TEST_F(SprayKnifeFixture, OnPaperMeansFiniteAndWithinAPointsReach) {
  // NaN makes any ordered comparison false, so a check that merely rejects values beyond a limit
  // would let it through; the two NaN rows catch that.
  const struct {
    float x, y;
    bool on;
  } cases[] = {{0, 0, true},      {-100.5f, 3000, true}, {32766, -32766, true},
               {32768, 0, false}, {0, -1e30f, false},    {kNaN, 0, false},
               {0, kNaN, false},  {INFINITY, 0, false},  {0, -INFINITY, false}};
  for (const auto& c : cases) EXPECT_EQ(bristle_on_paper(c.x, c.y), c.on) << c.x << "," << c.y;
}

// The count is twice the radius over the spacing with the fraction dropped: 16 / 3 = 5.33 gives 5,
// and a spacing of 0 gives 16 / 0.1 = 160. With 1e-9 the quotient is 1.6e10, more than an int32_t
// holds, so the limit has to act before the conversion.
TEST_F(SprayKnifeFixture, KnifeCountIsOnePerSpacingOverTheDiameterHeldToOneToTenThousand) {
  const struct {
    float radius, feature;
    int32_t count;
  } cases[] = {
      {8, 1, 16},        {8, 3, 5},        {8, 0, 160},     // 0 counts as 0.1
      {8, -2, 160},      {8, -1e30f, 160}, {8, kNaN, 160},  // so does below 0, or not a number
      {8, 1e-9f, 10000}, {1e9f, 1, 10000}, {8, 100, 1},     // wider than the knife: one
      {0, 1, 1},         {-5, 1, 1},       {kNaN, 1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(knife_bristle_count(c.radius, c.feature), c.count) << c.radius << " / " << c.feature;
    host.bdef.radius = c.radius, host.bdef.feature_size = c.feature;
    auto b = make<CKnifeBrush>(6);
    ASSERT_TRUE(b);
    // The same count is asked of a real brush, so the helper and the layout made in SetUp cannot
    // drift apart.
    b->SetUp();
    EXPECT_EQ(b->Speckles().bristleCount, c.count) << c.radius << " / " << c.feature;
  }
}

// Bristle i sits at the pen plus i steps, so the first is at the pen itself. With no expression
// the row runs left: spacing 2 gives 8 bristles from x 50 down to 36. The bearing of 0.3 in that
// case must have no effect.
TEST_F(SprayKnifeFixture, KnifeRowRunsFromThePenAlongTheAngle) {
  const struct {
    const char* name;
    float feature;
    int8_t animator;
    float bearing;
    float dx, dy;  // one bristle's step
  } cases[] = {
      {"no expression", 2, kAnimatorNone, 0.3f, -2, 0},
      {"bearing a quarter", 2, kAnimatorBearing, 0.25f, 0, 2},
      {"bearing a half", 1, kAnimatorBearing, 0.5f, 1, 0},
      {"rotation a quarter", 2, kAnimatorRotation, 0.25f, -2, 0},  // turned back a quarter
      {"no spacing", 0, kAnimatorNone, 0, -0.1f, 0},
  };
  for (const auto& c : cases) {
    host.bdef.feature_size = c.feature;
    host.bdef.angle_animator = c.animator;
    auto b = make<CKnifeBrush>(6);
    b->SetUp();
    // The same fraction goes in as bearing and as rotation, so the animator alone decides which
    // one turns the row.
    const auto at = Place(*b, {50, 40, 0, c.bearing, c.bearing});
    // Stops here on a wrong count; the loop runs over the positions found and would not notice
    // missing bristles.
    ASSERT_EQ(at.size(), size_t(knife_bristle_count(8, c.feature))) << c.name;
    for (size_t i = 0; i < at.size(); ++i) {
      EXPECT_NEAR(at[i][0], 50 + float(i) * c.dx, 2e-3) << c.name << " " << i;
      EXPECT_NEAR(at[i][1], 40 + float(i) * c.dy, 2e-3) << c.name << " " << i;
    }
  }
}

// A diameter of 16 over a spacing of 17 is below one and is held to one bristle. The comparison
// can be exact because 12.5 and 30.25 have exact 16.16 values.
TEST_F(SprayKnifeFixture, AKnifeWiderSpacedThanItsDiameterIsOneBristleAtThePen) {
  host.bdef.feature_size = 17;
  auto b = make<CKnifeBrush>(6);
  b->SetUp();
  EXPECT_EQ(Place(*b, {12.5f, 30.25f}), (std::vector<std::array<float, 2>>{{12.5f, 30.25f}}));
}

// Loads vary from bristle to bristle, yet SetUp must leave the brush stream's seed at 4242 and the
// engine's own stream untouched. That is why a second knife, made without seeding again, gets the
// same loads.
TEST_F(SprayKnifeFixture, KnifeLayoutDependsOnlyOnTheSeed) {
  globals.random->SetSeed(4242);
  const int32_t engine = eng_rnd_seed();
  auto b = make<CKnifeBrush>(6);
  b->SetUp();
  EXPECT_EQ(globals.random->GetSeed(), 4242);
  EXPECT_EQ(eng_rnd_seed(), engine);
  auto again = make<CKnifeBrush>(6);
  again->SetUp();
  for (int32_t i = 0; i < b->Speckles().bristleCount; ++i) {
    EXPECT_EQ(b->Speckles().bristles[i].load, again->Speckles().bristles[i].load);
    EXPECT_GE(b->Speckles().bristles[i].load, 0.5f);
    EXPECT_EQ(b->Speckles().bristles[i].chargeColor.v, 0x00336699u);
  }
}

// The mixer reports loaded wells giving half-covered green: who takes it at the first point.
uint32_t mixer_colour(float, float) { return 0x8000FF00u; }

// Three rules meet here: the spray takes the mixer's charge in either mode, the plain bristle
// brush just in dirty mode, and the knife in neither. Taking it replaces the colour and scales the
// load by the coverage in the top byte, 0x80: a load of 0.8 becomes 0.8 x 128 / 255, about 0.40.
TEST_F(SprayKnifeFixture, FirstPointTakesTheMixersChargeBySlotAndDirtyMode) {
  host.functions.ChargeWellFromMixer = [] { return true; };
  host.functions.MixerWellColor = mixer_colour;
  host.Install();
  const struct {
    const char* name;
    CBrushType slot;
    bool dirty;
    bool charged;
  } cases[] = {
      {"bristle", 0, false, false},    {"bristle, dirty", 0, true, true}, {"spray", 7, false, true},
      {"spray, dirty", 7, true, true}, {"knife", 6, false, false},        {"knife, dirty", 6, true, false},
  };
  for (const auto& c : cases) {
    host.bdef.oil_dirty_mode = c.dirty;
    std::unique_ptr<CBrush> made(brush_factory(kBrushSlots[c.slot].brush_class)(c.slot, &globals));
    auto& b = static_cast<CBristleBrush&>(*made);
    b.SetUp();
    // Recorded between SetUp and the first point, since the first point may scale the loads in
    // place.
    std::vector<float> loads;
    for (int32_t i = 0; i < b.Speckles().bristleCount; ++i) loads.push_back(b.Speckles().bristles[i].load);
    b.SetUpStroke(nullptr, nullptr, nullptr);
    BrushSavePnt p = Point({50, 40});
    BrushTrackingState s{&p};
    // A first point has no predecessor, so null is passed for the previous state. The pictures
    // given to SetUpStroke are null as well, as just the charge is examined.
    b.PaintVector(nullptr, &s, true, false, false);
    for (int32_t i = 0; i < b.Speckles().bristleCount; ++i) {
      const TBristlePoint& q = b.Speckles().bristles[i];
      EXPECT_EQ(q.chargeColor.v, c.charged ? 0x0000FF00u : 0x00336699u) << c.name;
      EXPECT_FLOAT_EQ(q.load, c.charged ? loads[size_t(i)] * 128 / 255 : loads[size_t(i)]) << c.name;
    }
  }
  host.bdef.oil_dirty_mode = 0;
}

}  // namespace
