#pragma once
// What variant switching needs of the program (its stop alerts), and the first brush current at
// start-up: the preferences' library with the category and variant of string list 1004.

#include <string>

#include "app/base/AppContext.h"

namespace app {

// The library on disk and the switch's stop alerts (install_variant_switch_hooks), and the
// activation of a variant that becomes current: its build, the brush cache, the plug-in test
// and the control reset (install_variant_activation).
void install_variant_switch_hooks();
void install_variant_activation();
// The category remembered at the last quit with its current variant; on a first run (or when
// that category is gone) list 1004's. False when neither opens; the program still starts.
bool open_start_brushes();
// The start-up step: the preferences have been read, so their library can open. A missing
// library is shown by its alerts; painting still works with the built-in brush.
bool openStartBrushes(AppContext& context, std::string& error);
// At quit: the current category is remembered for the next start ('MRUB'); the selectors go.
bool saveRememberedCategory();
void finalizeBrushSelectors();

}  // namespace app
