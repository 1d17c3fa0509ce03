// Moving the selected layers by a delta in a script: token 32, "float_move_delta x %d y %d", or
// its older form "float_move top %d left %d bottom %d right %d" that names where the layers went.
#pragma once

#include "scripting/tokens/ScriptHandler.h"

class canvas;

constexpr short kTokenFloatMove = 32;
// The undo menu text of a layer move.
constexpr short kFloatMoveUndoText = 32;

// Records a move of the selected layers by (dx, dy) pixels in the delta form.
void rec_float_delta_move(short dx, short dy);
// Moves the selected layers of `doc` by (dx, dy) pixels as one undo step and records the move.
// False when there is nothing to move or the undo step could not be made.
bool move_selected_floaters(canvas* doc, short dx, short dy);
bool proc_float_delta_move(short mode, session_channel* channel, token_header* header, char** text,
                           bool alternate);
