#pragma once
// The row of the subsystem table that installs the handlers of the program's requests and listens
// to the system's power notices.

#include <string>

#include "app/base/AppContext.h"

namespace app {

bool installAppleEvents(AppContext& context, std::string& error);
void removeAppleEvents();

}  // namespace app
