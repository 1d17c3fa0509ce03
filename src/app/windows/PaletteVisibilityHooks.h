#pragma once
// The palettes' visibility through the workspace's visibility service: hiding and showing every
// palette (the user's command, suspend and resume), and the windows of the palettes that a
// Window menu category tracks following that category's source both ways.

#include "palettes/WindowObjects.h"

namespace app {

// Fills the palette host's visibility slots and the dispatcher's suspend and resume calls, and
// makes the tracked palettes' windows follow their sources.
void installPaletteVisibility(WindowObjectHooks& host);

}  // namespace app
