#pragma once
// The colour mixer's pointer, event and tick hooks, joined to the platform.

namespace app {

struct AppContext;

void installColorMixHooks(AppContext& context);

}  // namespace app
