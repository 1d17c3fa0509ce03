/*
 * A pair of 32-bit coordinates compared by value; one made without arguments must be assigned
 * before it is read.
 */
#pragma once
// The library's integer point.

#include <cstdint>

struct TKVPoint {
  TKVPoint() = default;  // fields left unset
  constexpr TKVPoint(std::int32_t x, std::int32_t y) : x(x), y(y) {}
  constexpr TKVPoint(TKVPoint const&) = default;
  constexpr TKVPoint& operator=(TKVPoint const&) = default;

  bool operator==(TKVPoint const&) const = default;

  std::int32_t x;
  std::int32_t y;
};
