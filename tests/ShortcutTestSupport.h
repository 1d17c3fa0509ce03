// The shortcut-key manager filled from the description files that ship, read from the checkout,
// for the life of a test; a fresh, empty manager afterwards.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "app/core/CommandsShortcuts.h"

inline std::string ShippedDescription(const std::string& name) {
  std::ifstream in(SourceDir() + "/resources/locale/en/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ScopedShippedShortcuts {
 public:
  ScopedShippedShortcuts() {
    CSCKManager::ResetInstance();
    for (const char* name : {"ItemData.xml", "CommandBars.xml", "ShortcutKeyTable.xml"})
      EXPECT_TRUE(CSCKManager::ReadSCKTables(ShippedDescription(name), name)) << CSCKManager::LastProblem();
  }
  ~ScopedShippedShortcuts() { CSCKManager::ResetInstance(); }
  ScopedShippedShortcuts(const ScopedShippedShortcuts&) = delete;
  ScopedShippedShortcuts& operator=(const ScopedShippedShortcuts&) = delete;
};

// What the manager holds after a read, in words: the bars, their items' records and keys.
inline std::vector<std::string> ManagerSnapshot() {
  std::vector<std::string> lines;
  for (const BarData* bar : CSCKManager::GetBarList()) {
    lines.push_back("bar " + bar->guid);
    for (const std::string& key : bar->items) {
      const ItemData* item = CSCKManager::GetItem(key);
      lines.push_back("  " + key + (item ? " flyout=" + item->flyoutBarRef : " no item") +
                      " key=" + std::to_string(CSCKManager::GetSCKey(key)) +
                      (bar->notCustomizable.count(key) ? " fixed" : "") +
                      (bar->readOnly.count(key) ? " readonly" : "") +
                      (bar->indented.count(key) ? " indent" : ""));
    }
  }
  lines.push_back("table " + CSCKManager::CurrentTableName());
  return lines;
}
