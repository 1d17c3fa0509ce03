/*
 * Runs the Fill settings as a modal loop over a live preview. The controls write straight into the
 * globals fill_with and fill_opacity, so the pane shows a choice before it is confirmed; the
 * values on entry are kept and put back on Cancel or failure. The slider works on a 16.16 copy of
 * the opacity, which has to be converted to fill_opacity before the pane is redrawn. The slider
 * and dialog pointers sit in shared state that the callbacks read, so they are cleared when the
 * dialog ends.
 */
#include "app/effects/FillDialog.h"

#include <memory>
#include <string>

#include "effects/core/EffectFrame.h"
#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "app/effects/EffectDialogsState.h"
#include "effects/core/EffectsHooks.h"
#include "effects/fill/Fill.h"
#include "picture/hooks/PictureHooks.h"
#include "platform/dialogs/Dialog.h"
#include "selection/fills/RegionFills.h"

namespace {

constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kFirstSource = 3;  // radio buttons 3 to 6 for sources 0 to 3
constexpr int kSliderItem = 7;
constexpr int kPaneItem = 8;
constexpr short kOpacityLabel = 59;
constexpr short kPatternCloneTitle = 358;
constexpr long kFullOpacity = 0x10000;
// Integer division makes this 655, so a hundred steps come to 65500, 36 short of full opacity.
constexpr long kPercentStep = 0x10000 / 100;  // FixRatio(1, 100)
constexpr int kBusyCursor = 4;
constexpr int kArrowCursor = -1;

long& local_fill_opacity = effect_dialogs_state().fill.opacity;
short& local_fill_type = effect_dialogs_state().fill.source;
slider*& fw_sl_opacity = effect_dialogs_state().fill.opacity_slider;
platform::Dialog*& fw_dialog = effect_dialogs_state().fill.dialog;

// The buttons follow fill_with; a source that cannot paint falls back to the colour.
void ShowSource(platform::Dialog& d) {
  if (!fill_source_available(fill_with)) fill_with = kFillColour;
  // local_fill_type records the source that the buttons show. The modal loop compares it with
  // fill_with to notice a change from elsewhere, so both must be equal when this returns.
  local_fill_type = fill_with;
  for (int s = 0; s < kFillSourceCount; ++s) d.setItemValue(kFirstSource + s, s == local_fill_type ? 1 : 0);
}

void RedrawPane() {
  if (effect_dialog_kit().preview_inval) effect_dialog_kit().preview_inval();
}

}  // namespace

void fw_useritemproc(platform::Dialog*, int item) {
  if (item != kPaneItem) return;
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.preview_clip_rect) return;
  host_set_cursor(kBusyCursor);
  picture* pic = nullptr;
  ::Rect shown{};
  // This step only renders the fill into the picture the host hands over; the draw callback calls
  // draw_preview afterwards to show it.
  host.preview_clip_rect(&pic, &shown, false);
  if (pic) fill_rect(pic, &shown, true);
  host_set_cursor(kArrowCursor);
}

void fw_preview_update() {
  // The opacity is converted before the redraw is requested, so the pane is painted with the new
  // value: 49152 becomes 0.75.
  fill_opacity = double(local_fill_opacity) / 65536.0;
  RedrawPane();
}

bool run_fill_dialog() {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.load_dialog || !host.modal_dialog) return false;
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kFillDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  const short enteredWith = fill_with;
  const double enteredOpacity = fill_opacity;
  auto restore = [&] {
    fill_with = enteredWith;
    fill_opacity = enteredOpacity;
  };

  // Sources that cannot paint are greyed out before ShowSource picks the button to set.
  for (int s = 0; s < kFillSourceCount; ++s)
    d.setItemEnabled(kFirstSource + s, fill_source_available(short(s)));
  if (effects_hooks().clone_source_is_pattern && effects_hooks().clone_source_is_pattern() && host.string)
    d.setItemText(kFirstSource + kFillClone, host.string(kProgressTitles, kPatternCloneTitle));
  ShowSource(d);

  const ::Rect pane = legacy_rect(d.itemRect(kPaneItem));
  // The fifth argument is false only when the hook exists and reports that transparency is
  // preserved; an absent hook counts as no. A refusal needs restore, because ShowSource may
  // already have replaced fill_with by the colour.
  if (host.preview_init &&
      !host.preview_init(&d, pb_picture, &totrect, &pane,
                         !(effects_hooks().preserve_transparency && effects_hooks().preserve_transparency()),
                         false, false)) {
    restore();
    return false;
  }
  d.setUserItemDraw(kPaneItem, [](platform::Dialog& dlg, int item, cairo_t* cr) {
    fw_useritemproc(&dlg, item);
    if (effect_dialog_kit().draw_preview) effect_dialog_kit().draw_preview(cr);
  });

  // The slider: inset one pixel at top and bottom, narrowed by its title at the left and by the
  // readout "99.00" at the right.
  local_fill_opacity = long(fill_opacity * 65536.0 + 0.5);
  ::Rect bounds = effect_slider_bounds(d, kSliderItem, kOpacityLabel, "99.00");
  const std::string title = effect_slider_title(kOpacityLabel);
  fw_dialog = &d;
  fw_sl_opacity = host.make_slider ? host.make_slider(&bounds, 0, kFullOpacity, &local_fill_opacity, &d,
                                                      fw_preview_update, title.c_str(), kPercentStep)
                                   : nullptr;
  // Ends the preview and the slider but leaves the fill globals alone, so that OK can keep them
  // and Cancel can call restore afterwards.
  auto endDialog = [&] {
    if (host.preview_term) host.preview_term();
    if (fw_sl_opacity && host.dispose_slider) host.dispose_slider(fw_sl_opacity);
    fw_sl_opacity = nullptr;
    fw_dialog = nullptr;
    if (host.modal_menu_state) host.modal_menu_state(false);
  };
  // The menus have not been put in their modal state yet, so this path cleans up by itself and
  // does not call endDialog, which would reset them.
  if (!fw_sl_opacity) {
    host_stop_alert(kAlertEffectOutOfMemory);
    if (host.preview_term) host.preview_term();
    fw_dialog = nullptr;
    restore();
    return false;
  }
  d.setUserItemDraw(kSliderItem, [](platform::Dialog&, int, cairo_t*) {
    if (fw_sl_opacity && effect_dialog_kit().draw_slider) effect_dialog_kit().draw_slider(fw_sl_opacity);
  });

  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  for (;;) {
    // Something else may have changed the source meanwhile.
    if (fill_with != local_fill_type) {
      ShowSource(d);
      RedrawPane();
    }
    const int item = host.modal_dialog(&d);
    if (item == 0 || item == kCancel) {
      endDialog();
      restore();
      return false;
    }
    if (item == kOk) {
      // OK takes the values the controls show, not whatever the globals hold at this moment.
      fill_opacity = double(local_fill_opacity) / 65536.0;
      fill_with = local_fill_type;
      endDialog();
      return true;
    }
    if (item >= kFirstSource && item < kFirstSource + kFillSourceCount) {
      // Radio item 5 gives source 2. ShowSource then checks the choice and sets the buttons, so a
      // source that cannot paint does not stay chosen.
      fill_with = short(item - kFirstSource);
      ShowSource(d);
    } else if (item == kSliderItem && host.track_slider) {
      host.track_slider(fw_sl_opacity, nullptr);
      // Converts once more after tracking, so the redraw below uses the slider's final position.
      fill_opacity = double(local_fill_opacity) / 65536.0;
    }
    RedrawPane();
  }
}
