#pragma once
// The window that drawing and local coordinates refer to now, as the older
// drawing code expects one current port. Null when none is set.

namespace platform {

class Window;

Window* currentPort();
void setCurrentPort(Window* window);

}  // namespace platform
