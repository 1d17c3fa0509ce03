#include "app/menus/LastEffect.h"

#include "app/core/CommandsGeneric.h"
#include "app/core/CommandsShortcuts.h"
#include "app/menus/CommandsTable.h"
#include "app/commands/CommandsLabels.h"
#include "kvcore/strings/KVString.h"
#include "platform/menus/Menu.h"

namespace {

// `must_know`: the second-last item asks its command's update function only when the shortcut
// manager knows the key.
void UpdateFor(const std::string& key, const CMDUpdateParams& params, bool must_know) {
  CMDGenericUpdate(params);
  if (!params.flag) return;
  std::wstring label;
  if (!GetUIItemString(key, label) || label.empty()) return;
  const ItemData* record = CSCKManager::GetItem(key);
  if (record || !must_know) {
    CMDUpdateParams remembered = params;
    remembered.itemRecord = record;
    update_command(remembered);
  }
  platform::Menu* menu = platform::MenuList::instance().find(params.menuID);
  if (!menu) return;
  // The item's own name leads, so that it never reads as a second copy of the effect's item.
  std::wstring own;
  if (params.itemRecord && GetUIItemString(params.itemRecord->guid, own) && !own.empty() && own != label)
    label = own + L": " + label;
  menu->setItemText(params.item, w_to_mb(label));
  update_menu_sck(menu, params.item, params.itemRecord ? params.itemRecord->guid : std::string());
}

}  // namespace

void do_last_effect(const CMDParams& params) { execute_command(last_effect(), params); }
void do_second_last_effect(const CMDParams& params) { execute_command(second_last_effect(), params); }

void CMDLastEffectUpdate(const CMDUpdateParams& params) { UpdateFor(last_effect(), params, false); }
void CMD2ndLastEffectUpdate(const CMDUpdateParams& params) { UpdateFor(second_last_effect(), params, true); }
void CMDLastEffect(const CMDParams& params) { do_last_effect(params); }
void CMD2ndLastEffect(const CMDParams& params) { do_second_last_effect(params); }
