#pragma once
// The palette layouts' reach into the program: the settings file, the colour-form and tool-tip
// preferences, alerts, string lists and the string table.

namespace app {

void installPaletteLayoutHooks();

}  // namespace app
