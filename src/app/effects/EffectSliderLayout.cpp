// The layout the effect dialogs share: item rectangles as the sliders take them, and a slider's
// room for its title and readout.
#include "app/effects/EffectDialogKit.h"

#include <algorithm>

#include "effects/core/EffectFrame.h"
#include "platform/dialogs/Dialog.h"

::Rect legacy_rect(const platform::Rect& r) {
  // The order is top, left, bottom, right: x 10, y 20, width 100, height 16 becomes {20, 10, 36,
  // 110}.
  return ::Rect{short(r.y), short(r.x), short(r.y + r.height), short(r.x + r.width)};
}

::Rect effect_slider_bounds(const platform::Dialog& d, int item, std::span<const short> titles,
                            const char* widest_readout) {
  const EffectDialogKit& host = effect_dialog_kit();
  ::Rect bounds = legacy_rect(d.itemRect(item));
  bounds.top = short(bounds.top + 1);
  bounds.bottom = short(bounds.bottom - 1);
  // The widest title sets the left edge, so sliders given the same title list line up. With titles
  // 40 and 55 wide, a readout of 30 and an item from 10 to 210, the slider runs from 65 to 180. A
  // kit without the width hooks leaves that side at the item's edge.
  short widest = 0;
  if (host.slider_title_width)
    for (short title : titles) widest = std::max(widest, host.slider_title_width(kSliderLabels, title));
  bounds.left = short(bounds.left + widest);
  if (host.slider_readout_width)
    bounds.right = short(bounds.right - host.slider_readout_width(widest_readout));
  return bounds;
}

::Rect effect_slider_bounds(const platform::Dialog& d, int item, short title, const char* widest_readout) {
  // The span points at the parameter itself, which outlives the call.
  return effect_slider_bounds(d, item, std::span<const short>(&title, 1), widest_readout);
}

std::string effect_slider_title(short title) {
  const EffectDialogKit& host = effect_dialog_kit();
  return host.string ? host.string(kSliderLabels, title) : std::string();
}
