#include "platform/tablet/PenValuators.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace platform {
namespace {

bool containsNoCase(std::string_view text, std::string_view word) {
  auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  return std::search(text.begin(), text.end(), word.begin(), word.end(),
                     [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

// "Wacom Serial IDs": tablet id, previous serial, previous tool id, the
// serial and the tool id of the pointer in proximity.
constexpr std::size_t kSerialOfToolInProximity = 3;
constexpr std::size_t kIdOfToolInProximity = 4;

}  // namespace

std::optional<PenAxis> penAxisForLabel(std::string_view label) {
  for (const PenAxisDef& def : kPenAxes) {
    if (label == def.label) return def.axis;
  }
  return std::nullopt;
}

std::uint32_t PenDeviceAxes::capabilities() const {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < kPenAxisCount; ++i) {
    if (axes[i].number >= 0) bits |= kPenAxes[i].capability;
  }
  // Tilt needs both of its axes.
  if ((*this)[PenAxis::TiltX].number < 0 || (*this)[PenAxis::TiltY].number < 0) bits &= ~kTabletHasTilt;
  return bits;
}

int scaleValuator(double value, double min, double max, int outMin, int outMax) {
  if (!(max > min) || !std::isfinite(value)) return outMin;
  const double t = std::clamp((value - min) / (max - min), 0.0, 1.0);
  // Halves round up, so that the middle of a symmetric range (an upright pen,
  // a wheel at rest) lands on 0 of the record's range, which has one more
  // value below 0 than above.
  return static_cast<int>(std::floor(outMin + t * (double(outMax) - outMin) + 0.5));
}

void applyValuators(const PenDeviceAxes& device, std::span<const std::optional<double>> byNumber,
                    PenAxisValues& last, TabletPoint& point) {
  for (std::size_t i = 0; i < kPenAxisCount; ++i) {
    const PenValuator& v = device.axes[i];
    if (v.number < 0) continue;
    const auto n = static_cast<std::size_t>(v.number);
    if (n < byNumber.size() && byNumber[n]) {
      last.value[i] = scaleValuator(*byNumber[n], v.min, v.max, kPenAxes[i].outMin, kPenAxes[i].outMax);
    }
  }
  auto value = [&](PenAxis a) { return last.value[static_cast<std::size_t>(a)]; };
  point.pressure = static_cast<std::uint16_t>(value(PenAxis::Pressure));
  point.tiltX = static_cast<std::int16_t>(value(PenAxis::TiltX));
  point.tiltY = static_cast<std::int16_t>(value(PenAxis::TiltY));
  point.tangentialPressure = static_cast<std::int16_t>(value(PenAxis::Wheel));
}

PenIdentity penIdentity(std::string_view deviceName, std::string_view toolType,
                        std::span<const long> serialIds, std::span<const long> productIds) {
  PenIdentity id;
  if (containsNoCase(toolType, "eraser") || (toolType.empty() && containsNoCase(deviceName, "eraser"))) {
    id.pointerType = kPointerEraser;
  } else if (containsNoCase(toolType, "cursor")) {
    id.pointerType = kPointerCursor;
  }
  if (serialIds.size() > kIdOfToolInProximity) {
    id.serial = static_cast<std::uint32_t>(serialIds[kSerialOfToolInProximity]);
    id.vendorPointerType = static_cast<std::uint16_t>(serialIds[kIdOfToolInProximity]);
  }
  if (!productIds.empty() && productIds[0] > 0 && productIds[0] <= 0xFFFF) {
    id.vendorId = static_cast<std::uint16_t>(productIds[0]);
  }
  return id;
}

}  // namespace platform
