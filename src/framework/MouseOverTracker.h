// Follows the pointer over the interface's tracked objects: while a button is
// down (hide mode) objects under the pointer are hidden; otherwise (activate
// mode) they are activated as the pointer enters them. No object registers yet,
// so only the mode is kept.
#pragma once

class MouseOverTracker {
 public:
  enum Mode { kHide = 0, kActivate = 1 };

  static MouseOverTracker& Instance();
  void SetMode(Mode mode) { mode_ = mode; }
  Mode GetMode() const { return mode_; }
  // Shows again every object hidden in hide mode.
  void RestoreHiddenObjects() {}

 private:
  Mode mode_ = kActivate;
};
