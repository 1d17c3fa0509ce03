#pragma once
// The window objects' rows of the subsystem table: the queue and its host
// early, the hidden selector window once the subsystems are up.

#include <string>

#include "app/base/AppContext.h"

namespace app {

bool startWindowObjects(AppContext& context, std::string& error);
bool startSelectorWindow(AppContext& context, std::string& error);

}  // namespace app
