#include "platform/backends/SdlRendererChoice.h"

#include "platform/backends/SdlLibrary.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace platform {
namespace {

// Mesa's processor rasterizers, as their GL_RENDERER strings name them.
constexpr std::string_view kSoftwareRasterizers[] = {"llvmpipe", "softpipe", "software rasterizer", "swrast"};

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER
using GetString = const unsigned char* (*)(unsigned);

}  // namespace

bool glRendersInSoftware(const std::string& glRenderer) {
  std::string lower(glRenderer);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::any_of(std::begin(kSoftwareRasterizers), std::end(kSoftwareRasterizers),
                     [&](std::string_view name) { return lower.find(name) != std::string::npos; });
}

std::string glRendererOf(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (!renderer || sdl().GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
  if (std::string_view(info.name).substr(0, 6) != "opengl") return {};
  // The renderer's context is current on this thread once it is made.
  auto getString = reinterpret_cast<GetString>(sdl().GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

SDL_Renderer* preferSoftwareWithoutGpu(SDL_Window* window, SDL_Renderer* renderer) {
  const char* asked = std::getenv("SDL_RENDER_DRIVER");
  if (!renderer || (asked && *asked) || !glRendersInSoftware(glRendererOf(renderer))) return renderer;
  sdl().DestroyRenderer(renderer);
  // The window's pixels go to the display as they are: SDL would otherwise put them through an
  // OpenGL texture again.
  sdl().SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Renderer* software = sdl().CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) return software;
  sdl().ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  return sdl().CreateRenderer(window, -1, 0);
}

}  // namespace platform
