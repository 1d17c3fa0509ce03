// What the formatter cases share: the program's own English string tables (for the percent and
// degree texts), the user's decimal point and the six shared formatters put back as they were,
// and the registry ended after each case.
#pragma once

#include <gtest/gtest.h>

#include "framework/BundleResources.h"
#include "framework/DataFormatters.h"
#include "framework/NumberLocale.h"
#include "framework/StringTable.h"
#include "ScopedRestore.h"
#include "TestPaths.h"

class FormatterCase : public ::testing::Test {
 protected:
  FormatterCase() {
    Vonti::Tessary::Framework::SetBundleResourceFolder(SourceDir() + "/resources");
    Vonti::Tessary::Framework::String::Table::finalize();
    Vonti::Tessary::Framework::setUserDecimalPoint(L'.');
    Vonti::Tessary::Framework::registerDefaultFormatterSources();
  }
  ~FormatterCase() override {
    Vonti::Tessary::Framework::setUserDecimalPoint(savedPoint);
    Vonti::Tessary::Framework::SetBundleResourceFolder("");
    Vonti::Tessary::Framework::String::Table::finalize();
    if (auto* registry = Vonti::Tessary::Framework::DataSourceRegistry::existing()) registry->finalize();
  }

  wchar_t savedPoint = Vonti::Tessary::Framework::userDecimalPoint();
  ScopedRestore<Vonti::Tessary::Framework::DefaultFormatters> shared{
      Vonti::Tessary::Framework::defaultFormatters()};
};
