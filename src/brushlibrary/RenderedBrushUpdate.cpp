/*
 * Passes requests on to the installed brush object hooks. Selection and set-up go through only for
 * a computed variant, while the seed calls ignore the variant; a call whose hook is null does
 * nothing, or reads as 0.
 */
#include "brushlibrary/RenderedBrushUpdate.h"

#include "brushlibrary/BrushObjectHooks.h"
#include "brushlibrary/BrushVariables.h"

void rendered_brush_update() {
  const BrushObjectHooks& hooks = brush_object_hooks();
  if (bdef.is_computed_brush() && hooks.select) hooks.select(bdef.dab_type);
}

void set_up_new_brushes() {
  const BrushObjectHooks& hooks = brush_object_hooks();
  if (bdef.is_computed_brush() && hooks.set_up) hooks.set_up();
}

long get_new_brush_seed() {
  const BrushObjectHooks& hooks = brush_object_hooks();
  return hooks.get_seed ? hooks.get_seed() : 0;
}

void set_new_brush_seed(long seed) {
  const BrushObjectHooks& hooks = brush_object_hooks();
  if (hooks.set_seed) hooks.set_seed(seed);
}
