// The bevel dialog's cross-section of the bevel: the height of the surface from outside the layer
// (left) across the bevel's width to its plateau (right), in a box with a 10-pixel margin.
#pragma once

#include <cstdint>
#include <vector>

namespace BurnAndTear {

// At most this many samples: a box wider than 170 pixels shows its plateau beyond them.
constexpr int kProfileSamples = 150;

// The profile's heights for a box `width` pixels wide (a sample per pixel of the bevel's width,
// smoothed as the rendering smooths it), from a native record; the trigonometry tables must be
// built.
std::vector<float> profile_samples(const char* record, int width);
// The box's pixels (0x00RRGGBB): white above the profile; below it the bevel colour over the
// outside portion, black over the rest, grey beyond both ends.
void profile_draw(const char* record, int width, int height, std::vector<uint32_t>& pixels);

}  // namespace BurnAndTear
