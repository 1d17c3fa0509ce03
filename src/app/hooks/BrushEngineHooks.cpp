/*
 * Both are start-up steps: the engine's always reports success, while the tables' fills error and
 * returns false if loading fails.
 */
#include "app/hooks/BrushEngineHooks.h"

#include "app/BrushEngineHost.h"
#include "raster/ColourMix.h"

namespace app {

bool startBrushEngine(AppContext&, std::string&) {
  InitBrushEngine();
  return true;
}

bool loadColourMixTables(AppContext&, std::string& error) {
  if (load_colormix_tables()) return true;
  error = "the rendering framework has no colour-mix tables";
  return false;
}

}  // namespace app
