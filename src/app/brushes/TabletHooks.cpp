#include "app/brushes/TabletHooks.h"

#include "app/base/Tablet.h"
#include "platform/tablet/PlatformTablet.h"

namespace app {

bool findTablet(AppContext& context, std::string&) {
  // The tablet taps the backend's event queue; without a backend the pen
  // (and the program) has no pointer input to take.
  platform::TPlatformTablet::InstallFactory(context.backend.get());
  test_wacom();
  return true;
}

void closeTablet() {
  close_wacom();
  platform::TPlatformTablet::InstallFactory(nullptr);
}

}  // namespace app
