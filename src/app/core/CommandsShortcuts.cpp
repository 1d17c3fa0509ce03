/*
 * Holds the command items, bars and named key tables in one lazily made manager, and answers
 * lookups from key code to command and back. Reading fills it through AddItem, AddBar, NewMap and
 * AddHandler; NewMap makes its table current, so the bindings that follow land there. Key lookups
 * and changes go to the current table alone, and with none they find or change nothing. The
 * special keys live in core_state() and so outlast the manager.
 */
#include "app/core/CommandsShortcuts.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "app/commands/CommandTableHooks.h"
#include "app/core/CoreState.h"
#include "platform/events/ShortcutKeys.h"

namespace {

// core_state() builds its record on first use, so this reference binds properly whatever the order
// of static initialization.
std::map<std::string, VK_INFO>& s_vkMap = core_state().special_keys;

CSCKManager* gInstance = nullptr;

// About the number of command items the program ships with, and the index's first size: a power
// of two they fill three quarters of.
constexpr std::size_t kExpectedItems = 768;
constexpr std::size_t kFirstIndexSlots = 1024;
static_assert((kFirstIndexSlots & (kFirstIndexSlots - 1)) == 0 && kExpectedItems * 4 <= kFirstIndexSlots * 3);

const std::string& EmptyKey() {
  static const std::string empty;
  return empty;
}

// The records the command table's commands have before the description files are read.
const ItemData* CommandTableItem(const std::string& key) {
  // Built once, at the first lookup, from the command table installed by then; rows added later
  // are not seen. The map never changes afterwards, so the addresses handed out stay good.
  static const std::map<std::string, ItemData, std::less<>> records = [] {
    std::map<std::string, ItemData, std::less<>> made;
    for (const UIITEM_DATA& row : installed_command_table().rows())
      made.emplace(row.key, ItemData{row.key, {}});
    return made;
  }();
  const auto found = records.find(key);
  return found == records.end() ? nullptr : &found->second;
}

}  // namespace

const VK_INFO* FindVKey(const std::string& name) {
  const auto found = s_vkMap.find(name);
  return found == s_vkMap.end() ? nullptr : &found->second;
}

CSCKManager::CSCKManager() = default;

// Records read from the description files live until exit: menus hold their addresses.
CSCKManager::~CSCKManager() {
  // Only the key tables are owned here. ResetInstance therefore ends pointers and references into
  // them, while item and bar records survive.
  for (auto& [name, table] : keyTables_) delete table;
}

void CSCKManager::InitVkMap() {
  for (const platform::SpecialKey& key : platform::SpecialKeys())
    s_vkMap[key.name] = VK_INFO{key.virtualKey, key.character};
}

CSCKManager& CSCKManager::Instance() {
  if (!gInstance) {
    gInstance = new CSCKManager;
    // Also runs after each reset and refills the shared map, overwriting entries of the same name.
    InitVkMap();
  }
  return *gInstance;
}

void CSCKManager::ResetInstance() {
  delete gInstance;
  gInstance = nullptr;
}

bool CSCKManager::InitSCKHandlers() {
  ResetInstance();
  return ReadSCKTable();
}

// Linear probing: the mask wraps the slot number, which needs a power of two slots. There must be
// at least one empty slot, or the search for an absent key would not end; find() and add() see to
// both.
std::size_t CSCKManager::ItemIndex::slotOf(std::string_view key) const {
  const std::size_t mask = slots_.size() - 1;
  const std::size_t hash = std::hash<std::string_view>{}(key);
  std::size_t slot = hash & mask;
  while (slots_[slot] && slots_[slot]->guid != key) slot = (slot + 1) & mask;
  return slot;
}

void CSCKManager::ItemIndex::grow() {
  // Room for the shipped items at once: the index is not rebuilt as they come.
  std::vector<const ItemData*> old(std::max(kFirstIndexSlots, slots_.size() * 2));
  // After the swap slots_ is the larger, empty table, so slotOf places each item by the new mask.
  old.swap(slots_);
  for (const ItemData* item : old)
    if (item) slots_[slotOf(item->guid)] = item;
}

void CSCKManager::ItemIndex::add(const ItemData* item) {
  // At most three quarters full, so that a probe ends soon on an empty slot.
  if ((used_ + 1) * 4 > slots_.size() * 3) grow();
  const std::size_t slot = slotOf(item->guid);
  if (slots_[slot]) return;
  slots_[slot] = item;
  ++used_;
}

const ItemData* CSCKManager::ItemIndex::find(std::string_view key) const {
  if (slots_.empty()) return nullptr;
  return slots_[slotOf(key)];
}

void CSCKManager::AddItem(ItemData* item) {
  if (!item) return;
  CSCKManager& m = Instance();
  if (m.items_.empty()) m.items_.reserve(kExpectedItems);
  m.items_.push_back(item);
  m.itemsByKey_.add(item);
  // From the first item on, GetItem asks the index alone: a command without an item read in then
  // gives null, even if the command table has it.
  m.read_ = true;
}

void CSCKManager::AddBar(BarData* bar) {
  if (bar) Instance().bars_.push_back(bar);
}

const ItemData* CSCKManager::GetItem(const std::string& key) {
  CSCKManager& m = Instance();
  if (!m.read_) return CommandTableItem(key);
  return m.itemsByKey_.find(key);
}

const std::vector<BarData*>& CSCKManager::GetBarList() { return Instance().bars_; }

const BarData* CSCKManager::FindBar(const std::string& name) {
  for (const BarData* bar : Instance().bars_)
    if (bar->guid == name) return bar;
  return nullptr;
}

// A table of the same name is replaced by an empty one, not merged. The new table becomes current
// at once, so currentTable_ is not left on the deleted one.
void CSCKManager::NewMap(const std::string& name) {
  CSCKManager& m = Instance();
  auto table = std::make_unique<KeyTable>();
  KeyTable*& slot = m.keyTables_[name];
  delete slot;
  slot = table.release();
  m.currentTable_ = slot;
  m.currentName_ = name;
}

void CSCKManager::SwitchTable(const std::string& name) {
  CSCKManager& m = Instance();
  const auto found = m.keyTables_.find(name);
  // An unknown name leaves no current table rather than keeping the previous one.
  m.currentTable_ = found == m.keyTables_.end() ? nullptr : found->second;
  m.currentName_ = m.currentTable_ ? name : std::string();
}

const std::string& CSCKManager::CurrentTableName() { return Instance().currentName_; }

// Without a current table an empty one serves: lookups find nothing and changes are kept nowhere.
CSCKManager::KeyTable* CSCKManager::_CurrentTable() { return currentTable_; }

void CSCKManager::AddHandler(std::uint32_t keyCode, const char* commandKey) {
  KeyTable* table = Instance()._CurrentTable();
  if (!table || !commandKey) return;
  table->emplace(keyCode, commandKey);  // the first binding wins
}

// Unlike AddHandler, this replaces an existing binding of the key code.
void CSCKManager::UpdateSCK(std::uint32_t keyCode, const std::string& commandKey) {
  if (KeyTable* table = Instance()._CurrentTable()) (*table)[keyCode] = commandKey;
}

void CSCKManager::DeleteKey(std::uint32_t keyCode) {
  if (KeyTable* table = Instance()._CurrentTable()) table->erase(keyCode);
}

// The reference points into the table, or to a lasting empty string, so use it before the binding
// is changed or its table deleted.
const std::string& CSCKManager::GetSCKGuid(std::uint32_t keyCode) {
  const KeyTable* table = Instance()._CurrentTable();
  if (!table) return EmptyKey();
  const auto found = table->find(keyCode);
  return found == table->end() ? EmptyKey() : found->second;
}

CommandHandler CSCKManager::GetHandler(std::uint32_t keyCode) {
  const std::string& key = GetSCKGuid(keyCode);
  return key.empty() ? nullptr : installed_command_table().handler_of(key);
}

const CSCKManager::KeyTable* CSCKManager::CurrentTable() { return Instance()._CurrentTable(); }

// Searches by value through the whole table. If codes 81 and 337 both run the command, the answer
// is 81; 0 means no key.
std::uint32_t CSCKManager::GetSCKey(const std::string& commandKey) {
  const KeyTable* table = Instance()._CurrentTable();
  if (!table) return 0;
  for (const auto& [code, key] : *table)  // ascending: the first is the lowest
    if (key == commandKey) return code;
  return 0;
}

// Drops the key tables but keeps the manager, its items and its bars, so GetItem and FindBar go on
// answering. Clearing the map and the current pointer keeps the destructor and later lookups from
// using deleted tables.
void CSCKManager::FinalizeSCKManager() {
  if (!gInstance) return;
  for (auto& [name, table] : gInstance->keyTables_) delete table;
  gInstance->keyTables_.clear();
  gInstance->currentTable_ = nullptr;
  gInstance->currentName_.clear();
}
