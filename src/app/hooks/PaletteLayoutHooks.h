#pragma once
// The palette layouts' reach into the program: the settings file, the colour-form and tool-tip
// preferences, alerts, string lists, the string table, the Arrange Palettes menu and the two
// dialogs of the named layouts.

#include "app/AppState.h"

namespace platform {
class Menu;
}

namespace app {

// The Window menu's Arrange Palettes submenu: its standard item, then the saved layouts.
inline constexpr const char* kArrangePalettesKey = "MenuWindow|Arrange_Palettes";
inline constexpr const char* kArrangeStandardKey = "MenuWindow|Default";
// That menu once the command bars are built; null before.
platform::Menu* palette_layout_menu();
// The Window menu's submenu of custom palettes, where one is built; its custom palettes follow
// its own items after a separator.
inline constexpr const char* kCustomPalettesKey = "MenuWindow|Custom_Palette";

// The Toolbox palette's own height, which a restored layout gives it; below 1 none (the
// Toolbox keeps the height the layout saved).
inline short& gToolboxDefaultHeight = app_state().toolbox_default_height;

// The Window menu's item that shows and hides a custom palette.
inline constexpr const char* kToggleCustomPaletteKey = "MenuWindow|ToggleCustomPalette";

void installPaletteLayoutHooks();
// The custom palettes' reach into the program: the folder a library search starts from, the
// abort key, the brush tool, the poof of a removed button, the Window menu's command for a
// palette's item, and the drop-down lists' items dropped on the screen.
void installCustomPaletteHooks();

}  // namespace app
