#pragma once
// The Scripts palette's menu command that records a script, and its buttons as the dispatcher
// calls them.

#include "app/commands/CommandsTypes.h"

namespace palettes {
class palette_obj;
}

// "MenuScriptsPal|Record_Script": starts a recording, or ends the running one and asks its name.
void CMDRecordScript(const CMDParams& params);
// "MenuUnknown|OpenScriptLibrary": lets the user choose a script library and makes it current.
void CMDOpenScriptLibrary(const CMDParams& params);
// "MenuScriptsPal|Script_Mover": the library mover on the current script storage.
void CMDScriptMover(const CMDParams& params);

// "MenuScriptsPal|Playback_Script": plays the script chosen in the library.
void CMDPlaybackScript(const CMDParams& params);
// "MenuScriptsPal|Script_Options": the recording and playback options.
void CMDScriptOptions(const CMDParams& params);
// "MenuOther|Script_Shortcut": plays the script named after the next key pressed.
void CMDExecuteRecording(const CMDParams& params);

// The script list editor on the Scripts card: a new empty script, a script chosen in the library
// shown as the list, closed; its selected tokens cut, copied, pasted in front of the one selected
// row, cleared; every row selected or none.
void CMDNewScript(const CMDParams& params);
void CMDOpenScript(const CMDParams& params);
void CMDCloseScript(const CMDParams& params);
void CMDCutScriptListItem(const CMDParams& params);
void CMDCopyScriptListItem(const CMDParams& params);
void CMDPasteScriptListItem(const CMDParams& params);
void CMDClearScriptListItem(const CMDParams& params);
void CMDSelectAllScriptListItems(const CMDParams& params);
void CMDDeselectScriptListItem(const CMDParams& params);

// "MenuOther|Insert_Script_Delay": a pause of five seconds in the script being recorded.
void CMDScriptInsertDelay(const CMDParams& params);

// The Play, Pause, Step and Stop buttons: the button, then its new state. The Stop button goes
// back to off once it has acted.
void ScriptPlayButton(palettes::palette_obj* button, bool on);
void ScriptPauseButton(palettes::palette_obj* button, bool on);
void ScriptStepButton(palettes::palette_obj* button, bool on);
void ScriptStopButton(palettes::palette_obj* button, bool on);
