#include "app/dialogs/ResourceNameDialog.h"

#include <memory>

#include "app/dialogs/Cursor.h"
#include "app/dialogs/DialogServices.h"
#include "platform/dialogs/DialogHost.h"
#include "workspace/WorkspaceHost.h"

namespace {

constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kNameField = 3;

void modal_menus(bool on) {
  if (auto f = workspace_host_hooks().modal_menu_state) f(on);
}

}  // namespace

bool run_resource_name_dialog(platform::DialogHost& host, short id, std::string& name) {
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, id);
  if (!dialog) return false;
  dialog->setItemText(kNameField, name);
  dialog->selectText(kNameField, 0, 32767);
  modal_menus(true);
  set_arrow_cursor();
  dialog->show();
  bool accepted = false;
  for (;;) {
    dialog->setItemEnabled(kOk, !dialog->itemText(kNameField).empty());
    const int hit = dialog->modal(StandardModalFilter());
    if (hit == kCancel || hit <= 0) break;
    if (hit != kOk) continue;
    const std::string text = dialog->itemText(kNameField);
    if (text.empty()) continue;
    name = text;
    accepted = true;
    break;
  }
  modal_menus(false);
  return accepted;
}

bool run_resource_name_dialog(short id, std::string& name) {
  platform::DialogHost* host = platform::DialogHost::current();
  return host && run_resource_name_dialog(*host, id, name);
}
