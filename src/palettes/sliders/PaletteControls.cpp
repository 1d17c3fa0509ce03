/*
 * Gives palettes their slider values and pop-up menus. A pop-up's menu is built from numbered
 * texts and either handed to the caller or placed in the program's menu list, where installing a
 * record can find it by id. Installing fills the record that a later press reads, so it has to
 * come first. The check marks are set again from the record's value after installing and after a
 * new choice, which keeps menu and record in step.
 */
#include "palettes/sliders/PaletteControls.h"

#include <algorithm>

#include <string>

#include "framework/StringTable.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "palettes/sliders/LegacySlider.h"
#include "palettes/controls/MenuControls.h"
#include "palettes/PaletteMgr.h"
#include "palettes/WindowObjects.h"
#include "platform/windows/Frame.h"
#include "platform/menus/Menu.h"
#include "platform/PlatformLog.h"
#include "platform/menus/PopupMenu.h"

namespace palettes {

long slider_value(slider const& s) {
  if (!s.value) return 0;
  // std::clamp needs its low bound no higher than its high one, so a reversed range collapses to
  // its minimum: min 10 and max 5 give 10 for any stored value.
  return std::clamp(*s.value, s.min, std::max(s.min, s.max));
}

bool set_slider_value(slider& s, long value) {
  if (!s.value) return false;
  // The address selects the pointer overload; passing `s` itself would call this function again
  // without end.
  set_slider_value(&s, value);  // the legacy slider's own: limited, indicator moved, nothing drawn
  return true;
}

void recheck_popup(popup_record* popup, bool) {
  if (!popup || !popup->menu) return;
  // Items count from 1, so a value of 0 or one past the last item leaves nothing checked.
  for (short item = 1; item <= popup->menu->itemCount(); ++item)
    popup->menu->checkItem(item, item == popup->value);
}

void popup_install(popup_record* popup, platform::Window* window, short menu_id, platform::Menu* menu,
                   short value) {
  if (!popup) return;
  popup->window = window;
  popup->menu_id = menu_id;
  // A given menu wins over the id. With neither a menu nor a positive id the record stays without
  // one, and popup_respond then returns false.
  popup->menu = menu ? menu : menu_id > 0 ? platform::MenuList::instance().find(menu_id) : nullptr;
  popup->value = value;
  popup->active = 1;
  recheck_popup(popup, false);
}

bool popup_respond(popup_record* popup) {
  platform::Backend* backend = window_object_hooks().backend;
  if (!popup || !popup->active || !popup->menu || !popup->window || !backend) return false;
  const platform::Rect content = platform::contentRect(*popup->window);
  // The box is stored relative to the window's content, so the content's origin is added to place
  // the menu.
  const platform::Point at{content.x + popup->item_rect.left, content.y + popup->item_rect.top};
  const short chosen =
      platform::popUpMenuSelect(*backend, *popup->menu, at, popup->value, backend->events().lastPointer());
  if (chosen <= 0 || chosen == popup->value) return false;
  popup->value = chosen;
  recheck_popup(popup, false);
  const Rect& r = popup->item_rect;
  platform::invalidateContent(*popup->window, {r.left, r.top, r.right - r.left, r.bottom - r.top});
  return true;
}

namespace {

// Menu `number` of the texts, made with id `id`.
std::unique_ptr<platform::Menu> menu_from_texts(short number, short id,
                                                Vonti::Tessary::Framework::String::Table const& texts) {
  const std::wstring section = L"Menu" + std::to_wstring(number);
  // A missing text comes back as its key between two tildes.
  auto text = [&](std::wstring const& key, std::string& out) {
    const std::wstring value = texts.getString(section, key);
    if (value == L"~" + key + L"~") return false;
    out = TKVStringUTF8(value).ToUTF8();
    return true;
  };
  std::string title, item;
  // A missing title is tolerated and stays empty; only a missing item 1 gives up the menu.
  text(L"Title", title);
  if (!text(L"1", item)) return nullptr;
  auto menu = std::make_unique<platform::Menu>(id, title);
  for (int n = 1; text(std::to_wstring(n), item); ++n) menu->appendItem(item);
  return menu;
}

}  // namespace

std::unique_ptr<platform::Menu> load_popup_menu(short id,
                                                Vonti::Tessary::Framework::String::Table const& texts) {
  return menu_from_texts(id, id, texts);
}

platform::Menu* list_popup_menu(short number, Vonti::Tessary::Framework::String::Table const& texts) {
  const short listed = GetMenuIDFromMap(number);
  std::unique_ptr<platform::Menu> menu = menu_from_texts(number, listed, texts);
  if (!menu) return nullptr;
  platform::MenuList& menus = platform::MenuList::instance();
  if (platform::Menu* held = menus.find(listed)) {
    // Equal titles alone count as the same menu: the new copy is dropped and the held one keeps
    // its items.
    if (held->title() == menu->title()) return held;  // listed before
    platform::platform_log("Pop-up menu " + std::to_string(number) + ": id " + std::to_string(listed) +
                           " is held by menu \"" + held->title() + "\"");
    return nullptr;
  }
  menus.adopt(std::move(menu), platform::MenuList::Placement::Hierarchical);
  // Ownership went to the list, so the pointer is looked up there and the caller must not delete
  // it.
  return menus.find(listed);
}

}  // namespace palettes
