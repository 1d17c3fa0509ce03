#include "app/hooks/SplashHooks.h"

#include "app/dialogs/StringTableIds.h"
#include "framework/IndexString.h"
#include "workspace/SplashScreen.h"

namespace app {

// Start-up goes on without a splash when it cannot be shown. On a screen nobody looks at, its
// pictures are read and it is drawn only if the screen is read while it shows.
bool showSplashScreen(AppContext& context, std::string&) {
  const bool seen = !context.backend || context.backend->showsPixels();
  ShowSplash(seen ? CBrandedWindow::Painting::AtOnce : CBrandedWindow::Painting::WhenRead);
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
