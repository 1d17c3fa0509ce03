#pragma once
// Connects the brush tool to the shell's alerts and to the build of the current variant.

namespace app {

void installBrushToolHooks();
// The substituted tools and the cloner: their quit steps and their legacy dispatcher functions.
void installSubstitutedToolHooks();

}  // namespace app
