/*
 * Passes the selection commands' requests on to the window code through the shared hook record.
 * Each sender reads its pointer at the call, so a hook installed later counts from the next call.
 */
#include "selection/hooks/SelectionViewHooks.h"

#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(SelectionViewHooks, selection_view_hooks)

void view_set_frisket_hotspot_display(canvas* doc, bool show) {
  if (auto f = selection_view_hooks().set_frisket_hotspot_display) f(doc, show);
}

short view_current_tool() {
  auto f = selection_view_hooks().current_tool;
  return f ? f() : 0;
}

void view_set_tool(short tool) {
  if (auto f = selection_view_hooks().set_tool) f(tool);
}

void view_update_menu_category(short category, bool value) {
  if (auto f = selection_view_hooks().update_menu_category) f(category, value);
}
