// What the custom palettes need of the program above the palettes: where the search for a
// library file starts, the user's abort key, the brush tool, the poof of a button dropped off its palette and
// the command that a custom palette's item of the Window menu runs.
#pragma once

#include <string>

#include "base/Event.h"

namespace platform {
class Menu;
}

struct CustomPaletteHooks {
  // The folder that holds the program's resource file; empty when unknown.
  std::string (*application_folder)() = nullptr;
  // True when the user asked to stop a long search.
  bool (*user_abort)() = nullptr;
  // The poof animation at a screen point, `size` pixels at its largest.
  void (*show_poof)(platform::Point where, float size) = nullptr;
  // Makes the brush tool the current tool (a brush button was pressed).
  void (*select_brush_tool)() = nullptr;
  // Gives item `item` of `menu` the command of the item that shows and hides a custom palette.
  void (*tag_palette_item)(platform::Menu& menu, short item) = nullptr;
};

CustomPaletteHooks& custom_palette_hooks();
