/*
 * Runs a modal loop that asks for a name and writes it back only when OK is accepted, so a
 * cancelled dialog leaves the caller's string untouched.
 */
#include "materials/MaterialNameDialog.h"

#include <memory>

#include "materials/MaterialHooks.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"

namespace {
constexpr int kOk = 1, kCancel = 2, kNameField = 3;
}  // namespace

bool ask_material_name(short dialog_id, std::string& name, int limit, short too_long) {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host) return false;
  std::string error;
  std::unique_ptr<platform::Dialog> dialog =
      platform::Dialog::load(*host, dialog_id, error, platform::Dialog::Showing::Hidden);
  if (!dialog) return false;
  dialog->setItemText(kNameField, name);
  dialog->show();
  for (;;) {
    // OK's state is worked out again before each wait; hits other than OK and Cancel only bring
    // the loop back here.
    dialog->setItemEnabled(kOk, !dialog->itemText(kNameField).empty());
    const int hit = dialog->modal();
    if (hit == kCancel || hit <= 0) return false;
    if (hit != kOk) continue;
    const std::string chosen = dialog->itemText(kNameField);
    if (chosen.empty()) continue;
    // With a limit of 32, a size of 31 passes and 32 brings the alert, which shows 31.
    if (chosen.size() >= size_t(limit)) {
      material_stop_alert(too_long, std::to_string(limit - 1));
      continue;
    }
    name = chosen;
    return true;
  }
}
