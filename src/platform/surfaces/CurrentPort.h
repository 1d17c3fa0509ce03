#pragma once
// The window that drawing and local coordinates refer to now, as the older
// drawing code expects one current port. Null when none is set.

namespace platform {

class Window;

Window* currentPort();
void setCurrentPort(Window* window);

// Makes `port` the current port for the scope; the port current before comes back after.
class CurrentPortScope {
 public:
  explicit CurrentPortScope(Window* port) : saved_(currentPort()) { setCurrentPort(port); }
  ~CurrentPortScope() { setCurrentPort(saved_); }
  CurrentPortScope(const CurrentPortScope&) = delete;
  CurrentPortScope& operator=(const CurrentPortScope&) = delete;

 private:
  Window* saved_;
};

}  // namespace platform
