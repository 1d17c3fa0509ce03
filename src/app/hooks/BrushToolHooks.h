#pragma once
// Connects the brush tool to the shell's alerts and to the build of the current variant.

#include <string>

namespace app {

struct AppContext;

void installBrushToolHooks();
// The substituted tools and the cloner: their quit steps and their legacy dispatcher functions.
void installSubstitutedToolHooks();
// Start-up's first brush, installed for the screen at ready (its settings show there); the build
// of its dabs waits for the idle passes after ready or for the first stroke.
bool openStartBrushesDabsAfterReady(AppContext& context, std::string& error);

}  // namespace app
