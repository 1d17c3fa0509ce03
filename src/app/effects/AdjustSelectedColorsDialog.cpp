// Dialog 138 of Adjust Selected Colors: the pane (item 4) shows the adjustment of the colours near
// the chosen one, which a press in the document picks; six sliders set the range around it
// (items 7 to 12), three the adjustment (13 to 15); the Using pop-up (6) the strength source and
// Reset (3) the range and no change.
#include <array>
#include <memory>
#include <string>

#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "app/effects/EffectDialogsState.h"
#include "effects/core/EffectFrame.h"
#include "effects/tonal/AdjustSelectedColors.h"
#include "effects/tonal/HsvTables.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "platform/dialogs/Dialog.h"
#include "raster/math/FixedMath.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kResetItem = 3, kPane = 4, kUsingItem = 6, kFirstSlider = 7,
              kSliderCount = 9;
// Items 7 to 15: hue, saturation and value feather and edge, then hue, saturation and value.
constexpr std::array<int, kSliderCount> kWorkingIndex = {3, 4, 5, 6, 7, 8, 0, 1, 2};
// Runs parallel to kWorkingIndex: entry i names the slider of item 7 + i, so entry 6, title 78,
// belongs to item 13, the hue.
constexpr std::array<short, kSliderCount> kTitles = {81, 94, 82, 95, 83, 96, 78, 79, 80};
// The Reset values of the nine working copies, in token order.
constexpr std::array<long, 9> kResetWorking = {0, 0, 0, 13107, 6554, 65536, 32768, 65536, 32768};

std::array<slider*, kSliderCount>& sliders = effect_dialogs_state().selected_colors.sliders;
bool& obey = effect_dialogs_state().selected_colors.obey;

// Gives the variable that slider i edits. Saturation and value are kept in local_sat and local_val
// rather than in slots 1 and 2 of the working array: item 14 is i = 7, whose working index is 1,
// so it edits local_sat.
long* SliderValue(int i) {
  const int w = kWorkingIndex[size_t(i)];
  if (w == 1) return &local_sat;
  if (w == 2) return &local_val;
  return &selcc_working()[size_t(w)];
}

// The working copies are stored before the change procedures run, and the preview is invalidated
// last, so a redraw finds everything up to date.
void Refresh() {
  selcc_store_working();
  sat_changeproc();
  val_changeproc();
  scc_changeproc();
  if (effect_dialog_kit().preview_inval) effect_dialog_kit().preview_inval();
}

// Slider items start at 7, so item 9 draws sliders[2]. A slider not made yet is skipped, since its
// item may be drawn before it exists.
void scc_useritemproc(int item) {
  EffectDialogKit& host = effect_dialog_kit();
  if (item == kPane) {
    if (!host.preview_clip_rect) return;
    picture* pic = nullptr;
    Rect r{0, 0, 0, 0};
    host.preview_clip_rect(&pic, &r, false);
    if (pic) selcc_rect(pic, &r, selcc_using, obey, true);
    return;
  }
  slider* s = sliders[size_t(item - kFirstSlider)];
  if (s && host.draw_slider) host.draw_slider(s);
}

void DisposeSliders() { dispose_sliders(sliders); }

}  // namespace

// Works on the live selcc_ settings, which the preview also uses, and returns true with the new
// ones in place. After Cancel, or when a slider can't be made, the nine settings and the strength
// source are put back as they were on entry.
bool selective_color_dialog(picture* target, const Rect& rect) {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.load_dialog || !host.modal_dialog || !target) return false;
  // The order is that of the working array: hue, saturation, value, then a feather and edge pair
  // for each. The cancel code below restores by these positions, so both must change together.
  const std::array<double, 9> kept = {selcc_hue,      selcc_saturation, selcc_value,
                                      selcc_hfeather, selcc_hedge,      selcc_sfeather,
                                      selcc_sedge,    selcc_vfeather,   selcc_vedge};
  const short keptUsing = selcc_using;
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kAdjustSelectedColorsDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  obey = false;
  d.setUserItemDraw(kPane, [](platform::Dialog&, int, cairo_t* cr) {
    scc_useritemproc(kPane);
    if (effect_dialog_kit().draw_preview) effect_dialog_kit().draw_preview(cr);
  });
  for (int i = 0; i < kSliderCount; ++i)
    d.setUserItemDraw(kFirstSlider + i, [](platform::Dialog&, int it, cairo_t*) { scc_useritemproc(it); });
  const Rect pane = legacy_rect(d.itemRect(kPane));
  Rect area = rect;
  if (host.preview_init && !host.preview_init(&d, target, &area, &pane, false, false, false)) return false;
  // The chosen colour starts as the current colour.
  scc_color = current_colour();
  scc_changeproc();
  selcc_using = normalise_strength_source(selcc_using);
  popup_record using_popup{};
  if (host.popup_install)
    host.popup_install(&using_popup, &d, kUsingItem, kSelectedColorsUsingMenu, &selcc_using);
  if (host.resize_popup) host.resize_popup(&using_popup);
  // Ends the preview, the sliders and the pop-up while the dialog they were set up with still
  // exists.
  auto close = [&] {
    if (host.preview_term) host.preview_term();
    DisposeSliders();
    if (host.popup_terminate) host.popup_terminate(&d);
    if (host.modal_menu_state) host.modal_menu_state(false);
    host_menu_update();
  };
  auto cancel = [&] {
    close();
    selcc_hue = kept[0];
    selcc_saturation = kept[1];
    selcc_value = kept[2];
    selcc_hfeather = kept[3];
    selcc_hedge = kept[4];
    selcc_sfeather = kept[5];
    selcc_sedge = kept[6];
    selcc_vfeather = kept[7];
    selcc_vedge = kept[8];
    selcc_using = keptUsing;
    return false;
  };
  for (int i = 0; i < kSliderCount; ++i) {
    const int w = kWorkingIndex[size_t(i)];
    // The range follows the working index, not the item. Hue is 0 and goes both ways to 32768, 1
    // and 2 go both ways to kHsvSliderLimit, and the rest start at 0: odd ones are feathers up to
    // 0x20000, even ones edges up to 0x10000. Item 10 is i = 3, index 6, the saturation edge, so
    // it runs from 0 to 65536.
    const long min = w == 0 ? -32768 : w <= 2 ? -kHsvSliderLimit : 0;
    const long max = w == 0 ? 32768 : w <= 2 ? kHsvSliderLimit : (w % 2 == 1 ? 0x20000 : 0x10000);
    const long step = w == 1 || w == 2 ? FixRatio(1, 50) : 256;
    Rect bounds = effect_slider_bounds(d, kFirstSlider + i, kTitles, "-139%");
    const std::string title = effect_slider_title(kTitles[size_t(i)]);
    if (host.make_slider_readout)
      sliders[size_t(i)] = host.make_slider_readout(&bounds, min, max, SliderValue(i), &d, Refresh,
                                                    title.c_str(), step, kReadoutPercent);
    if (!sliders[size_t(i)]) {
      host_stop_alert(kAlertEffectOutOfMemory);
      return cancel();
    }
  }
  // A press in the document picks the colour; it stays the current colour even after Cancel.
  DocumentPicking picking([](Point at) {
    // A new colour changes no slider, so only scc_changeproc is run before the preview is
    // invalidated, not the whole of Refresh.
    scc_color = pick_document_colour(at);
    scc_changeproc();
    if (effect_dialog_kit().preview_inval) effect_dialog_kit().preview_inval();
  });
  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  for (;;) {
    const int item = host.modal_dialog(&d);
    if (item == 0 || item == kCancel) return cancel();
    if (item == kOk) {
      // The working copies are stored once more before the dialog closes, so the settings match
      // the sliders even if no slider was moved.
      selcc_store_working();
      close();
      return true;
    }
    if (item >= kFirstSlider && item < kFirstSlider + kSliderCount) {
      if (host.track_slider) host.track_slider(sliders[size_t(item - kFirstSlider)], nullptr);
      Refresh();
    } else if (item == kUsingItem) {
      if (host.popup_respond) host.popup_respond(&using_popup);
      selcc_using = normalise_strength_source(selcc_using);
      if (host.preview_inval) host.preview_inval();
    } else if (item == kResetItem) {
      // The array assignment doesn't reach the saturation and value sliders, which edit local_sat
      // and local_val, so those two are cleared separately. The sliders are redrawn from the new
      // values before Refresh stores them.
      selcc_working() = kResetWorking;
      local_sat = local_val = 0;
      for (slider* s : sliders)
        if (s && host.draw_slider) host.draw_slider(s);
      Refresh();
    }
  }
}
