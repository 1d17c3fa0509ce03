/*
 * Reads and writes slider values through the pointers in their records, and builds and checks
 * pop-up menus.
 */
#include "palettes/PaletteControls.h"

#include <algorithm>

#include <string>

#include "framework/StringTable.h"
#include "kvcore/KVStringUTF8.h"
#include "palettes/PaletteMgr.h"
#include "platform/Menu.h"

namespace palettes {

long slider_value(slider const& s) {
  if (!s.value) return 0;
  // The inner max keeps the bounds in order, as std::clamp requires: with min 10 and max 4 the
  // upper bound becomes 10.
  return std::clamp(*s.value, s.min, std::max(s.min, s.max));
}

bool set_slider_value(slider& s, long value) {
  if (!s.value) return false;
  *s.value = std::clamp(value, s.min, std::max(s.min, s.max));
  return true;
}

void recheck_popup(popup_record* popup, bool) {
  if (!popup || !popup->menu) return;
  // Items count from 1, so a value of 0 clears every check.
  for (short item = 1; item <= popup->menu->itemCount(); ++item)
    popup->menu->checkItem(item, item == popup->value);
}

std::unique_ptr<platform::Menu> load_popup_menu(short id,
                                                Vonti::Tessary::Framework::String::Table const& texts) {
  const std::wstring section = L"Menu" + std::to_wstring(id);
  // A missing text comes back as its key between two tildes.
  auto text = [&](std::wstring const& key, std::string& out) {
    const std::wstring value = texts.getString(section, key);
    if (value == L"~" + key + L"~") return false;
    out = TKVStringUTF8(value).ToUTF8();
    return true;
  };
  std::string title, item;
  text(L"Title", title);
  // Item 1 is probed before a menu is made; the loop below reads it again.
  if (!text(L"1", item)) return nullptr;
  auto menu = std::make_unique<platform::Menu>(id, title);
  // The first gap ends the menu: with texts 1, 2 and 4, item 4 is not read.
  for (int n = 1; text(std::to_wstring(n), item); ++n) menu->appendItem(item);
  return menu;
}

}  // namespace palettes
