/*
 * Runs the blend settings dialog and, after OK, the blend itself. tween_dlog fills the dialog from
 * tween_state, keeps the radio choices in locals while it is open, and writes everything back only
 * once both numbers have passed their checks. tweenloop puts the legality test before the dialog
 * and the recording after a successful blend.
 */
#include "app/shapes/BlendDialog.h"

#include <memory>

#include "app/commands/CommandsMenuState.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/NumericFields.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "shapes/tween/ShapeTween.h"
#include "shapes/tween/ShapeTweenToken.h"

namespace {

// The ramp radios are items 7 to 10 and the colour space radios 11 to 13. Each group must stay
// consecutive, because choices are computed as an offset from its first item.
constexpr int kOk = 1, kCancel = 2, kCountLabel = 3, kCount = 4, kPerspectiveLabel = 5, kPerspective = 6,
              kFirstRamp = 7, kFirstSpace = 11, kArcLength = 14, kAlignStarts = 15, kFrame = 16;

// Choices count from 1, so ramp 3 checks item 9. A value outside its group's range leaves every
// radio of that group unchecked.
void show_radios(platform::Dialog& d, short ramp, short space) {
  for (int i = 0; i < 4; ++i) d.setItemValue(kFirstRamp + i, ramp == i + 1 ? 1 : 0);
  for (int i = 0; i < 3; ++i) d.setItemValue(kFirstSpace + i, space == i + 1 ? 1 : 0);
}

}  // namespace

bool tween_dlog() {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host) return false;
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(*host, kBlendDialog);
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  tween_settings& s = tween_state;
  // Working copies: a radio press changes only these, so Cancel leaves the stored choices alone.
  short ramp = s.ramp_kind, space = s.color_space;
  DialogEditText count(d, kCount), perspective(d, kPerspective);
  PutLongIText(count, s.count);
  PutDoubleIText(perspective, s.slope_factor);
  show_radios(d, ramp, space);
  // Both boxes open checked each time, whatever was stored.
  d.setItemValue(kArcLength, 1);
  d.setItemValue(kAlignStarts, 1);
  d.setUserItemDraw(kFrame, [](platform::Dialog& dd, int item, cairo_t* cr) {
    frame_the_titled_box(dd, cr, dd.itemRect(item), item, true);
  });
  d.setFocus(kCount);
  count.selectAll();
  d.show();
  modal_menu_state(true);
  bool accepted = false;
  for (;;) {
    int const item = d.modal(StandardModalFilter());
    if (item == 0 || item == kCancel) break;
    if (item == kCountLabel || item == kPerspectiveLabel) {
      int const field = item == kCountLabel ? kCount : kPerspective;
      d.setFocus(field);
      d.selectText(field, 0, 32767);
    } else if (item >= kFirstRamp && item < kFirstRamp + 4) {
      ramp = short(item - kFirstRamp + 1);
      show_radios(d, ramp, space);
    } else if (item >= kFirstSpace && item < kFirstSpace + 3) {
      space = short(item - kFirstSpace + 1);
      show_radios(d, ramp, space);
    } else if (item == kOk) {
      short n = 0;
      double slope = 0;
      // A number that fails keeps the dialog open with its field selected. Nothing has been stored
      // by then, so the settings are never half updated.
      if (!GetShortIText(count, &n, kTweenCountMin, kTweenCountMax)) {
        host->beep();
        d.setFocus(kCount);
        count.selectAll();
        continue;
      }
      if (!GetDoubleIText(perspective, &slope, kTweenSlopeMin, kTweenSlopeMax, false)) {
        host->beep();
        d.setFocus(kPerspective);
        perspective.selectAll();
        continue;
      }
      s.count = n;
      s.slope_factor = slope;
      s.ramp_kind = ramp;
      s.color_space = space;
      // The loop does not follow presses on the two boxes; their state is read from the dialog
      // here.
      s.arc_length = d.itemValue(kArcLength) != 0;
      s.align_start_points = d.itemValue(kAlignStarts) != 0;
      accepted = true;
      break;
    }
  }
  // Each way out of the loop is a break, so this call matches the one made before it. A return
  // from inside the loop would leave the menus in their modal state.
  modal_menu_state(false);
  return accepted;
}

void tweenloop() {
  canvas* doc = canvas::main_buffer;
  // An illegal selection ends the command before any dialog appears.
  if (tween_legal(doc) != kTweenLegal) return;
  if (!tween_dlog()) return;
  if (tweenproc(doc)) rec_tween();
}

void CMDBlend(const CMDParams&) { tweenloop(); }
