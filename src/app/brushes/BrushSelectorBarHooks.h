// The brush selector bar at start-up and quit: palette 2, read from the program's resources
// ('PBAR' 2), above the brush drawer's top edge. It shows while the brush selector shows (Window
// ▸ Brush Selector Bar) and the drawer is open.
#pragma once

#include <string>

#include "platform/backends/Backend.h"

namespace app {

constexpr int kBrushSelectorBarLeft = 56, kBrushSelectorBarTop = 470;

// A bar that cannot be read leaves the program without one and is told in `problems`.
void build_brush_selector_bar(platform::Backend& backend, std::string& problems);
// Shows or hides the bar as the brush selector's visibility and the drawer's state say.
void sync_brush_selector_bar();
// Whether the bar may show now: the drawer is open (or there is no drawer).
bool brush_selector_bar_wanted();
// A press on the bar or on the list one of its selectors dropped (it leaves the drawer open).
bool press_on_brush_selector_bar(platform::Point where);
// The interface's brush step: the main selectors made and showing the current brush, and the
// stroke style's controls told.
void init_brushes();
// The current brush changed: the bar draws its selectors and label again.
void redraw_brush_selector_bar();
void dispose_brush_selector_bar();

}  // namespace app
