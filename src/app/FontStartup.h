#pragma once
// The outline fonts' start-up step: the interface font is made from its file, and listing every
// installed font (fontconfig's configuration read with it) waits for its first use or for idle.

#include <string>

#include "app/base/AppContext.h"

namespace app {

bool startOutlineFonts(AppContext& context, std::string& error);

}  // namespace app
