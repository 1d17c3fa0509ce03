/*
 * Lets the user change the colour set's swatch width and height with sliders or number fields,
 * each change showing in the colour set at once. Sliders and fields meet in one SwatchSizes on the
 * dialog function's stack, which the change procedure reaches through a shared pointer. That
 * pointer is set only while the dialog runs, and the layout read at the start is what undoes the
 * changes.
 */
#include "app/colour/SwatchSizeDialog.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "app/colour/ColourCommandsState.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogServices.h"
#include "colour/ColorSetView.h"
#include "colour/ColorSets.h"
#include "palettes/sliders/LegacySlider.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"

// The dialog's live state for the change procedure, which takes no arguments.
struct SwatchSizes {
  long width = 0, height = 0;  // 16.16, as the sliders keep them
  platform::Dialog* dialog = nullptr;
};

namespace {

constexpr short kDialog = 23;
constexpr int kOk = 1, kCancel = 2, kWidthSlider = 5, kWidthField = 6, kHeightSlider = 7, kHeightField = 8;
constexpr short kAlertMemory = 11;

// A reference to the pointer kept in the shared command state, so assigning it here changes that
// state. It is null outside customize_swatch_size's loop.
SwatchSizes*& live = colour_commands_state().swatch_sizes;

void show_numbers(platform::Dialog& d, long width, long height) {
  d.setItemText(kWidthField, std::to_string(width >> 16));
  d.setItemText(kHeightField, std::to_string(height >> 16));
}

// A slider moved: the sizes apply at once and the fields follow.
void cs_changeproc() {
  if (!live || !live->dialog) return;
  colorset_set_swatch_size(short(live->width >> 16), short(live->height >> 16));
  show_numbers(*live->dialog, live->width, live->height);
}

::Rect slider_bounds(platform::Dialog& d, int item) {
  const platform::Rect r = d.itemRect(item);
  return ::Rect{short(r.y + 1), short(r.x), short(r.y + r.height - 1), short(r.x + r.width)};
}

}  // namespace

short swatch_size_from_text(const std::string& text) {
  // Four digits at most keep atoi well inside int. Leading zeros pass, so "0012" gives 12, while
  // "65" is out of range and gives -1.
  if (text.empty() || text.size() > 4) return -1;
  for (char c : text)
    if (c < '0' || c > '9') return -1;
  const int n = std::atoi(text.c_str());
  return n >= kSwatchSizeMin && n <= kSwatchSizeMax ? short(n) : short(-1);
}

void customize_swatch_size(platform::DialogHost& host) {
  if (!has_color_set()) return;
  const ColorSetLayout before = color_set_state().layout;
  std::unique_ptr<platform::Dialog> d = GetCenterDialogNoShow(host, kDialog);
  if (!d) return;
  SwatchSizes sizes;
  sizes.width = long(before.width) << 16;
  sizes.height = long(before.height) << 16;
  sizes.dialog = d.get();
  ::Rect wb = slider_bounds(*d, kWidthSlider), hb = slider_bounds(*d, kHeightSlider);
  // The slider gets the address of sizes.width, so sizes must outlive both sliders. Values are
  // 16.16: a width of 12 is held as 12 << 16, or 786432.
  slider* width = palettes::make_slider(&wb, long(kSwatchSizeMin) << 16, long(kSwatchSizeMax) << 16,
                                        &sizes.width, d.get(), cs_changeproc, nullptr, nullptr, 1L << 16);
  slider* height = palettes::make_slider(&hb, long(kSwatchSizeMin) << 16, long(kSwatchSizeMax) << 16,
                                         &sizes.height, d.get(), cs_changeproc, nullptr, nullptr, 1L << 16);
  // Either slider may be missing on its own, so the one that was made is disposed of before
  // leaving.
  if (!width || !height) {
    if (width) palettes::dispose_slider(width);
    if (height) palettes::dispose_slider(height);
    stop_alert(kAlertMemory);
    return;
  }
  live = &sizes;
  d->setUserItemDraw(kWidthSlider,
                     [width](platform::Dialog&, int, cairo_t*) { palettes::draw_slider(width); });
  d->setUserItemDraw(kHeightSlider,
                     [height](platform::Dialog&, int, cairo_t*) { palettes::draw_slider(height); });
  show_numbers(*d, sizes.width, sizes.height);
  // modal returns only an item number; the filter leaves the mouse position here for the slider
  // tracking below.
  Point press{0, 0};
  const platform::ModalFilter filter = PressNotingModalFilter(press);
  d->show();
  bool ok = false;
  for (;;) {
    const int hit = d->modal(filter);
    if (hit == kCancel || hit <= 0) break;
    if (hit == kOk) {
      ok = true;
      break;
    }
    if (hit == kWidthSlider || hit == kHeightSlider) {
      slider* s = hit == kWidthSlider ? width : height;
      if (palettes::pt_in_slider(press, s)) palettes::track_slider(s, &press);
    } else if (hit == kWidthField || hit == kHeightField) {
      const short n = swatch_size_from_text(d->itemText(hit));
      // An unfinished or out-of-range entry is ignored and the dialog stays: typing "1" on the way
      // to "12" leaves the sizes alone until the second digit.
      if (n < 0) continue;
      slider* s = hit == kWidthField ? width : height;
      palettes::set_slider(s, long(n) << 16);
      colorset_set_swatch_size(short(sizes.width >> 16), short(sizes.height >> 16));
    }
  }
  // Cleared before the sliders and sizes go, so a late call of the change procedure finds null and
  // returns.
  live = nullptr;
  palettes::dispose_slider(width);
  palettes::dispose_slider(height);
  if (!ok) colorset_set_swatch_size(before.width, before.height);
}

void CMDCustomizeColorSets(const CMDParams&) {
  if (platform::DialogHost* host = platform::DialogHost::current()) customize_swatch_size(*host);
}
