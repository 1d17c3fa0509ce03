// The Printable Colors dialog: the pane (item 3) shows the target as the printer gives it back.
#include <memory>

#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "app/effects/EffectDialogsState.h"
#include "effects/tonal/EnforcePrintables.h"
#include "picture/hooks/PictureHooks.h"
#include "platform/dialogs/Dialog.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kPane = 3;

// Runs the operation on the picture and rectangle the pane hands back, so the preview and the
// command share one code path. It takes no arguments, which is why the obey flag travels through
// the shared state.
void ep_useritemproc() {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.preview_clip_rect) return;
  picture* pic = nullptr;
  Rect r{0, 0, 0, 0};
  host.preview_clip_rect(&pic, &r, false);
  if (pic) enforce_printables(pic, &r, effect_dialogs_state().printable_colors.obey, true);
}

}  // namespace

bool enforce_printables_dialog(picture* target, const Rect& rect, bool obey_selection) {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.load_dialog || !host.modal_dialog || !target) return false;
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kEnforcePrintablesDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  effect_dialogs_state().printable_colors.obey = obey_selection;
  // The conversion must come before draw_preview, which then paints the converted pane; both run
  // again at every redraw of the item.
  d.setUserItemDraw(kPane, [](platform::Dialog&, int, cairo_t* cr) {
    ep_useritemproc();
    if (effect_dialog_kit().draw_preview) effect_dialog_kit().draw_preview(cr);
  });
  const Rect pane = legacy_rect(d.itemRect(kPane));
  Rect area = rect;
  // A failure here leaves before the menus change state, so there is nothing to undo but the
  // dialog, which its unique_ptr frees.
  if (host.preview_init && !host.preview_init(&d, target, &area, &pane, false, false, false)) return false;
  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  int item = 0;
  // Item 0 ends the loop too and counts as Cancel, since the result is true for kOk alone.
  do item = host.modal_dialog(&d);
  while (item != 0 && item != kOk && item != kCancel);
  // The pane was set up with a pointer to this dialog, so it is ended while the dialog still
  // exists.
  if (host.preview_term) host.preview_term();
  if (host.modal_menu_state) host.modal_menu_state(false);
  host_menu_update();
  return item == kOk;
}
