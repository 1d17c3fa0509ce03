#pragma once
// How a pen's input device maps onto the tablet's records, free of any
// window system: which valuators carry which axis (by their labels), how a
// valuator's range scales onto the record's, and who the pointer is (pen or
// eraser, serial number, vendor) from the device's name and properties.

#include "base/TabletRecords.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

enum class PenAxis : std::uint8_t { Pressure, TiltX, TiltY, Wheel };

struct PenAxisDef {
  PenAxis axis;
  const char* label;  // the valuator's label atom
  int outMin;         // the record's range
  int outMax;
  std::uint32_t capability;
};

constexpr PenAxisDef kPenAxes[] = {
    {PenAxis::Pressure, "Abs Pressure", 0, 4095, kTabletHasPressure},
    {PenAxis::TiltX, "Abs Tilt X", -64, 63, kTabletHasTilt},
    {PenAxis::TiltY, "Abs Tilt Y", -64, 63, kTabletHasTilt},
    {PenAxis::Wheel, "Abs Wheel", -4096, 4095, kTabletHasWheel},
};
constexpr std::size_t kPenAxisCount = std::size(kPenAxes);

// The axis a valuator label names, if any.
std::optional<PenAxis> penAxisForLabel(std::string_view label);

// One valuator of the device: its number in events and its range.
struct PenValuator {
  int number = -1;  // -1: the device has no such valuator
  double min = 0;
  double max = 0;
};

// A device is a pen when it has a pressure valuator.
struct PenDeviceAxes {
  std::array<PenValuator, kPenAxisCount> axes{};
  PenValuator& operator[](PenAxis a) { return axes[static_cast<std::size_t>(a)]; }
  const PenValuator& operator[](PenAxis a) const { return axes[static_cast<std::size_t>(a)]; }
  bool isPen() const { return (*this)[PenAxis::Pressure].number >= 0; }
  // The record's capability bits for the axes present.
  std::uint32_t capabilities() const;
};

// Scales `value` from [min, max] onto [outMin, outMax], halves rounded up, held inside;
// a device with an empty range gives outMin.
int scaleValuator(double value, double min, double max, int outMin, int outMax);

// The axes' last scaled values: valuators that an event leaves out keep theirs.
struct PenAxisValues {
  std::array<int, kPenAxisCount> value{};
};

// Fills the record's axes from an event's valuators (by number; empty ones
// were not sent) and the device's last values, which it updates.
void applyValuators(const PenDeviceAxes& device, std::span<const std::optional<double>> byNumber,
                    PenAxisValues& last, TabletPoint& point);

// Who the pointer of a pen device is.
struct PenIdentity {
  std::uint8_t pointerType = kPointerPen;
  std::uint32_t serial = 0;
  std::uint16_t vendorPointerType = 0;
  std::uint16_t vendorId = 0;
};

// From the device name, the name of its "Wacom Tool Type" atom (empty when
// absent), its "Wacom Serial IDs" and its "Device Product ID" (vendor, product).
PenIdentity penIdentity(std::string_view deviceName, std::string_view toolType,
                        std::span<const long> serialIds, std::span<const long> productIds);

}  // namespace platform
