// The script controls: Record, Play, Pause, Step and Stop, the current script and the library
// button, the states they switch and the shown state of their buttons.
#pragma once

#include <string>

#include "scripting/sessions/SessionChannel.h"

// Update categories of the controls' buttons and of the current script's name.
constexpr short kCategoryPauseButton = 298;
constexpr short kCategoryPlayButton = 299;
constexpr short kCategoryRecordButton = 300;
constexpr short kCategoryStepButton = 301;
constexpr short kCategoryScriptName = 146;

// The script data file that holds the user's recordings, in the user's data folder.
constexpr const char* kUserScriptFileName = "Scripts.jsd";
// The kind of library the library file dialog offers for scripts.
constexpr short kScriptLibraryKind = 4;

// The Record button and the Record Script command: starts a recording, or ends the running one.
void toggle_full_recording();
bool start_playing();
void session_play_changeproc(bool on);
void session_pause_changeproc(bool on);
void session_single_step_changeproc(bool on);
void session_stop_changeproc(bool on);
void session_begin();
void session_finished();
void session_exit_playback_single_step();
// Makes the script named `name` (length-prefixed) the current one.
void set_script(const unsigned char* name);
// The library button and the Open Script Library command: stops a playback, lets the user
// choose a script library and opens it; true when a chosen library was opened.
bool sessions_library_btn_proc();
// Opens `chosen` as the current script storage: a script data file, an empty file made one, or an
// older scripts file of resources.
// False, leaving the file alone, when it cannot serve.
bool open_script_library(const std::string& chosen);

// The current storage is a script data file: the user's own, made on the first recording.
// False when it cannot be opened or made.
bool assure_session_script_file();
// After a playback of a script of the script data file: a script without a thumbnail, or with a
// blank one, gets one of the current document.
void save_missing_script_thumbnail(session_channel* channel);
