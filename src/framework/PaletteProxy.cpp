/*
 * Leaves the definition of the shared palette hooks to a macro.
 */
#include "framework/PaletteProxy.h"

#include "base/hooks/HooksRegistry.h"

namespace Vonti::Tessary::Framework {

JOT_HOOKS_RECORD(PaletteProxyHooks, palette_proxy_hooks)

}  // namespace Vonti::Tessary::Framework
