// Soft shadows painted into a palette's offscreen pic buffer: a drop shadow around a rectangle and
// an inner shadow along a rectangle's top and left edges, both fading with a smooth cubic falloff.
// Coordinates are the palette's; pixel (0, 0) of the picture stands at the top left of `clip`.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

namespace palettes {

constexpr int kShadowKernelSize = 512;
// Falloff 4096 at the start of a band down to 0 at its far end.
constexpr long kShadowKernelOne = 4096;

// What the palette controls cast: the offset of a drop shadow, how many pixels a shadow fades
// over, and how dark it starts (16.16).
constexpr short kPaletteShadowOffset = 3;
constexpr short kPaletteShadowSoftness = 6;
constexpr long kPaletteShadowStrength = 0x8000;

// Makes the falloff table once; on allocation failure it stays missing (and is tried again later).
void compute_shadow_kernal_table();
// The table's 512 entries, or null while it is missing.
const std::uint16_t* arbshadow_kernal_table();

// The area a drop shadow covers: `r` moved by (dh, dv) and grown by width / 2 on every side.
void get_outside_shadow_rect(const Rect* r, short dh, short dv, short width, Rect* out);
// Darkens the drop shadow of `r` (moved by (dh, dv), fading over `width` pixels) into `pic`, only
// within `clip`; `invert` lightens instead. A width below 1 draws nothing.
void render_outside_shadow(const Rect* r, short dh, short dv, short width, long strength, char** pic,
                           const Rect* clip, bool invert);
// Darkens the inner top and left bands of `r`, `width` pixels deep, within `clip`.
void render_inside_shadow(const Rect* r, short width, long strength, char** pic, const Rect* clip,
                          bool invert);

}  // namespace palettes
