// Per-channel blend arithmetic that the layer combine procedures and the scan
// compositing share. Channels are 0..255; products of two channels are divided
// by 255 exactly and rounded, so white stays white and black stays black.
#pragma once

#include <cstdint>

// round(x / 255) for 0 <= x <= 65535.
[[gnu::always_inline]] inline int div255(int x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

[[gnu::always_inline]] inline int multiply_channel(int d, int s) { return div255(d * s); }

// Hard light of top over base: multiply below the middle, screen above it.
// Overlay is the same with the two roles swapped (decided by the destination).
[[gnu::always_inline]] inline int hard_light_channel(int base, int top) {
  return top > 127 ? 255 - div255((255 - base) * (510 - 2 * top)) : div255(2 * base * top);
}

[[gnu::always_inline]] inline int screen_channel(int d, int s) { return 255 - div255((255 - d) * (255 - s)); }

// Soft light decided by the source: a quarter of the way toward white above the
// middle, toward black below it, less near the ends; over 510 rounded.
[[gnu::always_inline]] inline int soft_light_channel(int d, int s) {
  return s > 127 ? d + ((s - 128) * (255 - d) + 255) / 510 : d - (d * (128 - s) + 255) / 510;
}
