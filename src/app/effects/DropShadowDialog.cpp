// Dialog 161 of Create Drop Shadow: the offsets, the opacity in percent, the blur's radius, angle
// in degrees and thinness in percent, and whether the group is collapsed. OK reads the fields in
// order, each stored as soon as it is read, and stops at the first that fails: an unreadable text
// keeps the dialog open without an alert, a value out of range with its own alert.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "effects/objects/DropShadow.h"
#include "picture/hooks/PictureHooks.h"
#include "platform/dialogs/Dialog.h"

namespace {

constexpr int kOk = 1, kCancel = 2;
constexpr int kXItem = 3, kYItem = 4, kOpacityItem = 5, kRadiusItem = 6, kAngleItem = 7, kThinnessItem = 8,
              kCollapseItem = 9;
constexpr double kAny = 1e9;

// A click on a label selects its field's text.
struct Label {
  int item, field;
};
constexpr Label kLabels[] = {{10, kXItem},      {12, kXItem},       {11, kYItem},
                             {13, kYItem},      {18, kOpacityItem}, {14, kRadiusItem},
                             {15, kRadiusItem}, {16, kAngleItem},   {17, kThinnessItem}};

// Reads the fields into `s` in order; the field that failed (its alert shown), or 0.
int ReadFields(EffectDialogKit& host, platform::Dialog& d, DropShadowSettings* s) {
  double v = 0;
  for (int item : {kXItem, kYItem}) {
    if (!host.get_double_text(&d, item, &v, -kAny, kAny, false) || v != std::floor(v)) return item;
    (item == kXItem ? s->x_offset : s->y_offset) = short(std::clamp(v, -32767.0, 32767.0));
  }
  if (!host.get_double_text(&d, kOpacityItem, &v, -kAny, kAny, false)) return kOpacityItem;
  if (v > 100.0) {
    host_stop_alert(kAlertShadowOpacity);
    return kOpacityItem;
  }
  s->opacity = std::uint16_t((std::max(v, 0.0) * 65535.0 + 50.0) / 100.0);
  if (!host.get_double_text(&d, kRadiusItem, &v, -kAny, kAny, false)) return kRadiusItem;
  if (v < 0.0 || v > 100.0) {
    host_stop_alert(kAlertShadowRadius);
    return kRadiusItem;
  }
  s->radius = float(v);
  if (!host.get_double_text(&d, kAngleItem, &v, -kAny, kAny, false)) return kAngleItem;
  s->angle = float(v * std::numbers::pi / 180.0);
  if (!host.get_double_text(&d, kThinnessItem, &v, -kAny, kAny, false)) return kThinnessItem;
  if (v < 1.0 || v > 100.0) {
    host_stop_alert(kAlertShadowThinness);
    return kThinnessItem;
  }
  s->thinness = float(v / 100.0);
  s->collapse = d.itemValue(kCollapseItem) != 0;
  return 0;
}

}  // namespace

bool get_drop_shadow_parameters(DropShadowSettings* settings) {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.load_dialog || !host.modal_dialog || !host.get_double_text || !host.put_double_text || !settings)
    return false;
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kDropShadowDialog));
  if (!dialog) {
    host_stop_alert(kAlertDropShadowDialog);
    return false;
  }
  platform::Dialog& d = *dialog;
  host.put_double_text(&d, kXItem, settings->x_offset, 0);
  host.put_double_text(&d, kYItem, settings->y_offset, 0);
  host.put_double_text(&d, kOpacityItem, double((long(settings->opacity) * 100 + 32767) / 65535), 0);
  host.put_double_text(&d, kRadiusItem, settings->radius, 1);
  host.put_double_text(&d, kAngleItem, settings->angle * 180.0 / std::numbers::pi, 1);
  host.put_double_text(&d, kThinnessItem, std::trunc(settings->thinness * 100.0 + 0.5), 0);
  d.setItemValue(kCollapseItem, settings->collapse ? 1 : 0);
  d.setFocus(kXItem);
  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  bool accepted = false;
  for (;;) {
    const int item = host.modal_dialog(&d);
    if (item == 0 || item == kCancel) break;
    for (const Label& l : kLabels)
      if (item == l.item) d.setFocus(l.field);
    if (item != kOk) continue;
    if (const int failed = ReadFields(host, d, settings)) {
      d.setFocus(failed);
      continue;
    }
    accepted = true;
    break;
  }
  if (host.modal_menu_state) host.modal_menu_state(false);
  return accepted;
}
