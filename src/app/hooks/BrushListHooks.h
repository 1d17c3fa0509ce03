#pragma once
// The brush drawer's controls reach the brush library, the tools and the brush tracker lists
// through the framework's brush-list hooks; these fill them.

namespace app {

// Fills the record and makes the drawer's data sources ("drawer-state", "category").
void installBrushListHooks();
// Drops the drawer's data sources and the tracker lists the drawer made.
void uninstallBrushListHooks();

}  // namespace app
