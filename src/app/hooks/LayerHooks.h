#pragma once
// The layer commands' row of the subsystem table: what copying, collapsing, converting and the
// layer list commands need of the engines above the picture model.

#include <string>

#include "app/base/AppContext.h"

namespace app {

// Installs the entries whose subsystems exist (installLayerHooks); the others stay empty, and the
// commands that need them do nothing (or fail as their kind's failure).
bool connectLayerCommands(AppContext& context, std::string& error);
void installLayerHooks();

}  // namespace app
