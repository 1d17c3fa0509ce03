#pragma once
// XInput and Xlib, loaded when the SDL backend first looks for pens on an X display rather than
// linked: a headless start, or one on another display system, maps neither them nor the X
// libraries they need.

#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XInput2.h>

namespace platform {

struct XInputLibrary {
#define JOT_X_FUNCTION(name) decltype(&::name) name = nullptr;
#include "platform/tablet/XInputFunctions.def"
#undef JOT_X_FUNCTION
};

// The library, loaded once; null when it or one of its functions is missing (the pen is then
// read as the mouse).
const XInputLibrary* loadXInput();

}  // namespace platform
