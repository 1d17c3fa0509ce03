// What the palettes ask of the program around them, through the window objects' host record.
#pragma once

#include "base/Event.h"

namespace palettes {

// Whether the command of that key may run now; false without a host.
bool palette_host_command_enabled(const char* key);
// The cursor a control of that cursor category shows for the event's modifier keys; -1 (the
// arrow) without a host or for a category the host does not know.
short palette_host_category_cursor(short category, const platform::Event& event);

}  // namespace palettes
