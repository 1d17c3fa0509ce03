// The string tables Jotterine ships, for one test: the names and texts the workspace takes from
// them are the ones a user sees.
#pragma once

#include "TestPaths.h"
#include "framework/BundleResources.h"
#include "framework/StringTable.h"

class ShippedStrings {
 public:
  ShippedStrings() {
    Vonti::Tessary::Framework::SetBundleResourceFolder(BinaryDir() + "/resources");
    Vonti::Tessary::Framework::String::Table::finalize();
  }
  ~ShippedStrings() {
    Vonti::Tessary::Framework::SetBundleResourceFolder("");
    Vonti::Tessary::Framework::String::Table::finalize();
  }
  ShippedStrings(const ShippedStrings&) = delete;
  ShippedStrings& operator=(const ShippedStrings&) = delete;
};
