/*
 * Hands out one function-local StrokeHost, constructed at the first call.
 */
#include "strokes/StrokeHost.h"

StrokeHost& stroke_host() {
  static StrokeHost host;
  return host;
}
