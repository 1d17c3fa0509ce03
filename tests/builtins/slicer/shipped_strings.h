// The program's shipped strings for the slicer's names and page, read from the build tree's
// resources while a case runs.
#pragma once

#include "TestPaths.h"
#include "framework/BundleResources.h"
#include "framework/StringTable.h"

struct ShippedStrings {
  ShippedStrings() {
    Vonti::Tessary::Framework::SetBundleResourceFolder(BinaryDir() + "/resources");
    Vonti::Tessary::Framework::String::Table::finalize();
  }
  ~ShippedStrings() {
    Vonti::Tessary::Framework::SetBundleResourceFolder("");
    Vonti::Tessary::Framework::String::Table::finalize();
  }
  ShippedStrings(ShippedStrings const&) = delete;
  ShippedStrings& operator=(ShippedStrings const&) = delete;
};
