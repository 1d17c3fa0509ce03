#pragma once
// The menu model: menus by id, each with a title and numbered items (from 1) that
// carry their text, enabled and checked state, command character and key glyph.
// Menus inserted as hierarchical (submenus, and hidden menus used only for their
// item state) are never part of the bar that the menu bar draws.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/MenuTemplate.h"

namespace platform {

// A value a program keeps on a menu item under its creator's code and a tag of its own.
struct MenuItemProperty {
  std::uint32_t creator = 0;
  std::uint32_t tag = 0;
  const void* value = nullptr;
};

struct MenuItem {
  std::string text;
  bool enabled = true;
  bool checked = false;
  char commandChar = 0;                // the shortcut character shown with the command key; 0 none
  std::uint8_t keyGlyph = 0;           // a special key's glyph (function keys, arrows...); 0 none
  std::uint8_t shortcutModifiers = 0;  // kMenuShiftModifier...: keys held besides the command key
  std::string commandKey{};            // the command-table key of a framework item; empty for none
  char mark = 0;                       // the mark shown before the text; 0 none
  // The values kept on the item. Most items keep one, the command record: it needs no room of
  // its own.
  MenuItemProperty firstProperty{};
  bool hasFirstProperty = false;
  std::vector<MenuItemProperty> moreProperties{};

  // One value per creator and tag; a second call replaces it.
  void setProperty(std::uint32_t creator, std::uint32_t tag, const void* value);
  // Null when the item has none under that creator and tag.
  const void* property(std::uint32_t creator, std::uint32_t tag) const;
};

// Beside the shortcut's keys (kMenuShiftModifier... in base/MenuTemplate.h): the shortcut goes
// without the command key.
inline constexpr std::uint8_t kMenuNoCommandModifier = 8;

class Menu {
 public:
  Menu(short id, std::string title) : id_(id), title_(std::move(title)) {}

  short id() const { return id_; }
  const std::string& title() const { return title_; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }

  short itemCount() const { return static_cast<short>(items_.size()); }
  // Appends an item and returns its number.
  short appendItem(std::string text);
  // Room for `count` items in all, made at once (a menu built from a list knows its size).
  void reserveItems(std::size_t count) { items_.reserve(count); }
  // Inserts an item as number `index` (past the end: appended); the items from there move down.
  short insertItem(short index, std::string text);
  // Removes item `index`; the items after it move up. Nothing for an item the menu does not have.
  void removeItem(short index);
  // Item `index` (1-based), or null when the menu has no such item.
  MenuItem* item(short index);
  const MenuItem* item(short index) const;

  // Setters ignore an item number the menu does not have; queries answer false or 0.
  void enableItem(short index) { set(index, &MenuItem::enabled, true); }
  void disableItem(short index) { set(index, &MenuItem::enabled, false); }
  bool isItemEnabled(short index) const;
  void checkItem(short index, bool checked) { set(index, &MenuItem::checked, checked); }
  bool isItemChecked(short index) const;
  void setItemText(short index, std::string text);
  void setItemCommand(short index, char command) { set(index, &MenuItem::commandChar, command); }
  char itemCommand(short index) const;
  void setItemKeyGlyph(short index, std::uint8_t glyph) { set(index, &MenuItem::keyGlyph, glyph); }
  std::uint8_t itemKeyGlyph(short index) const;
  void setItemModifiers(short index, std::uint8_t modifiers) {
    set(index, &MenuItem::shortcutModifiers, modifiers);
  }
  std::uint8_t itemModifiers(short index) const;
  // A mark other than 0 also checks the item.
  void setItemMark(short index, char mark);
  // One value per creator and tag; a second call replaces it.
  void setItemProperty(short index, std::uint32_t creator, std::uint32_t tag, const void* value);
  // Null when the item has none under that creator and tag.
  const void* itemProperty(short index, std::uint32_t creator, std::uint32_t tag) const;

 private:
  template <class T>
  void set(short index, T MenuItem::*field, T value) {
    if (MenuItem* it = item(index)) it->*field = value;
  }

  short id_;
  std::string title_;
  bool enabled_ = true;
  std::vector<MenuItem> items_;
};

using MenuRef = Menu*;

// A menu made from a stored one: an item that opens a submenu carries the submenu command
// character and the submenu's id as its mark.
std::unique_ptr<Menu> menuFromTemplate(short id, const MenuTemplate& stored);

// The program's menus. Ids are unique: inserting an id that is already there
// gives the menu that has it.
class MenuList {
 public:
  static MenuList& instance();

  // Off: kept and found by id, but taken out of the bar (a bar of menus switched away).
  enum class Placement { Bar, Hierarchical, Off };
  Menu& insert(short id, std::string title, Placement placement);
  // Takes a menu made elsewhere into the list; with its id taken already the list keeps the menu
  // it has, and the one offered comes back to the caller.
  std::unique_ptr<Menu> adopt(std::unique_ptr<Menu> menu, Placement placement);
  Menu* find(short id);
  // The menu with this id: the one listed, else menu `id` of the resource file ('MENU') inserted
  // with `placement`. Null when neither exists or the resource is damaged.
  Menu* load(short id, Placement placement);
  bool isHierarchical(short id) const;
  // Moves the menu to the end of the list with the new placement; nothing for an id not listed.
  void place(short id, Placement placement);
  void remove(short id);
  // The menus of the bar, left to right, in the order they were inserted.
  std::vector<Menu*> barMenus();

  // Menus made only when first needed: `list` lists the menus of `ids` (hierarchical ones, never
  // in the bar), and runs once, before the list first finds, loads, places, removes or takes in
  // a menu of one of those ids. Given again, `list` takes the new ids.
  using Lister = void (*)();
  void listWhenNeeded(std::vector<short> ids, Lister list);
  // Runs every lister still waiting (when there is time to spare).
  void listWaiting();
  bool listerWaiting(Lister list) const;
  // True while menu `id` waits for its lister: not made yet, and asking lists nothing.
  bool waitsToBeListed(short id) const;

 private:
  struct Entry {
    std::unique_ptr<Menu> menu;
    Placement placement;
  };
  struct Waiting {
    std::vector<short> ids;
    Lister list;
  };
  // Runs the lister waiting for `id`, if one is.
  void listFor(short id);

  std::vector<Entry> menus_;
  std::vector<Waiting> waiting_;
};

}  // namespace platform
