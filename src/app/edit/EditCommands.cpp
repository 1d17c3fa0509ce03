#include "app/edit/EditCommands.h"

#include "app/core/CommandsGeneric.h"
#include "app/commands/CommandsMenuState.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/UndoRedo.h"
#include "platform/menus/Menu.h"

// Undo and redo invalidate what they changed in the document's window; the next update shows it.
void CMDUndo(const CMDParams&) { undo(false); }
void CMDRedo(const CMDParams&) { redo(); }
