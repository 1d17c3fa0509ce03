// Points that say which coordinate space they are in: DocPoint in the picture,
// WinPoint in a window or on the screen. Both are whole pixels, 32 bits each way,
// and convert to and from QuickDraw's 16-bit point (which wraps, unchecked).
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

template <typename Tag>
struct TaggedPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;

  TaggedPoint() = default;
  constexpr TaggedPoint(std::int32_t x, std::int32_t y) : x(x), y(y) {}
  constexpr explicit TaggedPoint(Point p) : x(p.h), y(p.v) {}
  TaggedPoint& operator=(Point p) {
    x = p.h;
    y = p.v;
    return *this;
  }
  constexpr operator Point() const {
    return Point{std::int16_t(std::uint16_t(y)), std::int16_t(std::uint16_t(x))};
  }
  bool operator==(TaggedPoint const&) const = default;
};

struct DocPointTag {};
struct WinPointTag {};

struct DocPoint : TaggedPoint<DocPointTag> {
  using TaggedPoint::TaggedPoint;
  using TaggedPoint::operator=;
  // The point in 16.16 document coordinates: out[0] horizontal, out[1] vertical.
  void convert2fixed(long* out) const {
    out[0] = long(x) * 65536;
    out[1] = long(y) * 65536;
  }
};

struct WinPoint : TaggedPoint<WinPointTag> {
  using TaggedPoint::TaggedPoint;
  using TaggedPoint::operator=;
};
