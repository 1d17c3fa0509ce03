// Showing a tool's cursor through the document window's hook: the tools whose cursor ids are their
// own (the layer adjuster, the floater handles) take this without the shared ids of ToolCursors.h.
#pragma once

#include "docwindow/DocWindowHooks.h"

// Shows cursor `id` (-1 the arrow) where a shell has installed the hook.
inline void show_tool_cursor(int id) {
  if (auto f = docwindow_hooks().set_cursor) f(id);
}
