#include "app/EditCommands.h"

#include "app/CommandsGeneric.h"
#include "app/commands/CommandsMenuState.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/UndoRedo.h"
#include "platform/Menu.h"

namespace {

bool CurrentLayerUnlocked() {
  const canvas* doc = canvas::main_buffer;
  return !doc || !doc->current_layer || (doc->current_layer->flags & kCruiserLocked) == 0;
}

// A list of the current document holds a step; true without a document, where the lists do not
// count.
bool HoldsAStep(queue canvas::*list) {
  canvas* doc = canvas::main_buffer;
  return !doc || !emptyqueue(&(doc->*list));
}

void UpdateFor(const CMDUpdateParams& params, queue canvas::*list) {
  CMDGenericUpdate(params);
  if (!params.flag || in_modal_menu_state) return;
  platform::Menu* menu = platform::MenuList::instance().find(params.menuID);
  if (!menu) return;
  if (CurrentLayerUnlocked() && HoldsAStep(list)) menu->enableItem(params.item);
  else menu->disableItem(params.item);
}

}  // namespace

// Undo and redo invalidate what they changed in the document's window; the next update shows it.
void CMDUndo(const CMDParams&) { undo(false); }
void CMDRedo(const CMDParams&) { redo(); }

void CMDUndoUpdate(const CMDUpdateParams& params) { UpdateFor(params, &canvas::undo_list); }
void CMDRedoUpdate(const CMDUpdateParams& params) { UpdateFor(params, &canvas::redo_list); }
