#pragma once
// The brush drawer's controls reach the brush library, the tools and the brush tracker lists
// through the framework's brush-list hooks; these fill them.

#include <string>

#include "app/base/AppContext.h"

namespace app {

// Fills the record and makes the drawer's data sources ("drawer-state", "category").
void installBrushListHooks();
// The start-up step after the interface is built: reads the recent brushes into the list the
// strip made; at quit they are written back (never fails the start).
bool loadRecentBrushes(AppContext& context, std::string& error);
bool saveRecentBrushes();
// Drops the drawer's data sources and the tracker lists the drawer made.
void uninstallBrushListHooks();

}  // namespace app
