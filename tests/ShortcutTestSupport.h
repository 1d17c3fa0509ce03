// The shortcut-key manager filled from the description files that ship, read from the checkout,
// for the life of a test; a fresh, empty manager afterwards.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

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
