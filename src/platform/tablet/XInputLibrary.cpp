#include "platform/tablet/XInputLibrary.h"

#include <dlfcn.h>

namespace platform {

namespace {

// XInput's library brings Xlib and its extensions library with it: every function is looked up
// through its handle.
constexpr const char* kXInputFile = "libXi.so.6";

XInputLibrary Load(bool& complete) {
  XInputLibrary library;
  complete = false;
  void* handle = dlopen(kXInputFile, RTLD_NOW | RTLD_LOCAL);
  if (!handle) return library;
  // Kept loaded to the end: the display connections opened through it live as long.
  complete = true;
#define JOT_X_FUNCTION(name)                                                     \
  library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, #name)); \
  if (!library.name) complete = false;
#include "platform/tablet/XInputFunctions.def"
#undef JOT_X_FUNCTION
  return library;
}

}  // namespace

const XInputLibrary* loadXInput() {
  static bool complete = false;
  static const XInputLibrary library = Load(complete);
  return complete ? &library : nullptr;
}

}  // namespace platform
