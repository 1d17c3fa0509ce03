// Quitting: one gate for every quit request (the Quit command, the system's
// request, a termination signal), which asks the questions the user may still
// cancel at, saves what persists between runs and shuts the engines down; then
// the finalisation of the singletons after the main loop has ended.
#pragma once

#include "app/commands/QuitCommand.h"

// A question asked before anything is saved or closed; false means the user
// cancelled the quit. Subsystems with unsaved state register theirs.
using QuitQuestion = bool (*)();
void add_quit_question(QuitQuestion ask);
void remove_quit_question(QuitQuestion ask);

// A step run once nothing can be cancelled, before the preferences are written (the tools
// giving back what they changed for their own use, such as the brush category).
using QuitStep = void (*)();
void add_quit_step(QuitStep step);

// True when the program will quit (gDoneTessary is set); false when the quit
// is refused (busy) or cancelled.
bool quit_check();
// The Quit command's answer (the command table's quit hook): quit_check, told that the user asked.
bool quit_from_command();
// The same gate for a request nobody can answer (a termination signal): no
// question is asked, and what they ask about (changed documents) is dropped,
// never saved over the user's files; the preferences are saved as at any quit.
bool quit_check_unattended();
// Asks the questions, then saves the user's state; false when cancelled.
bool serialize_quit();
// Writes the preference records, each one that can be written; false when any failed.
bool write_quit_data();
void finalize_application(bool cleanUp);
void finalize_statics();
