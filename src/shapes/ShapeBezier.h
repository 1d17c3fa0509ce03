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

// The output area (kBezMaxPoints points) and the count of the last flattening.
extern bez_point* bezarray;
extern short bezcount;

// Makes the output area and the subdivision stack (start-up): true when both exist or were made;
// when one cannot be made, the other is given back and the answer is false.
bool init_bez();
// Gives both back (at quit).
void term_bez();

// Flattens p0 (anchor), p1, p2 (wings), p3 (next anchor), each x then y, into bezarray until the
// midpoint of each span lies within `flatness` of its chord. A straight segment (p1 on p0 and
// p2 on p3) gives its two end points; any other is split at least once. Without the areas (no
// memory for them) nothing is produced: bezcount is 0.
void bezeval_t(int32_t const* p0, int32_t const* p1, int32_t const* p2, int32_t const* p3, int32_t flatness);
