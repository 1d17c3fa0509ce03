/*
 * Keeps the ordered list of tracked brushes and moves brushes between it and the program's current
 * brush. addCurrentBrush snapshots the current keys and bdef into an item; SetSelected goes the
 * other way, switching category and variant before applying the item's settings. Items are
 * numbered from 1 in the public calls, and a selection of 0 means none. The insertion point and
 * the lock moves rely on the locked items being an unbroken run at the front. Lists are reached
 * through named slots, of which "main" is also counted by its holders.
 */
#include "brushlab/BLTrackerBuddy.h"

#include <cstring>
#include <map>

#include "brushlab/BLBrushController.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/BrushLibraryHooks.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "framework/DataSourceNames.h"
#include "framework/FrameworkHost.h"
#include "framework/IndexString.h"
#include "platform/menus/Menu.h"

namespace {

using Vonti::Tessary::Framework::BrushBytes;
using Vonti::Tessary::Framework::BrushTrackerEntry;

// brush_to_bytes and brush_from_bytes copy the whole struct by its size, so the two sizes have to
// agree.
static_assert(sizeof(BrushDefinition) == Vonti::Tessary::Framework::kBrushRecordSize,
              "the interface carries brushes as the library's records");

// The first byte is the length and the text follows without a terminator being needed: 3, 'O',
// 'i', 'l' becomes "Oil". Null gives an empty string.
std::string Text(unsigned char const* pascal) {
  return pascal ? std::string(reinterpret_cast<char const*>(pascal + 1), pascal[0]) : std::string();
}

// The slots of the named lists, and how many hold the "main" one; they live as long as the
// program.
struct TrackerSlots {
  // A map keeps its elements in place when others are added, so slot addresses handed out by
  // get_tracker_buddy stay valid.
  std::map<std::string, BLTrackerBuddy*> lists;
  int mainHolders = 0;
};
TrackerSlots& Slots() {
  static TrackerSlots slots;
  return slots;
}

}  // namespace

void brush_to_bytes(BrushDefinition const& brush, BrushBytes& out) {
  std::memcpy(out.data(), &brush, sizeof brush);
}

void brush_from_bytes(BrushBytes const& bytes, BrushDefinition& out) {
  std::memcpy(&out, bytes.data(), sizeof out);
}

// Asking for an unknown name creates its slot holding null, so the result can be dereferenced at
// once, but the list in it has to be tested.
BLTrackerBuddy** get_tracker_buddy(char const* name) { return &Slots().lists[name ? name : ""]; }

BLTrackerBuddy* hold_main_tracker_list() {
  BLTrackerBuddy** slot = get_tracker_buddy("main");
  if (!*slot)
    *slot = new BLTrackerBuddy(Vonti::Tessary::Framework::DataSourceNames::kBrushTrackerDataSource, nullptr);
  // Counted even when the slot was already filled, so each hold needs its own release.
  ++Slots().mainHolders;
  return *slot;
}

void release_main_tracker_list() {
  TrackerSlots& slots = Slots();
  // With two holders the count drops to 1 and the list stays; with one it drops to 0 and the list
  // goes. At 0 nothing is subtracted, and a list put directly into the slot is deleted.
  if (slots.mainHolders > 0 && --slots.mainHolders > 0) return;
  BLTrackerBuddy** slot = get_tracker_buddy("main");
  delete *slot;
  *slot = nullptr;
}

BLTrackerBuddy::BLTrackerBuddy(std::string const& dataSourceName, char const* fileName)
    : counter(dataSourceName, 0, false) {
  if (fileName) {
    // With neither a given name nor the hook the name stays empty, and filePath then answers an
    // empty path.
    file = fileName;
  } else if (auto name = Vonti::Tessary::Framework::framework_host_hooks().default_file_name) {
    name(file, kContentBrushTracker);
  }
}

BLTrackerBuddy::~BLTrackerBuddy() = default;

std::string BLTrackerBuddy::filePath() const {
  auto folder = Vonti::Tessary::Framework::framework_host_hooks().user_folder;
  const std::string base = folder ? folder() : std::string();
  if (base.empty() || file.empty()) return std::string();
  return base + "/" + file;
}

// The number itself means nothing to the list; a new value is what signals the change.
void BLTrackerBuddy::NotifyUserInterface() { counter.setValue(counter.getValue() + 1); }

bool BLTrackerBuddy::ChangeMode(short newMode) {
  if (newMode < 1 || newMode > 3 || newMode == mode) return false;
  mode = newMode;
  NotifyUserInterface();
  return true;
}

void set_list_mode(short mode) {
  if (BLTrackerBuddy* list = *get_tracker_buddy("main")) list->ChangeMode(mode);
}

short get_list_mode() {
  BLTrackerBuddy* list = *get_tracker_buddy("main");
  return list ? list->GetMode() : 1;
}

void BLTrackerBuddy::addCurrentBrush() {
  // A tool painting with its own brush in place of the variant: that brush is not the user's pick.
  if (auto substitute = brush_library_hooks().substitution; substitute && substitute()) return;
  auto item = std::make_unique<BLTrackerItem>(Text(CurrentBrushSelection::getCategoryKey()),
                                              Text(CurrentBrushSelection::getVariantKey()),
                                              Text(CurrentBrushSelection::getVariantDisplayName()), bdef);
  addTrackerItem(std::move(item), !allowDuplicates, true, true);
}

void BLTrackerBuddy::addTrackerItem(std::unique_ptr<BLTrackerItem> item, bool testDuplicates, bool atTop,
                                    bool notify) {
  if (!item) return;
  if (testDuplicates && CheckForDuplicate(item->getBrush())) return;
  // The count of locked items is also the index of the first free place: with 2 locked, the new
  // item becomes number 3. When all 25 are locked the item is dropped, though a requested
  // notification still goes out.
  const unsigned locked = FindLastLocked();
  if (locked < kMaxItems) {
    if (atTop) items.insert(items.begin() + locked, std::move(item));
    else items.push_back(std::move(item));
    // On a full list an item added at the top pushes out the last one, while an appended item is
    // itself the one cut.
    trim();
  }
  if (notify) NotifyUserInterface();
}

void BLTrackerBuddy::insertTrackerItem(std::unique_ptr<BLTrackerItem> item, int position) {
  if (!item) return;
  // Position 3 inserts at index 2, before the present third item; 0, negative numbers and anything
  // past the end append.
  if (position < 1 || unsigned(position) > items.size()) items.push_back(std::move(item));
  else items.insert(items.begin() + (position - 1), std::move(item));
  trim();
  NotifyUserInterface();
}

void BLTrackerBuddy::trim() {
  if (items.size() > kMaxItems) items.resize(kMaxItems);
}

bool BLTrackerBuddy::CheckForDuplicate(BrushDefinition const& brush) const {
  // Only the settings are handed over for comparison, not the category or variant keys of the
  // brush being tested.
  for (auto const& item : items)
    if (item->brushIsEqual(brush)) return true;
  return false;
}

bool BLTrackerBuddy::CheckForDuplicate(BrushBytes const& bytes) const {
  BrushDefinition brush;
  brush_from_bytes(bytes, brush);
  return CheckForDuplicate(brush);
}

BLTrackerItem* BLTrackerBuddy::GetItem(unsigned index) const {
  // The list keeps ownership; the pointer is good only until the item is removed.
  return index >= 1 && index <= items.size() ? items[index - 1].get() : nullptr;
}

bool BLTrackerBuddy::GetEntry(unsigned index, BrushTrackerEntry& out) const {
  BLTrackerItem* item = GetItem(index);
  if (!item) return false;
  out.categoryKey = item->getBrushStyle();
  out.variantKey = item->getKey();
  out.displayName = item->getDisplayName();
  brush_to_bytes(item->getBrush(), out.brush);
  return true;
}

Vonti::Tessary::Framework::NativePicture* BLTrackerBuddy::GetPreviewPicture(unsigned short index) {
  BLTrackerItem* item = GetItem(index);
  return item ? item->getPicture() : nullptr;
}

void BLTrackerBuddy::DeleteItem(unsigned index) {
  if (index < 1 || index > items.size()) return;
  items.erase(items.begin() + (index - 1));
  // Deleting number 5 of 5 while it is selected moves the selection to 4; deleting the only item
  // leaves 0.
  if (selected > items.size()) selected = unsigned(items.size());
  NotifyUserInterface();
}

void BLTrackerBuddy::insertEntry(BrushTrackerEntry const& entry, int position) {
  BrushDefinition brush;
  brush_from_bytes(entry.brush, brush);
  insertTrackerItem(
      std::make_unique<BLTrackerItem>(entry.categoryKey, entry.variantKey, entry.displayName, brush),
      position);
}

bool BLTrackerBuddy::SetSelected(unsigned short index) {
  BLTrackerItem* item = GetItem(index);
  if (!item) return false;
  selected = index;
  // The item's category and variant become the current ones, then its own settings the brush.
  if (item->getBrushStyle() != Text(CurrentBrushSelection::getCategoryKey()) ||
      item->getKey() != Text(CurrentBrushSelection::getVariantKey())) {
    // Skipped when the keys already match, which saves a needless variant switch.
    goto_brush_by_key(item->getBrushStyle(), item->getKey());
    if (auto creator = variant_switch_hooks().creator_selectors) creator(false);
  }
  // Through the creator's controller, so that its previews follow when it is open.
  BLBrushController::instance().setCurrentBrush(item->getBrush(), false, 0.0f);
  if (auto reset = variant_switch_hooks().reset_interface) reset();
  return true;
}

unsigned BLTrackerBuddy::FindLastLocked() const {
  unsigned n = 0;
  while (n < items.size() && items[n]->IsLocked()) ++n;
  // Counting stops at the first unlocked item: locked, locked, free gives 2, which is also the
  // number of the last locked item.
  return n;
}

void BLTrackerBuddy::Lock(unsigned index) {
  BLTrackerItem* item = GetItem(index);
  if (!item || item->IsLocked()) return;
  item->Lock();
  // Only the owning pointer moves; the item stays where it is in memory. The emptied entry is
  // erased before the insertion, so the list never keeps a null.
  auto moved = std::move(items[index - 1]);
  items.erase(items.begin() + (index - 1));
  items.insert(items.begin(), std::move(moved));
  if (selected == index) selected = 1;
  NotifyUserInterface();
}

void BLTrackerBuddy::Unlock(unsigned index) {
  BLTrackerItem* item = GetItem(index);
  if (!item || !item->IsLocked()) return;
  // Counted before the item is unlocked, since the gap would cut the run short. With 3 locked,
  // unlocking number 1 moves it to number 3, just below the two still locked; counting afterwards
  // would give 0.
  const unsigned locked = FindLastLocked();
  item->Unlock();
  auto moved = std::move(items[index - 1]);
  items.erase(items.begin() + (index - 1));
  items.insert(items.begin() + (locked - 1), std::move(moved));
  if (selected == index) selected = locked;
  NotifyUserInterface();
}

void BLTrackerBuddy::clearSelected() {
  if (selected > 0) DeleteItem(selected);
}

void BLTrackerBuddy::SelectedToggleLock() {
  // Number 0 finds no item, so having no selection ends here.
  BLTrackerItem* item = GetItem(selected);
  if (!item) return;
  if (item->IsLocked()) Unlock(selected);
  else Lock(selected);
}

namespace {

// The current brush: its category and variant, and its own settings.
void MakeCurrent(std::string const& category, std::string const& variant, BrushDefinition const& brush) {
  if (category != Text(CurrentBrushSelection::getCategoryKey()) ||
      variant != Text(CurrentBrushSelection::getVariantKey())) {
    goto_brush_by_key(category, variant);
    if (auto creator = variant_switch_hooks().creator_selectors) creator(false);
  }
  // Set after the variant switch, so that the given settings are the ones that stand. This writes
  // bdef directly, and the controller's listeners get no message from here.
  bdef = brush;
  if (auto build = variant_switch_hooks().build_current_variant) build(true);
  if (auto reset = variant_switch_hooks().reset_interface) reset();
}

constexpr short kLockedWordingList = 400;
constexpr short kLockedWordingEntry = 233;

}  // namespace

void BLTrackerBuddy::saveVariant(void (*save)()) {
  BLTrackerItem* item = GetItem(selected);
  if (!item || !save) return;
  // The keys and settings are copied before the first MakeCurrent, which overwrites bdef and may
  // change the current keys; the last call needs the old values.
  const std::string category = Text(CurrentBrushSelection::getCategoryKey());
  const std::string variant = Text(CurrentBrushSelection::getVariantKey());
  const BrushDefinition brush = bdef;
  MakeCurrent(item->getBrushStyle(), item->getKey(), item->getBrush());
  save();
  MakeCurrent(category, variant, brush);
}

void BLTrackerBuddy::AdjustLockVariantWording(platform::Menu* menu, short item) {
  const platform::MenuItem* entry = menu ? menu->item(item) : nullptr;
  if (!entry) return;
  // The text must be taken before the first setItemText replaces it. A separate flag marks it as
  // kept, so even an empty text counts as seen.
  if (!lockTextKept) {
    lockText = entry->text;
    lockTextKept = true;
  }
  const BLTrackerItem* chosen = GetItem(selected);
  if (chosen && chosen->IsLocked()) {
    TKVStringUTF8 unlock;
    GetIndexString(unlock, kLockedWordingList, kLockedWordingEntry);
    menu->setItemText(item, unlock.ToUTF8());
  } else {
    menu->setItemText(item, lockText);
  }
}

void BLTrackerBuddy::clearAll(bool all) {
  // Reset in both cases, even if the selected item is a locked one that stays. With 4 locked among
  // 10, clearAll(false) keeps those 4. The change counter is not touched here.
  selected = 0;
  if (all) items.clear();
  else items.resize(FindLastLocked());
}
