// The platform tablet on the headless backend: samples taken from the event
// queue, hover, proximity changes, tool codes and a pen stroke read back as
// scaled packets.

#include <gtest/gtest.h>

#include "platform/backends/HeadlessBackend.h"
#include "platform/tablet/PlatformTablet.h"
#include "base/Clock.h"

namespace platform {
namespace {

// Drives a tablet object with made-up events put into the headless backend and checks what it
// hands back. Injected events land in the backend's queue, while the tablet's tap on that queue
// collects samples into a ring or, for moves with no button down, into a separate hover packet.
// The reading calls then drain the ring and the waiting drags, but leave the mouse-up for the
// caller. Proximity changes travel apart from samples and are fetched through a hook. Times come
// from a fake clock, so a stroke can be matched to its mouse-down by exact time and place.
constexpr std::uint16_t kPenDevice = 12;

// Entering and leaving carry the same identity, so a test can tell them apart by the flag alone.
// The vendor type and serial are the two halves of the tool id expected later: 0x0812 in the high
// 32 bits, 0xABCD in the low ones.
TabletProximity penProximity(bool entering) {
  TabletProximity prox;
  prox.vendorId = kWacomVendorId;
  prox.deviceId = kPenDevice;
  prox.vendorPointerType = 0x0812;
  prox.pointerSerial = 0xABCD;
  prox.pointerType = kPointerPen;
  prox.capabilities = kTabletHasPressure | kTabletHasTilt;
  prox.entering = entering;
  return prox;
}

// An event with no tablet point attached, which the tablet reports as a kMouse packet. The time is
// not set here, so tests that need it read it back from the queued event.
Event pointer(EventType type, int x, int y, std::uint16_t buttons) {
  Event e;
  e.type = type;
  e.where = {x, y};
  e.buttons = buttons;
  return e;
}

Event penEvent(EventType type, int x, int y, std::uint16_t buttons, std::uint16_t pressure,
               std::int16_t tiltX, std::int16_t tiltY) {
  Event e = pointer(type, x, y, buttons);
  TabletPoint point;
  point.deviceId = kPenDevice;
  point.pressure = pressure;
  point.tiltX = tiltX;
  point.tiltY = tiltY;
  // The fractions differ per axis, so swapped axes would show, and both are exact in binary: (10,
  // 20) becomes (10.25, 20.5) and compares equal without tolerance.
  point.subX = x + 0.25f;
  point.subY = y + 0.5f;
  point.hasSubPixel = true;
  point.buttons = buttons;
  e.tablet = point;
  return e;
}

class PlatformTabletTest : public ::testing::Test {
 protected:
  void SetUp() override { clock.advance(10000); }
  // Moves time on between injected events so that samples of one stroke do not share a time.
  void later() { clock.advance(100); }

  // Declaration order matters: the override refers to the clock and the tablet to the backend, and
  // members are destroyed in reverse, so the tablet goes while its backend still exists.
  FakeClock clock;
  ClockOverride clockScope{clock};
  HeadlessBackend backend{200, 100};
  TPlatformTablet tablet{backend};
};

TEST_F(PlatformTabletTest, APenStrokeReachesTheScaledPacketsAfterItsMouseDown) {
  backend.injectProximity(penProximity(true));
  backend.inject(pointer(EventType::MouseMoved, 5, 5, 0));  // the mouse before the stroke
  later();
  backend.inject(penEvent(EventType::MouseDown, 10, 20, kLeftButton, 4095, 7, 0));
  later();
  backend.inject(penEvent(EventType::MouseMoved, 11, 21, kLeftButton, 2048, 0, 7));
  later();
  backend.inject(penEvent(EventType::MouseUp, 12, 22, 0, 0, 63, 63));

  // The stroke starts from the queued mouse-down, as the stroke loop takes it.
  const std::optional<Event> down = backend.events().take(maskOf(EventType::MouseDown));
  ASSERT_TRUE(down);
  // Both time and place come from the event just taken; the reads below then begin at that sample,
  // and the earlier move at (5, 5) is not among them.
  ASSERT_TRUE(tablet.SyncOSMouseDown(long(down->when), down->where.x, down->where.y));

  // Pressure is a fraction of 4095, so 2048 gives 2048 / 4095. Bearing behaves as a fraction of a
  // turn: tilt (7, 0) gives 0, (0, 7) gives 63 / 256, near a quarter, and (63, 63) gives 31 / 256,
  // near an eighth.
  const struct {
    double x, y, pressure, tilt, bearing;
    bool buttonDown;
  } expected[] = {
      {10.25, 20.5, 1.0, 17 / 256.0, 0, true},
      {11.25, 21.5, 2048 / 4095.0, 17 / 256.0, 63 / 256.0, true},
      {12.25, 22.5, 0.0, 216 / 256.0, 31 / 256.0, false},
  };
  for (const auto& e : expected) {
    TKVScaledTabletPacket p;
    ASSERT_TRUE(tablet.ReadScaledPacket(p));
    EXPECT_EQ(p.fKind, TKVTabletPacket::kTablet);
    EXPECT_EQ(p.fButtonDown, e.buttonDown);
    EXPECT_DOUBLE_EQ(p.x, e.x);
    EXPECT_DOUBLE_EQ(p.y, e.y);
    EXPECT_DOUBLE_EQ(p.pressure, e.pressure);
    EXPECT_DOUBLE_EQ(p.tilt, e.tilt);
    EXPECT_DOUBLE_EQ(p.bearing, e.bearing);
    EXPECT_EQ(p.fCursorType, 1);
    EXPECT_EQ(p.fToolID, (std::uint64_t{0x0812} << 32) + 0xABCD);
  }
  EXPECT_TRUE(backend.events().peek(maskOf(EventType::MouseUp)));  // the stroke loop ends on it
}

TEST_F(PlatformTabletTest, NoMouseDownOfThatTimeOrPlaceMeansNoStroke) {
  backend.inject(pointer(EventType::MouseDown, 3, 4, kLeftButton));
  const Event* down = backend.events().peek(maskOf(EventType::MouseDown));
  ASSERT_NE(down, nullptr);
  EXPECT_FALSE(tablet.SyncOSMouseDown(long(down->when) + 1, 3, 4));
  EXPECT_FALSE(tablet.SyncOSMouseDown(long(down->when), 4, 4));
  // The exact match still succeeds after two misses, so a failed search must not discard the
  // samples it looked through.
  EXPECT_TRUE(tablet.SyncOSMouseDown(long(down->when), 3, 4));
}

TEST_F(PlatformTabletTest, SamplesOfAnotherDeviceThanTheOneInProximityAreDropped) {
  backend.injectProximity(penProximity(true));
  Event stray = penEvent(EventType::MouseDown, 1, 1, kLeftButton, 100, 0, 0);
  // Device 13 while 12 is in proximity: the sample is refused, yet the queue must keep the event
  // for the ordinary mouse handling.
  stray.tablet->deviceId = kPenDevice + 1;
  backend.inject(stray);
  EXPECT_TRUE(tablet.Ring().IsEmpty());
  EXPECT_EQ(backend.events().size(), 1u);  // the event itself goes on
}

TEST_F(PlatformTabletTest, HoverIsKeptApartAndReadAgainUntilReplaced) {
  TKVTabletPacket p;
  EXPECT_FALSE(tablet.ReadHoverPacket(p));
  backend.inject(pointer(EventType::MouseMoved, 30, 40, 0));
  EXPECT_TRUE(tablet.Ring().IsEmpty());
  // Two reads of the same hover packet show that reading does not use it up.
  for (int read = 0; read < 2; ++read) {
    ASSERT_TRUE(tablet.ReadHoverPacket(p));
    EXPECT_EQ(p.fKind, TKVTabletPacket::kMouse);
    EXPECT_EQ(p.fX, 30);
    EXPECT_EQ(p.fY, 40);
    EXPECT_FALSE(p.fButtonDown);
  }
  backend.inject(pointer(EventType::MouseMoved, 31, 41, kLeftButton));  // a drag is no hover
  EXPECT_FALSE(tablet.Ring().IsEmpty());
  // The drag went to the ring, so the hover position stays at 30 and does not become 31.
  ASSERT_TRUE(tablet.ReadHoverPacket(p));
  EXPECT_EQ(p.fX, 30);
}

TEST_F(PlatformTabletTest, ReadingTakesAWaitingDragAndLeavesTheMouseUp) {
  backend.inject(pointer(EventType::MouseMoved, 1, 1, kLeftButton));
  backend.inject(pointer(EventType::MouseUp, 2, 2, 0));
  TKVTabletPacket p;
  ASSERT_TRUE(tablet.ReadPacket(p));
  EXPECT_EQ(p.fX, 1);
  EXPECT_TRUE(p.fButtonDown);
  // The read removed the drag from the event queue as well, which leaves one event. The mouse-up
  // has to remain, since a stroke loop ends on it.
  EXPECT_EQ(backend.events().size(), 1u);
  EXPECT_NE(backend.events().peek(maskOf(EventType::MouseUp)), nullptr);
}

TEST_F(PlatformTabletTest, AnEmptyBufferRepeatsTheLastPacketWithTheButtonsOfNow) {
  backend.inject(pointer(EventType::MouseDown, 7, 8, kLeftButton));
  TKVTabletPacket p;
  ASSERT_TRUE(tablet.ReadPacket(p));
  ASSERT_TRUE(p.fButtonDown);
  ASSERT_TRUE(tablet.ReadPacket(p));  // nothing new, the button still held
  EXPECT_EQ(p.fX, 7);
  EXPECT_TRUE(p.fButtonDown);

  // The button goes up without a sample of it (the tap stood aside).
  EventTap* tap = backend.events().setTap(nullptr);
  // With the tap removed the tablet gets no sample of this release, so the read below can learn of
  // it only from the present button state. The position still comes from the last packet.
  backend.inject(pointer(EventType::MouseUp, 7, 8, 0));
  backend.events().setTap(tap);
  ASSERT_TRUE(tablet.ReadPacket(p));
  EXPECT_EQ(p.fX, 7);
  EXPECT_FALSE(p.fButtonDown);
}

TEST_F(PlatformTabletTest, ProximityChangesAreHandedOverInOrder) {
  TabletProximity second = penProximity(false);
  TabletProximity ignored = penProximity(true);
  ignored.pointerId = 1;  // a second pointer on the tablet
  backend.injectProximity(penProximity(true));
  backend.injectProximity(ignored);
  backend.injectProximity(second);
  ASSERT_TRUE(tablet.HasNewProximityEvent());
  EXPECT_TRUE(tablet.IsWacom());

  // An activation change is the loop's own: the change stays pending.
  Event activate;
  activate.type = EventType::Activate;
  TKVTabletEventData data;
  // Filled with stale values first, to show that the hook resets the data even when it returns
  // false.
  data.state = 9;
  data.cursor_type = 1;
  EXPECT_FALSE(tablet.ProximityChangeHook(activate, data));
  EXPECT_EQ(data.state, TKVTabletEventData::kNoChange);
  EXPECT_EQ(data.cursor_type, 7);
  EXPECT_TRUE(tablet.HasNewProximityEvent());

  // A null event lets the hook hand over one pending change per call, oldest first: entered, then
  // left. The change of pointer 1 was not queued, so the third call finds nothing.
  const Event idle = backend.events().nullEvent();
  ASSERT_TRUE(tablet.ProximityChangeHook(idle, data));
  EXPECT_EQ(data.state, TKVTabletEventData::kEntered);
  EXPECT_EQ(data.cursor_type, 1);
  EXPECT_EQ(data.tool_id, (std::uint64_t{0x0812} << 32) + 0xABCD);
  ASSERT_TRUE(tablet.ProximityChangeHook(idle, data));
  EXPECT_EQ(data.state, TKVTabletEventData::kLeft);
  EXPECT_EQ(data.tool_id, 0u);
  EXPECT_FALSE(tablet.ProximityChangeHook(idle, data));
  EXPECT_FALSE(tablet.HasNewProximityEvent());
}

TEST(PlatformTabletToolCodes, FollowTheVendorTypeOfAWacomAndThePointerTypeOtherwise) {
  // A Wacom is judged by vendor type first: 0xF0F6 & 0x0F06 is 0x0006, hence code 3. The eraser
  // end turns 5 into 6 and 1 into 2. With vendor type 0, or another maker's tablet, the pointer
  // type decides, and an unknown one gives 7.
  const struct {
    bool wacom;
    std::uint8_t pointerType;
    std::uint16_t vendorType;
    std::uint8_t code;
  } cases[] = {
      {false, kPointerCursor, 0, 3},
      {false, kPointerPen, 0x0006, 1},
      {false, kPointerEraser, 0, 2},
      {false, kPointerUnknown, 0, 7},
      {false, 9, 0, 7},
      {true, kPointerPen, 0x0006, 3},
      {true, kPointerPen, 0x0004, 4},
      {true, kPointerPen, 0x0902, 5},
      {true, kPointerEraser, 0x0902, 6},
      {true, kPointerPen, 0x0812, 1},
      {true, kPointerEraser, 0x0812, 2},
      {true, kPointerCursor, 0, 3},
      {true, kPointerPen, 0xF0F6, 3},  // only the bits 0x0F06 tell the class
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TPlatformTablet::CursorType(c.wacom, c.pointerType, c.vendorType), c.code)
        << c.wacom << " " << int(c.pointerType) << " " << std::hex << c.vendorType;
  }
}

TEST(PlatformTabletLife, MadeByTheFactoryAndTappingOnlyWhileItLives) {
  HeadlessBackend backend(10, 10);
  TPlatformTablet::InstallFactory(&backend);
  TKVTablet* made = TKVTablet::Create(0, 0);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(TPlatformTablet::IsTabletInstalled());
  EXPECT_TRUE(made->HasTablet());
  EXPECT_EQ(made->GetPressureLevels(), 4096);
  EXPECT_NE(backend.events().tap(), nullptr);
  // The caller owns what the factory made. Deleting it must also take its tap off the queue, or
  // the backend would go on calling a dead object.
  delete made;
  EXPECT_FALSE(TPlatformTablet::IsTabletInstalled());
  EXPECT_EQ(backend.events().tap(), nullptr);
  // The factory is shared by the whole program and holds a pointer to this test's local backend,
  // so it has to be cleared before the backend goes out of scope.
  TPlatformTablet::InstallFactory(nullptr);
  EXPECT_EQ(TKVTablet::Create(0, 0), nullptr);
}

}  // namespace
}  // namespace platform
