// Dialog 191 of Feather Selection and Feather Mask: the width in pixels, titled for the one it
// feathers.
#include <memory>
#include <string>

#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "effects/masks/MaskCommands.h"
#include "picture/hooks/PictureHooks.h"
#include "platform/dialogs/Dialog.h"

namespace {

constexpr short kMaskTitles = 400, kTitleFeatherMask = 66, kTitleFeatherSelection = 67;
constexpr int kOk = 1, kCancel = 2, kWidthItem = 3;
constexpr double kWidestFeather = 50.0;

}  // namespace

// `amount` is in pixels as 16.16 fixed point and is written only on OK, so Cancel leaves the
// caller's value alone. A width of 2.5 pixels is 163840, both when the field is filled and when it
// is read back.
bool get_feather_mask(long* amount, bool selection) {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.load_dialog || !host.modal_dialog || !amount) return false;
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kFeatherDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  if (host.string) {
    const std::string title =
        host.string(kMaskTitles, selection ? kTitleFeatherSelection : kTitleFeatherMask);
    if (!title.empty()) d.setTitle(title);
  }
  if (host.put_double_text) host.put_double_text(&d, kWidthItem, double(*amount) / 65536.0, 2);
  d.setFocus(kWidthItem);
  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  bool accepted = false;
  for (;;) {
    const int item = host.modal_dialog(&d);
    if (item == 0 || item == kCancel) break;
    if (item != kOk) continue;
    double value = 0;
    // Two limits apply in turn. A number that get_double_text refuses for the range 0 to 127 keeps
    // the dialog open; 60 passes that test but exceeds kWidestFeather, so it raises the alert and
    // the loop goes on.
    if (!host.get_double_text || !host.get_double_text(&d, kWidthItem, &value, 0.0, 127.0, true)) continue;
    if (value > kWidestFeather) {
      host_stop_alert(kAlertFeatherTooWide);
      continue;
    }
    *amount = long(value * 65536.0 + 0.5);
    accepted = true;
    break;
  }
  // OK and Cancel both leave the loop by break, so the menu state is reset on either way out.
  if (host.modal_menu_state) host.modal_menu_state(false);
  return accepted;
}
