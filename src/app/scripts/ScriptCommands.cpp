#include "app/scripts/ScriptCommands.h"

#include "app/scripts/SessionLibraryDialog.h"
#include "platform/dialogs/DialogHost.h"

#include "app/core/CommandsGeneric.h"
#include "app/commands/CommandsLabels.h"
#include "app/commands/CommandsMenuState.h"
#include "kvcore/strings/KVString.h"
#include "palettes/PaletteObj.h"
#include "platform/menus/Menu.h"
#include "scripting/ScriptControls.h"
#include "scripting/ScriptingState.h"

void CMDRecordScript(const CMDParams&) { toggle_full_recording(); }

void CMDOpenScriptLibrary(const CMDParams&) { sessions_library_btn_proc(); }

void CMDPlaybackScript(const CMDParams&) {
  if (platform::DialogHost* host = platform::DialogHost::current()) app::do_playback_script(*host);
}

void CMDScriptOptions(const CMDParams&) {
  if (platform::DialogHost* host = platform::DialogHost::current()) app::session_options(*host);
}

void CMDExecuteRecording(const CMDParams&) { app::execute_recording(); }

void ScriptPlayButton(palettes::palette_obj*, bool on) { session_play_changeproc(on); }
void ScriptPauseButton(palettes::palette_obj*, bool on) { session_pause_changeproc(on); }
void ScriptStepButton(palettes::palette_obj*, bool on) { session_single_step_changeproc(on); }

void ScriptStopButton(palettes::palette_obj* button, bool on) {
  session_stop_changeproc(on);
  if (button) button->SetBool(false, true);
}
