// The Toolbox (palette 1): the tools' icon buttons in one icon group, the tools that share a slot
// stacked in mirror groups, built from a stored description:
//   u16 content width, height (big-endian, as every number here)
//   u16 group count, then per group: first id, count, kind, procedure number (16 bits each), the
//       procedure and the double-click procedure (length-prefixed, at most 63 bytes)
//   u16 object count, then the objects' stored records (header and class record)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Geometry.h"
#include "palettes/PaletteRecords.h"

namespace palettes {

inline constexpr short kToolboxPalette = 1;

// Builds palette 1, hidden, its content's top left at `where` (global), from `data`. Null with
// `error` when there is no screen, a palette 1 exists already, or the description cannot be read
// (nothing is left behind then).
palette* build_toolbox(const std::uint8_t* data, std::size_t size, platform::Point where, std::string& error);
// The Toolbox with its objects, groups and window; nothing without one.
void dispose_toolbox();

}  // namespace palettes
