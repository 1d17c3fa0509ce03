/*
 * Looks up command records by key in a map built once from g_itemData.
 */
#include "app/CommandsShortcuts.h"

#include <map>

#include "app/CommandsTable.h"

const ItemData* CSCKManager::GetItem(const std::string& key) {
  // Unchanged once made, so returned pointers stay valid; of rows sharing a key the first wins.
  static const std::map<std::string, ItemData, std::less<>> records = [] {
    std::map<std::string, ItemData, std::less<>> made;
    for (const UIITEM_DATA& row : g_itemData) made.emplace(row.key, ItemData{row.key, {}});
    return made;
  }();
  const auto found = records.find(key);
  return found == records.end() ? nullptr : &found->second;
}
