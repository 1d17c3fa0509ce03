#pragma once
// The raster engine's rows of the subsystem table: its error callback, its
// start, the settings it takes from the preferences and the tiles it releases
// at quit. The dispatcher's idle work writes its tiles out.

#include <string>

#include "app/base/AppContext.h"
#include "app/Subsystems.h"

namespace app {

// The engine's error callback notes its errors; nothing is shown from inside
// the engine.
bool installRasterCallbacks(AppContext& context, std::string& error);
// Shows the engine errors noted since the last call, each once, as stop
// alerts; the shell's idle pass calls it. True when one was shown.
bool showEngineAlerts();
bool initRasterEngine(AppContext& context, std::string& error);
// The temp-file folder and name and the share of memory the engine may use.
void pushRasterSettings(const prefs_record& prefs);
void releaseRasterTiles();

}  // namespace app
