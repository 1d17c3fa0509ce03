/*
 * Sets the enabled state of menu items and the shortcut shown beside them. The update functions
 * find the menu by its id at each call and do nothing when it is not in the menu list.
 */
#include "app/core/CommandsGeneric.h"

#include <cctype>

#include "app/commands/CommandsMenuState.h"
#include "app/base/ShellGlobals.h"
#include "picture/model/Canvas.h"

void CMDGenericUpdate(const CMDUpdateParams& params) {
  if (!params.flag) return;
  platform::Menu* menu = platform::MenuList::instance().find(params.menuID);
  if (!menu) return;
  if (in_modal_menu_state) menu->disableItem(params.item);
  else menu->enableItem(params.item);
}

void CMDUpdateEnabledWhen(const CMDUpdateParams& params, bool enabled) {
  CMDGenericUpdate(params);
  // CMDGenericUpdate has just enabled the item here, so only a false `enabled` leaves work to do.
  if (!params.flag || in_modal_menu_state || enabled) return;
  if (platform::Menu* menu = platform::MenuList::instance().find(params.menuID))
    menu->disableItem(params.item);
}

namespace {

constexpr KeyGlyph kKeyGlyphs[] = {
#define KEY_GLYPH(key, name, glyph) {key, name, glyph},
#include "app/commands/CommandsKeyGlyphs.def"
#undef KEY_GLYPH
};

}  // namespace

std::span<const KeyGlyph> key_glyphs() { return kKeyGlyphs; }

void SetMenuCmdGlyph(platform::MenuRef menu, short item, long key) {
  if (!menu) return;
  const auto low16 = static_cast<std::uint16_t>(key & 0xFFFF);
  // A zero high byte means a plain character: 0x12340071 is cut to 0x0071 and shows as Q.
  if ((low16 >> 8) == 0) {
    const auto character = static_cast<signed char>(low16 & 0xFF);
    // toupper is undefined for negative values other than EOF, hence the cast through unsigned
    // char.
    menu->setItemCommand(item, static_cast<char>(std::toupper(static_cast<unsigned char>(character))));
    menu->setItemKeyGlyph(item, 0);
    return;
  }
  for (const KeyGlyph& g : kKeyGlyphs) {
    if (g.key == low16) {
      menu->setItemKeyGlyph(item, g.glyph);
      return;
    }
  }
}

void update_menu_sck(platform::MenuRef, short, const std::string&) {}
