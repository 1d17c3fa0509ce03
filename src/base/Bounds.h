// Bounds of integer points: the min corner then the max corner, edges
// included. The empty bounds have min above max on both axes, so that adding
// any point or bounds makes them that point or those bounds.
#pragma once

#include <cstdint>

struct Bounds {
  std::int32_t min_a = 0x7FFFFFFF;
  std::int32_t min_b = 0x7FFFFFFF;
  std::int32_t max_a = std::int32_t(0x80000001);
  std::int32_t max_b = std::int32_t(0x80000001);
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

struct BoundsPoint {
  std::int32_t a = 0;
  std::int32_t b = 0;
};

// `inner` lies inside `outer`, edges included.
bool bounds_within_bounds(const Bounds& inner, const Bounds& outer);
// The two do not overlap on one axis or the other.
bool bounds_outside_bounds(const Bounds& a, const Bounds& b);
bool point_within_bounds(const BoundsPoint& p, const Bounds& b);
void null_bounds(Bounds* b);
// `acc` grows to hold `a`.
void add_bounds_to_bounds(const Bounds& a, Bounds* acc);
void add_point_to_bounds(const BoundsPoint& p, Bounds* acc);
