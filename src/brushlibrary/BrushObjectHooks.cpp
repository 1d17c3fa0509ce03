#include "brushlibrary/BrushObjectHooks.h"

BrushObjectHooks& brush_object_hooks() {
  static BrushObjectHooks hooks;
  return hooks;
}
