#pragma once
// The named presets' view of the shell: the user's presets file, the numbered texts, the display
// names of factory keys, caution alerts and the name dialog, installed into preset_hooks() by the
// effects' row of the subsystem table.

namespace app {

void installPresetHooks();

}  // namespace app
