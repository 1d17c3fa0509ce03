// The selection library's commands: choosing another library file (kept in the preferences for
// the next start), the portfolio list's two views, and opening the library at start-up.
#pragma once

#include "app/commands/CommandsTypes.h"

void CMDOpenSelectionsLib(const CMDParams& params);
// "MenuSelectionsPal|Selection_Mover": the library mover on the current selection library.
void CMDPathMover(const CMDParams& params);
void CMDSelectionListMode(const CMDParams& params);
void CMDSelectionThumbMode(const CMDParams& params);
// The views' check marks: 1 while the list shows that view, else 0.
int selection_list_mode_checked();
int selection_thumb_mode_checked();

// Lets the user choose a library file and opens it; its path goes into the preferences and the
// change is recorded. False when the choice was cancelled.
bool frisket_library_btn_proc();
// At start-up: the library kept in the preferences, else the workspace's own copy of the shipped
// one, that one at its first use or on the idle pass after ready; the portfolio's procedures and
// the list's hooks are installed.
void open_start_selection_library();
// The idle pass: opens the workspace's copy if it still waits.
void make_waiting_selection_library();
