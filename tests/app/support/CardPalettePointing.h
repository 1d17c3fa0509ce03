// Where a user points at the palettes of cards of the started program: the close box of each that
// shows, front-most first.
#pragma once

#include <optional>
#include <vector>

#include "palettes/PaletteRecords.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace cardpalettes {

// The palettes of cards whose windows show.
inline std::vector<palettes::palette*> Shown() {
  std::vector<palettes::palette*> shown;
  for (palettes::TQueue* q = palettes::palettes.Begin(); q != palettes::palettes.End(); q = q->next) {
    auto* p = static_cast<palettes::palette*>(q);
    if ((p->flags & palettes::kScoreCardPalette) && p->window && p->window->visible()) shown.push_back(p);
  }
  return shown;
}

// The middle of the palette window's close box on the screen; none for a window without one.
inline std::optional<platform::Point> CloseBox(const palettes::palette& p) {
  if (!p.window) return std::nullopt;
  const platform::Rect box = platform::frameStyle(*p.window).closeBox;
  if (box.width <= 0) return std::nullopt;
  const platform::Rect bounds = p.window->bounds();
  return platform::Point{bounds.x + box.x + box.width / 2, bounds.y + box.y + box.height / 2};
}

}  // namespace cardpalettes
