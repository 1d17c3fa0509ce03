// Dialog 62 of Resize: the new width, height and resolution, and "Keep pixel size".
#include <memory>

#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "effects/canvas/ResizeImage.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/Dialog.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kWidthItem = 3, kHeightItem = 5, kResolutionItem = 7, kKeepItem = 9;
constexpr double kLeastField = 0.2, kMostField = 10000.0;

}  // namespace

bool resize_dialog(ResizeRequest& request) {
  canvas* doc = canvas::main_buffer;
  EffectDialogKit& host = effect_dialog_kit();
  if (!doc || !host.load_dialog || !host.modal_dialog) return false;
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kResizeDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  bool& keepPixels = resize_keeps_pixels();
  if (host.put_double_text) {
    host.put_double_text(&d, kWidthItem, doc->width, 0);
    host.put_double_text(&d, kHeightItem, doc->height, 0);
    host.put_double_text(&d, kResolutionItem, doc->resolution, 1);
  }
  d.setItemValue(kKeepItem, keepPixels ? 1 : 0);
  d.setFocus(kWidthItem);
  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  bool accepted = false;
  ResizeRequest r;
  for (;;) {
    int const item = host.modal_dialog(&d);
    if (item == 0 || item == kCancel) break;
    if (item != kOk) continue;
    auto const read = [&](int field, double* value) {
      return host.get_double_text && host.get_double_text(&d, field, value, kLeastField, kMostField, true);
    };
    if (!read(kWidthItem, &r.width) || !read(kHeightItem, &r.height) || !read(kResolutionItem, &r.resolution))
      continue;
    r.keepPixels = d.itemValue(kKeepItem) != 0;
    if (!r.keepPixels) {
      double const scale = resize_scale_for(r, doc->width, doc->height);
      if (!resize_fits(scale, doc->width, doc->height)) {
        host_stop_alert(kAlertResizeTooLarge);
        continue;
      }
    }
    keepPixels = r.keepPixels;
    accepted = true;
    break;
  }
  if (host.modal_menu_state) host.modal_menu_state(false);
  dialog.reset();
  if (accepted) request = r;
  return accepted;
}
