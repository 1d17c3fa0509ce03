// Dialog 42 of Rotate Canvas: the angle, opening on the document window's view rotation.
#include <memory>
#include <numbers>

#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "effects/canvas/RotateCanvas.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/Dialog.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kAngleItem = 3;

}  // namespace

bool rotate_canvas_dialog(double* degrees) {
  canvas* doc = canvas::main_buffer;
  EffectDialogKit& host = effect_dialog_kit();
  if (!doc || !degrees || !host.load_dialog || !host.modal_dialog) return false;
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kRotateCanvasDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  // The view rotation is 16.16 fixed point in radians: 102944 / 65536 is about 1.5708, which gives
  // 90 degrees.
  double const view = double(doc->rotation) / 65536.0 * 180.0 / std::numbers::pi;
  if (host.put_double_text) host.put_double_text(&d, kAngleItem, fold_canvas_angle(view), 2);
  d.setFocus(kAngleItem);
  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  bool accepted = false;
  double angle = 0;
  for (;;) {
    int const item = host.modal_dialog(&d);
    // Item 0 ends the dialog just as Cancel does, and the caller's angle stays untouched.
    if (item == 0 || item == kCancel) break;
    if (item != kOk) continue;
    // An angle that cannot be read or lies outside -360 to 360 keeps the dialog open for another
    // try.
    if (!host.get_double_text || !host.get_double_text(&d, kAngleItem, &angle, -360.0, 360.0, true)) continue;
    accepted = true;
    break;
  }
  if (host.modal_menu_state) host.modal_menu_state(false);
  dialog.reset();
  // Written only after OK, so the caller may pass a variable that already holds a value.
  if (accepted) *degrees = angle;
  return accepted;
}
