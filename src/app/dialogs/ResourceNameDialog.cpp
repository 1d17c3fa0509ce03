/*
 * Asks for a resource name in a modal loop, with a filter that can let Return or Enter accept an
 * empty field. The filter and the loop share by_key, which tells an OK made by key from any other
 * OK. The menus' modal state is switched on only once the dialog exists and off at the single exit
 * after the loop.
 */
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
  // The hook is optional; without one the menus are left alone.
  if (auto f = workspace_host_hooks().modal_menu_state) f(on);
}

}  // namespace

bool run_resource_name_dialog(platform::DialogHost& host, short id, std::string& name, bool empty_by_return) {
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, id);
  if (!dialog) return false;
  dialog->setItemText(kNameField, name);
  dialog->selectText(kNameField, 0, 32767);
  modal_menus(true);
  set_arrow_cursor();
  dialog->show();
  bool accepted = false;
  // Return and Enter accept even while OK is dimmed, when the caller takes an empty name.
  bool by_key = false;
  const platform::ModalFilter keys = StandardModalFilter();
  const platform::ModalFilter filter = [&](platform::Dialog& d, platform::Event& e, int& hit) {
    // Enter with Control held is not taken here and goes on to the standard filter.
    if (empty_by_return && e.type == platform::EventType::KeyDown &&
        (e.keyCode == platform::kKeyReturn ||
         (e.keyCode == platform::kKeyEnter && !(e.modifiers & platform::kControl)))) {
      by_key = true;
      hit = kOk;
      return true;
    }
    return keys(d, e, hit);
  };
  for (;;) {
    dialog->setItemEnabled(kOk, !dialog->itemText(kNameField).empty());
    // Cleared before each wait, so an earlier key press cannot excuse an empty name later.
    by_key = false;
    const int hit = dialog->modal(filter);
    // Leaves by break, not return, so that modal_menus(false) still runs.
    if (hit == kCancel || hit <= 0) break;
    if (hit != kOk) continue;
    const std::string text = dialog->itemText(kNameField);
    if (text.empty() && !by_key) continue;
    name = text;
    accepted = true;
    break;
  }
  modal_menus(false);
  return accepted;
}

bool run_resource_name_dialog(short id, std::string& name, bool empty_by_return) {
  platform::DialogHost* host = platform::DialogHost::current();
  return host && run_resource_name_dialog(*host, id, name, empty_by_return);
}
