// A new path made part of a document's selection: it replaces the selection, adds its area or
// takes its area away, and shows. The selection tools that draw outlines (the oval, the lasso)
// and shapes made into selections end here.
#pragma once

class canvas;
struct frisket;

// Selection modes of a new path.
constexpr short kPathReplaces = 0, kPathAdds = 1, kPathSubtracts = 2;

// `f` (not in any queue) becomes a rendered, selected path of `doc`'s selection by `mode`, which
// takes it over. With `record` token 293 is written, asking for an undo step on playback with
// `create_undo`. The rectangle-selection flag goes and the layers are deselected.
void add_path_to_selection(canvas* doc, frisket* f, short mode, bool record, bool create_undo);

// The entry path (the outline just drawn freehand), closed, as a new path; none when it holds
// fewer than three points or memory runs out.
frisket* copy_entry_path();
