#pragma once
// One pointer sample as the tablet buffers it until the stroke code reads it.

#include <cstdint>

namespace platform {

enum SpoolerFlag : std::uint16_t {
  kSampleFromTablet = 0x01,
  kSampleButtonDown = 0x02,
  kSampleHasPressure = 0x04,
  kSampleHasWheel = 0x08,
  kSampleHasTilt = 0x10,
  kSampleHasZ = 0x20,
  kSampleHasRotation = 0x40,
  kSampleHover = 0x80,  // moved with no button down
};

enum SpoolerSampleType : std::uint8_t { kSampleOther = 0, kSampleMouseDown = 1, kSampleMouseUp = 2 };

struct TSpoolerPoint {
  std::uint16_t fFlags = 0;  // SpoolerFlag bits
  std::uint8_t fPointerType = 0;
  std::uint16_t fButtons = 0;
  std::uint16_t fPressure = 0;
  std::int16_t fWheel = 0;
  std::int16_t fTiltX = 0;
  std::int16_t fTiltY = 0;
  std::uint16_t fRotation = 0;
  std::int32_t fX = 0;
  std::int32_t fY = 0;
  std::int32_t fZ = 0;
  float fSubX = 0;
  float fSubY = 0;
  std::uint16_t fVendorPointerType = 0;
  std::uint32_t fSerialNumber = 0;
  std::uint32_t fTime = 0;  // the event's time in ticks
  std::uint32_t fReceiveTicks = 0;
  bool fHasSubPixel = false;
  std::uint8_t fType = kSampleOther;  // SpoolerSampleType
};

}  // namespace platform
