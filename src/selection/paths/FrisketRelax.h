// Smoothing selection paths: each outline is resampled and every point averaged with its
// neighbours within the relax radius, then thinned where the result runs straight.
#pragma once

#include <cstdint>

class canvas;
struct frisket;

// 10 pixels in 16.16; nothing changes it.
constexpr int32_t relax_radius = 0x000A0000;

// Relaxes the outline and its children; a path without points stays. Without memory stop alert
// 11 and the outline keeps its points. Returns 0.
int relax_frisket(frisket* f);
// Relaxes the selected paths of the document (which must be current), draws the selection again
// and records it.
void relax_set(canvas* doc);
