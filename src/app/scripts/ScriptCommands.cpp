/*
 * Passes the script menu commands and the four playback buttons on to the scripting code, keeping
 * no state of its own. Commands that open a dialog through the host do nothing when there is no
 * current host. Making a new script and starting the mover first settle which storage holds the
 * scripts, the script data file or a resource file. The list editing commands and the buttons go
 * straight to the editor and session procedures.
 */
#include "app/scripts/ScriptCommands.h"

#include "app/scripts/ScriptSelector.h"
#include "app/scripts/SessionLibraryDialog.h"
#include "base/ResourceStore.h"
#include "materials/libraries/LibraryKinds.h"
#include "materials/libraries/LibraryMover.h"
#include "docwindow/input/EditWindowTokens.h"
#include "platform/dialogs/DialogHost.h"

#include "app/core/CommandsGeneric.h"
#include "app/commands/CommandsLabels.h"
#include "app/commands/CommandsMenuState.h"
#include "kvcore/strings/KVString.h"
#include "palettes/PaletteObj.h"
#include "platform/menus/Menu.h"
#include "scripting/ScriptControls.h"
#include "scripting/ScriptingState.h"
#include "scripting/listeditor/ScriptListEditor.h"
#include "scripting/sessions/ScriptDataFile.h"

namespace {
constexpr short kOpenScriptButton = 468;  // entry of string list 1
}  // namespace

void CMDRecordScript(const CMDParams&) { toggle_full_recording(); }

void CMDOpenScriptLibrary(const CMDParams&) { sessions_library_btn_proc(); }

void CMDPlaybackScript(const CMDParams&) {
  if (platform::DialogHost* host = platform::DialogHost::current()) app::do_playback_script(*host);
}

void CMDScriptOptions(const CMDParams&) {
  if (platform::DialogHost* host = platform::DialogHost::current()) app::session_options(*host);
}

void CMDExecuteRecording(const CMDParams&) { app::execute_recording(); }

void CMDNewScript(const CMDParams&) {
  // The script data file has to be at hand before the editor starts a new script; when it can't be
  // had, the command does nothing.
  if (assure_session_script_file()) new_script_btn_proc();
}

void CMDOpenScript(const CMDParams&) {
  if (platform::DialogHost* host = platform::DialogHost::current())
    open_script(app::slib_dialog(*host, kOpenScriptButton, app::kOpenScriptTitle));
}

void CMDCloseScript(const CMDParams&) { close_script_btn_proc(); }
void CMDCutScriptListItem(const CMDParams&) { cut_script_btn_proc(); }
void CMDCopyScriptListItem(const CMDParams&) { copy_script_btn_proc(); }
void CMDPasteScriptListItem(const CMDParams&) { paste_script_btn_proc(); }
void CMDClearScriptListItem(const CMDParams&) { clear_script_btn_proc(); }
void CMDSelectAllScriptListItems(const CMDParams&) { select_all_script_proc(); }
void CMDDeselectScriptListItem(const CMDParams&) { deselect_script_proc(); }

void CMDScriptInsertDelay(const CMDParams&) { rec_delay(5); }

// The mover starts on the current script storage (the script data file, or an older scripts
// resource file); a change there reads the selector's cells again.
void CMDScriptMover(const CMDParams&) {
  const ScriptingState& s = scripting_state();
  // With neither kind of storage in use, `start` keeps its defaults and the mover opens all the
  // same.
  MoverStart start;
  if (s.session_storage_type == 1) {
    if (!assure_session_script_file()) return;
    start.script = GetSessionScriptFile();
  } else if (s.session_rsrc_file != -1) {
    start.file = s.session_rsrc_file;
    start.path = platform::ResourceStore::Instance().FilePath(start.file);
  }
  // Asking exists() first keeps this reset from creating a selector: getInstance would make one
  // and fill it at once.
  if (mv_dialog(kLibraryKindScripts, start) && CScriptSelector::exists())
    CScriptSelector::getInstance().ResetData();
}

void ScriptPlayButton(palettes::palette_obj*, bool on) { session_play_changeproc(on); }
void ScriptPauseButton(palettes::palette_obj*, bool on) { session_pause_changeproc(on); }
void ScriptStepButton(palettes::palette_obj*, bool on) { session_single_step_changeproc(on); }

void ScriptStopButton(palettes::palette_obj* button, bool on) {
  // The session acts before the button goes back to off. A null button is allowed, and then just
  // the session changes.
  session_stop_changeproc(on);
  if (button) button->SetBool(false, true);
}
