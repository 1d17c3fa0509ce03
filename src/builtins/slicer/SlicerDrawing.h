// The image slicer's lines drawn into its layer's result picture through the picture suite: the
// cleared layer, each cut line dashed (light on its own row or column, dark on the one before),
// the inside of each group filled white.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class picture;
struct PictureSuite;

namespace ImageSlicer {

class InstanceData;

constexpr uint32_t kClearedPixel = 0xFF000000;
constexpr uint32_t kLinePixel = 0x00FFFFFF;
constexpr uint32_t kLineShadowPixel = 0x00000000;
constexpr uint32_t kDashGapPixel = 0xADADADAD;
constexpr uint32_t kGroupPixel = 0xFFFFFFFF;

// Whether coordinate p of a dashed line is a gap: the two past every multiple of 5.
constexpr bool dash_gap(int p) { return p % 5 == 1 || p % 5 == 2; }

// Redraws every line within `rect` of `result` (layer coordinates); 'MEM!' without drawing when
// the row buffer cannot be had, else 0.
int32_t FillFloater(PictureSuite const& pictures, InstanceData const& d, picture* result, Rect const& rect);

}  // namespace ImageSlicer
