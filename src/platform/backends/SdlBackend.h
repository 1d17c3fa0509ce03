#pragma once
// A backend that shows the screen in an SDL window and takes its input from it.

#include "platform/backends/Backend.h"
#include "platform/backends/SdlEventTranslator.h"
#include "platform/tablet/XInputPens.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace platform {

// Empty when SDL's current video `driver` shows a window on a screen, or is
// the one SDL_VIDEODRIVER (`requested`) asked for; else what is wrong, in one line.
std::string videoDriverProblem(const char* driver, const char* requested);

class SdlBackend final : public Backend {
 public:
  // Opens the window, through SDL's video driver `driver` only when one is named; returns nullptr
  // with `error` when SDL cannot.
  static std::unique_ptr<SdlBackend> open(int screenWidth, int screenHeight, std::string& error,
                                          const std::string& driver = {});
  ~SdlBackend() override;

  const char* name() const override { return "sdl"; }
  // The first display's resolution as SDL reports it.
  bool queryDPI(float* x, float* y) const override;
  std::uint16_t modifierState() const override;
  // Whether the screen shows through SDL's software renderer (no GPU at hand, or asked for).
  bool showsInSoftware() const { return software_; }

 protected:
  void pumpNativeEvents() override;
  void idle(std::uint64_t ms) override;
  void waitInput(std::uint64_t ms) override;
  void showScreen(const Surface& composed) override;
  void showScreenArea(const Surface& composed, const Rect& area) override;
  void showScreenAreas(const Surface& composed, const std::vector<Rect>& areas) override;
  void showCursor(const CursorPicture& picture) override;

 private:
  SdlBackend(int screenWidth, int screenHeight);
  bool createWindow(std::string& error);
  // (Re)makes the texture the screen is shown through, for a drawable of this size.
  bool makeTexture(int drawW, int drawH, std::string& error);
  // The window took a new size: the screen is made anew to match it.
  void fitScreenToWindow();
  std::optional<Point> touchToScreen(SDL_TouchID device, float x, float y) const;
  static void windowToScreen(void* backend, double wx, double wy, float* sx, float* sy);
  void redraw();
  // The window's pixels that show screen rectangle `r`.
  SDL_Rect windowPixels(const SDL_Rect& r) const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SdlEventTranslator translator_;
  std::unique_ptr<XInputPens> pens_;  // none without X11 or a pen: the pen is then the mouse
  SDL_Cursor* cursor_ = nullptr;      // the one shown, freed when the next one replaces it
  SDL_Point windowSize_{};            // the window's size as last fitted, in the system's units
  int magnification_ = 1;             // drawable pixels per screen pixel
  bool software_ = false;             // SDL's software renderer, drawing into the window's pixels
};

}  // namespace platform
