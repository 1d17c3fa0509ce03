// The Brightness/Contrast dialog: the contrast slider (item 3), the brightness slider (item 4) and
// Reset (item 5); the document itself is the preview, redrawn through the tables as they move.
#include <memory>
#include <string>

#include "app/effects/EffectDialogs.h"
#include "app/effects/EffectDialogsState.h"
#include "effects/tonal/BrightnessContrast.h"
#include "effects/core/EffectFrame.h"
#include "app/effects/EffectDialogKit.h"
#include "picture/hooks/PictureHooks.h"
#include "platform/dialogs/Dialog.h"
#include "raster/math/FixedMath.h"

namespace {

// Lets two sliders write straight into the shared contrast and brightness values, with
// cw_changeproc run after each tracked drag. The window and slider pointers are references into
// effect_dialogs_state(), so a non-null window also marks the dialog as open. bc_dialog builds the
// sliders, zeroes the settings and loops on item numbers. OK leaves the values as set and returns
// true, while Cancel closes first and then zeroes them.
constexpr int kOk = 1, kCancel = 2, kContrastItem = 3, kBrightnessItem = 4, kResetItem = 5;
constexpr short kContrastTitle = 35, kBrightnessTitle = 36;

platform::Dialog*& cw_window = effect_dialogs_state().brightness_contrast.window;
slider*& csl_contrast = effect_dialogs_state().brightness_contrast.contrast;
slider*& csl_brightness = effect_dialogs_state().brightness_contrast.brightness;

// Turns position and size into edges, one pixel in on each side: x 10 with width 100 gives left 11
// and right 109.
Rect Inset(const platform::Rect& r) {
  return Rect{short(r.y + 1), short(r.x + 1), short(r.y + r.height - 1), short(r.x + r.width - 1)};
}

void bcs_slider_cleanup() {
  EffectDialogKit& host = effect_dialog_kit();
  // Each pointer is nulled even when the kit cannot dispose of it, so the draw callback's test and
  // a second cleanup see no stale slider.
  for (slider** s : {&csl_contrast, &csl_brightness}) {
    if (*s && host.dispose_slider) host.dispose_slider(*s);
    *s = nullptr;
  }
}

// Prefers the slider with a readout, then the plain one, and returns null when the kit has
// neither. The slider gets the address of the value, which must therefore outlive it.
slider* MakeSlider(platform::Dialog& d, int item, long* value, short title) {
  EffectDialogKit& host = effect_dialog_kit();
  Rect bounds = Inset(d.itemRect(item));
  const std::string text = host.string ? host.string(kSliderLabels, title) : std::string();
  if (host.make_slider_readout)
    return host.make_slider_readout(&bounds, -kBrightnessContrastLimit, kBrightnessContrastLimit, value, &d,
                                    cw_changeproc, text.c_str(), FixRatio(1, 50), kReadoutTwoDecimals);
  if (host.make_slider)
    return host.make_slider(&bounds, -kBrightnessContrastLimit, kBrightnessContrastLimit, value, &d,
                            cw_changeproc, text.c_str(), FixRatio(1, 50));
  return nullptr;
}

// Both settings back at 0, the sliders showing it while the dialog is open.
void ResetSliders() {
  reset_to_unity();
  EffectDialogKit& host = effect_dialog_kit();
  // After Close the window is null, so a cancelled dialog has its settings zeroed without any
  // drawing.
  if (cw_window && host.draw_slider) {
    if (csl_contrast) host.draw_slider(csl_contrast);
    if (csl_brightness) host.draw_slider(csl_brightness);
  }
}

void Close() {
  // The sliders go while the dialog still exists; bc_dialog's unique_ptr destroys it only on
  // return.
  bcs_slider_cleanup();
  if (effect_dialog_kit().modal_menu_state) effect_dialog_kit().modal_menu_state(false);
  cw_window = nullptr;
  host_menu_update();
}

}  // namespace

bool bc_dialog() {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.load_dialog || !host.modal_dialog || cw_window) return false;
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kBrightnessContrastDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  cw_window = &d;
  for (int item : {kContrastItem, kBrightnessItem})
    d.setUserItemDraw(item, [](platform::Dialog&, int it, cairo_t*) {
      slider* s = it == kContrastItem ? csl_contrast : csl_brightness;
      if (s && effect_dialog_kit().draw_slider) effect_dialog_kit().draw_slider(s);
    });
  csl_contrast = MakeSlider(d, kContrastItem, &contrast, kContrastTitle);
  // Tried only once the contrast slider exists. If this one fails, Close still disposes of the
  // first.
  csl_brightness = csl_contrast ? MakeSlider(d, kBrightnessItem, &brightness, kBrightnessTitle) : nullptr;
  if (!csl_contrast || !csl_brightness) {
    host_stop_alert(kAlertEffectOutOfMemory);
    Close();
    ResetSliders();
    return false;
  }
  // The dialog always opens at no change.
  ResetSliders();
  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  for (;;) {
    const int item = host.modal_dialog(&d);
    if (item == 0 || item == kCancel) {
      Close();
      ResetSliders();
      return false;
    }
    if (item == kOk) {
      Close();
      return true;
    }
    if (item == kContrastItem || item == kBrightnessItem) {
      slider* s = item == kContrastItem ? csl_contrast : csl_brightness;
      if (host.track_slider) host.track_slider(s, nullptr);
      // Runs once more after tracking, so the tables match the final slider value.
      cw_changeproc();
    } else if (item == kResetItem) {
      ResetSliders();
    }
  }
}
