// The document views that a key or a menu item switches on and off: tracing paper (the clone
// source shown faintly under the document) and the impasto relief.
#pragma once

class canvas;

// Tracing paper shows over a document with an embedded source; else it needs a clone source that
// is another document of the same size (not the pattern), no clone offset, a clone type of at
// most one pair of points, and no clone-source layer current. False without a document.
bool can_use_tracing_paper(canvas const* doc);
// Tracing paper is shown.
bool tracing_paper_shown();
// Takes tracing paper away (a clone point placed by hand); the documents are redrawn when it showed.
void clear_tracing_paper();
// Redraws every open document.
void inval_all_buffers();
// Turns tracing paper on or off for every document; unless `force`, only where it can be used.
void toggle_tracing_paper(bool force);
// Shows or hides the current document's impasto relief, giving it a depth plane and a lighting
// when it has none.
void toggle_impasto();
