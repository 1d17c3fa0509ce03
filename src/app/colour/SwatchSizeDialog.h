// The swatch-size dialog (23): a slider and a field for the swatch width and height, 4 to 64,
// applied at once; Cancel puts back the sizes it opened with.
#pragma once

#include <string>

#include "app/commands/CommandsTypes.h"

namespace platform {
class DialogHost;
}

constexpr short kSwatchSizeMin = 4, kSwatchSizeMax = 64;

// The size a field's text asks for, or -1 when it is no number of 4 to 64.
short swatch_size_from_text(const std::string& text);

void customize_swatch_size(platform::DialogHost& host);
void CMDCustomizeColorSets(const CMDParams& params);
