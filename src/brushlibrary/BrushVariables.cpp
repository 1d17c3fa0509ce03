#include "brushlibrary/BrushVariables.h"

#include "brushlibrary/BrushLibraryHooks.h"

BrushLibraryState brush_library_state;

bool pdef_modified() {
  finish_waiting_build();
  return bdef != built_bdef;
}

bool pdef_differs() {
  return bdef != (brush_library_state.build_waiting ? brush_library_state.waiting_bdef : built_bdef);
}

void finish_waiting_build() {
  if (!brush_library_state.build_waiting) return;
  if (auto build = brush_library_hooks().finish_waiting_build) build();
  // No host to build it: nothing waits any more, and the comparison asks for a build.
  brush_library_state.build_waiting = false;
}
