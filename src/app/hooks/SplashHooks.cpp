#include "app/hooks/SplashHooks.h"

#include "app/dialogs/StringTableIds.h"
#include "framework/IndexString.h"
#include "workspace/SplashScreen.h"

namespace app {

// Start-up goes on without a splash when it cannot be shown.
bool showSplashScreen(AppContext&, std::string&) {
  ShowSplash();
  std::wstring starting;
  GetIndexString(starting, kSplashList, kSplashStarting);
  set_splash_screen_info(starting, L"");
  return true;
}

bool disposeSplashScreen(AppContext&, std::string&) {
  DisposeSplash();
  return true;
}

void closeSplashScreen() { DisposeSplash(); }

}  // namespace app
