// Deleting layers without drawing them: the layer that becomes current in a deleted one's place,
// and the removal itself, undoable as one step.
#pragma once

class canvas;
class cruiser;

// Menu text of the delete's undo frame.
constexpr short kDeleteLayerMenuText = 33;

// The layer that becomes current when `item`, the current layer of `doc`, goes: the one below it
// in its list; when it is the first of its list, its outermost enclosing group (none at the top
// level). None when `item` is not current.
cruiser* find_next_floater(canvas* doc, cruiser* item);
// Takes `item` out of the layer list (an open group is never taken). With `undoable` a frame of
// kind 4 keeps it so that undo puts it back in place; false, with nothing changed, when that frame
// cannot be opened. Without, the caller owns the unlinked item.
bool kill_floating_selection(canvas* doc, cruiser* item, bool undoable);
// Deletes the current layer of `doc` undoably; the layer below it (or its group) becomes current.
void delete_current_floater(canvas* doc);
