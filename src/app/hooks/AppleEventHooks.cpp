#include "app/hooks/AppleEventHooks.h"

#include "app/AppleEvents.h"
#include "app/base/DeferredWork.h"
#include "app/dialogs/Alerts.h"
#include "platform/backends/Backend.h"
#include "platform/PlatformLog.h"

namespace app {

bool installAppleEvents(AppContext& context, std::string&) {
  platform::platform_log_hooks().log = [](const std::string& message) { log_alert_message(message.c_str()); };
  // Without power notices (no system bus, no logind) start-up goes on: the program just gets none.
  // They are listened to once the program is ready (before the first event all the same).
  InstallAppleEventQueue(context.backend->events());
  deferUntilIdle("power notices", ConnectPowerNotices);
  return true;
}

void removeAppleEvents() {
  RemoveAppleEventHandlers();
  platform::platform_log_hooks().log = nullptr;
}

}  // namespace app
