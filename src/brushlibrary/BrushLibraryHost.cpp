/*
 * Hands out one shared host record, built on first call.
 */
#include "brushlibrary/BrushLibraryHost.h"

BrushLibraryHost& brush_library_host() {
  static BrushLibraryHost host;
  return host;
}
