/*
 * Forwards layer-path requests and control-point selection to whatever functions the shared hooks
 * record holds. Each sender reads its entry once into a local, tests it and calls it; a missing
 * entry yields an empty string, a null item or no action.
 */
#include "picture/hooks/SelectionPathHooks.h"
#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(SelectionPathHooks, selection_path_hooks)

std::string layer_path_of(canvas* doc, queue const* element) {
  if (auto f = selection_path_hooks().create_specific_selection_path) return f(doc, element);
  return {};
}

queue* item_of_layer_path(canvas* doc, std::string_view text) {
  if (auto f = selection_path_hooks().interpret_single_selection_path) return f(doc, text);
  return nullptr;
}

void select_all_control_points_in(cruiser* item) {
  if (auto f = selection_path_hooks().select_all_control_points_in) f(item);
}

void deselect_all_control_points_in(cruiser* item) {
  if (auto f = selection_path_hooks().deselect_all_control_points_in) f(item);
}
