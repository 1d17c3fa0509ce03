#include "app/ClipboardCommands.h"

#include "app/CommandsGeneric.h"
#include "app/commands/CommandsMenuState.h"
#include "documents/Clipboard.h"
#include "picture/model/Canvas.h"
#include "platform/Menu.h"

namespace {

void Enable(const CMDUpdateParams& params, bool enabled) {
  CMDGenericUpdate(params);
  if (!params.flag || in_modal_menu_state) return;
  platform::Menu* menu = platform::MenuList::instance().find(params.menuID);
  if (!menu) return;
  if (enabled) menu->enableItem(params.item);
  else menu->disableItem(params.item);
}

}  // namespace

void CMDCut(const CMDParams&) {
  if (cut()) menu_update();
}
void CMDCopy(const CMDParams&) {
  if (copy()) menu_update();
}
void CMDPaste(const CMDParams&) {
  if (paste(false, 0, 0)) menu_update();
}
void CMDPasteInPlace(const CMDParams&) {
  clipboard_state.paste_in_register = true;
  const bool pasted = paste(false, 0, 0);
  clipboard_state.paste_in_register = false;
  if (pasted) menu_update();
}
void CMDClear(const CMDParams&) {
  clear(canvas::main_buffer);
  menu_update();
}

void CMDCutUpdate(const CMDUpdateParams& params) { Enable(params, cut_copy_paste_state().cut); }
void CMDCopyUpdate(const CMDUpdateParams& params) { Enable(params, cut_copy_paste_state().copy); }
void CMDPasteUpdate(const CMDUpdateParams& params) { Enable(params, cut_copy_paste_state().paste); }
void CMDClearUpdate(const CMDUpdateParams& params) { Enable(params, canvas::main_buffer != nullptr); }
