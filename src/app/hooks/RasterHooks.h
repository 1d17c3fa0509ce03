#pragma once
// The raster engine's rows of the subsystem table: its error callback, its
// start, the tiles it writes out when idle, the settings it takes from the
// preferences and the tiles it releases at quit.

#include <string>

#include "app/AppContext.h"
#include "app/Subsystems.h"

namespace app {

bool installRasterCallbacks(AppContext& context, std::string& error);
bool initRasterEngine(AppContext& context, std::string& error);
// Writes one changed tile when deferred work may run.
bool writeTilesWhenIdle(const IdlePass& pass);
// The temp-file folder and name and the share of memory the engine may use.
void pushRasterSettings(const prefs_record& prefs);
void releaseRasterTiles();

}  // namespace app
