#include "app/LastEffect.h"

#include "app/core/CommandsGeneric.h"
#include "app/core/CommandsShortcuts.h"
#include "app/CommandsTable.h"
#include "app/commands/CommandsLabels.h"
#include "kvcore/KVString.h"
#include "platform/Menu.h"

namespace {

struct Memory {
  std::string last = kFirstLastEffect;
  std::string second = kFirstSecondLastEffect;
};
Memory& memory() {
  static Memory m;
  return m;
}

// `must_know`: the second-last item asks its command's update function only when the shortcut
// manager knows the key.
void UpdateFor(const std::string& key, const CMDUpdateParams& params, bool must_know) {
  CMDGenericUpdate(params);
  if (!params.flag) return;
  std::wstring label;
  // Without a label the item keeps its present text, and the remembered command's update function
  // is not asked.
  if (!GetUIItemString(key, label) || label.empty()) return;
  const ItemData* record = CSCKManager::GetItem(key);
  if (record || !must_know) {
    CMDUpdateParams remembered = params;
    remembered.itemRecord = record;
    update_command(remembered);
  }
  platform::Menu* menu = platform::MenuList::instance().find(params.menuID);
  if (!menu) return;
  menu->setItemText(params.item, w_to_mb(label));
  // The shortcut comes from the item's own record, not the remembered command's.
  update_menu_sck(menu, params.item, params.itemRecord ? params.itemRecord->guid : std::string());
}

}  // namespace

const std::string& last_effect() { return memory().last; }
const std::string& second_last_effect() { return memory().second; }

void set_last_effect(const char* key) {
  if (!key || memory().last == key) return;
  // The order matters: with last A and second B, setting B gives last B and second A.
  memory().second = memory().last;
  memory().last = key;
}

void reset_last_effects() { memory() = Memory{}; }

void do_last_effect(const CMDParams& params) { execute_command(memory().last, params); }
void do_second_last_effect(const CMDParams& params) { execute_command(memory().second, params); }

void CMDLastEffectUpdate(const CMDUpdateParams& params) { UpdateFor(memory().last, params, false); }
void CMD2ndLastEffectUpdate(const CMDUpdateParams& params) { UpdateFor(memory().second, params, true); }
void CMDLastEffect(const CMDParams& params) { do_last_effect(params); }
void CMD2ndLastEffect(const CMDParams& params) { do_second_last_effect(params); }
