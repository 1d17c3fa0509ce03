#pragma once
// The window types that come with the framework: "TemporalPalette" and "StandardPalette".

#include <map>
#include <string>

#include "framework/controls/CustomType.h"

namespace Vonti::Tessary::Framework::Mac {

void addBuiltInWindowTypes(std::map<std::string, ITypeCreator*>& registry);

}  // namespace Vonti::Tessary::Framework::Mac
