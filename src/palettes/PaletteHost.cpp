/*
 * Passes the palettes' questions to the hooks of the window objects' host record, with a fixed
 * answer when a hook is unset.
 */
#include "palettes/PaletteHost.h"

#include "palettes/WindowObjects.h"

namespace palettes {

bool palette_host_command_enabled(const char* key) {
  auto f = window_object_hooks().is_command_enabled;
  return f && key && f(key);
}

short palette_host_category_cursor(short category, const platform::Event& event) {
  auto f = window_object_hooks().category_cursor;
  return f ? f(category, event) : short(-1);
}

}  // namespace palettes
