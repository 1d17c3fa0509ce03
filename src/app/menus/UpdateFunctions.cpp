#include "app/menus/UpdateFunctions.h"

#include <string>

#include "app/core/CommandsGeneric.h"
#include "app/menus/CommandsTable.h"
#include "app/menus/LastEffect.h"
#include "app/core/ToggleTitles.h"
#include "app/menus/UpdateRules.h"
#include "kvcore/strings/KVString.h"
#include "platform/menus/Menu.h"

namespace {

template <short card>
void CardToggleUpdate(const CMDUpdateParams& params) {
  CMDCardToggleUpdate(card, params);
}

bool RowsName(const char* update_name) {
  for (const UIITEM_DATA& row : g_itemData)
    if (row.updateName && std::string(row.updateName) == update_name) return true;
  return false;
}

}  // namespace

void CMDCardToggleUpdate(short card, const CMDUpdateParams& params) {
  CMDGenericUpdate(params);
  if (!params.flag) return;
  platform::Menu* menu = platform::MenuList::instance().find(params.menuID);
  if (!menu) return;
  std::wstring title;
  reset_show_hide_score_card(card, title);
  if (!title.empty()) menu->setItemText(params.item, w_to_mb(title));
}

void bind_update_functions() {
  bind_update_rules();
#define CARD_TOGGLE(handler, update, card) \
  if (RowsName(#update)) bind_command_update(#update, &CardToggleUpdate<card>);
#include "app/windows/CardToggles.def"
#undef CARD_TOGGLE
  bind_command_update("CMDLastEffectUpdate", &CMDLastEffectUpdate);
  bind_command_update("CMD2ndLastEffectUpdate", &CMD2ndLastEffectUpdate);
  bind_command_handler("CMDLastEffect", &CMDLastEffect);
  bind_command_handler("CMD2ndLastEffect", &CMD2ndLastEffect);
}
