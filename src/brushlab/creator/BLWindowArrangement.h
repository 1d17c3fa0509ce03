// The windows as the creator mode first arranges them: the toolbox at the screen's left edge
// below the menu bar and the creator window to its right.
#pragma once

namespace platform {
class Window;
}

void bl_switch_to_brush_lab(platform::Window* creator);
