/*
 * Makes and owns a platform menu, and translates packed shortcut keys into the modifiers of its
 * items.
 */
#include "framework/mac/MacMenu.h"

#include "framework/FrameworkHost.h"
#include "kvcore/strings/KVString.h"

namespace Vonti::Tessary::Framework::Mac {
namespace {

constexpr long kCommandBit = 1L << 24;
constexpr long kShiftBit = 1L << 25;
constexpr long kOptionBit = 1L << 27;
constexpr long kControlBit = 1L << 28;

}  // namespace

Menu::Menu(short menuId, const std::wstring& menuTitle) : Framework::Menu(menuId, menuTitle) {
  owned = std::make_unique<platform::Menu>(menuId, w_to_utf8(menuTitle));
  menu = owned.get();
}

void Menu::insert(const std::wstring& text, short after) { InsertMenuItemTextUnicode(menu, text, after); }

// Command works in reverse: its absence sets a flag. Bits 24 and 25 together give shift alone,
// while bit 25 by itself gives shift plus the no-command flag.
std::uint8_t Menu::modifiersOf(long key) {
  std::uint8_t modifiers = 0;
  if (key & kShiftBit) modifiers |= platform::kMenuShiftModifier;
  if (key & kOptionBit) modifiers |= platform::kMenuOptionModifier;
  if (key & kControlBit) modifiers |= platform::kMenuControlModifier;
  if (!(key & kCommandBit)) modifiers |= platform::kMenuNoCommandModifier;
  return modifiers;
}

void Menu::updateShortcutKey(short item, long key) {
  if (!menu) return;
  if (key != 0) menu->setItemModifiers(item, modifiersOf(key));
  // The hook is optional, and it is called for key 0 too, so that it can clear the shortcut; the
  // item's modifiers then stay as they were.
  if (auto glyph = framework_host_hooks().set_menu_cmd_glyph) glyph(menu, item, key);
}

}  // namespace Vonti::Tessary::Framework::Mac
