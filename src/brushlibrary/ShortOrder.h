// The order in which the image operations list resource numbers: 16-bit values, larger first.
#pragma once

// True when the value at `a` is greater than the one at `b`.
inline bool short_gtr(const short* a, const short* b) { return *a > *b; }
