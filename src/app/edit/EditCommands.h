#pragma once
// The Edit menu's Undo and Redo: the handlers reverse the current document's last step or
// restore the last one undone; the update functions enable them only while there is a step to
// take and the current layer may be written.

#include "app/commands/CommandsTypes.h"

// "MenuEdit|Undo": undoes the current document's last step, keeping it for redo.
void CMDUndo(const CMDParams& params);
// "MenuEdit|Redo": redoes the step undone last.
void CMDRedo(const CMDParams& params);
