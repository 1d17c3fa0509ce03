#include "app/hooks/TabletHooks.h"

#include "app/Tablet.h"

namespace app {

bool findTablet(AppContext&, std::string&) {
  // No tablet object on this platform yet: the pen works through pointer events.
  test_wacom();
  return true;
}

void closeTablet() { close_wacom(); }

}  // namespace app
