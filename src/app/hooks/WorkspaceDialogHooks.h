#pragma once
// The application dialogs' row of the subsystem table: what the workspace's dialogs reach above
// it (untitled names, the document windows' scroll bars, the painting cursor).

#include <string>

#include "app/base/AppContext.h"

namespace app {

bool installApplicationDialogs(AppContext& context, std::string& error);

}  // namespace app
