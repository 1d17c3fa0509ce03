// The windows as the creator mode first arranges them: palette 2 put away, only the brushes and
// the recent brushes (cards 1 and 37) among the cards, the toolbox at the screen's left edge below
// the menu bar, the creator window to its right and the palettes still showing in columns beside
// it.
#pragma once

namespace platform {
class Window;
}

void bl_switch_to_brush_lab(platform::Window* creator);
