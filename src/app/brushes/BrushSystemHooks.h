#pragma once
// The brush system's row of the subsystem table: what the brush library needs of the program (its
// files' alerts, the document window's substitute brush, the engine's and the stroke driver's
// start-ups), then its own start-up.

#include <string>

#include "app/base/AppContext.h"

namespace app {

void install_brush_library_hooks();
bool startBrushSystem(AppContext& context, std::string& error);

}  // namespace app
