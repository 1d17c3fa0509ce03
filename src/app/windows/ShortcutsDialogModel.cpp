/*
 * Keeps the state behind the shortcuts dialog and turns its actions into calls on CSCKManager,
 * which holds the live key table. A row must be selected before a key counts: selectRow starts the
 * edit, pressKey records old and new owners in undo_, and accept or acceptAndGo writes the change.
 * A key without a conflict is accepted at once, while a conflicting one waits for the user's
 * choice. Only one change is remembered, so each counted key press replaces the last undo record.
 */
#include <algorithm>

#include "app/core/CommandsShortcuts.h"
#include "app/core/ShortcutTexts.h"
#include "app/windows/ShortcutsDialog.h"
#include "app/commands/CommandsLabels.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVString.h"

namespace {

constexpr short kConflictFormat = 1;

std::string LabelOf(const std::string& guid) {
  std::wstring text;
  GetUIItemString(guid, text);
  return w_to_utf8(text);
}

// Replaces the markers ^0, ^1 and ^2 by the three arguments: "^0: ^1" with "F5" and "Save" gives
// "F5: Save".
std::string Substituted(std::string format, const std::string (&args)[3]) {
  for (int i = 0; i < 3; ++i) {
    const std::string marker = "^" + std::to_string(i);
    // The search resumes behind the inserted text, so an argument that contains its own marker
    // cannot loop for ever.
    for (std::size_t at = format.find(marker); at != std::string::npos;
         at = format.find(marker, at + args[i].size()))
      format.replace(at, marker.size(), args[i]);
  }
  return format;
}

}  // namespace

void ShortcutsDialogModel::open() {
  BuildShortcutOutlines();
  shown_ = kAppMenusTable;
  editItem_ = selected_ = 0;
  inEdit_ = textValid_ = false;
  undo_ = {};
  message_.clear();
  enabled_.clear();
  // itemEnabled treats an item without an entry as enabled, so just the items that start disabled
  // are listed.
  for (int item : {kSckAcceptAndGo, kSckUndo, kSckAccept, kSckRevert}) enabled_[item] = false;
  reloadSets();
  const std::int16_t active = ActiveKeySet().value_or(1);
  selectedSet_ = 1;
  // An active id that is not in the list leaves the selection at 1.
  for (std::size_t i = 0; i < sets_.size(); ++i)
    if (sets_[i].id == active) selectedSet_ = int(i + 1);
}

void ShortcutsDialogModel::reloadSets() { sets_ = StoredKeySets(); }

// Turns the 1-based pop-up position into the stored id, which need not be equal; a position
// outside the list gives id 1.
std::int16_t ShortcutsDialogModel::selectedSetId() const {
  return selectedSet_ >= 1 && std::size_t(selectedSet_) <= sets_.size()
             ? sets_[std::size_t(selectedSet_ - 1)].id
             : std::int16_t(1);
}

bool ShortcutsDialogModel::itemEnabled(int item) const {
  const auto found = enabled_.find(item);
  return found == enabled_.end() || found->second;
}

// Leaves undo_ alone, so the last change can still be undone after the user moves to another row.
void ShortcutsDialogModel::endEdit() {
  inEdit_ = false;
  textValid_ = false;
  enabled_[kSckAcceptAndGo] = enabled_[kSckAccept] = false;
}

bool ShortcutsDialogModel::selectRow(std::uint32_t row) {
  const ShortcutOutline& rows = outline();
  const auto found = rows.find(row);
  // An unknown row or a container returns before endEdit, so the running edit and the selection
  // stay as they are.
  if (found == rows.end() || found->second.container) return false;
  endEdit();
  selected_ = row;
  // A read-only row is still selected and still ends the previous edit; it just does not open for
  // editing.
  if (found->second.readOnly) return false;
  editItem_ = row;
  inEdit_ = true;
  return true;
}

std::string ShortcutsDialogModel::shortcutText(std::uint32_t row) const {
  if (inEdit_ && row == editItem_ && textValid_) return pendingText_;
  const ShortcutOutline& rows = outline();
  const auto found = rows.find(row);
  return found == rows.end() ? std::string() : GetKeyString(CSCKManager::GetSCKey(found->second.guid));
}

// Row 0 in the result means that no outline has the command.
std::pair<ShortcutTableKind, std::uint32_t> ShortcutsDialogModel::FindItem(const std::string& guid) const {
  for (ShortcutTableKind kind : {kAppMenusTable, kToolboxTable, kPalMenusTable, kOtherTable})
    for (const auto& [index, row] : OutlineOf(kind))
      if (row.guid == guid) return {kind, index};
  return {kAppMenusTable, 0};
}

void ShortcutsDialogModel::pressKey(std::uint32_t keyCode) {
  if (!inEdit_) return;
  // The lookup cannot miss: selectRow takes editItem_ from the shown outline, and showTable ends
  // the edit before it switches tables.
  const std::string guid = outline().at(editItem_).guid;
  const std::uint32_t oldKey = CSCKManager::GetSCKey(guid);
  undo_.edited = {guid, editItem_, keyCode, oldKey, shown_};
  undo_.conflict = {};
  const std::string other = CSCKManager::GetSCKGuid(keyCode);
  // A key the command itself has (not its lowest) is no conflict either.
  const bool conflict = keyCode != oldKey && !other.empty() && other != guid;
  enabled_[kSckAccept] = true;
  pendingKey_ = keyCode;
  if (conflict) {
    const auto [kind, row] = FindItem(other);
    // The other command loses the key, so its new key is 0 and its old key is the pressed one;
    // undoLast then has nothing to delete for it and just gives the key back.
    undo_.conflict = {other, row, 0, keyCode, kind};
    enabled_[kSckAcceptAndGo] = true;
    std::wstring format;
    GetIndexString(format, kKeySetStrings, kConflictFormat);
    const std::string label = LabelOf(other);
    message_ = Substituted(w_to_utf8(format), {GetKeyString(keyCode), label, label});
  } else {
    message_.clear();
  }
  pendingText_ = GetKeyString(keyCode);
  textValid_ = true;
  // Needs the kSckAccept flag set above, because accept does nothing without it.
  if (!conflict) accept();
}

// The old key is released first, so pressing the key the row already has removes it and binds it
// again.
void ShortcutsDialogModel::bindChange(const MyUndoItem& edited) {
  if (edited.oldKey != 0) CSCKManager::DeleteKey(edited.oldKey);
  CSCKManager::UpdateSCK(edited.newKey, edited.guid);
}

// The row stays in edit, so another key can be pressed straight away.
void ShortcutsDialogModel::accept() {
  if (!inEdit_ || !enabled_[kSckAccept]) return;
  bindChange(undo_.edited);
  textValid_ = false;
  enabled_[kSckAccept] = enabled_[kSckAcceptAndGo] = false;
  enabled_[kSckUndo] = enabled_[kSckRevert] = true;
  message_.clear();
}

void ShortcutsDialogModel::acceptAndGo() {
  if (!inEdit_ || !enabled_[kSckAcceptAndGo]) return;
  bindChange(undo_.edited);
  endEdit();
  const MyUndoItem& conflict = undo_.conflict;
  if (conflict.table != shown_) showTable(conflict.table);
  // Set after showTable, which clears the selection.
  selected_ = conflict.row;
  enabled_[kSckUndo] = enabled_[kSckRevert] = true;
  message_.clear();
}

void ShortcutsDialogModel::undoLast() {
  if (!enabled_[kSckUndo]) return;
  const MyUndoItem& edited = undo_.edited;
  // The new key is freed before anything is restored, since a conflict's old key is the same key.
  // If A had key 5 and took 7 from B, 7 is deleted, 5 goes back to A and 7 to B.
  if (edited.newKey != 0) CSCKManager::DeleteKey(edited.newKey);
  if (edited.oldKey != 0) CSCKManager::UpdateSCK(edited.oldKey, edited.guid);
  const MyUndoItem& conflict = undo_.conflict;
  if (!conflict.guid.empty()) {
    if (conflict.newKey != 0) CSCKManager::DeleteKey(conflict.newKey);
    if (conflict.oldKey != 0) CSCKManager::UpdateSCK(conflict.oldKey, conflict.guid);
  }
  enabled_[kSckUndo] = false;
}

void ShortcutsDialogModel::revert() {
  enabled_[kSckRevert] = false;
  CSCKManager::ReadFromSettings(selectedSetId());
}

void ShortcutsDialogModel::factory() { CSCKManager::ResetToFactoryDefault(); }

void ShortcutsDialogModel::showTable(ShortcutTableKind kind) {
  endEdit();
  shown_ = kind;
  selected_ = 0;
}

void ShortcutsDialogModel::chooseSet(int popupItem) {
  if (popupItem == selectedSet_ || popupItem < 1 || std::size_t(popupItem) > sets_.size()) return;
  // The table is written under the outgoing set's id before selectedSet_ moves; the other order
  // would store it in the newly chosen set.
  CSCKManager::WriteToSettings(selectedSetId());
  selectedSet_ = popupItem;
  CSCKManager::ReadFromSettings(selectedSetId());
}

bool ShortcutsDialogModel::openSetFile(const std::string& path, const std::string& name) {
  // OpenSet takes a length-prefixed name: the first byte is the count, so longer names are cut to
  // 255 bytes.
  unsigned char pname[256];
  const std::size_t n = std::min<std::size_t>(name.size(), 255);
  pname[0] = static_cast<unsigned char>(n);
  std::copy_n(name.data(), n, pname + 1);
  const std::int16_t id = CSCKManager::OpenSet(path.c_str(), pname);
  if (id < 0) return false;
  reloadSets();
  for (std::size_t i = 0; i < sets_.size(); ++i)
    if (sets_[i].id == id) selectedSet_ = int(i + 1);
  return true;
}

bool ShortcutsDialogModel::duplicateSet(const std::string& path, const std::string& name) {
  return CSCKManager::SaveSet(path.c_str()) == 0 && openSetFile(path, name);
}

bool ShortcutsDialogModel::saveSetFile(const std::string& path) {
  return CSCKManager::SaveSet(path.c_str()) == 0;
}

// If DeleteKeySet returns non-zero, the selection stays and that same set is read again.
void ShortcutsDialogModel::deleteSet() {
  if (selectedSet_ != 1 && DeleteKeySet(selectedSetId()) == 0) {
    reloadSets();
    selectedSet_ = 1;
  }
  CSCKManager::ReadFromSettings(selectedSetId());
}

void ShortcutsDialogModel::confirm() {
  WriteActiveKeySet(selectedSetId());
  CSCKManager::WriteToSettings(selectedSetId());
}

void ShortcutsDialogModel::cancel() { CSCKManager::ReadFromSettings(); }
