#pragma once
// Exclusive-or drawing over the whole screen, above every window: outlines dragged across windows.
// Screen pixels; composing the screen inverts what it holds last of all.

#include "platform/windows/XorOverlay.h"

namespace platform {

XorOverlay& screenOverlay();

}  // namespace platform
