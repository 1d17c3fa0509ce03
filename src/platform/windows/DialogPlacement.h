#pragma once
// Where a dialog opens: centred over the document window in front, so that it comes up where the
// user works rather than over a palette in a corner; with no document window, centred in the
// screen below the menu bar. It is kept whole on the screen, below the menu bar, where it fits.

#include "platform/windows/Window.h"

namespace platform {

class Screen;

// The top left corner for a window of the size of `bounds`.
Point centredOverDocument(const Screen& screen, const Rect& bounds);

}  // namespace platform
