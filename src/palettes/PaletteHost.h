// What the palettes ask of the program around them, through the window objects' host record.
#pragma once

namespace palettes {

// Whether the command of that key may run now; false without a host.
bool palette_host_command_enabled(const char* key);

}  // namespace palettes
