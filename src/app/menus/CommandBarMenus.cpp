/*
 * Builds the menus from the command tables and keeps them in step with the active bar and the
 * state of the commands. InsertContainer() walks a bar, InsertTopMenu() makes a menu per item, and
 * InsertSubMenu() and FillGuarded() call each other for nested flyouts. Finished menus are
 * recorded in g_menuMap by command key, through which the later functions find them. Ids come from
 * the shared counter s_startingMenuID, so loading again should follow ResetCommandMenus(), which
 * empties the map and restarts the counter.
 */
#include "app/menus/CommandBarMenus.h"

#include <memory>
#include <set>
#include <string_view>
#include <unordered_map>

#include "app/base/ShellGlobals.h"
#include "app/core/CommandsShortcuts.h"
#include "app/menus/CommandsTable.h"
#include "app/commands/CommandsLabels.h"
#include "brushlab/creator/BLBackgrounds.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "platform/windows/Window.h"
#include "kvcore/strings/KVString.h"
#include "platform/menus/Menu.h"
#include "platform/PlatformLog.h"

namespace Framework = Vonti::Tessary::Framework;

namespace {

constexpr const char* kSeparatorKey = "MenuFile|(-";
// Stored as an item's command character, this marks it as the opener of a submenu, and
// UpdateMenuItems() tests for the same value. The item's mark then holds the submenu's id.
constexpr char kHierarchicalCmd = 0x1B;

struct PaletteMenuRow {
  short palette;
  const char* commandKey;
};
constexpr PaletteMenuRow kPaletteMenus[] = {
    {17, "MenuPalettes|Colors"},
    {18, "MenuPalettes|Papers"},
    {19, "MenuPalettes|Gradients"},
    {22, "MenuPalettes|Weaves"},
    {28, "MenuPalettes|Layers"},
    {31, "MenuPalettes|Scripts"},
    {35, "MenuPalettes|Mixer"},
    {37, "MenuPalettes|Color_Info"},
    {38, "MenuPalettes|Color_Sets"},
    {53, "MenuPalettes|Info"},
    {176, "MenuPalettes|Channels"},
    {181, "MenuPalettes|Patterns"},
    {226, "MenuPalettes|Selection_Portfolio"},
    {227, "MenuPalettes|Image_Portfolio"},
    {228, "MenuPalettes|Tracker"},
    {2, "MenuPalettes|Brush_Palette"},
};

// The wrappers live as long as their menus; the menu list owns what they wrap once listed.
std::vector<std::unique_ptr<Framework::Menu>>& Wrappers() {
  static std::vector<std::unique_ptr<Framework::Menu>> wrappers;
  return wrappers;
}

// Bars being filled right now: a flyout back into one of them is a cycle.
std::set<std::string>& BarsBeingFilled() {
  static std::set<std::string> bars;
  return bars;
}

std::vector<std::string>& Cycles() {
  static std::vector<std::string> cycles;
  return cycles;
}

// While bars are being filled: each command's key in the current table, looked up once for all
// (the table is kept by key code, and a menu's every item asks for its command's key), and the
// labels' table, which cannot change meanwhile.
// The keys view the table's own texts: the table does not change while bars are filled.
using KeysOfCommands = std::unordered_map<std::string_view, std::uint32_t>;
struct BarsBeingShown {
  const KeysOfCommands* keys = nullptr;
  const Vonti::Tessary::Framework::String::Table* labels = nullptr;
};
BarsBeingShown& Shown() {
  static BarsBeingShown shown;
  return shown;
}

// Only the outermost scope fills and later clears the shared lookup; nested ones find `keys` set
// and do nothing. InsertContainer() opens one around all its menus, so the scope in
// InsertTopMenu() costs nothing there. Shown() points into this object, which is why it cannot be
// copied.
class KeysScope {
 public:
  KeysScope() {
    if (Shown().keys) return;
    if (const CSCKManager::KeyTable* table = CSCKManager::CurrentTable()) {
      keys_.reserve(table->size());
      for (const auto& [code, key] : *table) keys_.emplace(key, code);  // ascending: the lowest wins
    }
    // Set even when there is no current table; every command then gets key 0 from KeyOf().
    Shown() = {&keys_, &UIItemResourceMap::strings()};
    owner_ = true;
  }
  ~KeysScope() {
    if (owner_) Shown() = {};
  }
  KeysScope(const KeysScope&) = delete;
  KeysScope& operator=(const KeysScope&) = delete;

 private:
  KeysOfCommands keys_;
  bool owner_ = false;
};

// Outside a KeysScope the manager is asked directly. Inside one, a command without a shortcut
// gives 0.
std::uint32_t KeyOf(const std::string& key) {
  const KeysOfCommands* keys = Shown().keys;
  if (!keys) return CSCKManager::GetSCKey(key);
  const auto found = keys->find(key);
  return found == keys->end() ? 0 : found->second;
}

std::string Label(const std::string& key) {
  std::string text;
  GetUIItemUtf8(Shown().labels ? *Shown().labels : UIItemResourceMap::strings(), key, text);
  return text;
}

Framework::Menu* NewMenu(short id, const std::string& title) {
  Wrappers().emplace_back(Framework::Menu::create(id, utf8_to_w(title)));
  // The vector may move its unique_ptrs as it grows, but the menus themselves stay put, so this
  // pointer holds until ResetCommandMenus() clears the wrappers.
  return Wrappers().back().get();
}

void Record(const std::string& key, const Framework::Menu& menu) { g_menuMap[key] = menu.getMenuInfo(); }

// Fills `menu` from `bar` unless that bar is being filled already further up.
void FillGuarded(Framework::Menu* menu, const BarData& bar, const std::string& openedBy) {
  if (BarsBeingFilled().contains(bar.guid)) {
    const std::string cycle = bar.guid + " inside " + openedBy;
    Cycles().push_back(cycle);
    platform::platform_log("Command bars: \"" + bar.guid + "\" opens itself through \"" + openedBy +
                           "\"; the submenu stays empty.");
    return;
  }
  BarsBeingFilled().insert(bar.guid);
  InsertSubMenu(menu, bar);
  // Removed once filled, so the same bar can be used again by a sibling menu; only nesting inside
  // itself is refused.
  BarsBeingFilled().erase(bar.guid);
}

}  // namespace

// An unknown key adds an empty entry to the map, so callers test `menu` before using the result.
MENU_INFO& GetMenuInfo(const std::string& commandKey) { return g_menuMap[commandKey]; }

void InsertContainer(const std::string& barName, bool inMenuBar, bool notListed) {
  const BarData* bar = CSCKManager::FindBar(barName);
  if (!bar) return;
  const KeysScope keys;
  for (const std::string& key : bar->items) InsertTopMenu(key, inMenuBar, notListed);
}

void InsertTopMenu(const std::string& commandKey, bool inMenuBar, bool notListed) {
  const std::string title = Label(commandKey);
  // The application menu is still built and listed, but not placed in the bar; AddMenuBar() skips
  // it as well.
  if (commandKey == kApplicationMenuKey) inMenuBar = false;
  // The id is used up even when one of the checks below returns without making a menu.
  const short id = s_startingMenuID++;
  const ItemData* item = CSCKManager::GetItem(commandKey);
  if (!item || item->flyoutBarRef.empty()) return;
  const BarData* bar = CSCKManager::FindBar(item->flyoutBarRef);
  if (!bar) return;
  const KeysScope keys;
  Framework::Menu* menu = NewMenu(id, title);
  FillGuarded(menu, *bar, commandKey);
  if (!notListed) Framework::Menu::addToMenuList(menu, inMenuBar);
  // Recorded after the menu has been filled and, unless `notListed`, added to the list.
  Record(item->guid, *menu);
}

void InsertSubMenu(Framework::Menu* menu, const BarData& bar) {
  if (!menu) return;
  // The bar's items come in one go: their room is made once.
  if (platform::Menu* handle = menu->getHandle())
    handle->reserveItems(std::size_t(handle->itemCount()) + bar.items.size());
  // Counts the items inserted so far. Insertion takes the number of the item to go after, while
  // properties and keys take the item's own number, counted from 1. The first item is inserted at
  // 0 and set up as 1.
  short p = 0;
  for (const std::string& key : bar.items) {
    const std::string label = Label(key);
    if (key == kSeparatorKey) menu->insertSeparator(p);
    else menu->insertUtf8(label, p);
    const ItemData* item = CSCKManager::GetItem(key);
    if (item) {
      // The item carries a pointer to its command record, which UpdateMenuItems() reads back to
      // find the command. The record must therefore outlive the menu.
      menu->getHandle()->setItemProperty(short(p + 1), Framework::kItemDataCreator, Framework::kItemDataTag,
                                         item);
      menu->updateShortcutKey(short(p + 1), static_cast<long>(KeyOf(key)));
    }
    if (!item || item->flyoutBarRef.empty()) {
      ++p;
      continue;
    }
    // The id is read here and the counter advanced before the submenu is filled, so deeper
    // submenus get later ids. If this one is 200, the first flyout inside it gets 201.
    const short id = s_startingMenuID;
    Framework::Menu* submenu = NewMenu(id, label);
    // From here p is the number of the item just inserted, and also the place after which the next
    // one goes.
    ++p;
    menu->setItemCmd(p, kHierarchicalCmd);
    menu->setItemMark(p, static_cast<char>(id));
    ++s_startingMenuID;
    const BarData* flyout = CSCKManager::FindBar(item->flyoutBarRef);
    // With no such bar the item keeps its submenu mark, but the submenu is neither listed nor
    // recorded.
    if (!flyout) continue;
    FillGuarded(submenu, *flyout, bar.guid);
    Framework::Menu::addToMenuList(submenu, false);
    Record(item->guid, *submenu);
  }
}

void AddMenuBar(const std::string& barName) {
  const BarData* bar = CSCKManager::FindBar(barName);
  if (!bar) return;
  for (const std::string& key : bar->items) {
    if (key == kApplicationMenuKey) continue;
    const MENU_INFO& info = GetMenuInfo(key);
    if (info.menu) platform::MenuList::instance().place(info.id, platform::MenuList::Placement::Bar);
  }
}

// Takes the menus off the bar without destroying them; their records stay in g_menuMap, so
// AddMenuBar() can put them back.
void RemoveMenuBar(const std::string& barName) {
  const BarData* bar = CSCKManager::FindBar(barName);
  if (!bar) return;
  for (const std::string& key : bar->items) {
    const MENU_INFO& info = GetMenuInfo(key);
    if (info.menu) platform::MenuList::instance().place(info.id, platform::MenuList::Placement::Off);
  }
}

// Rebuilds the background image menu from the open documents. Items follow the order of
// bl_background_documents(), so an item's number gives its place in that list.
void InitBLMenus() {
  platform::Menu* list = GetMenuInfo("MenuFile|Background_Image").menu;
  if (list) {
    while (list->itemCount() > 0) list->removeItem(list->itemCount());
    const ItemData* command = CSCKManager::GetItem("BrushLab|SetBackgroundImage");
    for (canvas* doc : bl_background_documents()) {
      // Set after the item is made, so that no character of the title acts on the menu.
      const short item = list->appendItem(" ");
      list->setItemText(item, doc->edit_area->GetWindow()->title());
      if (command) list->setItemProperty(item, Framework::kItemDataCreator, Framework::kItemDataTag, command);
    }
  }
  // Reset even when the menu does not exist, as an item number from before the rebuild may no
  // longer fit.
  bl_background().imageItem = 0;
}

void BrushLabToggleMenuBar(bool on) {
  constexpr const char* kMain = "MainTessaryMenuBar";
  constexpr const char* kCreator = "BrushCreatorMenuBar";
  if (on) {
    // The creator menus are built on first use. A menu recorded for the bar's first item is taken
    // as proof that the whole bar exists, so later switches only move menus on and off the bar.
    if (const BarData* bar = CSCKManager::FindBar(kCreator); bar && !bar->items.empty())
      if (!GetMenuInfo(bar->items.front()).menu) InsertContainer(kCreator, false, false);
    RemoveMenuBar(kMain);
    AddMenuBar(kCreator);
    CSCKManager::SwitchTable("BrushCreatorShortcutKeyTable");
    InitBLMenus();
  } else {
    RemoveMenuBar(kCreator);
    AddMenuBar(kMain);
    CSCKManager::SwitchTable("MainShortcutKeyTable");
  }
  need_DrawMenuBar = true;
}

void UpdateContainer(const std::string& barName, bool enable) {
  const BarData* bar = CSCKManager::FindBar(barName);
  if (!bar) return;
  for (const std::string& key : bar->items) {
    // Uses find() rather than GetMenuInfo(), so keys without a menu leave no empty entries behind.
    const auto found = g_menuMap.find(key);
    if (found != g_menuMap.end() && found->second.menu) found->second.menu->setEnabled(enable);
  }
}

const char* PaletteMenuKey(short paletteNumber) {
  for (const PaletteMenuRow& row : kPaletteMenus)
    if (row.palette == paletteNumber) return row.commandKey;
  return "";
}

platform::MenuRef GetPaletteMenuHandle(short paletteNumber) {
  return GetMenuInfo(PaletteMenuKey(paletteNumber)).menu;
}

void UpdateMenuItems(platform::Menu& menu) {
  for (short i = 1; i <= menu.itemCount(); ++i) {
    const auto* record = static_cast<const ItemData*>(
        menu.itemProperty(i, Framework::kItemDataCreator, Framework::kItemDataTag));
    // Items without a command record, such as those added by other code, keep their state.
    if (!record) continue;
    const platform::MenuItem* item = menu.item(i);
    if (item->commandChar == 0x1B) continue;  // a submenu: its own items are brought up to date
    UIITEM_DATA* row = find_command_row(record->guid);
    CMDUpdateParams params;
    params.flag = true;
    params.menuID = menu.id();
    params.item = i;
    params.itemRecord = record;
    if (!row || !CanExecute(*row)) {
      // A command that cannot run now still says what it would do ("Show Property Bar"), grey.
      if (row && row->available()) update_command(params);
      // Disabling comes after update_command(), so the item ends up grey whatever the update did.
      // For a command that can run, enabling comes first and the update has the last word.
      menu.disableItem(i);
      continue;
    }
    menu.enableItem(i);
    update_command(params);
  }
}

const std::vector<std::string>& SkippedMenuCycles() { return Cycles(); }

// A menu is taken off the list only if the list still holds that same menu under its id, so
// another menu now using the number stays. This comes before the map is cleared, since the ids are
// read from it.
void ResetCommandMenus() {
  for (const auto& [key, info] : g_menuMap)
    if (info.menu && platform::MenuList::instance().find(info.id) == info.menu)
      platform::MenuList::instance().remove(info.id);
  g_menuMap.clear();
  Wrappers().clear();
  Cycles().clear();
  BarsBeingFilled().clear();
  s_startingMenuID = kFirstCommandMenuID;
}

void LoadCommandMenus() {
  // The main table first, so that the menus show its keys whichever table was read last.
  CSCKManager::SwitchTable("MainShortcutKeyTable");
  InsertContainer("MainTessaryMenuBar", true, false);
  // Listed but kept off the bar; GetPaletteMenuHandle() finds these menus through their records.
  InsertContainer("PaletteMenus", false, false);
}
