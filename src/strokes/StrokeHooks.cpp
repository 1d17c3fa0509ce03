/*
 * Provides the hooks record and a null-checked call of one hook.
 */
#include "strokes/StrokeHooks.h"
#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(StrokeHooks, stroke_hooks)

void erase_brush_ghost() {
  if (auto f = stroke_hooks().erase_brush_ghost) f();
}
