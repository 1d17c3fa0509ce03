#pragma once
// The custom palettes' reach into the program: the folder a library search starts from, the
// abort key, the poof of a removed button, the Window menu's command for a palette's item, and the
// drop-down lists' items dropped on the screen.

namespace app {

// The Window menu's item that shows and hides a custom palette.
inline constexpr const char* kToggleCustomPaletteKey = "MenuWindow|ToggleCustomPalette";

void installCustomPaletteHooks();

}  // namespace app
