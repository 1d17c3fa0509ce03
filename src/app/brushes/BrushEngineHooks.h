#pragma once
// The brush engine's rows of the subsystem table: the brush objects installed and the host records
// it works through handed over first of all, and the rendering framework's colour-mix tables that
// its subtractive mixes read.

#include <string>

#include "app/base/AppContext.h"

namespace app {

bool startBrushEngine(AppContext& context, std::string& error);
bool loadColourMixTables(AppContext& context, std::string& error);

// The brush objects' calls in brush_object_hooks(), their mixes in the engine's line drawing
// (install_anti_aliased_line_hooks) and the gradient lookup of the colour jitter.
void install_brush_objects();
void install_anti_aliased_line_hooks();

}  // namespace app
