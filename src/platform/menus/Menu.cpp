/*
 * Stores menus as plain data and makes some of them late. MenuList owns its menus through
 * unique_ptr, so a Menu's address holds while the list grows or is reordered, until remove
 * destroys it; items lie directly in a vector, and their addresses do not last. Lookups by id pass
 * through listFor, which first runs a lister waiting for that id, so a find can add menus. load
 * falls back on a 'MENU' resource, which menuFromTemplate turns into a Menu. The item getters and
 * setters lean on Menu::item for the range check.
 */
#include "platform/menus/Menu.h"

#include <algorithm>

#include "base/MenuTemplate.h"
#include "base/ResourceStore.h"
#include "platform/PlatformLog.h"
#include "platform/menus/PopupMenu.h"

namespace platform {

short Menu::appendItem(std::string text) {
  items_.push_back(MenuItem{std::move(text)});
  return itemCount();
}

short Menu::insertItem(short index, std::string text) {
  // Index 0, negative numbers and numbers past the last item append instead, so the result can
  // differ from the number asked for: with three items, 2 returns 2 and pushes the old item 2 to
  // 3, while 9 returns 4.
  if (index < 1 || index > itemCount()) return appendItem(std::move(text));
  items_.insert(items_.begin() + (index - 1), MenuItem{std::move(text)});
  return index;
}

void Menu::removeItem(short index) {
  if (index >= 1 && index <= itemCount()) items_.erase(items_.begin() + (index - 1));
}

// The pointer goes into items_: appending, inserting or removing items can leave it dangling, so
// fetch it again after such a change.
MenuItem* Menu::item(short index) {
  if (index < 1 || index > itemCount()) return nullptr;
  return &items_[static_cast<std::size_t>(index - 1)];
}

const MenuItem* Menu::item(short index) const { return const_cast<Menu*>(this)->item(index); }

bool Menu::isItemEnabled(short index) const {
  const MenuItem* it = item(index);
  return it && it->enabled;
}

bool Menu::isItemChecked(short index) const {
  const MenuItem* it = item(index);
  return it && it->checked;
}

void Menu::setItemText(short index, std::string text) {
  if (MenuItem* it = item(index)) it->text = std::move(text);
}

char Menu::itemCommand(short index) const {
  const MenuItem* it = item(index);
  return it ? it->commandChar : 0;
}

std::uint8_t Menu::itemModifiers(short index) const {
  const MenuItem* it = item(index);
  return it ? it->shortcutModifiers : 0;
}

std::uint8_t Menu::itemKeyGlyph(short index) const {
  const MenuItem* it = item(index);
  return it ? it->keyGlyph : 0;
}

MenuList& MenuList::instance() {
  static MenuList list;
  return list;
}

// A lister is known by its function address, so a second call replaces its ids instead of queueing
// it twice. Once it has run it is off the list, and giving it again queues it anew.
void MenuList::listWhenNeeded(std::vector<short> ids, Lister list) {
  if (!list) return;
  for (Waiting& w : waiting_)
    if (w.list == list) {
      w.ids = std::move(ids);
      return;
    }
  waiting_.push_back({std::move(ids), list});
}

void MenuList::listFor(short id) {
  if (waiting_.empty()) return;
  const auto found = std::find_if(waiting_.begin(), waiting_.end(), [id](const Waiting& w) {
    return std::find(w.ids.begin(), w.ids.end(), id) != w.ids.end();
  });
  if (found == waiting_.end()) return;
  // Off the list before it runs: its own finds find nothing waiting.
  const Lister list = found->list;
  // Erasing invalidates `found`, hence the copy of the function pointer above.
  waiting_.erase(found);
  list();
}

void MenuList::listWaiting() {
  // Starts from the front each time: a lister may run others through its own finds or queue new
  // ones, and an iterator kept across the call could be invalid.
  while (!waiting_.empty()) {
    const Lister list = waiting_.front().list;
    waiting_.erase(waiting_.begin());
    list();
  }
}

bool MenuList::listerWaiting(Lister list) const {
  return std::any_of(waiting_.begin(), waiting_.end(), [list](const Waiting& w) { return w.list == list; });
}

bool MenuList::waitsToBeListed(short id) const {
  return std::any_of(waiting_.begin(), waiting_.end(), [id](const Waiting& w) {
    return std::find(w.ids.begin(), w.ids.end(), id) != w.ids.end();
  });
}

std::unique_ptr<Menu> MenuList::adopt(std::unique_ptr<Menu> menu, Placement placement) {
  // find runs a waiting lister first, so a menu it makes wins over the one offered. A null result
  // means the menu was taken, or that null was passed in.
  if (!menu || find(menu->id())) return menu;
  menus_.push_back(Entry{std::move(menu), placement});
  return nullptr;
}

Menu& MenuList::insert(short id, std::string title, Placement placement) {
  listFor(id);
  // A menu already listed keeps its own title and placement; the arguments are dropped.
  if (Menu* existing = find(id)) return *existing;
  menus_.push_back(Entry{std::make_unique<Menu>(id, std::move(title)), placement});
  return *menus_.back().menu;
}

Menu* MenuList::find(short id) {
  listFor(id);
  for (Entry& e : menus_)
    if (e.menu->id() == id) return e.menu.get();
  return nullptr;
}

Menu* MenuList::load(short id, Placement placement) {
  // A listed menu comes back with the placement it has. The failures below leave nothing in the
  // list, so a later load tries the resource again.
  if (Menu* listed = find(id)) return listed;
  const ResourceHandle resource = ResourceStore::Instance().Get(MakeResType("MENU"), id);
  if (!resource) return nullptr;
  MenuTemplate stored;
  std::string error;
  if (!decodeMenuTemplate(resource->data.data(), resource->data.size(), stored, error)) {
    platform_log("menu " + std::to_string(id) + ": " + error);
    return nullptr;
  }
  menus_.push_back(Entry{menuFromTemplate(id, stored), placement});
  return menus_.back().menu.get();
}

bool MenuList::isHierarchical(short id) const {
  // A menu made when first needed is listed first, as for a find.
  const_cast<MenuList*>(this)->listFor(id);
  for (const Entry& e : menus_)
    if (e.menu->id() == id) return e.placement == Placement::Hierarchical;
  return false;
}

void MenuList::place(short id, Placement placement) {
  listFor(id);
  const auto found =
      std::find_if(menus_.begin(), menus_.end(), [id](const Entry& e) { return e.menu->id() == id; });
  if (found == menus_.end()) return;
  // Moved out before erase, which would destroy the menu with its entry. The Menu object stays
  // where it is, so pointers to it hold. Placing A of a bar A, B, C on the bar again gives B, C,
  // A.
  Entry moved{std::move(found->menu), placement};
  menus_.erase(found);
  menus_.push_back(std::move(moved));
}

void MenuList::remove(short id) {
  // Runs a waiting lister now; left waiting, it could bring the menu back at a later find.
  listFor(id);
  std::erase_if(menus_, [id](const Entry& e) { return e.menu->id() == id; });
}

std::vector<Menu*> MenuList::barMenus() {
  std::vector<Menu*> bar;
  for (Entry& e : menus_)
    if (e.placement == Placement::Bar) bar.push_back(e.menu.get());
  return bar;
}

std::unique_ptr<Menu> menuFromTemplate(short id, const MenuTemplate& stored) {
  auto menu = std::make_unique<Menu>(id, stored.title);
  menu->setEnabled(stored.enabled);
  for (const MenuTemplateItem& from : stored.items) {
    // The reference is good for this round only: the next append may move the items.
    MenuItem& item = *menu->item(menu->appendItem(from.text));
    item.enabled = from.enabled;
    item.commandChar = from.key;
    item.shortcutModifiers = from.modifiers;
    if (from.submenu) {
      // Replaces a key the template gave. The mark is written directly, not through setItemMark,
      // so the item does not become checked.
      item.commandChar = kSubmenuCommand;
      item.mark = static_cast<char>(from.submenu);
    }
  }
  return menu;
}

// Mark 0 also unchecks the item, whereas checkItem leaves the mark alone.
void Menu::setItemMark(short index, char mark) {
  if (MenuItem* it = item(index)) {
    it->mark = mark;
    it->checked = mark != 0;
  }
}

// The first pair set takes the built-in slot and later ones the vector, so both are searched
// before one is added. Just the pointer is kept: what it points to must outlive its use here.
void MenuItem::setProperty(std::uint32_t creator, std::uint32_t tag, const void* value) {
  if (!hasFirstProperty) {
    firstProperty = {creator, tag, value};
    hasFirstProperty = true;
    return;
  }
  if (firstProperty.creator == creator && firstProperty.tag == tag) {
    firstProperty.value = value;
    return;
  }
  for (MenuItemProperty& p : moreProperties)
    if (p.creator == creator && p.tag == tag) {
      p.value = value;
      return;
    }
  moreProperties.push_back({creator, tag, value});
}

const void* MenuItem::property(std::uint32_t creator, std::uint32_t tag) const {
  // setProperty fills the first slot before the vector, so an empty slot means there is nothing to
  // search. A stored null reads the same as a missing property.
  if (!hasFirstProperty) return nullptr;
  if (firstProperty.creator == creator && firstProperty.tag == tag) return firstProperty.value;
  for (const MenuItemProperty& p : moreProperties)
    if (p.creator == creator && p.tag == tag) return p.value;
  return nullptr;
}

void Menu::setItemProperty(short index, std::uint32_t creator, std::uint32_t tag, const void* value) {
  if (MenuItem* it = item(index)) it->setProperty(creator, tag, value);
}

const void* Menu::itemProperty(short index, std::uint32_t creator, std::uint32_t tag) const {
  const MenuItem* it = item(index);
  return it ? it->property(creator, tag) : nullptr;
}

}  // namespace platform
