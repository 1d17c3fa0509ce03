// The glass distortion lens layer: the image beneath it as if seen through bumpy glass, the bumps
// taken from a height map (paper, the canvas pixels' top byte, the image's or the clone source's
// luminance). Its 32-byte record holds the refraction's parameters.
#pragma once

#include <cstdint>
#include <string_view>

#include "builtins/glass/GlassRefraction.h"

namespace GlassDistortion {

// Record: floated (byte), amount (single), samples, average gradient (single), invert, preview
// (bytes), soften radius (16.16), source, the dialog's position (h, v); stored big-endian.
constexpr size_t kRecordSize = 32;
constexpr std::string_view kIdentifier = "KDW QPX Glass Distortion";

// The refraction's parameters of a native-order record.
Refraction refraction_of(const char* record);
// The layer from a native-order record: the composite beneath copied in (keeping a floated
// selection's shape), then refracted; 1 when done, 0 when the layer cannot be had.
int32_t updateFloater(void* layer, char* record);

int32_t ENTRYPOINT(const char* selector, void* message);

}  // namespace GlassDistortion
