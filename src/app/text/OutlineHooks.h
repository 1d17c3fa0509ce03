#pragma once
// The outline rasteriser's row of the subsystem table: the shared scan converter, the curve
// flattener, the list of outline fonts and the interface font.

#include <string>

#include "app/base/AppContext.h"

namespace app {

// Makes them, the interface font named by entry 124 of string list 400; no converter or
// flattener stops start-up, a missing interface font leaves it null.
bool initObjectProcs(AppContext& context, std::string& error);
// Lists the installed fonts when the font list waits for them (an idle pass after start-up; the
// font menu and the text tool list them at their first use).
void listInstalledFonts();
void releaseObjectProcs();
// Nothing to start: the row that gives the fonts back at quit, after the palettes that draw with them.
bool keepObjectProcs(AppContext& context, std::string& error);

}  // namespace app
