#include "platform/windows/DialogPlacement.h"

#include <algorithm>

#include "platform/windows/Frame.h"
#include "platform/windows/Screen.h"
#include "platform/windows/ScreenMetrics.h"

namespace platform {

Point centredOverDocument(const Screen& screen, const Rect& bounds) {
  Rect over{0, kMenuBarHeight, screen.width(), screen.height() - kMenuBarHeight};
  if (const Window* document = screen.frontWindow(WindowLayer::Document)) over = contentRect(*document);
  int x = over.x + (over.width - bounds.width) / 2;
  int y = over.y + (over.height - bounds.height) / 2;
  // Whole on the screen where it fits; its title bar never under the menu bar.
  x = std::max(0, std::min(x, screen.width() - bounds.width));
  y = std::max(kMenuBarHeight, std::min(y, screen.height() - bounds.height));
  return {x, y};
}

}  // namespace platform
