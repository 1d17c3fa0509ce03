/*
 * Fits a slider between its title and its readout by measuring both in the slider fonts.
 */
#include "palettes/sliders/DialogSliderBounds.h"

#include "palettes/sliders/LegacySlider.h"
#include "platform/dialogs/Dialog.h"

namespace palettes {

::Rect dialog_slider_bounds(platform::Dialog& d, int item, short list, short label) {
  const platform::Rect r = d.itemRect(item);
  ::Rect b{short(r.y + 1), short(r.x), short(r.y + r.height - 1), short(r.x + r.width)};
  // Cleared first because slider_space_ind only widens it: a longer title measured earlier would
  // push this slider's left edge too far in.
  slider_space = 0;
  slider_space_ind(list, label, 3, 9);
  b.left = short(b.left + slider_space);
  static const unsigned char kReadout[] =
      "\x05"
      "99.00";
  b.right = short(b.right - slider_space_string(kReadout, 4, 9));
  return b;
}

}  // namespace palettes
