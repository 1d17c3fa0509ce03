/*
 * Puts a card's show or hide text on its menu item once the default step has run. The functions
 * generated from CardToggles.def pass their card number here, and an empty title keeps the old
 * text.
 */
#include "app/menus/UpdateFunctions.h"

#include "app/core/CommandsGeneric.h"
#include "app/core/ToggleTitles.h"
#include "kvcore/strings/KVString.h"
#include "platform/menus/Menu.h"

void CMDCardToggleUpdate(short card, const CMDUpdateParams& params) {
  CMDGenericUpdate(params);
  if (!params.flag) return;
  platform::Menu* menu = platform::MenuList::instance().find(params.menuID);
  if (!menu) return;
  std::wstring title;
  reset_show_hide_score_card(card, title);
  if (!title.empty()) menu->setItemText(params.item, w_to_mb(title));
}

#define CARD_TOGGLE(handler, update, card) \
  void update(const CMDUpdateParams& params) { CMDCardToggleUpdate(card, params); }
#include "app/windows/CardToggles.def"
#undef CARD_TOGGLE
