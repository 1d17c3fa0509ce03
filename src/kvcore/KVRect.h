#pragma once
// The library's integer rectangle. Its right and bottom edges lie outside it.

#include <cstdint>
#include <limits>

#include "kvcore/KVPoint.h"

struct TKVRect {
  TKVRect() = default;  // fields left unset
  constexpr TKVRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
      : left(left), top(top), right(right), bottom(bottom) {}

  // The difference of two 32-bit edges can need 33 bits (kBiggest), so
  // width and height come in 64 bits rather than overflowing.
  std::int64_t GetWidth() const { return std::int64_t(right) - left; }
  std::int64_t GetHeight() const { return std::int64_t(bottom) - top; }

  // Edges wrap as 32-bit integers.
  void Offset(std::int32_t dx, std::int32_t dy);

  bool PtInside(TKVPoint const& p) const { return top <= p.y && p.y < bottom && left <= p.x && p.x < right; }

  bool operator==(TKVRect const&) const = default;

  std::int32_t left;
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;

  static TKVRect const kZero;
  static TKVRect const kEmpty;
  static TKVRect const kInvalid;  // inverted: contains no point
  static TKVRect const kBiggest;
};

// Constant-initialised, so other static objects may use them safely.
inline constexpr TKVRect TKVRect::kZero{0, 0, 0, 0};
inline constexpr TKVRect TKVRect::kEmpty{0, 0, 0, 0};
inline constexpr TKVRect TKVRect::kInvalid{
    std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(),
    std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};
inline constexpr TKVRect TKVRect::kBiggest{
    std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min(),
    std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()};
