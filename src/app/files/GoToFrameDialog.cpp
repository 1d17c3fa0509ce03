/*
 * Asks for a frame number in a modal dialog and moves the current stack there. The menu command
 * passes the current host to the worker, which shows the present frame's number and loops until it
 * gets a usable number or a cancel. Numbers are 1-based in the dialog and 0-based in the stack, so
 * one is added going in and taken off coming out.
 */
#include "app/files/GoToFrameDialog.h"

#include <memory>
#include <string>

#include "app/dialogs/Alerts.h"
#include "app/dialogs/Cursor.h"
#include "app/dialogs/DialogHelpers.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/NumericFields.h"
#include "documents/FrameNavigation.h"
#include "documents/FrameStack.h"
#include "platform/dialogs/DialogHost.h"
#include "workspace/WorkspaceHost.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kFrameField = 3;

void modal_menus(bool on) {
  if (auto f = workspace_host_hooks().modal_menu_state) f(on);
}

}  // namespace

void goto_a_frame(platform::DialogHost& host) {
  multiframe_file* mf = frame_chan;
  if (!mf) return;
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, kGoToFrameDialog);
  if (!dialog) {
    stop_alert(kAlertGoToFrameMissing);
    return;
  }
  const long count = long{mf->header.frame_count};
  DialogItemsAdapter items(*dialog);
  DialogEditText field(*dialog, kFrameField);
  PutLongIText(field, long{mf->current_frame} + 1);
  field.selectAll();
  EditControlHelper arrows(&items);
  arrows.TrapUpDownArrow(kFrameField, 1, count, 1);
  const platform::ModalFilter standard = StandardModalFilter();
  const platform::ModalFilter filter = [&](platform::Dialog& d, platform::Event& e, int& hit) {
    // The arrow helper sees each event first; one it handles does not reach the standard filter.
    if (arrows.HandleEvent(kFrameField, e)) return true;
    return standard(d, e, hit);
  };
  modal_menus(true);
  set_arrow_cursor();
  dialog->show();
  for (;;) {
    const int hit = dialog->modal(filter);
    if (hit == kCancel || hit <= 0) break;
    if (hit != kOk) continue;
    // Read without the range alerts: a number outside the movie only beeps.
    long number = 0;
    // With 24 frames, 24 goes to index 23, while 0 and 25 fall through to the beep.
    if (GetLongIText(field, &number, 1, 0) && number >= 1 && number <= count) {
      // The dialog is destroyed before the frame changes, so this branch must leave the loop.
      dialog.reset();
      frame_goto(short(number - 1));
      break;
    }
    host.beep();
  }
  modal_menus(false);
}

void goto_a_frame() {
  if (platform::DialogHost* host = platform::DialogHost::current()) goto_a_frame(*host);
}

void CMDGoToFrame(const CMDParams&) { goto_a_frame(); }
