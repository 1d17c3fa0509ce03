/*
 * Asks for a new workspace's name and base, then makes the workspace and switches to it.
 * CMDNewWorkspace proposes the current workspace as the base and runs the dialog, which answers
 * with a result code and two output strings. One name test both enables OK and guards the press on
 * it. The pop-up's menu is a local handed to the dialog by address, so the dialog must let go of
 * it before the function ends.
 */
#include "app/windows/AddWorkspaceDialog.h"

#include <algorithm>
#include <memory>

#include "app/dialogs/Alerts.h"
#include "app/dialogs/Cursor.h"
#include "app/dialogs/DialogServices.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/menus/Menu.h"
#include "workspace/IndexEntry.h"
#include "workspace/WorkspaceHost.h"
#include "workspace/WorkspaceManager.h"
#include "workspace/WorkspaceNames.h"

namespace {

constexpr int kOk = 1;
constexpr int kCancel = 2;

void ModalMenus(bool on) {
  if (auto f = workspace_host_hooks().modal_menu_state) f(on);
}

}  // namespace

std::string NoBaseWorkspaceLabel() { return IndexEntryOr(1005, 15, "Nothing (an empty workspace)"); }

bool NewWorkspaceNameUsable(const std::string& name, const std::vector<std::string>& existing) {
  TKVStringUTF8 text;
  text.FromCPtr(name.c_str());
  // A workspace named like the empty-workspace entry could not be told from it in the pop-up. The
  // search in `existing` is exact, so a name that differs only in case passes that part.
  return IsValidWorkspaceName(name) && text.IsFolderNameCompliant() && name != NoBaseWorkspaceLabel() &&
         std::find(existing.begin(), existing.end(), name) == existing.end();
}

short RebuildWorkspaceSelector(platform::Menu& menu, bool withNone, const std::string& current) {
  while (menu.itemCount() > 0) menu.removeItem(menu.itemCount());
  if (withNone) menu.appendItem(NoBaseWorkspaceLabel());
  std::vector<std::string> names;
  CWorkspaceManager::GetInstance().GetWorkspaceNames(names);
  std::sort(names.begin(), names.end());
  // Items count from 1. With the no-base entry and workspaces A and B, `current` B is item 3; a
  // `current` that is not listed leaves 1, the no-base entry.
  short chosen = 1;
  for (const std::string& name : names) {
    const short item = menu.appendItem(name);
    if (name == current) chosen = item;
  }
  for (short i = 1; i <= menu.itemCount(); ++i) menu.checkItem(i, i == chosen);
  return chosen;
}

short run_add_workspace_dialog(platform::DialogHost& host, const std::string& proposedBase, bool modalMenus,
                               std::string& newName, std::string& base) {
  set_arrow_cursor();
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, kAddWorkspaceDialog);
  if (!dialog) {
    stop_alrt(kWorkspaceDialogAlert);
    return kAddWorkspaceNotLoaded;
  }
  platform::Menu menu(kAddWorkspaceMenu, "");
  const short proposed = RebuildWorkspaceSelector(menu, true, proposedBase);
  dialog->setItemMenu(kAddWorkspaceBase, &menu, kAddWorkspaceMenu);
  dialog->setItemMaximum(kAddWorkspaceBase, menu.itemCount());
  dialog->setItemValue(kAddWorkspaceBase, proposed);
  std::vector<std::string> existing;
  CWorkspaceManager::GetInstance().GetWorkspaceNames(existing);
  dialog->show();
  if (modalMenus) ModalMenus(true);
  short result = kAddWorkspaceCancelled;
  for (;;) {
    // Tested again after each return of modal(), so OK follows the text as it is edited.
    dialog->setItemEnabled(kOk, NewWorkspaceNameUsable(dialog->itemText(kAddWorkspaceName), existing));
    const int hit = dialog->modal(StandardModalFilter());
    if (hit == kCancel || hit <= 0) break;
    if (hit == kOk) {
      const std::string name = dialog->itemText(kAddWorkspaceName);
      if (!NewWorkspaceNameUsable(name, existing)) continue;
      newName = name;
      const int value = dialog->itemValue(kAddWorkspaceBase);
      // Item 1 is the no-base entry, so it gives no menu item and `base` stays empty; from 2 on,
      // the item's text is the workspace name.
      const platform::MenuItem* entry = value > 1 ? menu.item(static_cast<short>(value)) : nullptr;
      base = entry ? entry->text : std::string();
      result = kAddWorkspaceOK;
      break;
    }
  }
  // `menu` was declared after `dialog` and would be destroyed first, so it is detached and the
  // dialog released here.
  dialog->setItemMenu(kAddWorkspaceBase, nullptr, 0);
  dialog.reset();
  if (modalMenus) ModalMenus(false);
  return result;
}

void CMDNewWorkspace(const CMDParams&) {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host) return;
  CWorkspaceManager& manager = CWorkspaceManager::GetInstance();
  std::string name, base;
  if (run_add_workspace_dialog(*host, manager.GetCurrentWSFolderName(), true, name, base) != kAddWorkspaceOK)
    return;
  // The settings being left go into the copy too.
  if (!base.empty() && base == manager.GetCurrentWSFolderName()) manager.SerializeCurrentWorkspace();
  if (manager.CreateNewWorkspace(name, base)) manager.SelectWorkspaceByName(name);
}
