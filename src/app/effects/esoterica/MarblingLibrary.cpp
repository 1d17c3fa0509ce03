/*
 * Runs the recipe library's two dialogs and puts display names in list order. Opening sorts the
 * names, lets one be chosen, closes the dialog and then turns the name into a key for loading or
 * deleting. Saving takes a typed name, derives its key and stores the steps under both. The sort
 * and its comparison share one global name block, so two sorts must not overlap.
 */
#include "app/effects/esoterica/MarblingLibrary.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/commands/CommandsMenuState.h"
#include "app/core/SmallUtilities.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/Cursor.h"
#include "app/dialogs/DialogServices.h"
#include "base/ReverseLookup.h"
#include "effects/esoterica/Marbling.h"
#include "effects/esoterica/MarblingRecipes.h"
#include "platform/controls/ListView.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "raster/EngineUtils.h"

namespace {

constexpr int kOpen = 1, kCancel = 2, kDelete = 3, kList = 4, kDoubleClick = 20;
constexpr int kSave = 1, kNameText = 3;
constexpr short kAlertDialogMissing = 217;
constexpr short kDefaultNameList = 1, kDefaultNameEntry = 6;

// The sorted elements are 16-bit offsets, which the comparison resolves in the shared name block;
// the block must stay filled until the sort ends.
bool After(void* a, void* b) { return pascal_gtr(static_cast<short*>(a), static_cast<short*>(b)); }

}  // namespace

std::vector<std::string> sorted_recipe_names(const std::vector<std::string>& names) {
  std::string& block = pascal_gtr_name_array;
  block.clear();
  std::vector<short> offsets;
  for (const std::string& n : names) {
    offsets.push_back(short(block.size()));
    // One byte holds the length, so a name is cut at 255 bytes. "Ab" and "C" are stored as 2 A b 1
    // C, with offsets 0 and 3.
    const std::size_t len = std::min<std::size_t>(n.size(), 255);
    block.push_back(char(len));
    block.append(n, 0, len);
  }
  if (!offsets.empty()) quicksort(reinterpret_cast<char*>(offsets.data()), short(offsets.size()), 2, After);
  std::vector<std::string> out;
  // The text starts one past its offset. The length is read as unsigned, or names longer than 127
  // bytes would give a negative count.
  for (short at : offsets)
    out.emplace_back(block, std::size_t(at) + 1, std::size_t(std::uint8_t(block[std::size_t(at)])));
  block.clear();
  return out;
}

bool open_recipe(queue* steps, short* quality) {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host) return false;
  set_arrow_cursor();
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(*host, kRecipeLibraryDialog);
  if (!dialog) {
    stop_alrt(kAlertDialogMissing);
    return false;
  }
  const std::vector<std::string> shown = sorted_recipe_names(recipe_display_names());
  const platform::Rect bounds = dialog->itemRect(kList);
  // Rows count from 1, as 0 means no selection. For row 0 the unsigned subtraction wraps to a huge
  // number and yields an empty string.
  platform::ListView list({{"Recipe", bounds.width - 15}}, [&](std::uint32_t row, int) {
    return row - 1 < shown.size() ? shown[row - 1] : std::string();
  });
  for (std::uint32_t row = 1; row <= shown.size(); ++row) list.addRow(row, 0, false);
  dialog->setUserItemDraw(kList, [&](platform::Dialog&, int, cairo_t* cr) { list.drawFramed(cr, bounds); });
  // Open and Delete are enabled only while a row is selected; run once before showing and again
  // after each click in the list.
  auto follow = [&](platform::Dialog& d) {
    d.setItemEnabled(kOpen, list.selected() != 0);
    d.setItemEnabled(kDelete, list.selected() != 0);
  };
  const platform::ModalFilter standard = StandardModalFilter();
  const platform::ModalFilter filter = [&](platform::Dialog& d, platform::Event& event, int& hit) {
    if (event.type == platform::EventType::MouseDown) {
      const platform::Rect content = d.contentBounds();
      // The list's bounds are relative to the dialog's content, so its origin is subtracted: a
      // click at x 340 with the content at 300 is at 40.
      const platform::Point at{event.where.x - content.x, event.where.y - content.y};
      if (bounds.contains(at)) {
        const platform::ListView::Hit click = list.click(bounds, at);
        follow(d);
        d.drawItem(kList);
        hit = list.doubleClicked(click, event.when) && list.selected() != 0 ? kDoubleClick : 0;
        return true;
      }
    }
    return standard ? standard(d, event, hit) : false;
  };
  follow(*dialog);
  dialog->show();
  ModalMenus modal;
  std::string chosen;
  int action = kCancel;
  for (;;) {
    const int hit = dialog->modal(filter);
    if (hit == kCancel || hit <= 0) break;
    if (hit == kOpen || hit == kDoubleClick || hit == kDelete) {
      action = hit == kDelete ? kDelete : kOpen;
      if (list.selected() != 0) chosen = shown[list.selected() - 1].substr(0, 63);
      break;
    }
  }
  dialog.reset();
  // Empty after Cancel, and also when an action arrives without a selected row.
  if (chosen.empty()) return false;
  std::string key;
  recipe_lookup().getKey(chosen, key);
  if (action == kDelete) {
    delete_recipe(key, chosen);
    return false;
  }
  return load_recipe(key, steps, quality);
}

void save_recipe(const queue* steps, short quality) {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host) return;
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(*host, kRecipeSaveDialog);
  if (!dialog) return;
  dialog->setItemText(kNameText, EntryText(kDefaultNameList, kDefaultNameEntry));
  dialog->setFocus(kNameText);
  set_arrow_cursor();
  dialog->show();
  ModalMenus modal;
  int hit = 0;
  // Hits on other items go round again; Save, Cancel or a result of zero or less ends the loop.
  do hit = dialog->modal(StandardModalFilter());
  while (hit != kSave && hit != kCancel && hit > 0);
  // The text must be read before the dialog is destroyed on the next line.
  const std::string name = dialog->itemText(kNameText);
  dialog.reset();
  if (hit != kSave || name.empty()) return;
  // The conversion works in place, so the key starts as a copy and the typed name survives for
  // display.
  std::string key = name;
  recipe_lookup().convertToKey(key);
  store_recipe(key, name, steps, quality);
}
