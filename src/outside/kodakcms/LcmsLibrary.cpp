#include "outside/kodakcms/LcmsLibrary.h"

#include <dlfcn.h>

namespace kodakcms {

namespace {

constexpr const char* kLcmsFile = "liblcms2.so.2";

LcmsLibrary Load(bool& complete) {
  LcmsLibrary library;
  complete = false;
  void* handle = dlopen(kLcmsFile, RTLD_NOW | RTLD_LOCAL);
  if (!handle) return library;
  // Kept loaded to the end: profiles and transforms made through it may live as long.
  complete = true;
#define JOT_LCMS_FUNCTION(name)                                                  \
  library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, #name)); \
  if (!library.name) complete = false;
#include "outside/kodakcms/LcmsFunctions.def"
#undef JOT_LCMS_FUNCTION
  return library;
}

}  // namespace

const LcmsLibrary* loadLcms() {
  static bool complete = false;
  static const LcmsLibrary library = Load(complete);
  return complete ? &library : nullptr;
}

}  // namespace kodakcms
