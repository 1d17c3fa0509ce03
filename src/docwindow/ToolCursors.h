// The cursors the document window's tools share (resource ids), and showing one.
#pragma once

#include "docwindow/DocWindowHooks.h"

constexpr short kResizeCursor = 2, kWaitCursor = 4, kRotateCursor = 140, kDropperCursor = 204,
                kHandCursor = 205, kZoomInCursor = 208, kZoomOutCursor = 209;

// Shows cursor `id` (-1 the arrow) where a shell has installed the hook.
inline void show_tool_cursor(int id) {
  if (auto f = docwindow_hooks().set_cursor) f(id);
}
