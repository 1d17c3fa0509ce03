#pragma once
// Wet paint over pixels: how the Lumivane framework shows (and dries) digital watercolour.
//
// A wet word holds a coverage byte on top and the paint's red, green and blue below it (255 no
// paint); a word of 0 is no paint. The paint is a glaze: each channel's absorption is added to the
// pixel's through the colour-mix tables, weighted by the coverage (full from kFullCoverage up, so
// only the soft edges of a dab fade), and darkened by the fringe where the coverage is short of
// full: pigment gathers at the edges of a wash, and more the larger the fringe.
#include <cstdint>

namespace Lumivane {

constexpr int kFullCoverage = 32;

// Document pixels: the top byte (the selection) is kept, the colour glazed in place.
void applyWetPaint(uint32_t* pixels, const uint32_t* wet, long count, float fringe);

// Layer pixels in transparency coding (top byte: 0 opaque .. 255 empty; colour at full strength):
// the coverage makes the pixel that much more opaque, and the pixel's colour (white where it is
// empty) takes the paint's full glaze in the share the paint adds to its opacity.
void applyWetPaintLayer(uint32_t* pixels, const uint32_t* wet, long count, float fringe);

}  // namespace Lumivane
