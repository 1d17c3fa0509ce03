#pragma once
// The effects' row of the subsystem table: their dialogs, preview pane, sliders and the parts of
// the shell they touch, installed into effects_hooks().

#include <string>

#include "app/base/AppContext.h"

namespace app {

bool connectEffects(AppContext& context, std::string& error);
// What connectEffects installs, for tests that run effect dialogs without the whole start-up.
void installEffectsHooks();
// The pointer over an effect dialog reaches its preview pane (part of the picture model's step,
// which fills the dispatcher's record).
void install_preview_pane_hooks();

}  // namespace app
