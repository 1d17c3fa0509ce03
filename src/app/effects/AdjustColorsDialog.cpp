// The Adjust Colors dialog: the pane (item 3) shows the adjustment as the hue (4), saturation (7)
// and value (8) sliders move; the Using pop-up (6) chooses the strength source and Reset (9) puts
// the three sliders back to no change.
#include <array>
#include <memory>
#include <string>

#include "effects/tonal/AdjustColors.h"
#include "effects/core/EffectFrame.h"
#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "app/effects/EffectDialogsState.h"
#include "effects/tonal/HsvTables.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "platform/dialogs/Dialog.h"
#include "raster/math/FixedMath.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kPane = 3, kHueItem = 4, kUsingItem = 6, kSatItem = 7, kValItem = 8,
              kResetItem = 9;
constexpr short kHueTitle = 78, kSatTitle = 79, kValTitle = 80;

// References into the shared dialog state, not copies: the draw and slider callbacks, which
// capture nothing, see what the dialog sets through them.
long& local_hue = effect_dialogs_state().adjust_colors.hue;
std::array<slider*, 3>& sliders = effect_dialogs_state().adjust_colors.sliders;
bool& obey = effect_dialogs_state().adjust_colors.obey;

// Turns the 16.16 working copies into the doubles of the effect: a hue of 16384 is stored as 16384
// / 65536 = 0.25.
void Store() {
  hue_shift_hue = double(local_hue) / 65536.0;
  hue_shift_saturation = double(local_sat) / 65536.0;
  hue_shift_value = double(local_val) / 65536.0;
}

// Passed to the sliders as their callback and also called after tracking and Reset. The redraw is
// asked for last, once the doubles are stored and both change procedures have run.
void hs_preview_update() {
  Store();
  sat_changeproc();
  val_changeproc();
  if (effect_dialog_kit().preview_inval) effect_dialog_kit().preview_inval();
}

void hue_shift_slider_cleanup() { dispose_sliders(sliders); }

// For the pane, applies the adjustment to the part of the preview picture that preview_clip_rect
// hands out; a picture left null means there is nothing to do. Any other item is a slider, redrawn
// only if it has been made.
void hs_useritemproc(short item) {
  EffectDialogKit& host = effect_dialog_kit();
  if (item == kPane) {
    if (!host.preview_clip_rect) return;
    picture* pic = nullptr;
    Rect r{0, 0, 0, 0};
    host.preview_clip_rect(&pic, &r, false);
    if (pic) hue_shift_rect(pic, &r, hue_shift_using, obey, true, true, true);
    return;
  }
  const int index = item == kHueItem ? 0 : item == kSatItem ? 1 : 2;
  if (sliders[size_t(index)] && host.draw_slider) host.draw_slider(sliders[size_t(index)]);
}

}  // namespace

// Edits the hue_shift_ settings in place, so the preview draws from the same values the caller
// will use. True leaves the chosen settings there; Cancel puts back those noted on entry. Without
// a target, or the hooks that load and run a dialog, it returns false at once.
bool hue_shift_dialog(picture* target, const Rect& rect) {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.load_dialog || !host.modal_dialog || !target) return false;
  const double keptHue = hue_shift_hue, keptSat = hue_shift_saturation, keptVal = hue_shift_value;
  const short keptUsing = hue_shift_using;
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kAdjustColorsDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  obey = false;
  // The adjustment is rendered into the preview picture first, then draw_preview paints to the
  // screen; the other way round would show the picture as it was before.
  d.setUserItemDraw(kPane, [](platform::Dialog&, int, cairo_t* cr) {
    hs_useritemproc(kPane);
    if (effect_dialog_kit().draw_preview) effect_dialog_kit().draw_preview(cr);
  });
  for (int item : {kHueItem, kSatItem, kValItem})
    d.setUserItemDraw(item, [](platform::Dialog&, int it, cairo_t*) { hs_useritemproc(short(it)); });
  const Rect pane = legacy_rect(d.itemRect(kPane));
  Rect area = rect;
  if (host.preview_init && !host.preview_init(&d, target, &area, &pane, false, false, false)) return false;
  local_hue = long(hue_shift_hue * 65536.0 + 0.5);
  // Brought into range before the pop-up is installed, because the pop-up is given this variable's
  // address and starts from its value.
  hue_shift_using = normalise_strength_source(hue_shift_using);
  popup_record using_popup{};
  if (host.popup_install) host.popup_install(&using_popup, &d, kUsingItem, kUsingMenu, &hue_shift_using);
  if (host.resize_popup) host.resize_popup(&using_popup);
  // Each row ties a slider to the working copy it edits. Hue runs from -32768 to 32768, which
  // Store turns into -0.5 to 0.5; saturation and value move in steps of one fiftieth, 0.02 in
  // 16.16.
  const struct {
    int item;
    long* value;
    long min, max, step;
    short title;
  } rows[] = {{kHueItem, &local_hue, -32768, 32768, 256, kHueTitle},
              {kSatItem, &local_sat, -kHsvSliderLimit, kHsvSliderLimit, FixRatio(1, 50), kSatTitle},
              {kValItem, &local_val, -kHsvSliderLimit, kHsvSliderLimit, FixRatio(1, 50), kValTitle}};
  // All three sliders use the widest title's width, so their tracks start at the same place.
  short labels = 0;
  if (host.slider_title_width)
    for (const auto& r : rows) labels = std::max(labels, host.slider_title_width(kSliderLabels, r.title));
  const short readout = host.slider_readout_width ? host.slider_readout_width("-100%") : 0;
  // Shared by OK and Cancel. It must run while the dialog still exists, as the pop-up is ended
  // with the dialog's address; the dialog itself goes when the function returns.
  auto close = [&] {
    if (host.preview_term) host.preview_term();
    hue_shift_slider_cleanup();
    if (host.popup_terminate) host.popup_terminate(&d);
    if (host.modal_menu_state) host.modal_menu_state(false);
    host_menu_update();
  };
  auto cancel = [&] {
    close();
    hue_shift_hue = keptHue;
    hue_shift_saturation = keptSat;
    hue_shift_value = keptVal;
    hue_shift_using = keptUsing;
    return false;
  };
  // The title and readout take their room from the item's ends: an item from 100 to 300 with
  // titles 60 wide and a readout 40 wide leaves 160 to 260.
  for (size_t i = 0; i < 3; ++i) {
    Rect bounds = legacy_rect(d.itemRect(rows[i].item));
    bounds.top = short(bounds.top + 1);
    bounds.bottom = short(bounds.bottom - 1);
    bounds.left = short(bounds.left + labels);
    bounds.right = short(bounds.right - readout);
    const std::string title = host.string ? host.string(kSliderLabels, rows[i].title) : std::string();
    if (host.make_slider_readout)
      sliders[i] = host.make_slider_readout(&bounds, rows[i].min, rows[i].max, rows[i].value, &d,
                                            hs_preview_update, title.c_str(), rows[i].step, kReadoutPercent);
    // One missing slider ends the whole dialog; cancel() disposes of those already made and
    // restores the settings.
    if (!sliders[i]) {
      host_stop_alert(kAlertEffectOutOfMemory);
      return cancel();
    }
  }
  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  for (;;) {
    const int item = host.modal_dialog(&d);
    if (item == 0 || item == kCancel) return cancel();
    if (item == kOk) {
      Store();
      close();
      return true;
    }
    if (item == kHueItem || item == kSatItem || item == kValItem) {
      slider* s = sliders[item == kHueItem ? 0 : item == kSatItem ? 1 : 2];
      if (host.track_slider) host.track_slider(s, nullptr);
      hs_preview_update();
    } else if (item == kUsingItem) {
      if (host.popup_respond) host.popup_respond(&using_popup);
      hue_shift_using = normalise_strength_source(hue_shift_using);
      if (host.preview_inval) host.preview_inval();
    } else if (item == kResetItem) {
      // The sliders were given the addresses of these three variables, so setting them to 0 and
      // redrawing is enough to move the sliders back.
      local_hue = local_sat = local_val = 0;
      for (slider* s : sliders)
        if (s && host.draw_slider) host.draw_slider(s);
      hs_preview_update();
    }
  }
}
