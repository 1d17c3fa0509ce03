#pragma once
// The shell's services for plug-ins (alerts, splash line, menus and their commands, the layer
// icon list, modifier keys, file dialogs, new and front documents, the drag, the commit question),
// filled into the plug-in host's record; the legacy operations that run plug-ins from menus and
// the plug-in layer commands.

#include "app/base/AppContext.h"

namespace app {

void install_plugin_host_services(AppContext& context);

// A plug-in's menu item runs legacy command `command`: the menu joins the menu table the first
// time (without the new item), then item `item` takes the command's name, the items after it
// moving down. Nothing for a command number without a name or a menu not listed.
void register_plugin_menu_command(short command, short menu, short item);

}  // namespace app
