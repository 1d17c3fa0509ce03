#pragma once
// Printing's row of the subsystem table: the dot-gain transfer table, built once at start-up.

#include <string>

#include "app/base/AppContext.h"

namespace app {

bool buildPrintTables(AppContext& context, std::string& error);

}  // namespace app
