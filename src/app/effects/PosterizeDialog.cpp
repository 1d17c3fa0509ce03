// Dialog 68 of Posterize: the number of levels, taken at once into the pane while it lies in
// range, and checked on OK.
#include <cmath>
#include <memory>

#include "app/dialogs/Alerts.h"
#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "app/effects/EffectDialogsState.h"
#include "effects/tonal/Posterize.h"
#include "picture/hooks/PictureHooks.h"
#include "platform/dialogs/Dialog.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kPane = 3, kLevelsItem = 4;
constexpr short kRangeMessages = 10, kTooFewLevels = 15, kTooManyLevels = 16;

// Posterizes the preview's own picture and rectangle, using the current posterize_levels and the
// selection flag from the shared state.
void po_useritemproc() {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.preview_clip_rect) return;
  picture* pic = nullptr;
  Rect r{0, 0, 0, 0};
  host.preview_clip_rect(&pic, &r, false);
  if (pic) posterize(pic, &r, posterize_levels, effect_dialogs_state().posterize.obey, true);
}

// The typed count, when the field holds a number.
bool TypedLevels(platform::Dialog& d, double* value, bool alert) {
  EffectDialogKit& host = effect_dialog_kit();
  // The wide limits let numbers outside the posterize range through, so that the caller can tell
  // too few from too many.
  return host.get_double_text && host.get_double_text(&d, kLevelsItem, value, -1e9, 1e9, alert);
}

bool InRange(double v) { return v >= kPosterizeFewest && v <= kPosterizeMost; }

}  // namespace

// Works directly on the global posterize_levels, which the pane's draw callback reads. OK leaves
// the new count there, while any other way out leaves the count the dialog opened with.
bool posterize_dialog(picture* target, const Rect& rect, bool obey_selection) {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.load_dialog || !host.modal_dialog || !target) return false;
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kPosterizeDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  const short opened_with = posterize_levels;
  effect_dialogs_state().posterize.obey = obey_selection;
  d.setUserItemDraw(kPane, [](platform::Dialog&, int, cairo_t* cr) {
    po_useritemproc();
    if (effect_dialog_kit().draw_preview) effect_dialog_kit().draw_preview(cr);
  });
  if (host.put_double_text) host.put_double_text(&d, kLevelsItem, posterize_levels, 0);
  d.setFocus(kLevelsItem);
  const Rect pane = legacy_rect(d.itemRect(kPane));
  Rect area = rect;
  // Leaving here needs no restore, since the count has not been changed yet.
  if (host.preview_init && !host.preview_init(&d, target, &area, &pane, false, false, false)) return false;
  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  bool accepted = false;
  for (;;) {
    const int item = host.modal_dialog(&d);
    if (item == 0 || item == kCancel) break;
    double value = 0;
    if (item == kLevelsItem) {
      // Input out of range waits for OK; the pane keeps the last valid count.
      if (TypedLevels(d, &value, false) && InRange(value) && short(std::lround(value)) != posterize_levels) {
        // Reached only if the rounded count differs: with 8 in force, typing 8.4 rounds to 8 and
        // causes no redraw.
        posterize_levels = short(std::lround(value));
        if (host.preview_inval) host.preview_inval();
        d.drawItem(kPane);
      }
      continue;
    }
    // A field without a number keeps the dialog open; passing true asks get_double_text to alert
    // about it.
    if (item != kOk || !TypedLevels(d, &value, true)) continue;
    // The limits are tested before rounding, so a value slightly below the minimum is refused, not
    // rounded up into range.
    if (value < kPosterizeFewest) {
      stop_alert(kRangeMessages, kTooFewLevels, nullptr);
      continue;
    }
    if (value > kPosterizeMost) {
      stop_alert(kRangeMessages, kTooManyLevels, nullptr);
      continue;
    }
    // Read again from the field, so the accepted count does not depend on an earlier edit event.
    posterize_levels = short(std::lround(value));
    accepted = true;
    break;
  }
  // Undoes the live changes: opened with 6, typed 12, then Cancel gives 6 again.
  if (!accepted) posterize_levels = opened_with;
  // Both outcomes pass through here, so the preview and the modal menu state are closed exactly
  // once.
  if (host.preview_term) host.preview_term();
  if (host.modal_menu_state) host.modal_menu_state(false);
  host_menu_update();
  return accepted;
}
