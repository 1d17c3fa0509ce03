#include "app/colour/ColorMixHooks.h"

#include <cmath>

#include "app/base/AppContext.h"
#include "app/colour/ColourCommandsState.h"
#include "colour_mixer/ColorMixHooks.h"
#include "kvcore/KVPlatformUtilities.h"
#include "platform/backends/Backend.h"
#include "palettes/windows/PaletteDrawing.h"
#include "palettes/PaletteRecords.h"
#include "platform/windows/Frame.h"

namespace app {
namespace {

AppContext*& gContext = colour_commands_state().mixer_context;
platform::Backend* backend() { return gContext ? gContext->backend.get() : nullptr; }

// A screen point made local to the view's window.
Point local(const ColorMixView& view, platform::Point p) {
  return Point{short(p.y - view.global_origin.v), short(p.x - view.global_origin.h)};
}

Point mouse_location(const ColorMixView& view) {
  platform::Backend* b = backend();
  return b ? local(view, b->pointerNow()) : Point{0, 0};
}

ColorMixTrack track_mouse(const ColorMixView& view, double timeout, Point* where) {
  platform::Backend* b = backend();
  if (!b) return kTrackFailed;
  platform::Point at{};
  const auto ticks = std::uint64_t(std::lround(timeout * 60));
  switch (platform::trackMouseStep(*b, ticks, &at)) {
    case platform::TrackStep::Moved:
      *where = local(view, at);
      return kTrackMoved;
    case platform::TrackStep::Released:
      *where = local(view, at);
      return kTrackReleased;
    default:
      return kTrackFailed;
  }
}

// The palette that shows in the view's window, drawn within `area` and put on the screen: the
// stroke loop runs inside one press, so the main loop does not present meanwhile.
void draw_palette(const ColorMixView& view, Rect area) {
  for (TQueue* q = palettes::palettes.Begin(); q != &palettes::palettes; q = q->next) {
    auto* p = static_cast<palettes::palette*>(q);
    if (!p->window || p->window != view.window) continue;
    palettes::draw_palette(p, &area, 0);
    if (platform::Backend* b = backend()) b->present();
    return;
  }
}

}  // namespace

void installColorMixHooks(AppContext& context) {
  gContext = &context;
  ColorMixHooks& h = color_mix_hooks();
  h.mouse_location = mouse_location;
  h.track_mouse = track_mouse;
  h.draw_palette = draw_palette;
  h.flush_key_events = [] {
    if (platform::Backend* b = backend()) platform::flushKeyEvents(*b);
  };
  h.ticks = [] { return long(TKVPlatformUtilities::TickCount()); };
}

}  // namespace app
