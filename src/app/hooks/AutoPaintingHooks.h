// Auto-painting's hooks: the style files' readers and the palettes' update categories.
#pragma once

#include <string>

namespace app {

struct AppContext;

// The "auto-painting" start-up step.
bool startAutoPainting(AppContext& context, std::string& error);

}  // namespace app
