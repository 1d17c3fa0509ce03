#include "kvcore/KVTablet.h"

#include <utility>

namespace {

TKVTablet::Factory& factory() {
  static TKVTablet::Factory installed = nullptr;
  return installed;
}

// Limits a ratio to at most 1 (negative values stay).
double atMostOne(double v) { return v > 1.0 ? 1.0 : v; }

}  // namespace

TKVTablet* TKVTablet::Create(long, long) {
  Factory make = factory();
  return make ? make() : nullptr;
}

TKVTablet::Factory TKVTablet::SetFactory(Factory replacement) {
  return std::exchange(factory(), replacement);
}

TKVTablet::TKVTablet() { BuildTables(); }

bool TKVTablet::ReadScaledPacket(TKVScaledTabletPacket& p) {
  if (!ReadPacket(p)) return false;
  ScalePacket(p);
  return true;
}

bool TKVTablet::ReadScaledHoverPacket(TKVScaledTabletPacket& p) {
  if (!ReadHoverPacket(p)) return false;
  ScalePacket(p);
  return true;
}

void TKVTablet::ScalePacket(TKVScaledTabletPacket& p) {
  if (p.fKind == TKVTabletPacket::kMouse) {
    p.x = p.fX;
    p.y = p.fY;
    p.pressure = 1.0;
    p.z = p.wheel = p.tilt = p.bearing = p.rotation = 0;
    return;
  }
  p.x = p.fHasSubPixel ? p.fSubX : p.fX;
  p.y = p.fHasSubPixel ? p.fSubY : p.fY;
  p.z = p.fHasZ ? p.fZ : 0;
  p.pressure = p.fHasPressure ? atMostOne(p.fPressure / 4095.0) : 1.0;
  p.wheel = p.fHasWheel ? atMostOne(p.fWheel / 4095.0) : 1.0;
  if (p.fHasTilt) {
    ConvertTiltBearing(p);
  } else {
    p.tilt = p.bearing = 0;
  }
  p.rotation = p.fHasRotation ? atMostOne(p.fRotation / 23040.0) : 0;
}
