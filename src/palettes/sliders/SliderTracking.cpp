// Following the pointer on a legacy slider: dragging the indicator, jumping to a press in the
// slide and holding an arrow box, which steps at once, then after 30 ticks every 3 ticks.

#include <algorithm>
#include <cstdint>

#include "base/Clock.h"
#include "palettes/sliders/LegacySlider.h"
#include "palettes/windows/PaletteTheme.h"
#include "palettes/WindowObjects.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace palettes {

namespace {

constexpr std::uint64_t kFirstRepeatTicks = 30;
constexpr std::uint64_t kRepeatTicks = 3;

bool inside(const Rect& r, short h, short v) {
  return h >= r.left && h < r.right && v >= r.top && v < r.bottom;
}

// Follows the pointer until release; `at(h)` gives the indicator position for a pointer at h.
// The screen point of the window's content origin: the pointer comes in screen coordinates.
platform::Point content_on_screen(const platform::Window& window) {
  const platform::Rect c = platform::contentRect(window);
  return {c.x, c.y};
}

template <class At>
void drag(slider* s, platform::Backend& backend, Point where, At at) {
  const platform::Point origin = content_on_screen(*s->window);
  platform::trackMouse(backend, {origin.x + where.h, origin.y + where.v}, [&](platform::Point screen) {
    const short h = short(screen.x - origin.x);
    update_slider(s, short(std::clamp<int>(at(h), 0, s->length)));
  });
}

// Shows the box pressed or not, by inverting it.
void invert(slider* s, const Rect& box) {
  if (!s->window || box.right <= box.left) return;
  PalettePort cr(*s->window);
  cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
  cairo_fill(cr);
}

void step(slider* s, bool left) {
  set_slider(s, track_slider_increment(s, left));
  if (s->change) s->change();
}

}  // namespace

void track_slider(slider* s, Point* where) {
  if (!s || !where) return;
  const Point pt = *where;
  platform::Backend* backend = window_object_hooks().backend;
  const Rect& slide = s->slide_rect;
  if (inside(s->indicator_rect, pt.h, pt.v)) {
    const short pressed = s->position;
    if (backend && s->window) drag(s, *backend, pt, [&](short h) { return pressed + (h - pt.h); });
  } else if (inside(slide, pt.h, pt.v)) {
    update_slider(s, short(std::clamp<int>(pt.h - slide.left, 0, s->length)));
    if (backend && s->window) drag(s, *backend, pt, [&](short h) { return h - slide.left; });
  } else if (inside(s->track_rect, pt.h, pt.v)) {
    if (pt.h >= slide.left - 1 && pt.h <= slide.right) return;
    bool inverted = false;
    track_slider_arrow(s, &inverted, pt.h < slide.left - 1);
  }
}

void track_slider_arrow(slider* s, bool* inverted, bool left) {
  if (!s) return;
  const Rect& track = s->track_rect;
  const Rect box = left ? Rect{track.top, track.left, track.bottom, short(s->slide_rect.left - 1)}
                        : Rect{track.top, short(s->slide_rect.right + 1), track.bottom, track.right};
  bool& hilited = left ? s->left_hilited : s->right_hilited;
  auto show = [&](bool on) {
    if (on == hilited) return;
    invert(s, box);
    hilited = on;
    if (inverted) *inverted = on;
  };
  show(true);
  step(s, left);
  platform::Backend* backend = window_object_hooks().backend;
  if (backend && s->window) {
    const platform::Point origin = content_on_screen(*s->window);
    bool in = true;
    // The deadline stays put while the pointer moves: only a time-out restarts it.
    std::uint64_t deadline = platform::clock().ticks() + kFirstRepeatTicks;
    for (;;) {
      const std::uint64_t now = platform::clock().ticks();
      const platform::Event e =
          backend->waitNextEvent(platform::kMouseEvents, deadline > now ? deadline - now : 0);
      if (e.type == platform::EventType::Null) {
        // Without a user at the backend the button is up once no press is held in the queue.
        if (!backend->deliversLiveInput() && !(backend->buttonState() & platform::kLeftButton)) break;
        if (in) {
          show(true);
          step(s, left);
        }
        deadline = platform::clock().ticks() + kRepeatTicks;
        continue;
      }
      if (e.type == platform::EventType::MouseDown) continue;
      if (e.type == platform::EventType::MouseUp) break;
      in = inside(box, short(e.where.x - origin.x), short(e.where.y - origin.y));
      show(in);
    }
  }
  show(false);
}

}  // namespace palettes
