// The colour wheel of the program started in process: its window among the palettes the pointer
// tracker follows, whether it shows, and the screen point of its close box.
#pragma once

#include <optional>

#include "framework/MouseOverTracker.h"
#include "framework/controls/CustomType.h"
#include "framework/windows/CustomWindow.h"
#include "framework/mac/MacObject.h"
#include "platform/windows/Screen.h"
#include "platform/windows/Window.h"

namespace colourwheel {

namespace fw = Vonti::Tessary::Framework;

// The round temporal palette holding the wheel; null before the interface is loaded.
inline fw::CustomWindow* Wheel() {
  fw::MouseOverTracker* tracker = fw::MouseOverTracker::Existing();
  if (!tracker) return nullptr;
  for (const auto& entry : tracker->GetTrackedObjects())
    if (auto* window = dynamic_cast<fw::CustomWindow*>(entry.object);
        window && window->getTypeName() == "TemporalPalette")
      return window;
  return nullptr;
}

inline platform::Window* PlatformWindow(fw::CustomWindow* wheel) {
  auto* mac = dynamic_cast<fw::Mac::IMacObject*>(wheel);
  return mac ? mac->getWindowRef() : nullptr;
}

// Its window is on the screen (a fade may still run).
inline bool OnScreen() {
  fw::CustomWindow* wheel = Wheel();
  platform::Window* window = wheel ? PlatformWindow(wheel) : nullptr;
  return window && window->visible();
}

inline bool Fading() {
  fw::CustomWindow* wheel = Wheel();
  const auto* type = wheel ? dynamic_cast<const fw::CustomTypeWithAnimation*>(wheel->customType()) : nullptr;
  return type && type->isFading();
}

// The middle of the points where the wheel's type reports its close box and a press reaches the
// wheel (not a clear pixel over the page, nor a palette in front of it).
inline std::optional<platform::Point> CloseBox(const platform::Screen& screen) {
  fw::CustomWindow* wheel = Wheel();
  platform::Window* window = wheel ? PlatformWindow(wheel) : nullptr;
  if (!window || !wheel->customType()) return std::nullopt;
  const platform::Rect bounds = window->bounds();
  long sumX = 0, sumY = 0, count = 0;
  for (int y = 0; y < bounds.height; ++y)
    for (int x = 0; x < bounds.width; ++x)
      if (wheel->customType()->hitTest(fw::Point(x, y)) == fw::WindowParts::kClose &&
          screen.windowAt({bounds.x + x, bounds.y + y}) == window) {
        sumX += x;
        sumY += y;
        ++count;
      }
  if (count == 0) return std::nullopt;
  return platform::Point{bounds.x + int(sumX / count), bounds.y + int(sumY / count)};
}

}  // namespace colourwheel
