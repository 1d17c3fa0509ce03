#include "app/edit/EditCommands.h"

#include "app/core/CommandsGeneric.h"
#include "app/commands/CommandsMenuState.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/UndoRedo.h"
#include "platform/menus/Menu.h"
#include "plugins/ModalSuites.h"

// Undo and redo invalidate what they changed in the document's window; the next update shows it.
// A plug-in dialog that holds Undo to its own frames stops both at the frame it started on.
void CMDUndo(const CMDParams&) {
  canvas* doc = canvas::main_buffer;
  if (doc && !plugin_undo_allowed(doc)) return;
  undo(false);
}
void CMDRedo(const CMDParams&) {
  canvas* doc = canvas::main_buffer;
  if (doc && !plugin_redo_allowed(doc)) return;
  redo();
}
