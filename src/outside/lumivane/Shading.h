#pragma once
// Impasto shading of composited runs in the Lumivane rendering layer (the model
// is described with CEmap).

#include <cstdint>

#include "outside/lumivane/Emap.h"

namespace Lumivane {

// Shades n colours in place from their composited depth row and the row above
// (depth_above may equal depth for the first row). Each pixel is shaded as far
// as its relief shows: the coverage byte of its depth word, 0 keeps the colour,
// 255 takes the shaded colour, values between blend the two. The colour's top
// byte is kept. The pixel left of depth[0] is not read: the first pixel takes
// the slope between itself and its right neighbour.
void apply_impasto(const CEmap* light, uint32_t* colour, const uint32_t* depth, const uint32_t* depth_above,
                   int n);

// The same for one picture's own run. For a layer (opaque false) fully
// transparent pixels are left as they are; transparency bytes are always kept.
void apply_impasto_alpha(const CEmap* light, uint32_t* colour, const uint32_t* depth,
                         const uint32_t* depth_above, int n, bool opaque);

}  // namespace Lumivane
