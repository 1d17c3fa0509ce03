#pragma once
// The colour picker's row of the subsystem table: the brush state and the palette controls it
// reaches, its start (black over white, the foreground edited) and the colours kept at quit.

#include <string>

#include "app/base/AppContext.h"

namespace app {

void installColourHooks();
bool startColourPicker(AppContext& context, std::string& error);
// The preferences keep the two colours.
bool saveColourPrefs();

}  // namespace app
