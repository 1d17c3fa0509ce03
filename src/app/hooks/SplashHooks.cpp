#include "app/hooks/SplashHooks.h"

#include "workspace/SplashScreen.h"

namespace app {

// Start-up goes on without a splash when it cannot be shown.
bool showSplashScreen(AppContext&, std::string&) {
  ShowSplash();
  return true;
}

bool disposeSplashScreen(AppContext&, std::string&) {
  DisposeSplash();
  return true;
}

void closeSplashScreen() { DisposeSplash(); }

}  // namespace app
