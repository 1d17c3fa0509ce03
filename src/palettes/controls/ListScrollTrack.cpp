/*
 * Turns a press in a palette's scroll bar into changes of the list's first row. The pressed part
 * fixes the step, and a local callback adds it to the bar's value and shows the new row. Arrow and
 * page parts run the callback from the tracking, or once without a backend, while the thumb runs
 * it after the tracking has ended.
 */
#include "palettes/controls/ListScrollTrack.h"

#include <algorithm>

#include "palettes/WindowObjects.h"
#include "palettes/controls/PaletteScrollBar.h"
#include "platform/backends/Backend.h"
#include "platform/controls/ScrollBar.h"
#include "base/Event.h"

namespace palettes {

void track_list_scroll(palette_obj* object, const platform::Event* event,
                       const std::function<short(short maximum)>& page_of, short first,
                       const std::function<void(short row)>& show) {
  auto* bar = dynamic_cast<scroll_bar_object*>(object);
  if (!bar || !event || !bar->control || !bar->palette || !bar->palette->window) return;
  platform::ScrollBar& control = *bar->control;
  // Palette clicks come in content coordinates.
  const platform::Point at{event->where.x, event->where.y};
  const platform::ControlPart pressed = control.hitPart(at);
  short delta = 0;
  if (!scroll_part_delta(pressed, page_of(short(control.maximum())), &delta)) return;
  short current = first;
  // One step of the pressed part (the thumb's delta is 0: it takes the bar's value as it is).
  auto step = [&](platform::ScrollBar& c, platform::ControlPart part) {
    if (part != pressed) return;
    // From value 3, a step of 5 with maximum 6 gives row 6; a negative maximum counts as 0.
    const short wanted = short(std::clamp<int>(c.value() + delta, 0, std::max<int>(c.maximum(), 0)));
    if (wanted == current) return;
    current = wanted;
    c.setValue(wanted);
    show(wanted);
  };
  const bool thumb = pressed == platform::ScrollBar::kThumb;
  if (!thumb) control.action = step;
  if (platform::Backend* b = window_object_hooks().backend) control.track(*b, *bar->palette->window, at);
  else if (!thumb) step(control, pressed);
  // The callback captures locals of this call by reference, so the bar must not keep it past the
  // return.
  control.action = nullptr;
  if (thumb) step(control, pressed);
}

}  // namespace palettes
