/*
 * Runs two modal dialogs, one that asks for a palette or layout name and one that picks a layout
 * to remove. Both load hidden, are filled in, shown, and then loop on modal() until OK with a
 * usable answer or a cancel. The caller's string is written just before a true return, so a false
 * return leaves it as it was.
 */
#include "app/dialogs/PaletteLayoutDialogs.h"

#include <memory>

#include "app/commands/CommandsMenuState.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/Cursor.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/ListPick.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/controls/ListView.h"
#include "platform/windows/WindowViews.h"

namespace {

constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kNameField = 3;
constexpr int kPrompt = 4;
// Item 4 is the prompt of the naming dialog and the list of the removal dialog, so the two
// constants share a number.
constexpr int kLayoutList = 4;
constexpr short kLabelsList = 400;

std::size_t length_of(const std::string& text) { return TKVStringUTF8(text.c_str()).Length(); }

}  // namespace

std::size_t palette_name_limit(short mode) { return mode == 0 ? 31 : 63; }

bool do_palette_name_dlog(platform::DialogHost& host, std::string& name, short mode) {
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, kPaletteNameDialog);
  if (!dialog) return false;
  const bool layout = mode != 0;
  dialog->setTitle(EntryText(kLabelsList, layout ? 91 : 89));
  dialog->setItemText(kPrompt, EntryText(kLabelsList, layout ? 92 : 90));
  const std::string untitled = EntryText(1, 6);
  const std::size_t limit = palette_name_limit(mode);
  dialog->setItemText(kNameField, name.empty() ? untitled : name);
  dialog->selectText(kNameField, 0, 32767);
  set_arrow_cursor();
  dialog->show();
  ModalMenus modal;
  for (;;) {
    // Set again on each pass, so OK follows what the field holds after the last hit.
    dialog->setItemEnabled(kOk, !dialog->itemText(kNameField).empty());
    const int hit = dialog->modal(StandardModalFilter());
    if (hit == kCancel || hit <= 0) return false;
    const std::string text = dialog->itemText(kNameField);
    if (hit != kOk || text.empty()) continue;
    // The limit is compared with the string class's Length(), not with text.size(), which counts
    // UTF-8 bytes.
    if (length_of(text) > limit) {
      ParamText(nullptr, std::to_string(limit).c_str(), nullptr, nullptr);
      stop_alert(kPaletteNameTooLongMessage);
      dialog->setItemText(kNameField, untitled);
      dialog->selectText(kNameField, 0, 32767);
      continue;
    }
    name = text;
    return true;
  }
}

bool choose_palette_layout_to_remove(platform::DialogHost& host, const std::vector<std::string>& names,
                                     std::string& chosen) {
  if (names.empty()) return false;
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, kRemovePaletteLayoutDialog);
  if (!dialog) return false;
  // Rows are numbered from 1 in the order of the names.
  platform::ListView list({{"Name", dialog->itemRect(kLayoutList).width}}, [&](std::uint32_t row, int) {
    // Row 0 is harmless: the unsigned 0 - 1 wraps to 4294967295, fails the size test and gives an
    // empty text.
    return row - 1 < names.size() ? names[row - 1] : "";
  });
  for (std::uint32_t row = 1; row <= names.size(); ++row) list.addRow(row, 0, false);
  const platform::Rect bounds = dialog->itemRect(kLayoutList);
  dialog->setUserItemDraw(kLayoutList,
                          [&](platform::Dialog&, int, cairo_t* cr) { list.drawFramed(cr, bounds); });
  const platform::ModalFilter standard = StandardModalFilter();
  // The list sees each event first; what it does not take goes to the standard filter, which may
  // be empty and is therefore tested.
  const platform::ModalFilter filter = [&](platform::Dialog& d, platform::Event& event, int& hit) {
    if (list_pick_press(d, event, hit, list, bounds, kLayoutList, kOk)) return true;
    return standard ? standard(d, event, hit) : false;
  };
  set_arrow_cursor();
  dialog->setItemEnabled(kOk, false);
  dialog->show();
  ModalMenus modal;
  for (;;) {
    const int hit = dialog->modal(filter);
    if (hit == kCancel || hit <= 0) return false;
    if (hit != kOk || list.selected() == 0) continue;
    // Rows count from 1 and 0 means no selection, so row 3 is names[2].
    chosen = names[list.selected() - 1];
    return true;
  }
}
