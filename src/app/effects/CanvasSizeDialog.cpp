// The Canvas Size dialog: the target's size, and the four margins typed as whole pixels.
#include <cmath>
#include <memory>
#include <string>

#include "effects/canvas/CanvasSize.h"
#include "app/effects/EffectDialog.h"
#include "app/effects/EffectDialogs.h"
#include "app/effects/EffectDialogKit.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Picture.h"
#include "platform/dialogs/Dialog.h"

namespace {

constexpr short kCanvasSizeDialog = 163;
constexpr short kAlertNoDialog = 217;
constexpr int kWidthItem = 3, kHeightItem = 4, kFirstMarginItem = 5;  // top, left, bottom, right
constexpr int kFirstLabelItem = 13, kLastLabelItem = 20;              // two labels to a field
constexpr int kHiddenItems[] = {22, 24};
// Window titles (string list 1): a layer, or the document (and plug-in layers).
constexpr short kTitleList = 1, kTitleLayer = 370, kTitleCanvas = 371;
constexpr double kLeastMargin = -10000, kMostMargin = 32767;

// Margins that would cut away every row keep one: the side that cuts more gives it back.
void KeepOneLine(short size, short& first, short& second) {
  if (-(first + second) < size) return;
  short& more = second <= first ? second : first;
  short const other = &more == &second ? first : second;
  more = short(-(size - 1) - other);
}

}  // namespace

bool get_canvas_size_parameters(picture* target, short* top, short* left, short* bottom, short* right) {
  EffectDialogKit& host = effect_dialog_kit();
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog ? host.load_dialog(kCanvasSizeDialog) : nullptr);
  if (!dialog) {
    host_stop_alert(kAlertNoDialog);
    return false;
  }
  platform::Dialog& d = *dialog;
  bool const layer = !target->is_document && !kind_of(target).plugin_item;
  if (host.string) d.setTitle(host.string(kTitleList, layer ? kTitleLayer : kTitleCanvas));
  for (int item : kHiddenItems) d.setItemHidden(item, true);
  short const width = target->is_document ? target->width : short(target->bounds.right - target->bounds.left);
  short const height =
      target->is_document ? target->height : short(target->bounds.bottom - target->bounds.top);
  d.setItemText(kWidthItem, std::to_string(width));
  d.setItemText(kHeightItem, std::to_string(height));
  double values[4] = {0, 0, 0, 0};
  effects::NumberField fields[4];
  for (int i = 0; i < 4; ++i) {
    d.setItemText(kFirstMarginItem + i, "0");
    fields[i] = {kFirstMarginItem + i, kLeastMargin, kMostMargin, &values[i]};
  }
  d.setFocus(kFirstMarginItem);
  bool const ok = effects::run_effect_dialog(d, fields, [&](int item) {
    if (item >= kFirstLabelItem && item <= kLastLabelItem)
      d.setFocus(kFirstMarginItem + (item - kFirstLabelItem) / 2);
  });
  if (!ok) return false;
  *top = short(std::lround(values[0]));
  *left = short(std::lround(values[1]));
  *bottom = short(std::lround(values[2]));
  *right = short(std::lround(values[3]));
  if (!layer) {
    KeepOneLine(height, *top, *bottom);
    KeepOneLine(width, *left, *right);
  }
  return true;
}
