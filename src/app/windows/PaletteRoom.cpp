#include "app/windows/PaletteRoom.h"

#include <algorithm>

#include "framework/ItemFactory.h"
#include "framework/windows/CustomWindow.h"
#include "palettes/iconbuttons/Toolbox.h"
#include "palettes/PaletteMgr.h"
#include "palettes/PaletteRecords.h"
#include "platform/windows/Window.h"

namespace app {
namespace {

namespace fw = Vonti::Tessary::Framework;

// Room kept between a palette and the one it makes way for.
constexpr int kMargin = 8;

bool Overlap(const platform::Rect& a, const platform::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Each shown palette other than `except`, with its window.
template <typename F>
void EachShownPalette(const palettes::palette* except, F&& f) {
  for (TQueue* q = palettes::palettes.Begin(); q != &palettes::palettes; q = q->next) {
    auto* p = static_cast<palettes::palette*>(q);
    if (p != except && p->window && p->window->visible()) f(*p->window);
  }
}

}  // namespace

void make_room_for_toolbox() {
  const palettes::palette* toolbox = CPaletteMgr::GetAt(palettes::kToolboxPalette);
  if (!toolbox || !toolbox->window || !toolbox->window->visible()) return;
  const platform::Rect box = toolbox->window->bounds();
  EachShownPalette(toolbox, [&](platform::Window& other) {
    const platform::Rect r = other.bounds();
    if (Overlap(r, box)) other.moveTo({std::max(0, box.x - kMargin - r.width), r.y});
  });
}

void place_colour_wheel_clear() {
  fw::ItemFactory* factory = fw::ItemFactory::instance();
  if (!factory) return;
  for (fw::IFrameworkObject* object : factory->getContainers()) {
    auto* wheel = dynamic_cast<fw::CustomWindow*>(object);
    if (!wheel || wheel->getTypeName() != "TemporalPalette") continue;
    // What it draws in, on the screen (its window reaches as far as the largest size it may take).
    // Left of the leftmost palette it would lie under, again while it meets another one there.
    for (int moves = 0; moves < 8; ++moves) {
      const fw::Rect frame = wheel->getObjectRect();
      const fw::Rect drawn = wheel->getDrawingBounds();
      const platform::Rect at{int(frame.x + drawn.x), int(frame.y + drawn.y), int(drawn.width),
                              int(drawn.height)};
      int left = at.x;
      EachShownPalette(nullptr, [&](platform::Window& palette) {
        const platform::Rect r = palette.bounds();
        if (Overlap(r, at)) left = std::min(left, r.x - kMargin - at.width);
      });
      left = std::max(0, left);
      if (left == at.x) break;
      wheel->move(frame.x + (left - at.x), frame.y);
    }
  }
}

}  // namespace app
