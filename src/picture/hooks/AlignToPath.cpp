#include "picture/hooks/AlignToPath.h"

BrushLibraryHooks& brush_library_hooks() {
  static BrushLibraryHooks hooks;
  return hooks;
}

bool can_align_to_path() {
  auto test = brush_library_hooks().align_to_path_test;
  return test && test();
}
