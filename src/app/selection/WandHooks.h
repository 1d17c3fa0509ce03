#pragma once
// The magic wand at start-up: its colour tables and cubes, the property bar's sliders and the
// legacy operations that set its options; its cubes go at quit.

#include <string>

#include "app/base/AppContext.h"

namespace app {

bool startMagicWand(AppContext& context, std::string& error);
void stopMagicWand();

}  // namespace app
