// What the built-in effects need of the application shell beyond the plug-in suites: the labels of
// their menu items and the busy cursor. The shell installs them at start-up; without them (tests)
// a label is the key's last part and no cursor changes.
#pragma once

#include <string>

#include "raster/RasterTypes.h"

struct BuiltinPluginHooks {
  // The label of a UI item key ("Plugins|Posterize") in the user's language; false when none.
  bool (*ui_item_text)(const char* key, std::u32string& text) = nullptr;
  // Whether cursor resource `id` can be had.
  bool (*has_cursor)(int id) = nullptr;
  // Shows cursor `id` (-1 the arrow).
  void (*show_cursor)(int id) = nullptr;
  // Shows the platform's own busy cursor.
  void (*show_busy_cursor)() = nullptr;
  // Inverts a circle of `radius` about `centre` over a document window (window coordinates):
  // drawn twice it is gone.
  void (*xor_circle)(void* window, Point centre, short radius) = nullptr;
  // A screen point in the document window's coordinates; false when it is not over its content.
  bool (*document_window_point)(void* window, Point& point) = nullptr;
  // Inverts a rectangle's outline over a document window (window coordinates): drawn twice it is gone.
  void (*xor_rect)(void* window, Rect r) = nullptr;
  // A stop alert showing entry `entry` of string list `list`.
  void (*stop_alert)(short list, short entry) = nullptr;
};
BuiltinPluginHooks& builtin_plugin_hooks();
