// Dialog 86 of Blobs: the number of stones, their smallest and largest diameter, the sub-samples
// at their edges, the fill and the seed of the layout. A field that fails on OK keeps the dialog
// open with its text selected; a click on a field's labels selects its text.
#include <cmath>
#include <memory>

#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "effects/core/EffectFrame.h"
#include "effects/esoterica/Blobs.h"
#include "picture/hooks/PictureHooks.h"
#include "platform/dialogs/Dialog.h"
#include "platform/menus/Menu.h"

namespace {

constexpr int kOk = 1, kCancel = 2;
constexpr int kCountItem = 3, kMinimumItem = 4, kMaximumItem = 5, kSubSamplesItem = 6;
constexpr int kFillItem = 17, kSeedItem = 18;

// The labels beside each field: a click selects the field's text.
struct LabelPair {
  int a, b, field;
};
constexpr LabelPair kLabels[] = {
    {8, 15, kCountItem}, {9, 10, kMinimumItem}, {11, 12, kMaximumItem}, {13, 14, kSubSamplesItem}};

// A whole number of the field within min..max; false (with the reader's alert, or 87 for a
// fraction) otherwise.
bool WholeNumber(EffectDialogKit& host, platform::Dialog& d, int item, double min, double max, double* out) {
  if (!host.get_double_text(&d, item, out, min, max, true)) return false;
  if (*out != std::floor(*out)) {
    host_stop_alert(kAlertNotANumber);
    return false;
  }
  return true;
}

// Reads the fields in the order the dialog checks them; the first that fails is answered.
int FailingField(EffectDialogKit& host, platform::Dialog& d, BlobSettings* out) {
  double minimum = 0, maximum = 0, count = 0, sub = 0, seed = 0;
  if (!host.get_double_text(&d, kMinimumItem, &minimum, 0.1, 1000.0, true)) return kMinimumItem;
  if (!host.get_double_text(&d, kMaximumItem, &maximum, 0.1, 1000.0, true)) return kMaximumItem;
  if (minimum > maximum) {
    host_stop_alert(kAlertNumberOutOfRange);
    return kMinimumItem;
  }
  if (!WholeNumber(host, d, kCountItem, 1, 30000, &count)) return kCountItem;
  if (!WholeNumber(host, d, kSubSamplesItem, 1, 30000, &sub)) return kSubSamplesItem;
  if (!WholeNumber(host, d, kSeedItem, 0, 2147483647.0, &seed)) return kSeedItem;
  out->min_size = float(minimum);
  out->max_size = float(maximum);
  out->count = short(count);
  out->sub_samples = short(sub);
  out->seed = seed == 0 ? kBlobSeedForZero : std::int32_t(seed);
  out->fill = short(d.itemValue(kFillItem));
  return 0;
}

}  // namespace

bool blobs_dialog(BlobSettings* settings) {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.load_dialog || !host.modal_dialog || !host.get_double_text || !host.put_double_text || !settings)
    return false;
  // The fill pop-up's menu is listed before the dialog looks it up.
  platform::MenuList::instance().load(kBlobsFillMenu, platform::MenuList::Placement::Off);
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kBlobsDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  host.put_double_text(&d, kCountItem, settings->count, 0);
  host.put_double_text(&d, kMinimumItem, settings->min_size, 2);
  host.put_double_text(&d, kMaximumItem, settings->max_size, 2);
  host.put_double_text(&d, kSubSamplesItem, settings->sub_samples, 0);
  host.put_double_text(&d, kSeedItem, double(settings->seed), 0);
  d.setItemValue(kFillItem, settings->fill);
  d.setFocus(kCountItem);
  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  bool accepted = false;
  for (;;) {
    const int item = host.modal_dialog(&d);
    if (item == 0 || item == kCancel) break;
    for (const LabelPair& l : kLabels)
      if (item == l.a || item == l.b) d.setFocus(l.field);
    if (item != kOk) continue;
    BlobSettings chosen = *settings;
    if (const int failed = FailingField(host, d, &chosen)) {
      d.setFocus(failed);
      continue;
    }
    *settings = chosen;
    accepted = true;
    break;
  }
  if (host.modal_menu_state) host.modal_menu_state(false);
  return accepted;
}
