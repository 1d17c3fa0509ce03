// The brush selector bar (palette 2): a small floating palette of one state, read from its
// resource text, that holds the category and variant selectors, the current variant's label and
// the triangle of the bar's menu. It follows the brush selector's visibility while the brush
// drawer is open.
#pragma once

#include <string>
#include <string_view>

#include "base/Geometry.h"
#include "palettes/PaletteRecords.h"

namespace palettes {

inline constexpr short kBrushSelectorBarPalette = 2;

// Makes palette 2, hidden, with the state read from `text` current and its content's top left at
// `where` (global); the bar that exists already is answered. Null with `error` without a screen
// or when the text cannot be read.
palette* build_brush_selector_bar(std::string_view text, platform::Point where, std::string& error);
void dispose_brush_selector_bar();

}  // namespace palettes
