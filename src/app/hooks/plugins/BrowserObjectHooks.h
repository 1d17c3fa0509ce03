// Installs what the palettes' browser control needs of the program: its web panes, the dispatcher
// for the keys they hand on and the document window's activation.
#pragma once

#include "app/base/AppContext.h"

namespace app {
void installBrowserObjectHooks(AppContext& context);
}
