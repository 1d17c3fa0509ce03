// The looks commands' hand-off to scripting: a look recorded from the current state or read from
// script text into the looks file, and a look written out as script text.
#pragma once

namespace app {

// Fills brush_look_script_hooks() with scripting's look recording, import and export.
void install_brush_look_scripts();

}  // namespace app
