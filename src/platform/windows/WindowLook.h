#pragma once
// How a window is composed beyond its pixels: without a frame (its content is the whole window,
// and where its pixels are fully clear the pointer falls through to the windows behind it), and
// at an opacity from 0 to 1. The look is kept with the window: a resize, which makes a
// new surface, drops it, and the window's owner sets it again.

namespace platform {

class Window;

struct WindowLook {
  bool frameless = false;
  double alpha = 1.0;
};

// The plain look (framed, opaque) when none was set.
WindowLook windowLook(const Window& window);
// The opacity is held to 0..1.
void setWindowLook(Window& window, const WindowLook& look);

}  // namespace platform
