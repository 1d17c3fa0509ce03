#pragma once
// The transforms' row of the subsystem table: the cubic interpolation tables.

#include <string>

#include "app/base/AppContext.h"

namespace app {

// Builds the cubic tables; a failure stops start-up without an alert of its own.
bool initCubicTables(AppContext& context, std::string& error);

}  // namespace app
