// The property bar at start-up and quit: palette 3 with the states the program's resources
// describe ('PSTT', one resource a state, PaletteStateText.h).
#pragma once

#include <string>

#include "platform/backends/Backend.h"

namespace app {

// Makes the bar along the screen's bottom edge and adds every state of the resources. A state
// that cannot be read is left out and told in `problems` (one line each); the rest still serve.
void build_property_bar(platform::Backend& backend, std::string& problems);
// The bar with its states; the font menu forgets the bar's pop-up first.
void dispose_property_bar();

}  // namespace app
