/*
 * Asks the commit question in a modal loop, answering yes without a dialog when there is no item
 * or the preference is set; ticking the box stores the preference even if the user then cancels.
 */
#include "app/layers/CommitLayersDialog.h"

#include "app/dialogs/DialogServices.h"
#include "app/core/Prefs.h"
#include "platform/dialogs/DialogHost.h"

namespace {
constexpr int kOk = 1;
constexpr int kCancel = 2;
}  // namespace

bool commit_all_dialog(platform::DialogHost& host, cruiser* item) {
  if (!item || prefs.commit_question_answer) return true;
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, kCommitLayersDialog);
  if (!dialog) return false;
  dialog->setItemValue(kCommitDontAskItem, 0);
  dialog->show();
  for (;;) {
    int const hit = dialog->modal(StandardModalFilter());
    if (hit == kOk) return true;
    if (hit == kCancel) return false;
    // The box has toggled itself; the preference follows it at once.
    if (hit == kCommitDontAskItem)
      prefs.commit_question_answer = dialog->itemValue(kCommitDontAskItem) ? 1 : 0;
  }
}

bool commit_all_dialog(cruiser* item) {
  platform::DialogHost* host = platform::DialogHost::current();
  // Tested before the host, so with nothing to ask the answer is true even without a dialog host.
  if (!item || prefs.commit_question_answer) return true;
  return host && commit_all_dialog(*host, item);
}
