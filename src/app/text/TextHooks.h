// Start-up of the text engine's hooks: what the layer tree, the layer commands, the palettes and
// the colour picker reach of text layers and the text settings.
#pragma once

namespace app {
// The layer tree's text renderer, redraw, box test, undo records and disposal; what a new text
// takes from the text settings.
void install_text_renderer();
// Duplicating a text layer; loading the text settings from a layer that becomes current.
void install_text_copies();
// The property bar's text sliders and font pop-up.
void install_text_controls();
}  // namespace app
