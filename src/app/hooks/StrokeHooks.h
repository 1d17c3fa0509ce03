#pragma once
// The stroke driver's row of the subsystem table: its stroke buffer and what it needs of the shell
// (the event queue's cancel keys, the caution alerts, the preferences) and of the document window.

#include <string>

#include "app/AppContext.h"

namespace app {

bool connectStrokeDriver(AppContext& context, std::string& error);

}  // namespace app
