// Start-up of the text engine's hooks: what the layer tree and the layer commands reach of text
// layers.
#pragma once

namespace app {
// The layer tree's text renderer, redraw, box test and disposal.
void install_text_renderer();
// Duplicating a text layer.
void install_text_copies();
}  // namespace app
