// Scaling of tablet packets and the conversion of raw tilt into magnitude and bearing.

#include <gtest/gtest.h>

#include <optional>

#include "kvcore/KVTablet.h"

namespace {

// A tablet that hands out one prepared packet.
class OnePacketTablet final : public TKVTablet {
 public:
  // One slot for each read call. Each holds a raw packet until it is taken, and a test fills it
  // right before the read.
  std::optional<TKVTabletPacket> next;
  std::optional<TKVTabletPacket> hover;

  bool SyncOSMouseDown(long, long, long) override { return false; }
  bool ReadPacket(TKVTabletPacket& packet) override { return take(next, packet); }
  bool ReadHoverPacket(TKVTabletPacket& packet) override { return take(hover, packet); }

 private:
  // Emptying the slot makes a second read return false, and an empty slot leaves the caller's
  // packet untouched.
  static bool take(std::optional<TKVTabletPacket>& from, TKVTabletPacket& packet) {
    if (!from) return false;
    packet = *from;
    from.reset();
    return true;
  }
};

// The magnitude byte of a tilt of `steps` whole steps, as the tables define it:
// radians times 12 x 255 / (5 pi), truncated (the factor is not exact in doubles,
// so 75 degrees comes out just under 255).
int magnitudeByte(double steps) {
  const double radians = steps * 3.14159265358979323846 / 36;
  // Comes to 17 per step of 5 degrees: one step gives 17, and nine steps each way, a length of
  // 12.73, give 216.
  return static_cast<int>(radians * 12 * 255 / 15.707963267948966);
}

TKVScaledTabletPacket tiltPacket(int tx, int ty) {
  TKVScaledTabletPacket p;
  p.fKind = TKVTabletPacket::kTablet;
  p.fHasTilt = true;
  p.fTiltX = tx;
  p.fTiltY = ty;
  return p;
}

// Raw tilt going in, and the expected results as table bytes over 256. A tolerance of 0 asks for
// an exact match, which works at whole steps because nothing is interpolated there.
struct TiltCase {
  int tx, ty;
  double tilt, bearing, tolerance;
};

TEST(TabletTilt, RawTiltConvertsToMagnitudeAndBearing) {
  // Worked by hand from 5 degrees per 7 raw units, 255 at 75 degrees, bytes truncated.
  const TiltCase cases[] = {
      {0, 0, 0.0, 0.0, 0},
      {7, 0, 17 / 256.0, 0.0, 0},            // one step across
      {0, 7, 17 / 256.0, 63 / 256.0, 0},     // one step along: a quarter turn
      {63, 63, 216 / 256.0, 31 / 256.0, 0},  // nine steps each way: 45 degrees
      {7, -1, 0.0703128, 0.9815834, 5e-8},   // bearing wraps from 223/256 to a full turn
      {-7, 0, 17 / 256.0, 127 / 256.0, 0},   // half a turn
  };
  OnePacketTablet tablet;
  for (const TiltCase& c : cases) {
    TKVScaledTabletPacket p = tiltPacket(c.tx, c.ty);
    // Works in place from fTiltX and fTiltY. For 7, -1 the second value lies 6/7 of the way from
    // step -1 to step 0, so the magnitude goes from 24 towards 17 and reaches 18, or about 0.0703
    // of 256. The bearing goes from 223 up to 256, not down to 0, and reaches about 251.3.
    tablet.ConvertTiltBearing(p);
    EXPECT_NEAR(p.tilt, c.tilt, c.tolerance) << c.tx << ", " << c.ty;
    EXPECT_NEAR(p.bearing, c.bearing, c.tolerance) << c.tx << ", " << c.ty;
  }
}

TEST(TabletTilt, RawTiltBeyondTheTablesCountsAsTheirEdge) {
  OnePacketTablet tablet;
  // -100 is step -15 and 5/7 of the way to step -14: bearing 127/256 on both.
  const int m15 = magnitudeByte(15), m14 = magnitudeByte(14);
  // The fraction 5/7 is held in 16 bits as 46811 of 65536. Dividing by 16777216, which is 256
  // times 65536, removes that scale and the byte scale together.
  const double edgeTilt = (m15 * 65536 + (m14 - m15) * 46811) / 16777216.0;
  // The last value is the smallest int, written as a subtraction because 2147483648 does not fit
  // in an int. Negating it or stepping below it would overflow, so it has to be limited first.
  for (int raw : {-100, -101, -128, -1000, -2147483647 - 1}) {
    TKVScaledTabletPacket p = tiltPacket(raw, 0);
    tablet.ConvertTiltBearing(p);
    EXPECT_NEAR(p.tilt, edgeTilt, 1e-6) << raw;
    EXPECT_DOUBLE_EQ(p.bearing, 127 / 256.0) << raw;
  }
  // The upper edge is raw 100, so this result serves as the reference for the larger values below.
  TKVScaledTabletPacket edge = tiltPacket(0, 100);
  tablet.ConvertTiltBearing(edge);
  for (int raw : {101, 127, 255, 100000}) {
    TKVScaledTabletPacket p = tiltPacket(0, raw);
    tablet.ConvertTiltBearing(p);
    EXPECT_DOUBLE_EQ(p.tilt, edge.tilt) << raw;
    EXPECT_DOUBLE_EQ(p.bearing, edge.bearing) << raw;
  }
}

// The first argument is the step along and the second the step across. An entry packs the
// magnitude in the high byte and the bearing in the low one: 24 * 256 + 223 is 6367 for one step
// back and one across.
TEST(TabletTilt, TableHoldsMagnitudeAndBearingAtWholeSteps) {
  OnePacketTablet tablet;
  EXPECT_EQ(tablet.TiltEntry(0, 0), 0);
  EXPECT_EQ(tablet.TiltEntry(0, 15), magnitudeByte(15) * 256 + 0);   // 75 degrees across
  EXPECT_EQ(tablet.TiltEntry(15, 0), magnitudeByte(15) * 256 + 63);  // a quarter turn: 255/4
  EXPECT_EQ(tablet.TiltEntry(-1, 1), 24 * 256 + 223);                // 7 pi / 4, sqrt(2) x 17
}

TEST(TabletScaling, MouseAndTabletPacketsScaleIntoFixedRanges) {
  struct Case {
    const char* what;
    TKVTabletPacket raw;
    double x, y, z, pressure, wheel, rotation;
  };
  // Builds a pen packet at 10, 20 and lets the row switch on just the readings it is about, so the
  // other columns show the defaults: full pressure, wheel 1 and no rotation. A mouse packet gets
  // wheel 0 instead.
  auto tabletPacket = [](auto&& edit) {
    TKVTabletPacket p;
    p.fKind = TKVTabletPacket::kTablet;
    p.fX = 10;
    p.fY = 20;
    edit(p);
    return p;
  };
  TKVTabletPacket mouse;
  mouse.fKind = TKVTabletPacket::kMouse;
  mouse.fX = 10;
  mouse.fY = 20;
  mouse.fPressure = 7;  // a mouse ignores everything but its position
  mouse.fHasPressure = mouse.fHasWheel = mouse.fHasRotation = mouse.fHasSubPixel = true;
  mouse.fSubX = 99.5f;
  mouse.fWheel = 100;
  mouse.fRotation = 100;
  const Case cases[] = {
      {"mouse", mouse, 10, 20, 0, 1.0, 0.0, 0.0},
      {"bare pen", tabletPacket([](auto&) {}), 10, 20, 0, 1.0, 1.0, 0.0},
      {"sub-pixel", tabletPacket([](auto& p) { p.fHasSubPixel = true, p.fSubX = 10.25f, p.fSubY = 19.75f; }),
       10.25, 19.75, 0, 1.0, 1.0, 0.0},
      {"height", tabletPacket([](auto& p) { p.fHasZ = true, p.fZ = -42; }), 10, 20, -42, 1.0, 1.0, 0.0},
      {"full pressure", tabletPacket([](auto& p) { p.fHasPressure = true, p.fPressure = 4095; }), 10, 20, 0,
       1.0, 1.0, 0.0},
      {"half pressure", tabletPacket([](auto& p) { p.fHasPressure = true, p.fPressure = 2048; }), 10, 20, 0,
       2048 / 4095.0, 1.0, 0.0},
      {"too much pressure", tabletPacket([](auto& p) { p.fHasPressure = true, p.fPressure = 9000; }), 10, 20,
       0, 1.0, 1.0, 0.0},
      {"wheel back", tabletPacket([](auto& p) { p.fHasWheel = true, p.fWheel = -4096; }), 10, 20, 0, 1.0,
       -4096 / 4095.0, 0.0},
      {"wheel beyond", tabletPacket([](auto& p) { p.fHasWheel = true, p.fWheel = 5000; }), 10, 20, 0, 1.0,
       1.0, 0.0},
      {"half turn", tabletPacket([](auto& p) { p.fHasRotation = true, p.fRotation = 11520; }), 10, 20, 0, 1.0,
       1.0, 0.5},
      {"full turn", tabletPacket([](auto& p) { p.fHasRotation = true, p.fRotation = 23040; }), 10, 20, 0, 1.0,
       1.0, 1.0},
      {"beyond a turn", tabletPacket([](auto& p) { p.fHasRotation = true, p.fRotation = 30000; }), 10, 20, 0,
       1.0, 1.0, 1.0},
  };
  // Pressure and wheel are divided by 4095 and rotation by 23040, with values above that giving 1.
  // A pressure of 9000 thus reads as 1, and a rotation of 11520 as half a turn. The wheel's -4096
  // is expected just below -1.
  OnePacketTablet tablet;
  for (const Case& c : cases) {
    tablet.next = c.raw;
    TKVScaledTabletPacket p;
    // The rows carry no tilt, so the read itself has to put both fields back to 0.
    p.tilt = p.bearing = 0.5;  // left over from an earlier packet
    ASSERT_TRUE(tablet.ReadScaledPacket(p)) << c.what;
    EXPECT_DOUBLE_EQ(p.x, c.x) << c.what;
    EXPECT_DOUBLE_EQ(p.y, c.y) << c.what;
    EXPECT_DOUBLE_EQ(p.z, c.z) << c.what;
    EXPECT_DOUBLE_EQ(p.pressure, c.pressure) << c.what;
    EXPECT_DOUBLE_EQ(p.wheel, c.wheel) << c.what;
    EXPECT_DOUBLE_EQ(p.rotation, c.rotation) << c.what;
    EXPECT_EQ(p.tilt, 0.0) << c.what;
    EXPECT_EQ(p.bearing, 0.0) << c.what;
  }
}

TEST(TabletScaling, TiltOfAPenPacketGoesThroughTheTables) {
  OnePacketTablet tablet;
  // The slot holds a plain raw packet, so tilt and bearing have to be worked out during the read.
  // Seven raw units along make one whole step: magnitude 17, bearing 63.
  tablet.hover = tiltPacket(0, 7);
  TKVScaledTabletPacket p;
  ASSERT_TRUE(tablet.ReadScaledHoverPacket(p));
  EXPECT_DOUBLE_EQ(p.tilt, 17 / 256.0);
  EXPECT_DOUBLE_EQ(p.bearing, 63 / 256.0);
}

TEST(TabletScaling, NothingToReadLeavesThePacketAsItWas) {
  OnePacketTablet tablet;
  TKVScaledTabletPacket p;
  p.fX = 5;
  p.pressure = 0.25;
  EXPECT_FALSE(tablet.ReadScaledPacket(p));
  EXPECT_FALSE(tablet.ReadScaledHoverPacket(p));
  EXPECT_EQ(p.fX, 5);
  EXPECT_EQ(p.pressure, 0.25);
  // OnePacketTablet overrides neither of these, so the answers are the base class defaults.
  EXPECT_FALSE(tablet.HasTablet());
  EXPECT_EQ(tablet.GetPressureLevels(), 0);
}

TEST(TabletCreate, MakesThePlatformTabletThroughItsFactory) {
  // The factory is shared state, so the old one is kept and put back on the last line. The check
  // on made is an EXPECT because an ASSERT would leave the test early and skip that step.
  TKVTablet::Factory previous = TKVTablet::SetFactory(nullptr);
  EXPECT_EQ(TKVTablet::Create(0, 0), nullptr);
  TKVTablet::SetFactory([]() -> TKVTablet* { return new OnePacketTablet; });
  TKVTablet* made = TKVTablet::Create(0, 0);
  EXPECT_NE(made, nullptr);
  // The caller owns what Create returns; deleting a null pointer does nothing, so this also holds
  // after a failed check.
  delete made;
  TKVTablet::SetFactory(previous);
}

}  // namespace
