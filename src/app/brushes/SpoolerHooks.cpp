#include "app/brushes/SpoolerHooks.h"

#include "app/base/DeferredWork.h"
#include "app/base/Tablet.h"
#include "docwindow/brushtool/BrushSubstitution.h"
#include "strokes/Spooler.h"
#include "workspace/ContentsManager.h"

namespace app {

bool startSpooler(AppContext&, std::string&) {
  SpoolerHooks& h = spooler_hooks();
  h.tablet = [] { return wacom_available ? tablet : nullptr; };
  h.settings_file = [] { return ContentsManager::GetInstance().GetTessarySettings().GetFRefNum(); };
  // The stroke's end puts the user's brush back in force after a substituted tool's stroke.
  h.switch_to_main_brush = [] { BrushSubstitution::instance().switchToMain(); };
  get_BTST_resource();
  CSpooler::getInstance()->init();
  // The pressure table takes a power per level: built after ready, or by the first pen that needs it.
  deferUntilIdle("pressure table", [] { CSpooler::getInstance()->buildWaitingTable(); });
  return true;
}

void disposeSpooler() { CSpooler::dispose(); }

}  // namespace app
