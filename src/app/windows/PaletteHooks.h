#pragma once
// What the legacy palette toolkit answers in the picture model's palette hooks: the update
// dispatchers, the pop-ups and the palette manager.

namespace app {

void install_palette_hooks();

}  // namespace app
