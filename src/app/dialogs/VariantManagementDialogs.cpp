/*
 * Runs the dialogs and alerts for copying, deleting and saving brush variants, and leaves the work
 * itself to the brush library. Copying offers the categories in a popup menu whose rows follow
 * brush_selector.cells, and the checked row is the choice. Deleting and saving first test the
 * variant count, then ask, then act. The two ask functions are handed to the library as hooks, so
 * that it can put its questions to the user from within its own operations.
 */
#include "app/dialogs/VariantManagementDialogs.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/dialogs/Alerts.h"
#include "app/dialogs/BrushNameDialog.h"
#include "app/dialogs/Cursor.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/StringTableIds.h"
#include "brushlibrary/variants/VariantManagement.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/menus/Menu.h"

namespace {
constexpr int kOk = 1;
constexpr int kCancel = 2;

std::string text_of(unsigned char const* name) {
  return std::string(reinterpret_cast<char const*>(name + 1), name[0]);
}

std::string current_category() { return text_of(CurrentBrushSelection::getCategoryKey()); }

// Gives the first checked row, counted from 1, or 0 when none is checked.
short checked_item(platform::Menu const& menu) {
  for (short i = 1; i <= menu.itemCount(); ++i)
    if (menu.isItemChecked(i)) return i;
  return 0;
}

void check_only(platform::Menu& menu, short item) {
  for (short i = 1; i <= menu.itemCount(); ++i) menu.checkItem(i, i == item);
}
}  // namespace

// Row n must stand for cells[n - 1], since do_copy_variant turns the checked row back into a cell
// by that rule. The current category is therefore dimmed, not left out.
void build_copy_variant_menu(platform::Menu& menu) {
  while (menu.itemCount() > 0) menu.removeItem(menu.itemCount());
  std::string const current = current_category();
  for (SelectorCell const& cell : brush_selector.cells) {
    short const item = menu.appendItem(cell.name.empty() ? cell.key : cell.name);
    if (cell.key == current) menu.disableItem(item);
  }
  // Starts on the first row unless that is the dimmed current category, then on the second. With
  // the current category in row 3, row 1 is checked.
  check_only(menu, menu.itemCount() >= 2 && !menu.isItemEnabled(1) ? 2 : 1);
}

bool do_copy_variant(platform::DialogHost& host) {
  // With fewer than two categories there is no other one to copy to.
  if (brush_selector.cells.size() < 2) return false;
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, kCopyVariantDialog);
  if (!dialog) return false;
  platform::Menu menu(kCopyVariantMenu, "");
  build_copy_variant_menu(menu);
  dialog->setItemMenu(kCopyVariantCategoryItem, &menu, kCopyVariantMenu);
  dialog->setItemMaximum(kCopyVariantCategoryItem, menu.itemCount());
  dialog->setItemValue(kCopyVariantCategoryItem, checked_item(menu));
  set_arrow_cursor();
  dialog->show();
  bool accepted = false;
  for (;;) {
    // A press in another window beeps: the host's answer to foreign clicks without a handler.
    int const hit = dialog->modal(StandardModalFilter());
    if (hit == kOk) {
      accepted = true;
      break;
    }
    if (hit == kCancel || hit == 0) break;
    if (hit == kCopyVariantCategoryItem) {
      short const chosen = static_cast<short>(dialog->itemValue(kCopyVariantCategoryItem));
      // A dimmed or out-of-range row leaves the old check in place, and the next line sets the
      // popup back to it.
      if (chosen >= 1 && chosen <= menu.itemCount() && menu.isItemEnabled(chosen)) check_only(menu, chosen);
      dialog->setItemValue(kCopyVariantCategoryItem, checked_item(menu));
    }
  }
  // The key of the checked row: the display name stands for itself when the row has no key.
  std::string key;
  short const checked = checked_item(menu);
  if (accepted && checked >= 1 && checked <= static_cast<short>(brush_selector.cells.size())) {
    SelectorCell const& cell = brush_selector.cells[static_cast<size_t>(checked - 1)];
    key = cell.key.empty() ? cell.name : cell.key;
  }
  // The dialog holds a pointer to the local menu, which is destroyed before the dialog would be,
  // so the menu is detached first.
  dialog->setItemMenu(kCopyVariantCategoryItem, nullptr, 0);
  // Takes the dialog down before the copy begins.
  dialog.reset();
  // The key is still empty after a cancel, and then nothing is copied.
  return !key.empty() && copy_variant(key);
}

bool do_copy_variant() {
  platform::DialogHost* host = platform::DialogHost::current();
  return host && do_copy_variant(*host);
}

bool do_delete_variant() {
  // Must come before the counts below, which read the list it fills.
  list_current_category();  // the last-variant rule counts the current category's variants
  if (get_variant_count() == 0) return false;
  if (get_variant_count() == 1) {
    stop_alrt(kLastVariantAlert);
    return false;
  }
  bool const deleted = delete_current_variant(true);
  // The hook may be unset. This and the selector update run even when nothing was deleted.
  if (auto reset = variant_management_hooks().reset_workspace_brushes) reset();
  update_variant_selector();
  return deleted;
}

bool do_save_variant(platform::DialogHost& host) {
  if (get_variant_count() == 0) return false;
  std::string name = text_of(CurrentBrushSelection::getVariantDisplayName());
  // The key stands in as the proposal when the variant has no display name.
  if (name.empty()) name = text_of(CurrentBrushSelection::getVariantKey());
  if (!get_brush_name(host, name, EntryText(kMessagesList, kSaveVariantTitle))) return false;
  unsigned char key[256] = {};
  // The length byte allows 255 bytes at most; a longer name is not copied and is refused below.
  if (name.size() < sizeof key) {
    key[0] = static_cast<unsigned char>(name.size());
    std::copy(name.begin(), name.end(), key + 1);
  }
  // The size is tested first, so the unfilled key of an overlong name never reaches
  // is_savable_variant_key. Either refusal shows the same alert and ends the command without
  // asking again.
  if (name.size() >= sizeof key || !is_savable_variant_key(key)) {
    ParamText("", name.c_str(), nullptr, nullptr);
    stop_alert(kAlertVariantNameRefused);
    return false;
  }
  return save_current_variant_as(name);
}

bool do_save_variant() {
  platform::DialogHost* host = platform::DialogHost::current();
  return host && do_save_variant(*host);
}

bool ask_replace_saved_variant() { return caution_alrt(kReplaceVariantAlert) == kOk; }

bool ask_delete_variant(std::string const& variant, std::string const& category, bool shipped_comes_back) {
  std::string const note =
      shipped_comes_back ? EntryText(kShippedVariantReturnsList, kShippedVariantReturnsEntry) : std::string();
  // Fills ^1 with the variant, ^2 with the category and ^3 with the note, which is empty unless a
  // shipped variant comes back.
  ParamText("", variant.c_str(), category.c_str(), note.c_str());
  return caution_alrt(kDeleteVariantAlert) == kOk;
}

// Sets only the two questions; reset_workspace_brushes is not set here, and do_delete_variant
// tests it before the call.
void install_variant_management_hooks() {
  VariantManagementHooks& hooks = variant_management_hooks();
  hooks.confirm_replace = ask_replace_saved_variant;
  hooks.confirm_delete = ask_delete_variant;
}
