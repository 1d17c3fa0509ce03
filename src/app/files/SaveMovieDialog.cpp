/*
 * Saves a movie in the form chosen from four radio buttons. save_frame_stack_as first stores the
 * current frame into the stack, then asks through save_movie_dialog and carries out the answer.
 * The stack is the global frame_chan, and the save goes ahead only if that stack belongs to the
 * given document.
 */
#include "app/files/SaveMovieDialog.h"

#include <memory>

#include "app/dialogs/Alerts.h"
#include "app/dialogs/Cursor.h"
#include "app/dialogs/DialogHelpers.h"
#include "app/dialogs/DialogServices.h"
#include "documents/FrameSheets.h"
#include "documents/FrameStack.h"
#include "documents/NumberedFiles.h"
#include "documents/saving/SaveCommands.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/DialogHost.h"
#include "workspace/WorkspaceHost.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kFirstChoice = 3, kLastChoice = 6;

void modal_menus(bool on) {
  if (auto f = workspace_host_hooks().modal_menu_state) f(on);
}

}  // namespace

bool save_movie_dialog(platform::DialogHost& host, short& choice) {
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, kSaveMovieDialog);
  if (!dialog) {
    stop_alert(kAlertMovieDialogMissing);
    return false;
  }
  // Choices 0 to 3 are items 3 to 6; a value outside that range opens on item 3.
  int chosen = kFirstChoice + (choice >= 0 && choice <= kLastChoice - kFirstChoice ? choice : 0);
  for (int item = kFirstChoice; item <= kLastChoice; ++item) dialog->setItemValue(item, item == chosen);
  const platform::ModalFilter filter = StandardModalFilter();
  modal_menus(true);
  set_arrow_cursor();
  dialog->show();
  bool ok = false;
  for (;;) {
    const int hit = dialog->modal(filter);
    if (hit == kCancel || hit <= 0) break;
    if (hit >= kFirstChoice && hit <= kLastChoice) {
      chosen = hit;
      for (int item = kFirstChoice; item <= kLastChoice; ++item) dialog->setItemValue(item, item == chosen);
      continue;
    }
    if (hit == kOk) {
      // The caller's value is written here alone, so Cancel leaves it as it was. Item 5 gives 5 -
      // 3 = 2, the numbered files.
      choice = short(chosen - kFirstChoice);
      ok = true;
      break;
    }
  }
  modal_menus(false);
  return ok;
}

bool save_frame_stack_as(platform::DialogHost& host, canvas* doc) {
  multiframe_file* mf = frame_chan;
  if (!mf || !doc || mf->owner_canvas != doc) return false;
  // Done before the dialog, so cancelling there still leaves the frame saved in the stack.
  if (!save_current_frame(mf)) return false;
  short choice = kSaveMovieFrame;
  if (!save_movie_dialog(host, choice)) return false;
  switch (choice) {
    case kSaveMovieFrame: {
      // The picture is written where the user says; the document stays the movie's.
      const TKVStringUTF8 name = doc->getFileName(), folder = doc->getPathPOSIX();
      const bool written = save_as(doc) == 1;
      // Put back whether or not save_as succeeded.
      doc->setFileName(name);
      doc->setPathPOSIX(folder);
      return written;
    }
    case kSaveMovieNumbered:
      return save_numbered_files();
    // The other two choices write nothing, hence false.
    default:
      return false;
  }
}
