// Plain text on the system clipboard: through SDL when its video is up (the desktop's clipboard),
// else kept in memory for the run (headless).
#pragma once

#include <string>

namespace platform {

// Replaces what the clipboard holds with `text` (UTF-8); false when the clipboard refused it.
bool SetClipboardText(const std::string& text);
// The clipboard's text, empty when it holds none.
std::string ClipboardText();

}  // namespace platform
