#include "platform/backends/ClipboardText.h"

#include "platform/backends/SdlLibrary.h"

namespace platform {

namespace {

std::string& HeldText() {
  static std::string text;
  return text;
}

// A run without SDL (headless) keeps its text here; SDL is not loaded to ask.
bool DesktopClipboard() { return sdlInProcess() && sdl().WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

bool SetClipboardText(const std::string& text) {
  if (!DesktopClipboard()) {
    HeldText() = text;
    return true;
  }
  return sdl().SetClipboardText(text.c_str()) == 0;
}

std::string ClipboardText() {
  if (!DesktopClipboard()) return HeldText();
  char* text = sdl().GetClipboardText();
  std::string out = text ? text : "";
  sdl().free(text);
  return out;
}

}  // namespace platform
