#pragma once
// The tablet spooler's row of the subsystem table: what it needs of the shell (the tablet, the
// settings file), its tracking settings, and its pressure table once the tablet is known.

#include <string>

#include "app/base/AppContext.h"

namespace app {

bool startSpooler(AppContext& context, std::string& error);
void disposeSpooler();

}  // namespace app
