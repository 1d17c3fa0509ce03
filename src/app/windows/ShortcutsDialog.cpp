/*
 * Runs the shortcuts dialog as a modal loop around a model that holds the edits. Each pass turns
 * one hit into a call on the model, and sync then copies the model's state to the buttons,
 * message, table pop-up and outline. A changed list of key sets needs setsChanged as well, because
 * sync leaves that menu alone. Key presses take another path: the filter hands them straight to
 * the model while a row is in edit. A non-zero result ends the loop, after which the pop-ups are
 * closed down before the dialog.
 */
#include "app/windows/ShortcutsDialog.h"

#include <filesystem>
#include <memory>

#include "app/core/CommandsGeneric.h"
#include "app/core/CommandsShortcuts.h"
#include "app/core/DialogPopups.h"
#include "app/core/FileDialogs.h"
#include "app/commands/CommandsMenuState.h"
#include "app/commands/CommandsLabels.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogServices.h"
#include "base/BigEndian.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVString.h"
#include "palettes/sliders/PaletteControls.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/controls/ListView.h"
#include "platform/events/ShortcutKeys.h"
#include "platform/surfaces/Text.h"

namespace {

constexpr short kTableMenu = 178, kSetMenu = 184, kPreferencesMenu = 189;
constexpr short kFirstPreferencesChoice = 3;
constexpr int kLabelColumnWidth = 260, kShortcutColumnWidth = 200;
constexpr std::uint32_t kGrey = 0xFF8C8C8C;

std::string S(short index) {
  std::wstring text;
  GetIndexString(text, kKeySetStrings, index);
  return w_to_utf8(text);
}

std::string LabelOf(const std::string& guid) {
  std::wstring text;
  GetUIItemString(guid, text);
  return w_to_utf8(text);
}

void DrawSeparator(platform::Dialog& dialog, int item, cairo_t* cr) {
  const platform::Rect r = dialog.itemRect(item);
  platform::setSourceArgb(cr, kGrey);
  cairo_rectangle(cr, r.x, r.y, r.width, 1);
  cairo_fill(cr);
}

// What the outline's cells show: the command's label (after four spaces when indented) and, for a
// command, its shortcut or the key being entered.
std::string OutlineCell(const ShortcutsDialogModel& model, std::uint32_t index, int column) {
  // Looked up at drawing time, so an index that is not in the shown outline gives an empty cell,
  // and a changed shortcut needs only a redraw.
  const auto found = model.outline().find(index);
  if (found == model.outline().end()) return {};
  const MyDataBrowserItem& row = found->second;
  if (column == 0) return std::string(row.indented ? "    " : "") + LabelOf(row.guid);
  return row.container ? std::string() : model.shortcutText(index);
}

// The outline's rows anew from the shown table, all closed, the first at the top.
void FillOutline(platform::ListView& view, const ShortcutsDialogModel& model) {
  view.clear();
  // Index order puts a container before its own rows, so a parent is already in the view when a
  // child names it.
  for (const auto& [index, row] : model.outline()) {
    view.addRow(index, row.parent, row.container);
    view.setDimmed(index, row.readOnly);
  }
}

// The items stand in the order of the model's sets, because the pop-up's choice goes to chooseSet
// as a bare number.
std::unique_ptr<platform::Menu> SetMenu(const ShortcutsDialogModel& model) {
  auto menu = std::make_unique<platform::Menu>(kSetMenu, "Key Set");
  for (const StoredKeySet& set : model.sets()) menu->appendItem(set.name);
  return menu;
}

// Keys left to the standard filter even while a row is in edit, so they cannot be entered as
// shortcuts here.
bool IsDialogKey(const platform::Event& event) {
  return platform::isCancelKey(event) || event.keyCode == '\r' || event.keyCode == 3 ||
         event.character == U'\r' || event.character == 3;
}

}  // namespace

short do_sck_dialog() {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host) return kSckResultCancel;
  std::unique_ptr<platform::Dialog> d = GetCenterDialogNoShow(*host, kShortcutsDialogId);
  if (!d) return kSckResultCancel;
  platform::Dialog& dialog = *d;
  static ShortcutsDialogModel model;  // kept between openings, as the outlines are
  model.open();

  auto& texts = UIItemResourceMap::strings();
  std::unique_ptr<platform::Menu> tableMenu = palettes::load_popup_menu(kTableMenu, texts);
  std::unique_ptr<platform::Menu> preferencesMenu = palettes::load_popup_menu(kPreferencesMenu, texts);
  std::unique_ptr<platform::Menu> setMenu = SetMenu(model);
  // The pop-ups reach these variables through the pointers given at installation, so the
  // variables, the menus and the records must live until popup_terminate.
  short tableChoice = kAppMenusTable, setChoice = static_cast<short>(model.selectedSet()),
        preferencesChoice = kFirstPreferencesChoice;
  popup_record tablePopup, setPopup, preferencesPopup;
  dialog_popup::popup_initialize(&dialog);
  const auto install = [&](popup_record& record, int item, short id, platform::Menu* menu, short* choice) {
    dialog_popup::popup_install(&record, &dialog, static_cast<short>(item), dialog_popup::kNoItem, id, menu,
                                choice, {}, true);
  };
  install(tablePopup, kSckTablePopup, kTableMenu, tableMenu.get(), &tableChoice);
  install(setPopup, kSckSetPopup, kSetMenu, setMenu.get(), &setChoice);
  install(preferencesPopup, kSckPreferencesPopup, kPreferencesMenu, preferencesMenu.get(),
          &preferencesChoice);
  for (int item : {3, 12, 20}) dialog.setUserItemDraw(item, DrawSeparator);
  platform::ListView outline(
      {{S(5), kLabelColumnWidth}, {S(6), kShortcutColumnWidth}},
      [](std::uint32_t index, int column) { return OutlineCell(model, index, column); });
  const platform::Rect outlineBounds = dialog.itemRect(kSckOutline);
  dialog.setUserItemDraw(kSckOutline,
                         [&](platform::Dialog&, int, cairo_t* cr) { outline.draw(cr, outlineBounds); });
  // Zero is no table kind, so the first sync finds a difference and fills the outline.
  ShortcutTableKind filledFor{};

  const auto sync = [&] {
    for (int item : {kSckRevert, kSckAcceptAndGo, kSckAccept, kSckUndo})
      dialog.setItemEnabled(item, model.itemEnabled(item));
    dialog.setItemText(kSckMessage, model.message());
    // Taken from the model and not from the last choice made, so the pop-up names the table that
    // the outline shows.
    tableChoice = model.shownTable();
    dialog_popup::recheck_popup(&tablePopup, true);
    // Refilling closes every row, so it happens only when the table changes; submenus the user
    // opened survive other updates.
    if (filledFor != model.shownTable()) {
      FillOutline(outline, model);
      filledFor = model.shownTable();
    }
    // The row in edit, else the selected one, is lit and brought into view.
    const std::uint32_t lit = model.editedRow() ? model.editedRow() : model.selectedRow();
    // Revealing only on a change leaves the user's scrolling alone. Row 0 stands for none, as
    // indexes start at 1.
    if (lit != outline.selected()) {
      outline.select(lit);
      if (lit) outline.reveal(lit, outlineBounds);
    }
    dialog.drawItem(kSckOutline);
  };
  const auto setsChanged = [&] {
    // The assignment destroys the menu the pop-up was using, so the pop-up must be given the new
    // one before it is rechecked.
    setMenu = SetMenu(model);
    setChoice = static_cast<short>(model.selectedSet());
    dialog_popup::switch_popup_menu(&setPopup, kSetMenu, setMenu.get());
    dialog_popup::recheck_popup(&setPopup, true);
  };
  const platform::ModalFilter standard = StandardModalFilter();
  const platform::ModalFilter filter = [&](platform::Dialog& dlg, platform::Event& event, int& hit) {
    // Repeats of a held key are swallowed, so holding it down does not enter the shortcut again
    // and again.
    if (event.type == platform::EventType::AutoKey) return true;
    if (event.type == platform::EventType::KeyDown && !IsDialogKey(event)) {
      if (model.editedRow()) {
        model.pressKey(platform::ShortcutKeyCode(event.keyCode, event.modifiers));
        sync();
      }
      // Swallowed even with no row in edit, so a stray key does not reach the standard filter.
      return true;
    }
    return standard ? standard(dlg, event, hit) : false;
  };

  sync();
  dialog.show();
  // Paired with the call after the loop; nothing between the two returns early.
  modal_menu_state(true);
  SFDirectory& folder = KeySetFolder();
  const std::uint32_t keySetType = platform::fourCharCode("VTKS");
  short result = 0;
  while (result == 0) {
    const int hit = dialog.modal(filter);
    switch (hit) {
      case kSckOutline: {
        const platform::Rect content = dialog.contentBounds();
        // Where this click was taken, not where the last queued pointer event is.
        const platform::Point pointer = host->backend().pointerNow();
        // Turns the screen point into a content point, the space outlineBounds is in: pointer
        // (500, 300) with the content at (420, 180) gives (80, 120).
        const platform::Point at{pointer.x - content.x, pointer.y - content.y};
        const platform::ListView::Hit click = outline.click(outlineBounds, at);
        // The view has already been given the click; only one on a row changes the model's
        // selection.
        if (click.part == platform::ListView::Part::Row) model.selectRow(click.row);
        break;
      }
      case kSckAccept:
        model.accept();
        break;
      case kSckAcceptAndGo:
        model.acceptAndGo();
        break;
      case kSckUndo:
        model.undoLast();
        break;
      case kSckRevert:
        // Only answer 1 goes ahead; after another answer the model is left as it was.
        if (caution_alrt(229) == 1) model.revert();
        break;
      case kSckFactory:
        if (caution_alrt(230) == 1) model.factory();
        break;
      case kSckTablePopup:
        if (dialog_popup::popup_respond(&tablePopup))
          model.showTable(static_cast<ShortcutTableKind>(tableChoice));
        break;
      case kSckSetPopup:
        if (dialog_popup::popup_respond(&setPopup)) model.chooseSet(setChoice);
        break;
      case kSckOpenSet: {
        std::string path;
        std::uint32_t type = 0;
        // The model is asked only once a file has been chosen, and the set menu is rebuilt only
        // when the model reports success.
        if (POpenFileDialog(&path, type, S(2), 1, &keySetType, &folder) &&
            model.openSetFile(path, std::filesystem::path(path).filename().string()))
          setsChanged();
        break;
      }
      case kSckDuplicateSet: {
        std::string path;
        if (PSaveFileDialog(&path, S(39), S(38), keySetType, &folder) &&
            model.duplicateSet(path, std::filesystem::path(path).filename().string()))
          setsChanged();
        break;
      }
      case kSckSaveSet: {
        std::string path;
        if (PSaveFileDialog(&path, S(40), S(3), keySetType, &folder)) model.saveSetFile(path);
        break;
      }
      case kSckSummary:
        HTMLSummary();
        break;
      case kSckDeleteSet:
        model.deleteSet();
        setsChanged();
        break;
      case kSckPreferencesPopup:
        if (dialog_popup::popup_respond(&preferencesPopup)) {
          // Leaving through this pop-up confirms the model as OK does. The choice itself becomes
          // the result, so it must not be 0 or the loop would go on.
          model.confirm();
          result = preferencesChoice;
        }
        break;
      case kSckOK:
        model.confirm();
        result = kSckResultOK;
        break;
      case kSckCancel:
        model.cancel();
        result = kSckResultCancel;
        break;
      default:
        break;
    }
    if (result == 0) sync();
  }
  dialog_popup::popup_terminate(&dialog);
  // popup_terminate still needs the dialog, so it comes first. The dialog in turn goes before the
  // outline view, which its drawing callback holds by reference.
  d.reset();
  modal_menu_state(false);
  CSCKManager::UpdateCtrlAltModifiers();
  return result;
}

void CMDFunctionKeys(const CMDParams&) { do_sck_dialog(); }

// Disabled only while the current edit area belongs to the Brush Creator, which this program
// does not have.
