// What the legacy slider's files share of its text drawing: widths and drawing in the slider
// font (or through the slider's text procedure), and the width of "M" measured last.
#pragma once

#include "picture/hooks/PaletteHooks.h"

namespace palettes {

// The text's width: the text procedure's answer (null owner), else in the slider font.
short slider_text_width(const slider* s, const unsigned char* text);
// Draws a length-prefixed text in the port's font with its baseline at `baseline`.
void slider_draw_text(slider* s, const unsigned char* text, short x, short baseline, unsigned long colour);
// Paints an area of the slider's window in the background colour.
void slider_erase(slider* s, const Rect& area);
short slider_width_of_m();

}  // namespace palettes
