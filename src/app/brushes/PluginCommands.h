#pragma once
// The commands of plug-in layers: commit to an image layer, revert to the original, and the
// current plug-in layer kind's menu item.

void bind_plugin_commands();
