#include "strokes/StrokeHooks.h"

StrokeHooks& stroke_hooks() {
  static StrokeHooks host;
  return host;
}
