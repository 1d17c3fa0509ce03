// Dialog 533 of Spot Color: the pane (item 3) shows the spot over the target as the six sliders
// (items 4 to 9) and the centre and fill colours (swatches 10 and 11) set it; a press in the
// document takes both colours from it; item 12 makes a spot layer now, and any number can be made
// before OK keeps them all or Cancel takes them all back.
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include <cairo.h>

#include "app/dialogs/Alerts.h"
#include "app/effects/DialogSwatch.h"
#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "app/effects/EffectDialogsState.h"
#include "colour/ColourHooks.h"
#include "effects/surface/SpotColor.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "platform/dialogs/Dialog.h"
#include "raster/math/FixedMath.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kPane = 3, kFirstSlider = 4, kSliderCount = 6, kCentreSwatch = 10,
              kFillSwatch = 11, kMakeLayer = 12;
constexpr short kAlertCentreUsed = 531, kAlertPending = 537, kColourPrompt = 385, kUndoText = 306;
// Index i ties together this title, Settings()[i], local[i], sliders[i] and dialog item 4 + i, so
// the order must be the same in all of them.
constexpr short kTitles[kSliderCount] = {160, 162, 166, 165, 167, 168};

std::array<slider*, kSliderCount>& sliders = effect_dialogs_state().spot_color.sliders;
// The slider values in 16.16 fixed point. The sliders are given pointers to these entries, and
// ca_preview_update copies them into the float settings.
std::array<long, kSliderCount>& local = effect_dialogs_state().spot_color.local;

std::array<float*, kSliderCount> Settings() {
  SpotSettings& s = spot_settings();
  return {&s.edge, &s.threshold, &s.dist_weighting, &s.hue_weighting, &s.sat_weighting, &s.lum_weighting};
}

void ca_preview_update() {
  const std::array<float*, kSliderCount> settings = Settings();
  // All six are copied whichever slider moved; 98304 becomes 1.5.
  for (size_t i = 0; i < settings.size(); ++i) *settings[i] = float(local[i]) / 65536.0f;
  if (effect_dialog_kit().preview_inval) effect_dialog_kit().preview_inval();
}

void ca_useritemproc(platform::Dialog& d, int item, cairo_t* cr) {
  EffectDialogKit& host = effect_dialog_kit();
  if (item == kPane) {
    if (!host.preview_clip_rect) return;
    picture* pic = nullptr;
    Rect r{0, 0, 0, 0};
    host.preview_clip_rect(&pic, &r, false);
    // Drawing the pane is what runs the effect, so each redraw uses the current settings. It has
    // to run before draw_preview, which only paints the finished pixels. Without a picture the
    // effect is skipped and draw_preview is still called.
    if (pic) spot_color_rect(pic, nullptr, &r, spot_settings().ca_use_mask, true);
    if (host.draw_preview) host.draw_preview(cr);
  } else if (item == kCentreSwatch) {
    draw_dialog_swatch(d, item, cr, spot_settings().center_color);
  } else if (item == kFillSwatch) {
    draw_dialog_swatch(d, item, cr, spot_settings().fill_color);
  } else if (slider* s = sliders[size_t(item - kFirstSlider)]; s && host.draw_slider) {
    // The handler is set for items 3 to 11, and the pane and swatches are dealt with above, so
    // items 4 to 9 remain and the index is 0 to 5. A slider not made yet is null and is skipped.
    host.draw_slider(s);
  }
}

void cleanup_ca_sliders() { dispose_sliders(sliders); }

}  // namespace

bool spot_color_dialog(picture* target, const Rect& rect) {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.load_dialog || !host.modal_dialog || !target) return false;
  SpotSettings& s = spot_settings();
  // Both colours start from the current colour at each opening, which is why Cancel restores only
  // the six settings saved below.
  s.center_color = s.fill_color = current_colour();
  const std::array<float*, kSliderCount> settings = Settings();
  std::array<float, kSliderCount> saved{};
  for (size_t i = 0; i < saved.size(); ++i) saved[i] = *settings[i];
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kSpotColorDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  for (int item = kPane; item <= kFillSwatch; ++item) d.setUserItemDraw(item, ca_useritemproc);
  const Rect pane = legacy_rect(d.itemRect(kPane));
  Rect area = rect;
  if (host.preview_init && !host.preview_init(&d, target, &area, &pane, false, true, false)) return false;
  // Rounded to the nearest fixed-point step: 0.3 * 65536 = 19660.8 becomes 19661. This comes
  // before the sliders are made, as they work on these values.
  for (size_t i = 0; i < local.size(); ++i) local[i] = long(std::trunc(*settings[i] * 65536.0 + 0.5));
  // made says that this dialog has opened an undo frame; pending says that a colour or slider was
  // changed since the last layer was made.
  bool made = false, pending = false;
  std::array<uint32_t, 256> used{};
  short used_count = 0;
  auto close = [&] {
    if (host.preview_term) host.preview_term();
    cleanup_ca_sliders();
    if (host.modal_menu_state) host.modal_menu_state(false);
  };
  auto cancel = [&] {
    // Also used when a slider cannot be made, so it has to cope with a dialog that was never shown
    // and with sliders that are still null.
    close();
    for (size_t i = 0; i < saved.size(); ++i) *settings[i] = saved[i];
    // Without a layer there is no frame of this dialog's own, and an undo would reach past it to
    // other work.
    if (made) {
      undo(true);  // every layer made shares the one frame
      Rect whole{0, 0, canvas::main_buffer->height, canvas::main_buffer->width};
      inval_picture_rect(canvas::main_buffer, &whole);
    }
    return false;
  };
  auto make_layer = [&] {
    if (!made) {
      // The frame is opened once, before the first layer. If that fails no layer is made, and made
      // stays false so that the next try starts over.
      if (!init_operations_undo(kUndoText)) return;
      made = true;
    }
    Rect r = rect;
    create_spot_layer(target, r);
    // Records the fill colour without its top byte, for the comparison with the centre colour when
    // another layer is asked for. After 256 entries layers are still made but no longer recorded.
    if (used_count < short(used.size())) used[size_t(used_count++)] = s.fill_color & 0x00FFFFFFu;
    pending = false;
  };
  // Upper limits in 16.16 fixed point: 100 for the first slider, 3 for the second and 1 for the
  // others.
  const long kMax[kSliderCount] = {100 << 16, 3 << 16, 1 << 16, 1 << 16, 1 << 16, 1 << 16};
  for (int i = 0; i < kSliderCount; ++i) {
    Rect bounds = effect_slider_bounds(d, kFirstSlider + i, kTitles, "99.00");
    const std::string title = effect_slider_title(kTitles[i]);
    // The first slider moves in steps of 0.1, about 6554 in fixed point; the others, with their
    // much smaller ranges, in steps of 0.001.
    const long step = i == 0 ? FixRatio(1, 10) : FixRatio(1, 1000);
    if (host.make_slider_readout)
      sliders[size_t(i)] =
          host.make_slider_readout(&bounds, 0, kMax[i], &local[size_t(i)], &d, ca_preview_update,
                                   title.c_str(), step, i == 0 ? kReadoutTwoDecimals : kReadoutPercent);
    // A missing slider ends the dialog through cancel, which disposes of those already made and
    // closes the preview.
    if (!sliders[size_t(i)]) {
      host_stop_alert(11);
      return cancel();
    }
  }
  // A press in the document takes both colours from it.
  DocumentPicking picking([&](Point at) {
    // The handler uses the dialog and the settings by reference. Being declared after the dialog,
    // the picking object is destroyed before it on every return.
    s.center_color = s.fill_color = pick_document_colour(at);
    d.drawItem(kCentreSwatch);
    d.drawItem(kFillSwatch);
    if (host.preview_inval) host.preview_inval();
    pending = true;
  });
  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  for (;;) {
    const int item = host.modal_dialog(&d);
    if (item == 0 || item == kCancel) return cancel();
    if (item == kOk) {
      // Changes not yet turned into a layer are asked about: answer 1 makes the layer first, 2
      // goes back to the dialog, and another answer closes without it.
      if (pending) {
        const short answer = caution_alrt(kAlertPending);
        if (answer == 2) continue;
        if (answer == 1) make_layer();
      }
      close();
      // Completes the shared undo frame, which exists only if a layer was made.
      if (made) done_with_undo();
      return true;
    }
    if (item >= kFirstSlider && item < kFirstSlider + kSliderCount) {
      if (host.track_slider) host.track_slider(sliders[size_t(item - kFirstSlider)], nullptr);
      // Run once more after tracking, so that the settings and the pane match the slider's final
      // position.
      ca_preview_update();
      pending = true;
    } else if (item == kCentreSwatch || item == kFillSwatch) {
      uint32_t& colour = item == kCentreSwatch ? s.center_color : s.fill_color;
      uint32_t chosen = 0;
      const std::string prompt = host.string ? host.string(1, kColourPrompt) : std::string();
      // With no colour chooser, or when it answers false, the colour and pending stay as they
      // were.
      if (!colour_hooks().choose_local_color ||
          !colour_hooks().choose_local_color(colour, &chosen, prompt.c_str()))
        continue;
      colour = chosen & 0x00FFFFFFu;
      d.drawItem(item);
      if (host.preview_inval) host.preview_inval();
      pending = true;
    } else if (item == kMakeLayer) {
      // Asks when the centre colour equals a fill colour already used for a layer. Answer 1 drops
      // the request and clears pending, so an OK right after it closes without a question.
      if (in_color_set(used.data(), used_count, s.center_color) && caution_alrt(kAlertCentreUsed) == 1) {
        pending = false;
        continue;
      }
      make_layer();
    }
  }
}
