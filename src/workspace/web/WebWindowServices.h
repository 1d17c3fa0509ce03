// The window services the program lends the web-window bundle: frameless windows of its own
// screen, their pixels and their clicks. A window is named by its id, so a window closed
// elsewhere is simply not found.
#pragma once

#include "honeyglaze/api/HoneyglazeApi.h"

namespace platform {
class Window;
struct Rect;
}  // namespace platform

const HgWindowServices& web_window_services();
// The program's window behind a bundle window; null when it is gone (or there is no screen).
platform::Window* web_window(HgWindow window);
HgWindow web_window_handle(const platform::Window& window);
// Places the window so that its content takes `content` (screen).
void set_web_window_content(platform::Window& window, const platform::Rect& content);
