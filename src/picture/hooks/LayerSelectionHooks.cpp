/*
 * Routes layer commands to the selection engine through a table looked up at each call, so hooks
 * installed later take effect without touching callers.
 */
#include "picture/hooks/LayerSelectionHooks.h"
#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(LayerSelectionHooks, layer_selection_hooks)

bool selection_is_floating(canvas* doc) {
  auto const& h = layer_selection_hooks();
  return h.is_floating && h.is_floating(doc);
}

bool selection_exists(canvas* doc) {
  auto const& h = layer_selection_hooks();
  // The hook takes a place to write the rectangle flag; it is dropped here because only existence
  // is asked.
  bool is_rect = false;
  return h.is_selection && h.is_selection(doc, &is_rect);
}

void selection_deselect_floater(canvas* doc, bool record) {
  if (auto f = layer_selection_hooks().deselect_floater) f(doc, record);
}

void selection_select_floater(canvas* doc, cruiser* item, bool add, bool record, bool refresh) {
  if (auto f = layer_selection_hooks().select_floater) f(doc, item, add, record, refresh);
}
