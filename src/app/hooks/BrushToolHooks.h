#pragma once
// Connects the brush tool to the shell's alerts and to the build of the current variant.

namespace app {

void installBrushToolHooks();

}  // namespace app
