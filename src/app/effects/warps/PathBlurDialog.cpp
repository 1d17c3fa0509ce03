// Dialog 402 of Path Blur: the Bias slider over a live preview, while a drag in the current
// document's window draws a new path (the drawing cross shows over it).
#include <chrono>
#include <memory>
#include <string>

#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/focus/PathBlur.h"
#include "picture/hooks/PictureHooks.h"
#include "platform/dialogs/Dialog.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kPane = 3, kBiasItem = 4;
constexpr short kBusyCursor = 4, kArrowCursor = -1, kDrawingCross = 2;

// Shared with the draw callbacks and the picking callback. An opening sets the target, the mask
// flag and the bias but not capture, which lives on between openings.
struct PathBlurDialogState {
  long local_bias = 0;
  slider* bias = nullptr;
  picture* target = nullptr;
  bool use_mask = false;
  effects::PathCapture capture;
};
PathBlurDialogState& open_state() {
  static PathBlurDialogState s;
  return s;
}

// Blurs only the part of the picture that the preview reports as its clip, and does nothing when
// it reports no picture.
void render_preview() {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.preview_clip_rect) return;
  picture* pic = nullptr;
  Rect r{};
  host.preview_clip_rect(&pic, &r, false);
  if (!pic) return;
  effects::pathblur_rect(pic, r, r, open_state().use_mask, true);
}

// A hook that is not installed counts as false.
bool PreserveTransparency() {
  return effects_hooks().preserve_transparency && effects_hooks().preserve_transparency();
}

// Time in sixtieths of a second from a clock that never runs backwards, so differences between
// samples hold. Multiplying before dividing keeps the precision: 500 ms gives 30, 16 ms gives 0
// and 17 ms gives 1.
long Ticks() {
  using namespace std::chrono;
  return long(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() * 60 / 1000);
}

}  // namespace

bool path_blur_dialog(picture* pic, const Rect& rect) {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.load_dialog || !host.modal_dialog || !pic) return false;
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(effects::kPathBlurDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  PathBlurDialogState& s = open_state();
  effects::PathBlurState& settings = effects::path_blur_state();
  // Kept for Cancel, because moving the slider writes pb_bias at once for the preview.
  const double entered = settings.pb_bias;
  s.target = pic;
  s.use_mask = settings.pb_use_mask;
  const Rect pane = legacy_rect(d.itemRect(kPane));
  // A copy, since preview_init takes a pointer to it and rect is const.
  Rect area = rect;
  // A failure here can return directly: no slider exists yet and the menus have not been switched
  // to their modal state. Without the hook the dialog goes on.
  if (host.preview_init && !host.preview_init(&d, pic, &area, &pane, !PreserveTransparency(), false, false))
    return false;
  s.local_bias = long(settings.pb_bias * 65536.0 + 0.5);
  // Clearing s.bias after disposing of the slider keeps the item's draw callback from using it
  // again.
  auto endDialog = [&] {
    if (host.preview_term) host.preview_term();
    if (s.bias && host.dispose_slider) host.dispose_slider(s.bias);
    s.bias = nullptr;
    s.target = nullptr;
    if (host.modal_menu_state) host.modal_menu_state(false);
  };
  ::Rect bounds = effect_slider_bounds(d, kBiasItem, effects::kPathBlurBiasLabel, "100%");
  std::string title;
  if (host.string) title = host.string(effects::kPathBlurStrings, effects::kPathBlurBiasLabel);
  if (host.make_slider_readout)
    s.bias = host.make_slider_readout(&bounds, 0, 0x10000, &s.local_bias, &d, nullptr, title.c_str(), 655,
                                      kReadoutPercent);
  if (!s.bias) {
    host_stop_alert(kAlertEffectOutOfMemory);
    endDialog();
    return false;
  }
  // The blur is computed anew at each draw of the pane, before the preview is put on screen, with
  // the busy cursor up meanwhile.
  d.setUserItemDraw(kPane, [](platform::Dialog&, int, cairo_t* cr) {
    host_set_cursor(kBusyCursor);
    render_preview();
    host_set_cursor(kArrowCursor);
    if (effect_dialog_kit().draw_preview) effect_dialog_kit().draw_preview(cr);
  });
  d.setUserItemDraw(kBiasItem, [](platform::Dialog&, int, cairo_t*) {
    if (open_state().bias && effect_dialog_kit().draw_slider)
      effect_dialog_kit().draw_slider(open_state().bias);
  });
  // A drag in the document draws a new path; a click alone keeps the old one.
  DocumentPicking drawing(
      [](Point at, int phase) {
        effects::PathSample sample;
        // Whole pixels become 16.16 fixed point: 10 is stored as 655360.
        sample.wx = int32_t(at.h) << 16;
        sample.wy = int32_t(at.v) << 16;
        sample.at = effects::PathPoint{int32_t(at.h) << 16, int32_t(at.v) << 16};
        sample.ticks = Ticks();
        PathBlurDialogState& state = open_state();
        // Phase 0 is the press and 1 a move; any other value ends the path. Only that end
        // invalidates the preview, so no blur is computed while the path is being drawn.
        if (phase == 0) state.capture.press(sample);
        else if (phase == 1) state.capture.drag(sample);
        else {
          state.capture.release();
          if (effect_dialog_kit().preview_inval) effect_dialog_kit().preview_inval();
        }
      },
      kDrawingCross);

  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  for (;;) {
    const int item = host.modal_dialog(&d);
    if (item == 0 || item == kCancel) {
      endDialog();
      // The path stays as drawn.
      settings.pb_bias = entered;
      return false;
    }
    if (item == kOk) {
      settings.pb_bias = double(s.local_bias) / 65536.0;
      endDialog();
      return true;
    }
    if (item == kBiasItem) {
      if (host.track_slider) host.track_slider(s.bias, nullptr);
      // pathblur_rect is passed no bias, so the setting has to be stored before the preview is
      // invalidated.
      settings.pb_bias = double(s.local_bias) / 65536.0;
      if (host.preview_inval) host.preview_inval();
    }
  }
}
