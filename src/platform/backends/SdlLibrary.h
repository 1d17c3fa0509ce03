#pragma once
// SDL 2, loaded when the SDL backend is chosen rather than at program start: a headless run
// neither maps it nor the forty-odd libraries it needs (sound, Wayland, X extensions).

#include <SDL.h>

#include <string>

// As SDL_syswm.h declares it, without the X11 headers that header brings.
struct SDL_SysWMinfo;
extern "C" SDL_bool SDL_GetWindowWMInfo(SDL_Window* window, SDL_SysWMinfo* info);

namespace platform {

struct SdlLibrary {
#define JOT_SDL_FUNCTION(name) decltype(&::SDL_##name) name = nullptr;
#include "platform/backends/SdlFunctions.def"
#undef JOT_SDL_FUNCTION
};

// Loads the library once; null, with `error` saying why, when it or one of its functions is
// missing.
const SdlLibrary* loadSdl(std::string& error);
// The library, which a caller that got here without loadSdl loads now; a library that cannot be
// loaded ends the program with the reason, as no SDL call can go on without it.
const SdlLibrary& sdl();
// True when SDL is in the process already (loaded, or linked by the caller); it is not loaded for
// the asking.
bool sdlInProcess();

}  // namespace platform
