#pragma once
// The layer commands' dialogs, which the picture model asks through its hooks.

namespace app {

// Puts the commit question (dialog 205) into the layer commands' hooks.
void installLayerDialogHooks();

}  // namespace app
