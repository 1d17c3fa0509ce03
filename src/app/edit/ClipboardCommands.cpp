/*
 * Runs the Edit menu's clipboard commands and builds a new document from the scrap. The handlers
 * call operations that also record their script step, then refresh the menus; Clear refreshes them
 * even when nothing was cleared, the others only after success.
 */
#include "app/edit/ClipboardCommands.h"

#include "app/edit/ClipboardTokens.h"
#include "app/core/CommandsGeneric.h"
#include "app/commands/CommandsMenuState.h"
#include "documents/Clipboard.h"
#include "documents/opening/ReadFile.h"
#include "docwindow/newfile/UntitledName.h"
#include "docwindow/shapetools/PenTool.h"
#include "docwindow/view/TsryEditArea.h"
#include "kvcore/strings/KVString.h"
#include "picture/model/Canvas.h"
#include "workspace/ContentsManager.h"

bool paste_into_new_picture() {
  if (!scrap_makes_picture()) return false;
  const std::string title = w_to_utf8(get_untitled_name());
  const std::string folder = ContentsManager::GetInstance().GetUserContentsFolder();
  canvas* doc = picture_from_scrap(TKVStringUTF8(folder.empty() ? title : folder + "/" + title));
  if (!doc) return false;
  // The window hook disposes of a document it cannot show.
  auto const window = open_file_hooks().make_edit_window;
  if (!window) {
    // Without a hook nobody else takes the new document, so it is disposed of here.
    dispose_picture(doc);
    return false;
  }
  if (!window(doc)) return false;
  doc->changed = true;
  return true;
}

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
  // The flag is shared state, not an argument, so it is lowered after success and failure alike;
  // left up, it would still be set at the next plain Paste.
  clipboard_state.paste_in_register = true;
  const bool pasted = paste_and_record(false, 0, 0);
  clipboard_state.paste_in_register = false;
  if (pasted) menu_update();
}
void CMDClear(const CMDParams&) {
  // The pen tools come first: when they delete something, the general clear and its script step
  // are skipped.
  if (pen_tools_delete(TsryEditArea::GetCurrent())) {
    menu_update();
    return;
  }
  clear_and_record();
  menu_update();
}
void CMDPasteInNewImage(const CMDParams&) {
  if (paste_into_new_picture_and_record()) menu_update();
}
