#pragma once
// Choosing and opening a backend from the environment:
//   JOTTERINE_BACKEND  "headless" or "sdl"; when unset, sdl if DISPLAY or
//                      WAYLAND_DISPLAY is set, else headless
//   JOTTERINE_SCREEN   the screen size as WxH (default 1440x900), sides 1 to 8192

#include "platform/backends/Backend.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

struct BackendOptions {
  std::string name = "headless";
  int width = 1440;
  int height = 900;
  bool named = false;  // JOTTERINE_BACKEND chose the backend, not the display variables
  // The SDL video driver of the one display variable set ("x11" for DISPLAY, "wayland" for
  // WAYLAND_DISPLAY), so that SDL tries no other; empty when SDL_VIDEODRIVER chooses or both are set.
  std::string videoDriver;
};

// Reads an environment variable; nullptr when unset.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// The options the environment asks for, or empty with `error` saying what is wrong.
std::optional<BackendOptions> backendOptionsFromEnvironment(const EnvironmentLookup& lookup,
                                                            std::string& error);
std::optional<BackendOptions> backendOptionsFromEnvironment(std::string& error);  // the process environment

// Parses "WxH"; empty for anything else or a side outside 1 .. 8192.
std::optional<std::pair<int, int>> parseScreenSize(const std::string& text);

std::unique_ptr<Backend> openBackend(const BackendOptions& options, std::string& error);

// The line a headless run starts with: why it has no window, and how to stop it.
std::string headlessNotice(const BackendOptions& options);

}  // namespace platform
