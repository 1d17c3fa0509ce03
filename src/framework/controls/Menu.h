#pragma once
// One menu of the menu bar with its id and wide title, and the wide-string helpers that code all
// over the program uses for menu texts. The command-bar builder makes each menu and submenu with
// `create`, puts it into the menu list with `addToMenuList`, and tags each item with its command
// data (`setItemProperty`).

#include <memory>
#include <string>

#include "platform/events/EventTargets.h"
#include "platform/menus/Menu.h"

namespace Vonti::Tessary::Framework {

// The command data an item stands for; the shell's own record.
struct ItemData;

struct MENU_INFO {
  platform::MenuRef menu = nullptr;
  short id = 0;
};

// Where the command data of an item is kept on it.
constexpr std::uint32_t kItemDataCreator = platform::fourCC("QLRD");
constexpr std::uint32_t kItemDataTag = platform::fourCC("GUID");

class Menu {
 public:
  // A new twin made for the window system; the caller owns it.
  static Menu* create(short id, const std::wstring& title);
  // Into the menu bar (at its end) when `inMenuBar`, otherwise among the submenus. A menu whose id
  // the list has already stays out of it, with its twin.
  static void addToMenuList(Menu* menu, bool inMenuBar);

  // The helpers; each answers 0 (or an empty text) when it did its work, -50 without a menu.
  static int SetMenuItemTextUnicode(platform::MenuRef menu, short item, const std::wstring& text);
  // A new item after item `after` (number after + 1) with the text.
  static int InsertMenuItemTextUnicode(platform::MenuRef menu, const std::wstring& text, short after);
  static std::wstring GetMenuTitleUnicode(platform::MenuRef menu);
  static void GetMenuItemTextUnicode(platform::MenuRef menu, short item, std::wstring& text);

  Menu(short id, std::wstring title);
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;
  virtual ~Menu();

  virtual void getKeyStringID(long key, std::wstring& text) const = 0;
  // A disabled separator line after item `after`.
  virtual void insertSeparator(short after);
  virtual void insert(const std::wstring& text, short after) = 0;
  // The same with a UTF-8 text, the item's own form.
  void insertUtf8(const std::string& text, short after);
  virtual void setItemProperty(short item, ItemData** data);
  // The shortcut table's form: the key in the low bits, command (bit 24), shift (25), option
  // (27) and control (28) above.
  virtual void updateShortcutKey(short item, long key) = 0;
  virtual void setItemCmd(short item, char character);
  virtual void setItemMark(short item, char mark);
  virtual platform::MenuRef getHandle() const { return menu; }
  virtual MENU_INFO getMenuInfo() const { return {menu, id}; }

  const std::wstring& getTitle() const { return title; }

 protected:
  platform::MenuRef menu = nullptr;
  // The menu until the list takes it.
  std::unique_ptr<platform::Menu> owned;
  short id = 0;
  std::wstring title;
};

}  // namespace Vonti::Tessary::Framework
