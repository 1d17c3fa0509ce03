/*
 * Turns environment variables into a backend name, a screen size and an optional video driver,
 * then opens the backend those options name. The variables are read through a lookup the caller
 * supplies; the overload without one uses the process environment. A bad value gives an empty
 * result and an error text that quotes it, never a fallback to the default. Opening reports
 * failure the same way, with a null pointer and the error text.
 */
#include "platform/backends/BackendFactory.h"

#include "platform/backends/HeadlessBackend.h"
#include "platform/backends/SdlBackend.h"

#include <charconv>
#include <cstdlib>

namespace platform {
namespace {

// A side beyond this makes a screen of gigabytes that takes seconds to compose.
constexpr int kMaxScreenSide = 8192;

// A variable set to an empty string counts as unset.
bool isSet(const char* value) { return value && *value; }

std::optional<int> parseSide(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so the end must be reached: "900px"
  // reads 900 but stops at the p and is refused. A number too large for int comes back in ec.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  if (value < 1 || value > kMaxScreenSide) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::pair<int, int>> parseScreenSize(const std::string& text) {
  // The first x splits the text: "1440x900x2" leaves "900x2" for the height, which parseSide
  // refuses.
  const auto x = text.find_first_of("xX");
  if (x == std::string::npos) return std::nullopt;
  const std::string_view view(text);
  // from_chars takes a leading minus; sizes have none.
  if (view.find('-') != std::string_view::npos || view.find('+') != std::string_view::npos)
    return std::nullopt;
  const auto w = parseSide(view.substr(0, x));
  const auto h = parseSide(view.substr(x + 1));
  if (!w || !h) return std::nullopt;
  return std::pair{*w, *h};
}

std::optional<BackendOptions> backendOptionsFromEnvironment(const EnvironmentLookup& lookup,
                                                            std::string& error) {
  BackendOptions options;
  const bool x11 = isSet(lookup("DISPLAY")), wayland = isSet(lookup("WAYLAND_DISPLAY"));
  // Unequal flags mean exactly one display variable is set; with both or neither the driver stays
  // empty.
  if (!isSet(lookup("SDL_VIDEODRIVER")) && x11 != wayland) options.videoDriver = x11 ? "x11" : "wayland";
  if (const char* name = lookup("JOTTERINE_BACKEND"); isSet(name)) {
    options.name = name;
    options.named = true;
    if (options.name != "headless" && options.name != "sdl") {
      error = "JOTTERINE_BACKEND is \"" + options.name + "\"; it must be \"headless\" or \"sdl\"";
      return std::nullopt;
    }
  } else {
    options.name = x11 || wayland ? "sdl" : "headless";
  }
  if (const char* size = lookup("JOTTERINE_SCREEN"); isSet(size)) {
    const auto parsed = parseScreenSize(size);
    if (!parsed) {
      error = std::string("JOTTERINE_SCREEN is \"") + size + "\"; it must be WIDTHxHEIGHT, e.g. 1440x900, " +
              "each side 1 to " + std::to_string(kMaxScreenSide);
      return std::nullopt;
    }
    // Reached only when both sides parsed; without the variable the defaults of BackendOptions
    // stand.
    options.width = parsed->first;
    options.height = parsed->second;
  }
  return options;
}

std::optional<BackendOptions> backendOptionsFromEnvironment(std::string& error) {
  return backendOptionsFromEnvironment([](const char* name) { return std::getenv(name); }, error);
}

std::unique_ptr<Backend> openBackend(const BackendOptions& options, std::string& error) {
  if (options.name == "headless") return std::make_unique<HeadlessBackend>(options.width, options.height);
  if (options.name == "sdl") {
    auto backend = SdlBackend::open(options.width, options.height, error, options.videoDriver);
    // The hint is appended, so the reason open gave stays in front.
    if (!backend) error += " (JOTTERINE_BACKEND=headless runs without a display)";
    return backend;
  }
  error = "unknown backend \"" + options.name + "\"";
  return nullptr;
}

std::string headlessNotice(const BackendOptions& options) {
  const std::string why = options.named ? "as JOTTERINE_BACKEND asks"
                                        : "as there is no display (DISPLAY and WAYLAND_DISPLAY are not set)";
  return "jotterine: running headless " + why + ", with its screen in memory; Ctrl+C or SIGTERM stops it";
}

}  // namespace platform
