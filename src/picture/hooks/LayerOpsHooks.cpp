/*
 * Backs the layer operations' hook record and three painting preferences that are read through
 * pointers at each call.
 */
#include "picture/hooks/LayerOpsHooks.h"
#include "base/hooks/HooksRegistry.h"

namespace {
// Zero bytes make each preference read false until its pointer is replaced.
uint8_t own_pick_up = 0;
uint8_t own_auto_select = 0;
uint8_t own_preserve = 0;
}  // namespace

PaintingPreferences& painting_preferences() {
  static PaintingPreferences prefs{&own_pick_up, &own_auto_select, &own_preserve};
  return prefs;
}

// These readers dereference unconditionally, so a replaced pointer must be non-null and outlive
// them.
bool pref_pick_up_underlying_color() { return *painting_preferences().pick_up_underlying_color != 0; }
bool pref_auto_select_layer() { return *painting_preferences().auto_select_layer != 0; }
bool pref_preserve_transparency() { return *painting_preferences().preserve_transparency != 0; }

JOT_HOOKS_RECORD(LayerOpsHooks, layer_ops_hooks)
