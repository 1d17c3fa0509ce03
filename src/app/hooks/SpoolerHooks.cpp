#include "app/hooks/SpoolerHooks.h"

#include "app/base/Tablet.h"
#include "strokes/Spooler.h"
#include "workspace/ContentsManager.h"

namespace app {

bool startSpooler(AppContext&, std::string&) {
  SpoolerHooks& h = spooler_hooks();
  h.tablet = [] { return wacom_available ? tablet : nullptr; };
  h.settings_file = [] { return ContentsManager::GetInstance().GetTessarySettings().GetFRefNum(); };
  // No tool substitutes a brush yet: the main brush is always the one in place.
  h.switch_to_main_brush = nullptr;
  get_BTST_resource();
  CSpooler::getInstance()->init();
  return true;
}

void disposeSpooler() { CSpooler::dispose(); }

}  // namespace app
