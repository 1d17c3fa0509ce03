#pragma once
// The mosaic as the undo stack and the canvas reach it.

namespace app {

// Undo and redo of the mosaic's frames repaint through its renderer; a document that goes frees
// its tiles ("picture model").
void install_mosaic_hooks();

}  // namespace app
