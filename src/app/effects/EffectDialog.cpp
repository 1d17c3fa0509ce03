/*
 * Runs a loaded effect dialog through the kit's modal loop, passing other items to the callback,
 * and on OK reads the fields in two passes so that a refused text leaves the caller's values
 * untouched.
 */
#include "app/effects/EffectDialog.h"

#include <vector>

#include "app/effects/EffectDialogKit.h"
#include "platform/dialogs/Dialog.h"

namespace effects {

namespace {
constexpr int kOk = 1;
constexpr int kCancel = 2;
}  // namespace

bool run_effect_dialog(platform::Dialog& dialog, std::span<const NumberField> fields,
                       const std::function<void(int item)>& other) {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.modal_dialog) return false;
  dialog.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  bool accepted = false;
  for (;;) {
    const int item = host.modal_dialog(&dialog);
    if (item == 0 || item == kCancel) break;
    if (item != kOk) {
      if (other) other(item);
      continue;
    }
    // Numbers are gathered here first: when the second of two fields is refused, the first has
    // been read but not stored, and the loop goes on.
    std::vector<double> read(fields.size());
    bool good = true;
    for (size_t i = 0; good && i < fields.size(); ++i)
      good = host.get_double_text &&
             host.get_double_text(&dialog, fields[i].item, &read[i], fields[i].min, fields[i].max, true);
    if (!good) continue;
    for (size_t i = 0; i < fields.size(); ++i)
      if (fields[i].value) *fields[i].value = read[i];
    accepted = true;
    break;
  }
  if (host.modal_menu_state) host.modal_menu_state(false);
  return accepted;
}

}  // namespace effects
