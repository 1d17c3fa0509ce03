#include "brushlibrary/BrushLibraryHooks.h"

BrushLibraryHooks& brush_library_hooks() {
  static BrushLibraryHooks host;
  return host;
}
