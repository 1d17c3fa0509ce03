// Dialog 192 of Super Soften: the radius field and the box that wraps the edges.
#include <memory>

#include "app/effects/EffectDialog.h"
#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "effects/focus/SuperSoften.h"
#include "platform/dialogs/Dialog.h"

namespace {

constexpr int kRadiusItem = 3, kWrapsItem = 4;

}  // namespace

bool get_soften(long* radius, bool* wrap) {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.load_dialog || !radius || !wrap) return false;
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kSuperSoftenDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  // The radius is 16.16 fixed point, so 98304 / 65536 shows as 1.50. The way back after OK
  // multiplies by 65536 and adds 0.5 before the cast, which turns a typed 1.5 into 98304 again.
  if (host.put_double_text) host.put_double_text(&d, kRadiusItem, double(*radius) / 65536.0, 2);
  d.setItemValue(kWrapsItem, *wrap ? 1 : 0);
  d.setFocus(kRadiusItem);
  double value = 0;
  const effects::NumberField fields[] = {{kRadiusItem, 0.0, 10000.0, &value}};
  const bool ok = effects::run_effect_dialog(d, fields, [&](int item) {
    if (item == kWrapsItem) d.setItemValue(kWrapsItem, d.itemValue(kWrapsItem) ? 0 : 1);
  });
  // Both results are written only past this point, so a dialog that ends without OK leaves the
  // caller's radius and wrap as they were.
  if (!ok) return false;
  *radius = long(value * 65536.0 + 0.5);
  *wrap = d.itemValue(kWrapsItem) != 0;
  return true;
}
