/*
 * Edits the shared grain state through a modal dialog with three radio buttons and two advance
 * fields. The choice is held in a local while the dialog runs, and the shared state is written in
 * one place, on OK. Radio items and motion types differ by a constant offset, which lets one
 * number serve for both.
 */
#include "app/files/GrainPositionDialog.h"

#include <memory>

#include "app/dialogs/Alerts.h"
#include "app/dialogs/Cursor.h"
#include "app/dialogs/DialogHelpers.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/NumericFields.h"
#include "app/files/MovieGrain.h"
#include "app/files/SaveMovieDialog.h"
#include "platform/dialogs/DialogHost.h"
#include "workspace/WorkspaceHost.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kFixed = 3, kAdvancing = 5, kColumnField = 6, kRowField = 7;
// The span holds both number fields and their labels, so they are shown and hidden together.
constexpr int kFirstAdvanceItem = 6, kLastAdvanceItem = 12;

void modal_menus(bool on) {
  if (auto f = workspace_host_hooks().modal_menu_state) f(on);
}

// Shown, the advance fields take the stored numbers; hidden, they keep what they hold.
void show_advances(platform::Dialog& d, bool shown) {
  for (int item = kFirstAdvanceItem; item <= kLastAdvanceItem; ++item) d.setItemHidden(item, !shown);
  if (!shown) return;
  DialogEditText column(d, kColumnField), row(d, kRowField);
  PutLongIText(column, frame_grain_state().grain_col_frame_advance);
  PutLongIText(row, frame_grain_state().grain_row_frame_advance);
}

void choose(platform::Dialog& d, int item) {
  for (int i = kFixed; i <= kAdvancing; ++i) d.setItemValue(i, i == item);
}

}  // namespace

void get_frame_grain_position(platform::DialogHost& host) {
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, kGrainPositionDialog);
  if (!dialog) {
    stop_alert(kAlertMovieDialogMissing);
    return;
  }
  short type = frame_grain_state().frame_grain_motion_type;
  // A stored type outside the known range would select a wrong item or none, so it falls back to
  // fixed.
  if (type < kGrainFixed || type > kGrainAdvancing) type = kGrainFixed;
  // Type 2 turns on item 5, and a hit on item 5 gives 5 - 3 = 2 back.
  choose(*dialog, kFixed + type);
  show_advances(*dialog, type == kGrainAdvancing);
  const platform::ModalFilter filter = StandardModalFilter();
  modal_menus(true);
  set_arrow_cursor();
  dialog->show();
  for (;;) {
    const int hit = dialog->modal(filter);
    if (hit == kCancel || hit <= 0) break;
    if (hit >= kFixed && hit <= kAdvancing) {
      const short chosen = short(hit - kFixed);
      choose(*dialog, hit);
      // Acts only when advancing is entered or left. A second click on advancing would otherwise
      // put the stored numbers over the typed ones; leaving it and coming back does reload them.
      if ((chosen == kGrainAdvancing) != (type == kGrainAdvancing))
        show_advances(*dialog, chosen == kGrainAdvancing);
      type = chosen;
      continue;
    }
    // A label selects the text of its field.
    if (hit == 9 || hit == 10) dialog->selectText(kColumnField, 0, 32767);
    // Label hits only select text; they are not OK, so the next line keeps the dialog open.
    if (hit == 11 || hit == 12) dialog->selectText(kRowField, 0, 32767);
    if (hit != kOk) continue;
    short column = frame_grain_state().grain_col_frame_advance,
          row = frame_grain_state().grain_row_frame_advance;
    // Unreadable numbers keep the stored advance.
    GetShortIText(DialogEditText(*dialog, kColumnField), &column, 1, 0);
    GetShortIText(DialogEditText(*dialog, kRowField), &row, 1, 0);
    frame_grain_state().frame_grain_motion_type = type;
    frame_grain_state().grain_col_frame_advance = column;
    frame_grain_state().grain_row_frame_advance = row;
    break;
  }
  modal_menus(false);
}

void CMDSetGrainPosition(const CMDParams&) {
  if (platform::DialogHost* host = platform::DialogHost::current()) get_frame_grain_position(*host);
}
