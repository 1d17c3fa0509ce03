/*
 * Starts FreeType on the first call and keeps the result, even a failure.
 */
#include "kvcore/fonts/FreeTypeLibrary.h"

FT_Library KVFreeTypeLibrary() {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    return FT_Init_FreeType(&made) == 0 ? made : nullptr;
  }();
  return library;
}
