#include "framework/controls/Menu.h"

#include "framework/mac/MacMenu.h"
#include "kvcore/strings/KVString.h"

namespace Vonti::Tessary::Framework {
namespace {

constexpr int kNoErr = 0;
constexpr int kParamErr = -50;

}  // namespace

Menu* Menu::create(short id, const std::wstring& title) { return new Mac::Menu(id, title); }

Menu::Menu(short menuId, std::wstring menuTitle) : id(menuId), title(std::move(menuTitle)) {}

Menu::~Menu() = default;

void Menu::addToMenuList(Menu* wrapper, bool inMenuBar) {
  if (!wrapper || !wrapper->owned) return;
  using Placement = platform::MenuList::Placement;
  wrapper->owned = platform::MenuList::instance().adopt(std::move(wrapper->owned),
                                                        inMenuBar ? Placement::Bar : Placement::Hierarchical);
}

void Menu::insertSeparator(short after) {
  if (!menu) return;
  const short item = menu->insertItem(short(after + 1), "-");
  menu->disableItem(item);
}

void Menu::setItemProperty(short item, ItemData** data) {
  if (menu) menu->setItemProperty(item, kItemDataCreator, kItemDataTag, data ? *data : nullptr);
}

void Menu::setItemCmd(short item, char character) {
  if (menu) menu->setItemCommand(item, character);
}

void Menu::setItemMark(short item, char mark) {
  if (menu) menu->setItemMark(item, mark);
}

int Menu::SetMenuItemTextUnicode(platform::MenuRef target, short item, const std::wstring& text) {
  if (!target || !target->item(item)) return kParamErr;
  target->setItemText(item, w_to_utf8(text));
  return kNoErr;
}

int Menu::InsertMenuItemTextUnicode(platform::MenuRef target, const std::wstring& text, short after) {
  if (!target) return kParamErr;
  const short item = target->insertItem(short(after + 1), " ");
  return SetMenuItemTextUnicode(target, item, text);
}

void Menu::insertUtf8(const std::string& text, short after) {
  if (!menu) return;
  // Set after the item is made, as the wide texts are, so that no character of it acts on the menu.
  menu->setItemText(menu->insertItem(short(after + 1), " "), text);
}

std::wstring Menu::GetMenuTitleUnicode(platform::MenuRef target) {
  return target ? utf8_to_w(target->title()) : std::wstring();
}

void Menu::GetMenuItemTextUnicode(platform::MenuRef target, short item, std::wstring& text) {
  if (!target) return;
  if (const platform::MenuItem* it = target->item(item)) text = utf8_to_w(it->text);
}

}  // namespace Vonti::Tessary::Framework
