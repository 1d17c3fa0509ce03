#pragma once
// The window objects' rows of the subsystem table: the queue and its host
// early, the hidden selector window once the subsystems are up.

#include <string>

#include "app/base/AppContext.h"
#include "docwindow/input/EditKey.h"

namespace app {

bool startWindowObjects(AppContext& context, std::string& error);
// What the window objects and the edit keys need of the shell and the document window: the
// context's backend, the cursor, the current tool's state, the document window's methods and
// running a command.
void installWindowObjectHooks(AppContext& context);
// The slider's fonts and number texts, and the slider procedures the subsystems own.
void installSliderProcedures();
// What the documents' key path asks of the layer dialogs and the keyboard monitor.
EditKeyHooks editKeyHooks();
// The window objects let go of the context's backend (when it is theirs) as it closes.
void releaseWindowObjectHooks(AppContext& context);
bool startSelectorWindow(AppContext& context, std::string& error);

}  // namespace app
