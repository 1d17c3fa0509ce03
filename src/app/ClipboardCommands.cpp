/*
 * Edit commands that run a recording clipboard operation, then refresh the menus unless a cut,
 * copy or paste returned false.
 */
#include "app/ClipboardCommands.h"

#include "app/ClipboardTokens.h"
#include "app/CommandsGeneric.h"
#include "app/commands/CommandsMenuState.h"
#include "documents/Clipboard.h"
#include "picture/model/Canvas.h"

void CMDCut(const CMDParams&) {
  if (cut_and_record()) menu_update();
}
void CMDCopy(const CMDParams&) {
  if (copy_and_record()) menu_update();
}
void CMDPaste(const CMDParams&) {
  if (paste_and_record(false, 0, 0)) menu_update();
}
void CMDPasteInPlace(const CMDParams&) {
  // Raised for this one call only, so that a later plain paste does not see it.
  clipboard_state.paste_in_register = true;
  const bool pasted = paste_and_record(false, 0, 0);
  clipboard_state.paste_in_register = false;
  if (pasted) menu_update();
}
void CMDClear(const CMDParams&) {
  clear_and_record();
  menu_update();
}
