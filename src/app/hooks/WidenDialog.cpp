/*
 * Runs the modal dialog that asks for a whole number of pixels for one of three commands.
 * ask_widen_amount fills the dialog in while it is hidden, shows it, then loops until a number is
 * accepted or the dialog is cancelled. The menu state and key script changed for the loop are put
 * back on the way out, and the caller's amount changes only on acceptance.
 */
#include "app/hooks/WidenDialog.h"

#include <memory>
#include <string>

#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/InterfaceFonts.h"
#include "app/dialogs/NumericFields.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "workspace/WorkspaceHost.h"

namespace app {
namespace {

constexpr short kWidenDialog = 124;
constexpr short kTexts = 400, kFirstTitle = 68, kFirstPrompt = 71;
constexpr int kOk = 1, kCancel = 2, kAmountItem = 3, kPromptItem = 5;

void modal_menus(bool on) {
  if (workspace_host_hooks().modal_menu_state) workspace_host_hooks().modal_menu_state(on);
}

}  // namespace

bool ask_widen_amount(short kind, long* amount, long most) {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host || !amount || kind < 0 || kind > 2) return false;
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(*host, kWidenDialog);
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  // Titles and prompts are consecutive entries: kind 2 takes title 70 and prompt 73. An empty
  // entry leaves the dialog's own text.
  if (std::string const title = EntryText(kTexts, short(kFirstTitle + kind)); !title.empty())
    d.setTitle(title);
  if (std::string const prompt = EntryText(kTexts, short(kFirstPrompt + kind)); !prompt.empty())
    d.setItemText(kPromptItem, prompt);
  DialogEditText field(d, kAmountItem);
  PutLongIText(field, *amount);
  d.setFocus(kAmountItem);
  d.show();
  modal_menus(true);
  short script = 0;
  bool const switched = SetRomanKeyScript(&script);
  bool accepted = false;
  platform::ModalFilter const keys = StandardModalFilter();
  for (;;) {
    int const item = d.modal(keys);
    if (item == 0 || item == kCancel) break;
    if (item != kOk) continue;
    long value = 0;
    if (!GetLongIText(field, &value, 1, most)) continue;  // its alert told why; the dialog stays
    *amount = value;
    accepted = true;
    break;
  }
  // Both ways out of the loop break to here; a return inside it would leave the menus in their
  // modal state.
  if (switched) SetPreviousKeyScript(script);
  modal_menus(false);
  return accepted;
}

}  // namespace app
