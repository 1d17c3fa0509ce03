/*
 * Keeps the current port in one process-wide pointer, without owning the window.
 */
#include "platform/surfaces/CurrentPort.h"

namespace platform {

namespace {
Window* current = nullptr;
}

Window* currentPort() { return current; }
void setCurrentPort(Window* window) { current = window; }

}  // namespace platform
