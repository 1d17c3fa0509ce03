#include "palettes/PaletteHost.h"

#include "palettes/WindowObjects.h"

namespace palettes {

bool palette_host_command_enabled(const char* key) {
  auto f = window_object_hooks().is_command_enabled;
  return f && key && f(key);
}

}  // namespace palettes
