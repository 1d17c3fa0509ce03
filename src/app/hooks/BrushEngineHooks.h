#pragma once
// The brush engine's rows of the subsystem table: the host records it works through, handed over
// first of all, and the rendering framework's colour-mix tables that its subtractive mixes read.

#include <string>

#include "app/base/AppContext.h"

namespace app {

bool startBrushEngine(AppContext& context, std::string& error);
bool loadColourMixTables(AppContext& context, std::string& error);

}  // namespace app
