#pragma once
// The splash screen's rows of the subsystem table: shown once the name tables are read, gone once
// the workspace's interface is built.

#include <string>

#include "app/base/AppContext.h"

namespace app {

bool showSplashScreen(AppContext& context, std::string& error);
bool disposeSplashScreen(AppContext& context, std::string& error);
// At quit after a start-up that stopped while the splash showed.
void closeSplashScreen();

}  // namespace app
