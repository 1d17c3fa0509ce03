// Presses on a dialog's colour swatches: one press only focuses a swatch; a second press soon after
// on the same spot (a double click) opens the colour chooser on it.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "base/Event.h"
#include "platform/windows/WindowViews.h"

class SwatchPresses {
 public:
  // Called by the dialog's filter with every event, before the dialog reports the item it hit.
  void see(platform::Event const& e) {
    if (e.type != platform::EventType::MouseDown) return;
    doubled_ = pressed_ && e.when - when_ <= platform::kDoubleClickTicks &&
               std::abs(e.where.x - where_.x) <= platform::kDoubleClickSlop &&
               std::abs(e.where.y - where_.y) <= platform::kDoubleClickSlop;
    // A third press starts again rather than making a second double click.
    pressed_ = !doubled_;
    when_ = e.when;
    where_ = e.where;
  }
  // True when the last press made a double click.
  bool doubled() const { return doubled_; }

 private:
  bool pressed_ = false, doubled_ = false;
  std::uint64_t when_ = 0;
  platform::Point where_{};
};
