// Dialog 62 of Resize: the new width, height and resolution, and "Keep pixel size". The resize is
// one factor for both sides: a width typed brings the height along in proportion, and the other
// way round; a size other than the present one lets go of "Keep pixel size".
#include <cmath>
#include <memory>

#include "app/dialogs/DialogServices.h"
#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "effects/canvas/ResizeImage.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/Dialog.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kWidthItem = 3, kHeightItem = 5, kResolutionItem = 7, kKeepItem = 9;
constexpr double kLeastField = 0.2, kMostField = 10000.0;

// A side's field and the value behind it: the value the program wrote keeps its fraction while
// the field shows it whole, so that the factor OK finds is the one typed.
struct Side {
  int item;
  double value;
  std::string shown;
};

}  // namespace

bool resize_dialog(ResizeRequest& request) {
  canvas* doc = canvas::main_buffer;
  EffectDialogKit& host = effect_dialog_kit();
  if (!doc || !host.load_dialog || !host.modal_dialog) return false;
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kResizeDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  bool& keepPixels = resize_keeps_pixels();
  const double W0 = doc->width, H0 = doc->height;
  Side width{kWidthItem, W0, {}}, height{kHeightItem, H0, {}};
  auto show = [&](Side& side, double value) {
    side.value = value;
    if (host.put_double_text) host.put_double_text(&d, side.item, value, 0);
    side.shown = d.itemText(side.item);
  };
  show(width, W0);
  show(height, H0);
  if (host.put_double_text) host.put_double_text(&d, kResolutionItem, doc->resolution, 1);
  d.setItemValue(kKeepItem, keepPixels ? 1 : 0);
  d.setFocus(kWidthItem);
  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);

  // A side typed into: a size other than the present one lets go of the pixel size, and the other
  // side follows in proportion unless the pixel size is kept.
  auto typed = [&](Side& into, Side& other, double present, double otherPresent) {
    const std::string& text = d.itemText(into.item);
    if (text == into.shown) return;
    into.shown = text;
    double value = std::atof(text.c_str());
    if (!(value > 0)) value = present;
    into.value = value;
    if (d.itemValue(kKeepItem) != 0 && std::lround(value) != std::lround(present))
      d.setItemValue(kKeepItem, 0);
    if (d.itemValue(kKeepItem) == 0) show(other, value * otherPresent / present);
  };
  const platform::ModalFilter keys = StandardModalFilter();
  auto filter = [&](platform::Dialog& dd, platform::Event& e, int& hit) {
    if (keys(dd, e, hit)) return true;
    const bool key = e.type == platform::EventType::KeyDown || e.type == platform::EventType::AutoKey;
    const int focus = dd.focusedItem();
    if (!key || (focus != kWidthItem && focus != kHeightItem)) return false;
    dd.handleEvent(e, hit);
    if (focus == kWidthItem) typed(width, height, W0, H0);
    else typed(height, width, H0, W0);
    return true;
  };

  bool accepted = false;
  ResizeRequest r;
  for (;;) {
    int const item = d.modal(filter);
    if (item == 0 || item == kCancel) break;
    if (item != kOk) continue;
    // A side whose field still shows what the program wrote keeps the value behind it.
    auto const read = [&](int field, double* value) {
      return host.get_double_text && host.get_double_text(&d, field, value, kLeastField, kMostField, true);
    };
    auto const side = [&](Side const& s, double* value) {
      if (!read(s.item, value)) return false;
      if (d.itemText(s.item) == s.shown) *value = s.value;
      return true;
    };
    if (!side(width, &r.width) || !side(height, &r.height) || !read(kResolutionItem, &r.resolution)) continue;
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
