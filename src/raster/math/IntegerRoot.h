// The integer square root of the art materials and the movie code: one table estimate and one
// Newton step, nearest rather than lower for small values.
#pragma once

#include <cstdint>

// 0 for `n` of 0 or less; valid up to 1 073 725 438, past which the result leaves 16 bits.
short isqrt(int32_t n);
