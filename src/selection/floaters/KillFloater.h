// Deleting layers without drawing them: the layer that becomes current in a deleted one's place,
// and the removal itself, undoable as one step.
#pragma once

#include "scripting/tokens/ScriptHandler.h"

class canvas;
class cruiser;

// Menu text of the delete's undo frame, and of a scripted delete of the selected layers.
constexpr short kDeleteLayerMenuText = 33;
constexpr short kDeleteSelectedMenuText = 49;
constexpr short kTokenFloatKill = 33;

// When true, kill_floater removes a layer through the current operations undo frame, which then
// owns it; when false it only unlinks it and the caller owns it.
extern bool kill_floater_undo_save;

// The layer that becomes current when `item`, the current layer of `doc`, goes: the one below it
// in its list; when it is the first of its list, its outermost enclosing group (none at the top
// level). None when `item` is not current.
cruiser* find_next_floater(canvas* doc, cruiser* item);
// The same looking the other way: the one above it in its list; when it is the last of its list,
// its outermost enclosing group (none at the top level).
cruiser* find_prev_floater(canvas* doc, cruiser* item);
// Removes `item` from `doc` (an open group is never removed; false then); when it was current, the
// layer find_next_floater names takes its place.
bool kill_floater(canvas* doc, cruiser* item);
// Takes `item` out of the layer list (an open group is never taken). With `undoable` a frame of
// kind 4 keeps it so that undo puts it back in place; false, with nothing changed, when that frame
// cannot be opened. Without, the caller owns the unlinked item.
bool kill_floating_selection(canvas* doc, cruiser* item, bool undoable);
// Deletes the current layer of `doc` undoably; the layer below it (or its group) becomes current.
void delete_current_floater(canvas* doc);
// Deletes every selected layer of `doc` as one undo step; false when none is selected or the step
// cannot be made. The delete commands record their own step ("delete"); a second, recorded here,
// would delete again on playback.
bool kill_selected_floaters(canvas* doc);

// Records a delete of the selected layers: token 33, "delete_floating_selection".
void rec_float_kill();
bool proc_float_kill(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
