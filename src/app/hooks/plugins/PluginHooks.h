#pragma once
// The plug-in host as the picture model, the layer commands and start-up reach it.

#include <string>

#include "app/base/AppContext.h"

namespace app {

// A plug-in layer's release, its undo steps and the lens layers' widening of invalidations
// ("picture model").
void install_plugin_layer_model_hooks();
// Copies, options and commits of plug-in layers ("layer commands").
void install_plugin_layer_command_hooks();
// The built-in effects' menu labels and cursors ("plug-ins").
void install_builtin_plugin_hooks();
// The shell's services for plug-ins, the plug-in menus, then the built-in plug-ins ("plug-ins").
bool startPlugins(AppContext&, std::string& error);
// The Effects menu's plug-in sub-menus ("plug-in menus").
bool finishPluginMenus(AppContext&, std::string& error);

}  // namespace app
