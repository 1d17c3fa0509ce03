/*
 * Loads SDL at run time and hands out a table of its functions. The first loadSdl or sdl call
 * opens the library and looks up the listed names; later calls share that one result, failure
 * included. loadSdl reports a failure to its caller, while sdl prints it and aborts.
 */
#include "platform/backends/SdlLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

constexpr const char* kSdlFile = "libSDL2-2.0.so.0";

struct Loaded {
  SdlLibrary library;
  std::string error;  // empty when the library is complete
};

Loaded Load() {
  Loaded loaded;
  void* handle = dlopen(kSdlFile, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    loaded.error = std::string("cannot load ") + kSdlFile + ": " + (why ? why : "not found");
    return loaded;
  }
  // Kept loaded to the end: SDL's own threads and exit handlers run from it.
#define JOT_SDL_FUNCTION(name)                                                                        \
  loaded.library.name = reinterpret_cast<decltype(loaded.library.name)>(dlsym(handle, "SDL_" #name)); \
  if (!loaded.library.name && loaded.error.empty())                                                   \
    loaded.error = std::string(kSdlFile) + " has no SDL_" #name;
#include "platform/backends/SdlFunctions.def"
#undef JOT_SDL_FUNCTION
  // With several functions missing, the error names the first; a single one is enough for loadSdl
  // to refuse the whole table.
  return loaded;
}

const Loaded& Library() {
  static const Loaded loaded = Load();
  return loaded;
}

}  // namespace

const SdlLibrary* loadSdl(std::string& error) {
  const Loaded& loaded = Library();
  if (!loaded.error.empty()) {
    error = loaded.error;
    return nullptr;
  }
  return &loaded.library;
}

const SdlLibrary& sdl() {
  std::string error;
  if (const SdlLibrary* library = loadSdl(error)) return *library;
  std::fprintf(stderr, "jotterine: %s\n", error.c_str());
  std::abort();
}

bool sdlInProcess() {
  // NOLOAD gives a handle only when the library is already in the process, so asking never loads
  // it.
  void* handle = dlopen(kSdlFile, RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return false;
  dlclose(handle);  // NOLOAD took a reference of its own
  return true;
}

}  // namespace platform
