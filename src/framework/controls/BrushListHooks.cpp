/*
 * Supplies the shared brush_list_hooks() record through the hooks registry's macro.
 */
#include "framework/controls/BrushListHooks.h"

#include "base/hooks/HooksRegistry.h"

namespace Vonti::Tessary::Framework {

JOT_HOOKS_RECORD(BrushListHooks, brush_list_hooks)

}  // namespace Vonti::Tessary::Framework
