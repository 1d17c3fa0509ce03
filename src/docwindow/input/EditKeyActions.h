// What the arrow keys and the Delete key do to the current document: moving its selected layers
// (or its selected selection paths) by a step, deleting the selected pixels or layers, and
// clearing the whole document to its paper colour.
#pragma once

#include "docwindow/input/KeyEvent.h"

class canvas;

// The menu text of a nudge's undo step, and of a delete's.
constexpr short kNudgeUndoText = 32;
constexpr short kDeleteUndoText = 49;

// Moves the current document's selected layers, or else its selected selection paths, by (dx, dy)
// picture units in 16.16 (ten times that with `bigStep`). Layers move by whole pixels, each key
// press (not its repeats) opening one undo step, so a held key is undone at once.
void ProcessArrowKeys(KeyEvent const& key, long dx, long dy, bool bigStep);
// The Delete key: the selected pixels of the current layer (or of the document) become
// transparent (or the paper colour), a selected mask channel is cleared there; without a
// selection the selected layers are deleted. With `floatersOnly` only layers are deleted; with
// `deleteFloaters` a current layer is deleted whatever is selected.
void do_pixel_delete(canvas* doc, bool floatersOnly, bool deleteFloaters);
// Clear: the whole document filled with its paper colour, whatever was selected, as one undo step,
// its wet paint dried first; the selection is dropped. A scratch pad with a Brush Creator
// controller is cleared by the controller.
void canvas_clear(canvas* doc);
