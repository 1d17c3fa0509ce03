// The script library dialog and the commands around it: choosing a script to play, deleting,
// describing, importing and exporting scripts as text, the recording options and the script
// shortcut.
#pragma once

#include <string>

namespace platform {
class DialogHost;
}

namespace app {

constexpr short kSessionLibraryDialog = 57;
constexpr short kScriptInfoDialog = 84;
constexpr short kScriptOptionsDialog = 135;
constexpr short kAlertFrameDelay = 13;
constexpr short kAlertDialogNotShown = 217;
constexpr short kPlayScriptTitle = 158;  // entries of string list 400
constexpr short kOpenScriptTitle = 157;

// The library: the chosen script's id, or -1. `button_title` (an entry of string list 1, -1 for
// the dialog's own) names the main button; `window_title` 157 or 158 titles the window.
short slib_dialog(platform::DialogHost& host, short button_title, short window_title);
// The information dialog of the script of that stored name; a beep when it lacks an artist or a
// start time.
void show_session_info(platform::DialogHost& host, const std::string& name);
// The recording and playback options (dialog 135).
void session_options(platform::DialogHost& host);
// Plays the script chosen in the library.
void do_playback_script(platform::DialogHost& host);
// Waits two seconds for a key and plays the script whose name ends with a backslash and it.
void execute_recording();

}  // namespace app
