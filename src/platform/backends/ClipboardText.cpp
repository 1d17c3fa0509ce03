#include "platform/backends/ClipboardText.h"

#include <SDL.h>

namespace platform {

namespace {

std::string& HeldText() {
  static std::string text;
  return text;
}

bool DesktopClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

bool SetClipboardText(const std::string& text) {
  if (!DesktopClipboard()) {
    HeldText() = text;
    return true;
  }
  return SDL_SetClipboardText(text.c_str()) == 0;
}

std::string ClipboardText() {
  if (!DesktopClipboard()) return HeldText();
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

}  // namespace platform
