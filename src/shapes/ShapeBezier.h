// Flattening one cubic segment into points, in 16.16 integers only but for one distance test per
// subdivision. The output and the subdivision stack are fixed areas, so no walk allocates; the
// areas are shared, so a flattening is not re-entrant.
#pragma once

#include <cstdint>

// The most points one segment gives: the first, and two per leaf of a nine-frame subdivision.
constexpr int kBezMaxPoints = 1 + 2 * 256;

struct bez_point {
  int32_t x, y, t;  // t: the curve parameter, 0 to 1.0
};

extern bez_point bezarray[kBezMaxPoints];
extern short bezcount;

// Flattens p0 (anchor), p1, p2 (wings), p3 (next anchor), each x then y, into bezarray until the
// midpoint of each span lies within `flatness` of its chord. A straight segment (p1 on p0 and
// p2 on p3) gives its two end points; any other is split at least once.
void bezeval_t(int32_t const* p0, int32_t const* p1, int32_t const* p2, int32_t const* p3, int32_t flatness);
