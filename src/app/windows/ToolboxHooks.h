// The Toolbox at start-up and quit: palette 1, built from the description in the program's
// resources ('PDSC' "Toolbox"); the palette arrangement places and shows it.
#pragma once

#include <string>

#include "platform/backends/Backend.h"

namespace app {

// Makes the Toolbox along the screen's left edge. A description that cannot be read leaves the
// program without one and is told in `problems`.
void build_toolbox(platform::Backend& backend, std::string& problems);
// After the arrangement: the Toolbox shows or hides as the user last chose (shown on a first run),
// like the other main palettes.
void sync_toolbox_visibility();
void dispose_toolbox();

}  // namespace app
