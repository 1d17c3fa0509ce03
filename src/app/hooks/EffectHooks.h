#pragma once
// The effects' row of the subsystem table: the parts of the shell the effect operations touch,
// installed into effects_hooks().

#include <string>

#include "app/base/AppContext.h"

namespace app {

bool connectEffects(AppContext& context, std::string& error);
// What connectEffects installs, for tests that run effects without the whole start-up.
void installEffectsHooks();
// The pointer over an effect dialog reaches its preview pane (part of the picture model's step,
// which fills the dispatcher's record).
void install_preview_pane_hooks();

}  // namespace app
