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

// "MenuScriptsPal|Playback_Script": plays the script chosen in the library.
void CMDPlaybackScript(const CMDParams& params);
// "MenuScriptsPal|Script_Options": the recording and playback options.
void CMDScriptOptions(const CMDParams& params);
// "MenuOther|Script_Shortcut": plays the script named after the next key pressed.
void CMDExecuteRecording(const CMDParams& params);

// The Play, Pause, Step and Stop buttons: the button, then its new state. The Stop button goes
// back to off once it has acted.
void ScriptPlayButton(palettes::palette_obj* button, bool on);
void ScriptPauseButton(palettes::palette_obj* button, bool on);
void ScriptStepButton(palettes::palette_obj* button, bool on);
void ScriptStopButton(palettes::palette_obj* button, bool on);
