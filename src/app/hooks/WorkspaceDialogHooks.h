#pragma once
// The application dialogs' row of the subsystem table: what the workspace's dialogs reach above
// it (untitled names, the document windows' scroll bars, the painting cursor).

#include <string>

#include "app/base/AppContext.h"

namespace app {

bool installApplicationDialogs(AppContext& context, std::string& error);
// Chooses the tutorial page of this run and, when the preference asks and somebody is there to
// see it, asks for the welcome window (a document opened at launch swallows that request).
bool prepareWelcome(AppContext& context, std::string& error);
// The welcome window goes with the program.
void closeWelcome();

}  // namespace app
