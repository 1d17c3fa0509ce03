/*
 * Runs the modal dialog that lists the brush libraries and, once one is chosen, opens it and
 * rebuilds what shows brushes. blib_dialog only reports a choice, while do_brush_library acts on
 * it, so cancelling leaves the current library open. The name list, the list view and the dialog's
 * OK button are kept in step: the rows are refilled from disk at the start and after each import,
 * and OK is enabled only while a row is selected.
 */
#include "app/brushes/BrushLibraryDialog.h"

#include <algorithm>
#include <memory>

#include "app/brushes/BrushLibraryImport.h"
#include "app/commands/CommandsMenuState.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/Cursor.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/ListPick.h"
#include "brushlibrary/BrushLibraryWorkspace.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/variants/BrushLibraryOpen.h"
#include "materials_selectors/BrushSelectors.h"
#include "platform/controls/ListView.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "workspace/WorkspaceManager.h"

namespace app {
namespace {

constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kList = 3;
constexpr int kImport = 4;
constexpr std::size_t kNameLimit = 63;

std::string current_library() {
  // The name is a Pascal string: its first byte is the length and the text starts at the second.
  return std::string(reinterpret_cast<char const*>(brush_library_name + 1), brush_library_name[0]);
}

}  // namespace

// The first null means the new library's name is not wanted back, the second that the user is to
// be asked for the file. The import does not open the library; the dialog merely lists it.
bool import_with_open_dialog() { return ImportBrushLibrary(nullptr, nullptr); }

bool blib_dialog(platform::DialogHost& host, std::string& name, int& count, LibraryImporter importer) {
  set_arrow_cursor();
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, kBrushLibraryDialog);
  if (!dialog) {
    show_library_open_alert(LibraryOpenFailure::dialog_not_made, {});
    return false;
  }
  // Declared before the list view because the view's text callback and `fill` both hold it by
  // reference.
  std::vector<std::string> names;
  // Rows are numbered from 1 in the order of the names.
  platform::ListView list({{"Library", dialog->itemRect(kList).width - 15}}, [&](std::uint32_t row, int) {
    // Row 0 also ends up here as empty text: the unsigned subtraction wraps to the largest value,
    // which fails the comparison.
    return row - 1 < names.size() ? names[row - 1] : "";
  });
  const platform::Rect bounds = dialog->itemRect(kList);
  // Lists the libraries again, the current one selected and in view; false when they cannot be.
  auto fill = [&]() {
    names.clear();
    list.clear();
    if (!EnumerateBrushLibraries(names)) return false;
    count = int(names.size());
    for (std::uint32_t row = 1; row <= names.size(); ++row) list.addRow(row, 0, false);
    const auto current = std::find(names.begin(), names.end(), current_library());
    if (current != names.end()) {
      const auto row = std::uint32_t(current - names.begin() + 1);
      list.select(row);
      list.reveal(row, bounds);
    }
    return true;
  };
  if (!fill()) {
    show_library_open_alert(LibraryOpenFailure::not_enumerated, {});
    return false;
  }
  dialog->setUserItemDraw(kList, [&](platform::Dialog&, int, cairo_t* cr) { list.drawFramed(cr, bounds); });
  const platform::ModalFilter standard = StandardModalFilter();
  const platform::ModalFilter filter = [&](platform::Dialog& d, platform::Event& event, int& hit) {
    // The order matters: presses on the list come first, then the arrow keys, and only what
    // neither takes reaches the standard filter.
    if (list_pick_press(d, event, hit, list, bounds, kList, kOk)) return true;
    if ((event.type == platform::EventType::KeyDown || event.type == platform::EventType::AutoKey) &&
        (event.keyCode == platform::kKeyArrowUp || event.keyCode == platform::kKeyArrowDown) &&
        !names.empty()) {
      // One row up or down, never past the ends, and into view.
      const int step = event.keyCode == platform::kKeyArrowUp ? -1 : 1;
      // With nothing selected, the start lies just outside the list. For 5 rows, Down starts at 0
      // and lands on row 1, and Up starts at 6 and lands on row 5. From row 5, Down gives 6, which
      // the clamp brings back to 5.
      const int from = list.selected() == 0 ? (step > 0 ? 0 : int(names.size()) + 1) : int(list.selected());
      const auto row = std::uint32_t(std::clamp(from + step, 1, int(names.size())));
      list.select(row);
      list.reveal(row, bounds);
      d.setItemEnabled(kOk, true);
      d.drawItem(kList);
      hit = 0;
      return true;
    }
    return standard ? standard(d, event, hit) : false;
  };
  dialog->setItemEnabled(kOk, list.selected() != 0);
  dialog->show();
  ModalMenus modal;
  for (;;) {
    const int hit = dialog->modal(filter);
    if (hit == kCancel || hit <= 0) return false;
    if (hit == kImport) {
      if (importer && importer()) {
        // An import adds a library on disk, so the selectors' cached data is dropped before they
        // are refreshed and the names are read again. Cancelling afterwards does not undo the
        // import.
        SelectorDataCache::finalize();
        refresh_brush_selectors();
        if (!fill()) {
          show_library_open_alert(LibraryOpenFailure::not_enumerated, {});
          return false;
        }
        // Set again because the refill may leave no row selected, when the current library is not
        // among the names.
        dialog->setItemEnabled(kOk, list.selected() != 0);
        dialog->drawItem(kList);
      }
      continue;
    }
    if (hit != kOk || list.selected() == 0) continue;
    // Rows count from 1 and names from 0, hence the subtraction; row 0 was turned away just above.
    name = names[list.selected() - 1].substr(0, kNameLimit);
    return true;
  }
}

void do_brush_library(platform::DialogHost& host, LibraryImporter importer) {
  std::string chosen;
  int count = 0;
  if (!blib_dialog(host, chosen, count, importer)) return;
  // The cached selector data belongs to the library being left, so it goes before the new one
  // opens; the workspace's brushes and both selectors are reset only after that.
  SelectorDataCache::finalize();
  open_brush_library(chosen, true, true);
  CWorkspaceManager::ResetBrushes();
  CBrushSelector::Reset();
  CVariantSelector::Reset();
}

}  // namespace app

void CMDOpenBrushLibrary(const CMDParams&) {
  if (platform::DialogHost* host = platform::DialogHost::current())
    app::do_brush_library(*host, app::import_with_open_dialog);
}

void CMDToggleBrushDrawer(const CMDParams&) { toggle_brush_drawer(); }
