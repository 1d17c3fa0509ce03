/*
 * Runs the Align dialog and hands the confirmed pair of codes to align_proc and rec_align. The
 * dialog works on two pairs of values in dialogs_state(): the pair being shown, which the preview
 * hook reads, and the last confirmed pair, which seeds the next opening. get_align copies last
 * into current before showing and current back into last on OK, so a cancelled dialog leaves the
 * remembered choice alone.
 */
#include "app/dialogs/AlignDialog.h"

#include <memory>
#include <string>

#include "app/commands/CommandsMenuState.h"
#include "app/dialogs/Cursor.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/DialogsState.h"
#include "picture/model/Canvas.h"
#include "picture/commands/LayerAlign.h"
#include "picture/tree/LayerVisitors.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogArt.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/menus/Menu.h"
#include "platform/surfaces/Png.h"

namespace {

constexpr int kOk = 1;
constexpr int kCancel = 2;
// Both the number of radio buttons in each group and the stride of the preview icon ids, so the
// two layouts change together.
constexpr int kCodes = 4;
constexpr platform::ResType kIconType = platform::MakeResType("PNGI");

short& last_hjust = dialogs_state().last_hjust;
short& last_vjust = dialogs_state().last_vjust;
// What the open dialog shows; the preview reads it.
short& current_hjust = dialogs_state().current_hjust;
short& current_vjust = dialogs_state().current_vjust;

}  // namespace

short align_last_hjust() { return last_hjust; }
short align_last_vjust() { return last_vjust; }

void reset_align_choice() {
  last_hjust = kAlignLeading;
  last_vjust = kAlignUnchanged;
}

void align_draw_item_proc(platform::Dialog& dialog, int item, cairo_t* cr) {
  if (item != kAlignPreviewItem) return;
  // Horizontal code 2 with vertical code 3 gives 4 * 2 + 3, the icon 11 above the first.
  auto const id = std::int16_t(kAlignPreviewIcons + kCodes * current_hjust + current_vjust);
  std::string why;
  platform::Surface const image = platform::readPngResource(dialog.host().resources(), kIconType, id, why);
  if (!image.empty()) platform::paintImage(cr, image, dialog.itemRect(item));
}

bool get_align(platform::DialogHost& host, short* h_just, short* v_just) {
  set_arrow_cursor();
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, kAlignDialog);
  if (!dialog) return false;
  dialog->setUserItemDraw(kAlignPreviewItem, align_draw_item_proc);
  // Must come before show(), because the preview hook takes its icon id from the current pair.
  current_hjust = last_hjust;
  current_vjust = last_vjust;
  dialog->setItemValue(kAlignFirstHorizontal + current_hjust, 1);
  dialog->setItemValue(kAlignFirstVertical + current_vjust, 1);
  dialog->show();
  ModalMenus modal;
  for (;;) {
    int const hit = dialog->modal(StandardModalFilter());
    if (hit == kCancel) return false;
    if (hit == kOk) break;
    // The radio buttons switch their group by themselves; the preview follows.
    if (hit >= kAlignFirstHorizontal && hit < kAlignFirstHorizontal + kCodes) {
      // Item numbers in a group run in code order: item 5 is horizontal code 2, item 9 is vertical
      // code 2.
      current_hjust = short(hit - kAlignFirstHorizontal);
      dialog->drawItem(kAlignPreviewItem);
    } else if (hit >= kAlignFirstVertical && hit < kAlignFirstVertical + kCodes) {
      current_vjust = short(hit - kAlignFirstVertical);
      dialog->drawItem(kAlignPreviewItem);
    }
  }
  // Reached only through OK. Both pointers are written without a test, so callers must pass real
  // variables.
  last_hjust = *h_just = current_hjust;
  last_vjust = *v_just = current_vjust;
  return true;
}

void align(platform::DialogHost& host) {
  short h = 0, v = 0;
  if (!get_align(host, &h, &v)) return;
  align_proc(h, v);
  rec_align(h, v);
}

void align() {
  if (platform::DialogHost* host = platform::DialogHost::current()) align(*host);
}
