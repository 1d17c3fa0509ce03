// The name dialog of a named preset or a saved stroke: item 1 OK, 2 Cancel, 3 the name. The
// menus are in their modal state while it is up.
#pragma once

#include <string>

namespace platform {
class DialogHost;
}

// Dialog `id`, centred, item 3 showing `name` selected; OK is dimmed while the name is empty.
// True with the text typed (Return, Enter or OK); false when cancelled or the dialog cannot be
// shown, `name` unchanged. With `empty_by_return` Return or Enter also accepts an empty name.
bool run_resource_name_dialog(platform::DialogHost& host, short id, std::string& name,
                              bool empty_by_return = false);
// The same on the program's dialog host.
bool run_resource_name_dialog(short id, std::string& name, bool empty_by_return = false);
