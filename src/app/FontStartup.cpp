/*
 * Initialises the object procs first; only if that succeeds is the font listing left for idle.
 */
#include "app/FontStartup.h"

#include "app/DeferredWork.h"
#include "app/text/OutlineHooks.h"

namespace app {

bool startOutlineFonts(AppContext& context, std::string& error) {
  if (!initObjectProcs(context, error)) return false;
  deferUntilIdle("installed fonts", listInstalledFonts);
  return true;
}

}  // namespace app
