/*
 * Runs the paint bucket's options dialog: a mask threshold slider, a lockout colour with its
 * swatch, and a check box that turns the lockout on. The slider and the swatch work on local
 * copies, and the shared bucket settings are written only on OK. A modal filter notes where the
 * mouse went down, which the loop needs to start tracking the slider.
 */
#include "app/selection/BucketOptionsDialog.h"

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/commands/CommandsMenuState.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogServices.h"
#include "colour/CurrentColors.h"
#include "docwindow/tools/BucketTokens.h"
#include "palettes/sliders/DialogSliderBounds.h"
#include "palettes/sliders/LegacySlider.h"
#include "palettes/sliders/SliderProcedures.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "resources/ResourceIds.h"
#include "selection/fills/PaintBucket.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kThresholdItem = 3, kSwatchItem = 4, kTakeColourItem = 5, kLockItem = 6;
constexpr short kSliderLabels = 2, kThresholdLabel = 75;
// The threshold is 16.16 fixed point, so 65536 stands for 1.0 and 16384 for a quarter.
constexpr long kOne = 1L << 16;

// The slider takes the user item less a pixel at top and bottom, after its title and before a
// readout as wide as "99.00".
::Rect threshold_bounds(platform::Dialog& d) {
  return palettes::dialog_slider_bounds(d, kThresholdItem, kSliderLabels, kThresholdLabel);
}

// The half-pixel offset centres the one-pixel frame on whole pixels so it draws sharp, and the
// size less 1 keeps it inside the rectangle.
void draw_swatch(cairo_t* cr, platform::Rect r, std::uint32_t colour) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, ((colour >> 16) & 255) / 255.0, ((colour >> 8) & 255) / 255.0,
                       (colour & 255) / 255.0);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, r.width - 1, r.height - 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Disposes of the slider on every way out. It is declared after the dialog, so it goes before the
// dialog it was made with.
struct ThresholdSlider {
  slider* s = nullptr;
  ~ThresholdSlider() {
    if (s) palettes::dispose_slider(s);
  }
};

}  // namespace

bool paint_bucket_options(platform::DialogHost& host) {
  std::unique_ptr<platform::Dialog> d = GetCenterDialogNoShow(host, resources::kDlogPaintBucketOptions);
  if (!d) return false;
  BucketSettings& settings = bucket_settings();
  // The dialog works on copies until OK.
  long threshold = settings.mask_threshold;
  // Only the 24 colour bits are kept; the top byte is dropped.
  std::uint32_t lockout = settings.lockout_pix & 0x00FFFFFFu;
  d->setItemValue(kLockItem, settings.do_lockout ? 1 : 0);
  ::Rect bounds = threshold_bounds(*d);
  const std::string title = EntryText(kSliderLabels, kThresholdLabel);
  ThresholdSlider slider;
  // The slider gets the address of the local threshold, which must therefore outlive it.
  slider.s = palettes::make_slider(&bounds, 0, kOne, &threshold, d.get(), nullptr, title.c_str(),
                                   palettes::percent_report_proc, kOne / 100);
  if (!slider.s) {
    stop_alert(kBucketNoMemoryAlert);
    return false;
  }
  d->setUserItemDraw(kThresholdItem,
                     [s = slider.s](platform::Dialog&, int, cairo_t*) { palettes::draw_slider(s); });
  // lockout is captured by reference, so redrawing the item after a new colour is taken shows that
  // colour.
  d->setUserItemDraw(kSwatchItem, [&lockout](platform::Dialog& dd, int item, cairo_t* cr) {
    draw_swatch(cr, dd.itemRect(item), lockout);
  });
  d->show();
  // A press on the slider is tracked from where it landed.
  Point press{0, 0};
  const platform::ModalFilter filter = PressNotingModalFilter(press);
  modal_menu_state(true);
  bool accepted = false;
  for (;;) {
    const int hit = d->modal(filter);
    if (hit == 0 || hit == kCancel) break;
    if (hit == kThresholdItem) {
      // The user item also holds the title and readout, so a press is tracked only if it landed on
      // the slider itself.
      if (palettes::pt_in_slider(press, slider.s)) palettes::track_slider(slider.s, &press);
    } else if (hit == kTakeColourItem) {
      lockout = fore_rgb_color & 0x00FFFFFFu;
      // Taking the current colour also ticks the lockout box; the user can still clear it before
      // OK.
      d->setItemValue(kLockItem, 1);
      d->drawItem(kSwatchItem);
    } else if (hit == kOk) {
      settings.do_lockout = d->itemValue(kLockItem) != 0;
      settings.lockout_pix = lockout;
      set_mask_threshold(threshold);
      // The recorded value is read back from the settings, so the script gets what
      // set_mask_threshold stored.
      rec_mask_threshold(settings.mask_threshold);
      accepted = true;
      break;
    }
  }
  // Every exit from the loop passes here, so the menu state set before it is always taken back.
  modal_menu_state(false);
  return accepted;
}

// Without a current dialog host this returns false, the same answer as Cancel.
bool paint_bucket_options() {
  platform::DialogHost* host = platform::DialogHost::current();
  return host && paint_bucket_options(*host);
}
