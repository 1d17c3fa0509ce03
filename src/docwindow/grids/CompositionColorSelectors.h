// The composition guides' line colours on their cards: one colour selector per colour (the golden
// grid's box, spiral and axis; the layout grid's columns and rows), each bound anew to the current
// document's guide before it is drawn, opened or picked from, so it always edits that document's
// colour. A pick marks the document changed and sets the guide's preset pop-up to no choice, as
// any other change of the guide does.
#pragma once

#include "palettes/controls/ColorSelectors.h"

palettes::CGridColorSelector* colorHelper_grid();
palettes::CGridColorSelector* colorHelper_spiral();
palettes::CGridColorSelector* colorHelper_axis();
palettes::CGridColorSelector* colorHelper_vert();
palettes::CGridColorSelector* colorHelper_horz();

// Fills the drawing and click procedures of the cards' colour rectangles ("Golden Grid",
// "Golden Spiral", "Golden Axis", "Layout Grid Vertical Color", "Layout Grid Horizontal Color").
void install_composition_color_selectors();
// Frees the five selectors (made again on next use); at quit while the selector window is still
// there, and in tests.
void dispose_composition_color_selectors();
