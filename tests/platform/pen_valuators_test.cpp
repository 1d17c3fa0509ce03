// From a pen device's valuators and properties to the tablet's records.

#include <gtest/gtest.h>

#include <vector>

#include "platform/tablet/PenValuators.h"

namespace platform {
namespace {

// Labels must match whole and exactly, case and spaces included, since the label alone decides
// which valuator feeds which axis.
TEST(PenValuators, LabelsNameTheAxes) {
  EXPECT_EQ(penAxisForLabel("Abs Pressure"), PenAxis::Pressure);
  EXPECT_EQ(penAxisForLabel("Abs Tilt X"), PenAxis::TiltX);
  EXPECT_EQ(penAxisForLabel("Abs Tilt Y"), PenAxis::TiltY);
  EXPECT_EQ(penAxisForLabel("Abs Wheel"), PenAxis::Wheel);
  // The first two are position axes, which give no pen axis; the others miss a known label by
  // case, by being empty, or by one trailing space.
  for (const char* other : {"Abs X", "Rel X", "abs pressure", "", "Abs Pressure "}) {
    EXPECT_EQ(penAxisForLabel(other), std::nullopt) << other;
  }
}

// A value's share of the device range is carried onto the output range, and halves round towards
// the higher number, not away from zero. So 2047.5 gives 2048 but -0.5 gives 0, where std::lround
// would give -1 and leave an upright pen slightly tilted.
TEST(PenValuators, ValuesScaleFromTheDeviceRangeOntoTheRecords) {
  const struct {
    double value, min, max;
    int outMin, outMax, expected;
  } cases[] = {
      {0, 0, 65535, 0, 4095, 0},           // pressure of a 16-bit pen
      {65535, 0, 65535, 0, 4095, 4095},    //
      {32767.5, 0, 65535, 0, 4095, 2048},  // the middle: 2047.5 rounds up
      {1023, 0, 2047, 0, 4095, 2046},      // 1023/2047 x 4095 = 2046.0
      {-64, -64, 63, -64, 63, -64},        // tilt already in the record's units
      {63, -64, 63, -64, 63, 63},          //
      {0, -90, 90, -64, 63, 0},            // tilt in degrees: upright, -0.5 rounds up to 0
      {90, -90, 90, -64, 63, 63},          //
      {-45, -90, 90, -64, 63, -32},        // -64 + 0.25 x 127 = -32.25
      {70000, 0, 65535, 0, 4095, 4095},    // beyond the range: held at its end
      {-5, 0, 65535, 0, 4095, 0},          //
      {100, 5, 5, 0, 4095, 0},             // an empty range gives the lowest value
      {0, -1023, 1023, -4096, 4095, 0},    // the wheel at rest: -0.5 rounds up to 0
      {1023, -1023, 1023, -4096, 4095, 4095},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scaleValuator(c.value, c.min, c.max, c.outMin, c.outMax), c.expected)
        << c.value << " in " << c.min << ".." << c.max;
  }
}

TEST(PenValuators, AnEventFillsTheAxesItCarriesAndKeepsTheOthers) {
  PenDeviceAxes pen;
  // Each axis holds the index of its valuator in an event, then the lowest and highest value the
  // device reports there.
  pen[PenAxis::Pressure] = {2, 0, 2047};
  pen[PenAxis::TiltX] = {3, -64, 63};
  pen[PenAxis::TiltY] = {4, -64, 63};
  ASSERT_TRUE(pen.isPen());
  EXPECT_EQ(pen.capabilities(), kTabletHasPressure | kTabletHasTilt);

  // Both objects go through the two events in turn; a fresh pair for the second would have no
  // earlier tilt to keep.
  PenAxisValues last;
  TabletPoint point;
  // Slots 0 and 1 belong to no axis set up here. Slot 2 is pressure at the top of 0..2047, so it
  // becomes 4095; slots 3 and 4 are tilts whose range already fits the record, so they pass
  // unchanged.
  std::vector<std::optional<double>> first = {100.0, 200.0, 2047.0, -10.0, 20.0};
  applyValuators(pen, first, last, point);
  EXPECT_EQ(point.pressure, 4095);
  EXPECT_EQ(point.tiltX, -10);
  EXPECT_EQ(point.tiltY, 20);
  EXPECT_EQ(point.tangentialPressure, 0);

  // A 0.0 that is present is a real reading and must replace 4095, unlike an empty slot. The tilt
  // indexes 3 and 4 lie past the end of these three values, which counts as not carried.
  std::vector<std::optional<double>> onlyPressure = {std::nullopt, std::nullopt,
                                                     0.0};  // shorter than the axes
  applyValuators(pen, onlyPressure, last, point);
  EXPECT_EQ(point.pressure, 0);
  EXPECT_EQ(point.tiltX, -10);
  EXPECT_EQ(point.tiltY, 20);
}

// Axes start out absent, and presence alone sets a capability, however narrow the range, as with
// pressure over 0..1 here.
TEST(PenValuators, CapabilitiesFollowTheValuatorsPresent) {
  PenDeviceAxes mouse;
  EXPECT_FALSE(mouse.isPen());
  EXPECT_EQ(mouse.capabilities(), 0u);
  PenDeviceAxes oneTilt;
  oneTilt[PenAxis::Pressure] = {2, 0, 1};
  oneTilt[PenAxis::TiltX] = {3, -64, 63};  // no tilt along: no tilt at all
  oneTilt[PenAxis::Wheel] = {5, 0, 1023};
  EXPECT_EQ(oneTilt.capabilities(), kTabletHasPressure | kTabletHasWheel);
}

// The serial number is read from index 3 of the serial ids and the vendor's pointer type from
// index 4, so a list of two leaves both 0. The vendor id is the first product id, and a negative
// one becomes 0. The name is searched for the kind of pointer when the tool type is empty.
TEST(PenValuators, IdentityFromToolTypeNameSerialAndVendor) {
  const std::vector<long> serials = {0xE2, 0, 0, 0x12345678, 0x0802};
  const std::vector<long> product = {1386, 0x0357};
  const struct {
    const char* name;
    const char* toolType;
    std::vector<long> serialIds, productIds;
    PenIdentity expected;
  } cases[] = {
      {"Wacom Intuos Pro M Pen stylus", "STYLUS", serials, product, {kPointerPen, 0x12345678, 0x0802, 1386}},
      {"Wacom Intuos Pro M Pen eraser",
       "ERASER",
       serials,
       product,
       {kPointerEraser, 0x12345678, 0x0802, 1386}},
      {"Wacom Intuos Pro M Pen cursor", "CURSOR", {}, product, {kPointerCursor, 0, 0, 1386}},
      {"Some Tablet Pen (0) Eraser", "", {}, {}, {kPointerEraser, 0, 0, 0}},          // the name tells
      {"Some Tablet Pen (0)", "", {1, 2}, {0x256C, 6}, {kPointerPen, 0, 0, 0x256C}},  // too few serial ids
      {"Other eraser-free pen", "STYLUS", {}, {}, {kPointerPen, 0, 0, 0}},            // the tool type wins
      {"Pen", "", {}, {-1, 3}, {kPointerPen, 0, 0, 0}},                               // no vendor
  };
  for (const auto& c : cases) {
    const PenIdentity id = penIdentity(c.name, c.toolType, c.serialIds, c.productIds);
    EXPECT_EQ(id.pointerType, c.expected.pointerType) << c.name;
    EXPECT_EQ(id.serial, c.expected.serial) << c.name;
    EXPECT_EQ(id.vendorPointerType, c.expected.vendorPointerType) << c.name;
    EXPECT_EQ(id.vendorId, c.expected.vendorId) << c.name;
  }
}

}  // namespace
}  // namespace platform
