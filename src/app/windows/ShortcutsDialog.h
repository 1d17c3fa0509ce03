// The shortcuts dialog: every command of the menus, the palette menus, the toolbox and the other
// commands in an outline with its shortcut; a pressed key is assigned to the edited row, a key
// another command has is taken from it (or the dialog goes to that command), the last change is
// undone, and key sets are chosen, opened, duplicated, saved, deleted, reverted and reset.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/windows/KeySets.h"
#include "app/commands/CommandsTypes.h"
#include "app/windows/ShortcutOutline.h"

// Items of dialog 228.
enum ShortcutsDialogItem : int {
  kSckOK = 1,
  kSckCancel = 2,
  kSckRevert = 4,
  kSckFactory = 5,
  kSckAcceptAndGo = 6,
  kSckAccept = 7,
  kSckUndo = 8,
  kSckOutline = 9,
  kSckTablePopup = 11,
  kSckSetPopup = 14,
  kSckOpenSet = 15,
  kSckDuplicateSet = 16,
  kSckSaveSet = 17,
  kSckSummary = 18,
  kSckDeleteSet = 19,
  kSckPreferencesPopup = 21,
  kSckMessage = 24,
};
inline constexpr std::int16_t kShortcutsDialogId = 228;
inline constexpr short kSckResultOK = 9, kSckResultCancel = 10;

struct MyUndoItem {
  std::string guid;
  std::uint32_t row = 0;
  std::uint32_t newKey = 0;
  std::uint32_t oldKey = 0;
  ShortcutTableKind table = kAppMenusTable;
};
struct MyUndoInfo {
  MyUndoItem edited;
  MyUndoItem conflict;  // empty guid: the key was nobody's
};

// What the dialog does, apart from its window: tests drive it directly.
class ShortcutsDialogModel {
 public:
  // Builds the outlines and the list of sets; the active set is selected (set 1 when none is).
  void open();

  // --- The outline --------------------------------------------------------------------------
  ShortcutTableKind shownTable() const { return shown_; }
  const ShortcutOutline& outline() const { return OutlineOf(shown_); }
  // A row of the shown table: starts editing it unless it is a container or read-only (then
  // false). Any edit in progress ends first.
  bool selectRow(std::uint32_t row);
  std::uint32_t editedRow() const { return inEdit_ ? editItem_ : 0; }
  std::uint32_t selectedRow() const { return selected_; }
  // The text of a row's shortcut column: the pending key while the row is edited and a key was
  // pressed, else the command's current key.
  std::string shortcutText(std::uint32_t row) const;
  // The first row of a command, searching the menus, the toolbox, the palette menus, the others.
  std::pair<ShortcutTableKind, std::uint32_t> FindItem(const std::string& guid) const;

  // --- Keys ---------------------------------------------------------------------------------
  // A key pressed while a row is edited (the key code of the shortcut tables).
  void pressKey(std::uint32_t keyCode);
  const std::string& message() const { return message_; }
  bool itemEnabled(int item) const;

  // --- Items --------------------------------------------------------------------------------
  void accept();
  void acceptAndGo();
  void undoLast();
  void revert();
  void factory();
  void showTable(ShortcutTableKind kind);
  // The set pop-up: its items (1-based) and the one selected.
  const std::vector<StoredKeySet>& sets() const { return sets_; }
  int selectedSet() const { return selectedSet_; }
  void chooseSet(int popupItem);
  // A key set file: opened as a new set (selected and loaded); false when it could not be.
  bool openSetFile(const std::string& path, const std::string& name);
  // The current table written to a file and opened again as a new set.
  bool duplicateSet(const std::string& path, const std::string& name);
  bool saveSetFile(const std::string& path);
  // Deletes the selected set unless it is the first; set 1 is selected and loaded either way.
  void deleteSet();
  // OK: the selected set becomes the active one and takes the table. Cancel: the active set again.
  void confirm();
  void cancel();

 private:
  void endEdit();
  void bindChange(const MyUndoItem& edited);
  void reloadSets();
  std::int16_t selectedSetId() const;

  ShortcutTableKind shown_ = kAppMenusTable;
  std::uint32_t editItem_ = 0;
  std::uint32_t selected_ = 0;
  bool inEdit_ = false;
  bool textValid_ = false;
  std::string pendingText_;
  std::uint32_t pendingKey_ = 0;
  MyUndoInfo undo_;
  std::map<int, bool> enabled_;
  std::string message_;
  std::vector<StoredKeySet> sets_;
  int selectedSet_ = 1;
};

// Runs the dialog; 9 after OK, 10 after Cancel, the chosen entry of the preferences pop-up.
short do_sck_dialog();

// Edit > Preferences > Customize Keys.
void CMDFunctionKeys(const CMDParams& params);
