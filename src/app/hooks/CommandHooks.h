#pragma once
// The command table's row of the subsystem table: the parts of the program below the table read
// its rows and handlers, and the dispatcher's operations bind their functions, through it.

#include <string>

#include "app/base/AppContext.h"

namespace app {

bool installCommandTable(AppContext& context, std::string& error);

}  // namespace app
