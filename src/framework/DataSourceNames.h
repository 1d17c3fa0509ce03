#pragma once
// The shared names of data sources, as constants (the rows of DataSourceNames.def). Code that
// makes or finds one of these sources uses the constant, never the text.

#include <string>
#include <string_view>

namespace Vonti::Tessary::Framework::DataSourceNames {

#define DATA_SOURCE_NAME(constant, name) inline const std::string constant = name;
#include "framework/DataSourceNames.def"
#undef DATA_SOURCE_NAME

// Every shared name, in the table's order.
inline constexpr std::string_view kAll[] = {
#define DATA_SOURCE_NAME(constant, name) name,
#include "framework/DataSourceNames.def"
#undef DATA_SOURCE_NAME
};

}  // namespace Vonti::Tessary::Framework::DataSourceNames
