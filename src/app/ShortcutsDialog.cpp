/*
 * Runs the modal dialog in which keyboard shortcuts and key sets are edited. The model holds the
 * edits: do_sck_dialog turns a hit item into a call on it, and sync then brings the buttons, the
 * message, the table popup and the outline into line with it. Key presses take another path, from
 * the modal filter straight to the model. The loop ends with OK, Cancel or a pick from the
 * preferences popup.
 */
#include "app/ShortcutsDialog.h"

#include <filesystem>
#include <memory>

#include "app/CommandsGeneric.h"
#include "app/CommandsShortcuts.h"
#include "app/DialogPopups.h"
#include "app/FileDialogs.h"
#include "app/MenuChoices.h"
#include "app/commands/CommandsLabels.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogServices.h"
#include "base/BigEndian.h"
#include "framework/IndexString.h"
#include "kvcore/KVString.h"
#include "palettes/PaletteControls.h"
#include "platform/Dialog.h"
#include "platform/DialogHost.h"
#include "platform/ShortcutKeys.h"
#include "platform/Text.h"

namespace {

constexpr short kTableMenu = 178, kSetMenu = 184, kPreferencesMenu = 189;
// Only the starting value of the popup's choice; the number picked later becomes the dialog's
// result.
constexpr short kFirstPreferencesChoice = 3;
constexpr int kRowHeight = 16;
// Measured from the outline's left edge; labels are cut to end 8 short of it.
constexpr int kShortcutColumn = 300;
constexpr std::uint32_t kBlack = 0xFF000000, kGrey = 0xFF8C8C8C, kHighlight = 0xFFB5D5FF, kWhite = 0xFFFFFFFF;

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

// The rows of the shown table, each container's rows below it, one line each.
void DrawOutline(const ShortcutsDialogModel& model, platform::Dialog& dialog, int item, cairo_t* cr) {
  const platform::Rect r = dialog.itemRect(item);
  platform::setSourceArgb(cr, kWhite);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_fill(cr);
  // The first row starts 1 below the top, under the frame line. RowAt subtracts the same 1 and
  // divides by the same row height, so the two must change together.
  int y = r.y + 1;
  for (const auto& [index, row] : model.outline()) {
    // A row that does not fit whole is not drawn. In an item 100 high the rows start at 1, 17, 33,
    // 49, 65 and 81; the next would end at 113, so six are shown.
    if (y + kRowHeight > r.y + r.height) break;
    if (index == model.selectedRow() || index == model.editedRow()) {
      platform::setSourceArgb(cr, kHighlight);
      cairo_rectangle(cr, r.x + 1, y, r.width - 2, kRowHeight);
      cairo_fill(cr);
    }
    const double baseline = y + kRowHeight - 4;
    const double x = r.x + 6 + 14 * row.level;
    std::string label =
        (row.container ? "\u25BE " : "") + std::string(row.indented ? "    " : "") + LabelOf(row.guid);
    // The room left after the indent: at level 2 the text starts at 34, which leaves 300 - 34 - 8
    // = 258.
    label = platform::truncateEnd(label, kShortcutColumn - (x - r.x) - 8, platform::kDialogFont);
    platform::drawText(cr, label, x, baseline, platform::kDialogFont, row.readOnly ? kGrey : kBlack);
    if (!row.container)
      platform::drawText(cr, model.shortcutText(index), r.x + kShortcutColumn, baseline,
                         platform::kDialogFont, kBlack);
    y += kRowHeight;
  }
  // Stroked after the white fill, which would cover it; the half-unit offsets make the 1-wide line
  // fill whole pixels.
  platform::setSourceArgb(cr, kGrey);
  cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, r.width - 1, r.height - 1);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// The row under a point of the outline's item (content coordinates); 0 for none.
std::uint32_t RowAt(const ShortcutsDialogModel& model, const platform::Rect& r, platform::Point at) {
  const int line = (at.y - r.y - 1) / kRowHeight;
  if (at.y < r.y + 1 || line < 0) return 0;
  int n = 0;
  // Counts in the order DrawOutline draws, containers included, so the line number matches what is
  // on the screen.
  for (const auto& [index, row] : model.outline())
    if (n++ == line) return index;
  return 0;
}

std::unique_ptr<platform::Menu> SetMenu(const ShortcutsDialogModel& model) {
  auto menu = std::make_unique<platform::Menu>(kSetMenu, "Key Set");
  for (const StoredKeySet& set : model.sets()) menu->appendItem(set.name);
  return menu;
}

// Keys that stay with the dialog: the filter sends them to the standard filter and never to the
// model as a shortcut.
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
  // The popups get the addresses of these choices and the answers are read back from them, so they
  // must stay in scope until popup_terminate.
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
  // No capture is needed for the model because it is static.
  dialog.setUserItemDraw(
      kSckOutline, [](platform::Dialog& dlg, int item, cairo_t* cr) { DrawOutline(model, dlg, item, cr); });

  // Copies the model's state to the dialog. tableChoice is set before the recheck, because the
  // popup shows its choice through that variable.
  const auto sync = [&] {
    for (int item : {kSckRevert, kSckAcceptAndGo, kSckAccept, kSckUndo})
      dialog.setItemEnabled(item, model.itemEnabled(item));
    dialog.setItemText(kSckMessage, model.message());
    tableChoice = model.shownTable();
    dialog_popup::recheck_popup(&tablePopup, true);
    dialog.drawItem(kSckOutline);
  };
  // Needed after a change to the list of sets: the menu is built anew, and the choice is taken
  // again from the model.
  const auto setsChanged = [&] {
    setMenu = SetMenu(model);
    setChoice = static_cast<short>(model.selectedSet());
    dialog_popup::switch_popup_menu(&setPopup, kSetMenu, setMenu.get());
    dialog_popup::recheck_popup(&setPopup, true);
  };
  const platform::ModalFilter standard = StandardModalFilter();
  const platform::ModalFilter filter = [&](platform::Dialog& dlg, platform::Event& event, int& hit) {
    // Repeats of a held key are swallowed, so one press is not entered several times.
    if (event.type == platform::EventType::AutoKey) return true;
    if (event.type == platform::EventType::KeyDown && !IsDialogKey(event)) {
      // With no row being edited the key is still swallowed, but the model does not see it.
      if (model.editedRow()) {
        model.pressKey(platform::ShortcutKeyCode(event.keyCode, event.modifiers));
        // This key press sets no hit item, so the display is refreshed here.
        sync();
      }
      return true;
    }
    return standard ? standard(dlg, event, hit) : false;
  };

  sync();
  dialog.show();
  modal_menu_state(true);
  SFDirectory& folder = KeySetFolder();
  const std::uint32_t keySetType = platform::fourCharCode("VTKS");
  short result = 0;
  // Zero means that the dialog goes on; a case ends it by setting a result.
  while (result == 0) {
    const int hit = dialog.modal(filter);
    switch (hit) {
      case kSckOutline: {
        const platform::Rect content = dialog.contentBounds();
        // The hit names only the item, so the row is found from the pointer, moved into content
        // coordinates. With the content at (100, 60), a pointer at (250, 180) becomes (150, 120).
        const platform::Point pointer = host->backend().events().lastPointer();
        const platform::Point at{pointer.x - content.x, pointer.y - content.y};
        model.selectRow(RowAt(model, dialog.itemRect(kSckOutline), at));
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
        if (caution_alrt(229) == 1) model.revert();
        break;
      case kSckFactory:
        if (caution_alrt(230) == 1) model.factory();
        break;
      case kSckTablePopup:
        // The model changes only when popup_respond reports a pick, which is then in tableChoice.
        if (dialog_popup::popup_respond(&tablePopup))
          model.showTable(static_cast<ShortcutTableKind>(tableChoice));
        break;
      case kSckSetPopup:
        if (dialog_popup::popup_respond(&setPopup)) model.chooseSet(setChoice);
        break;
      case kSckOpenSet: {
        std::string path;
        std::uint32_t type = 0;
        // The set popup is rebuilt only when a file was chosen and the model accepted it.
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
          // Leaving through this popup keeps the edits, as OK does; a pick of 3 returns 3.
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
  // Needs the dialog, so it comes before the reset that destroys it.
  dialog_popup::popup_terminate(&dialog);
  d.reset();
  modal_menu_state(false);
  // Runs after Cancel as well as after OK.
  CSCKManager::UpdateCtrlAltModifiers();
  return result;
}

void CMDFunctionKeys(const CMDParams&) { do_sck_dialog(); }

// Disabled only while the current edit area belongs to the Brush Creator, which this program
// does not have.
void CMDFunctionKeysUpdate(const CMDUpdateParams& params) { CMDUpdateEnabledWhen(params, true); }
