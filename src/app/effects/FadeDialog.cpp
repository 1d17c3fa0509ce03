// The Fade dialog: the preview pane (item 3) shows the change taken back by the amount of the
// slider (item 4).
#include <memory>
#include <string>

#include "effects/core/EffectFrame.h"
#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "app/effects/EffectDialogsState.h"
#include "effects/tonal/Fade.h"
#include "picture/hooks/PictureHooks.h"
#include "platform/dialogs/Dialog.h"
#include "raster/math/FixedMath.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kPane = 3, kAmountItem = 4;
constexpr short kAmountTitle = 64;
constexpr int kBusyCursor = 4, kArrowCursor = -1;

// These references bind to the shared dialog state, because the change callback takes no arguments
// and the draw lambdas capture nothing. The slider writes through the address of local_amount, so
// the amount must outlive it.
long& local_amount = effect_dialogs_state().fade.amount;
slider*& sl_amount = effect_dialogs_state().fade.amount_slider;

// Renders the partly undone change for the part of the picture that the host reports as shown. pic
// starts out null and is tested, so nothing is drawn when the host supplies no picture.
void fa_preview() {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.preview_clip_rect) return;
  picture* pic = nullptr;
  Rect r{0, 0, 0, 0};
  host_set_cursor(kBusyCursor);
  host.preview_clip_rect(&pic, &r, false);
  if (pic) partial_undo_preview(pic, r, double(float(undo_percentage) / 100.0f));
  host_set_cursor(kArrowCursor);
}

void fa_change() {
  // Adding 32768, half of 65536, rounds to the nearest percent. A slider at 655, which is 1%,
  // gives 98268 >> 16 = 1, where plain truncation of 65500 would give 0.
  undo_percentage = short((local_amount * 100 + 32768) >> 16);
  if (effect_dialog_kit().preview_inval) effect_dialog_kit().preview_inval();
}

}  // namespace

bool fade_dialog(const Rect& rect, picture* pic, short* percentage) {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.load_dialog || !host.modal_dialog || !pic || !percentage) return false;
  const short entered = undo_percentage;
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kFadeDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  d.setUserItemDraw(kPane, [](platform::Dialog&, int, cairo_t* cr) {
    fa_preview();
    if (effect_dialog_kit().draw_preview) effect_dialog_kit().draw_preview(cr);
  });
  d.setUserItemDraw(kAmountItem, [](platform::Dialog&, int, cairo_t*) {
    if (sl_amount && effect_dialog_kit().draw_slider) effect_dialog_kit().draw_slider(sl_amount);
  });
  const Rect pane = legacy_rect(d.itemRect(kPane));
  Rect area = rect;
  if (host.preview_init && !host.preview_init(&d, pic, &area, &pane, true, false, false)) return false;
  // The global changes only from here on, so the returns above have nothing to restore. The
  // percentage and its 16.16 form must agree before the slider is built on local_amount.
  undo_percentage = *percentage;
  local_amount = FixRatio(*percentage, 100);
  ::Rect bounds = effect_slider_bounds(d, kAmountItem, kAmountTitle, "100%");
  const std::string title = effect_slider_title(kAmountTitle);
  sl_amount = host.make_slider_readout
                  ? host.make_slider_readout(&bounds, 0, 0x10000, &local_amount, &d, fa_change, title.c_str(),
                                             FixRatio(1, 100), kReadoutPercent)
                  : nullptr;
  // Clearing sl_amount keeps the draw callback, which tests it, off a disposed slider.
  // undo_percentage is not restored here: the failure and Cancel paths do that themselves after
  // the call.
  auto close = [&] {
    if (host.preview_term) host.preview_term();
    if (sl_amount && host.dispose_slider) host.dispose_slider(sl_amount);
    sl_amount = nullptr;
    if (host.modal_menu_state) host.modal_menu_state(false);
    host_menu_update();
  };
  if (!sl_amount) {
    host_stop_alert(kAlertEffectOutOfMemory);
    close();
    undo_percentage = entered;
    return false;
  }
  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  for (;;) {
    const int item = host.modal_dialog(&d);
    if (item == 0 || item == kCancel) {
      close();
      undo_percentage = entered;
      return false;
    }
    if (item == kOk) {
      *percentage = short((local_amount * 100 + 32768) >> 16);
      close();
      return true;
    }
    if (item == kAmountItem && host.track_slider) {
      // fa_change runs once more after tracking, so the final position reaches undo_percentage and
      // the pane.
      host.track_slider(sl_amount, nullptr);
      fa_change();
    }
  }
}
