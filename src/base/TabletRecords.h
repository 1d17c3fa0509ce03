#pragma once
// What a pen tablet reports beside the pointer position, in the units the
// program's tablet keeps: pressure 0..4095, tilt -64..63 on each axis.

#include <cstdint>

namespace platform {

// Capability bits of a proximity record: which values the pointer's samples carry.
enum TabletCapability : std::uint32_t {
  kTabletHasZ = 0x200,
  kTabletHasPressure = 0x400,
  kTabletHasWheel = 0x800,
  kTabletHasTilt = 0x1000,  // tilt and barrel rotation
};

// Pointer types of a proximity record.
enum TabletPointerType : std::uint8_t {
  kPointerUnknown = 0,
  kPointerPen = 1,
  kPointerCursor = 2,  // a puck
  kPointerEraser = 3,
};

constexpr std::uint16_t kWacomVendorId = 1386;

// A pointer entering or leaving the tablet's range.
struct TabletProximity {
  std::uint16_t vendorId = 0;
  std::uint16_t tabletId = 0;
  std::uint16_t pointerId = 0;  // 0 the first pointer; samples of others are not taken
  std::uint16_t deviceId = 0;   // matches the deviceId of the pointer's samples
  std::uint16_t systemTabletId = 0;
  std::uint16_t vendorPointerType = 0;
  std::uint32_t pointerSerial = 0;
  std::uint64_t uniqueId = 0;
  std::uint32_t capabilities = 0;  // TabletCapability bits
  std::uint8_t pointerType = kPointerUnknown;
  bool entering = false;
};

// The tablet's part of one pointer sample.
struct TabletPoint {
  std::int32_t z = 0;
  std::uint16_t buttons = 0;
  std::uint16_t pressure = 0;  // 0 .. 4095
  std::int16_t tiltX = 0;      // -64 .. 63
  std::int16_t tiltY = 0;
  std::uint16_t rotation = 0;           // 1/64 degree
  std::int16_t tangentialPressure = 0;  // -4096 .. 4095
  std::uint16_t deviceId = 0;
  float subX = 0;  // the position in screen pixels with its fractions
  float subY = 0;
  bool hasSubPixel = false;
};

}  // namespace platform
