// The switches of the grid, the rulers and the guides, and what follows each: the menus' state,
// the documents redrawn, the current document marked changed where its settings changed.
#pragma once

class canvas;

// Shows or hides the grid in every document window; a shown perspective grid goes back to the
// plain one and stays shown. Tracing paper goes when the grid shows. Nothing without an edit area.
void toggle_grid();
// Shows the perspective grid (from nothing, or in place of the plain grid) or hides it when it
// shows; whenever a grid shows afterwards the perspective grid tool becomes current.
void toggle_perspective_grid();
void toggle_snap_to_grid();
// The current document's rulers: shown (the edit area is laid out again), snapping to ticks.
void toggle_rulers();
void toggle_snap_to_rulers();
// A document's guides shown and snapping; nothing without its guide record.
void toggle_guides(canvas* doc);
void toggle_snap_to_guides(canvas* doc);
// A document's settings changed: marked changed, the menus follow.
void mark_document_changed(canvas* doc);
// The whole view of the document, the rulers with it.
void redraw_document(canvas* doc);
