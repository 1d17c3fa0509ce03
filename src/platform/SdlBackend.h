#pragma once
// A backend that shows the screen in an SDL window and takes its input from it.

#include "platform/Backend.h"
#include "platform/SdlEventTranslator.h"
#include "platform/XInputPens.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace platform {

// Empty when SDL's current video `driver` shows a window on a screen, or is
// the one SDL_VIDEODRIVER (`requested`) asked for; else what is wrong, in one line.
std::string videoDriverProblem(const char* driver, const char* requested);

class SdlBackend final : public Backend {
 public:
  // Opens the window; returns nullptr with `error` when SDL cannot.
  static std::unique_ptr<SdlBackend> open(int screenWidth, int screenHeight, std::string& error);
  ~SdlBackend() override;

  const char* name() const override { return "sdl"; }
  // The first display's resolution as SDL reports it.
  bool queryDPI(float* x, float* y) const override;

 protected:
  void pumpNativeEvents() override;
  void idle(std::uint64_t ms) override;
  void showScreen(const Surface& composed) override;
  void showScreenArea(const Surface& composed, const Rect& area) override;
  void showCursor(const CursorPicture& picture) override;

 private:
  SdlBackend(int screenWidth, int screenHeight);
  bool createWindow(std::string& error);
  std::optional<Point> touchToScreen(SDL_TouchID device, float x, float y) const;
  static void windowToScreen(void* backend, double wx, double wy, float* sx, float* sy);
  void redraw();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SdlEventTranslator translator_;
  std::unique_ptr<XInputPens> pens_;
  SDL_Cursor* cursor_ = nullptr;  // the one shown, freed when the next one replaces it  // none without X11
                                  // or a pen: the pen is then the mouse
};

}  // namespace platform
