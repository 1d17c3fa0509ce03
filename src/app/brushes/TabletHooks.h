#pragma once
// The tablet's row of the subsystem table.

#include <string>

#include "app/base/AppContext.h"

namespace app {

bool findTablet(AppContext& context, std::string& error);
void closeTablet();

}  // namespace app
