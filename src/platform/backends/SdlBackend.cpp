#include "platform/backends/SdlBackend.h"

#include "base/QuitSignal.h"
#include "platform/backends/SdlLibrary.h"
#include "platform/backends/SdlRendererChoice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace platform {
namespace {

// Longest single wait in SDL, so that a quit signal is noticed promptly.
constexpr std::uint64_t kSignalCheckMs = 50;
// Longest single wait while XInput pens are read.
constexpr std::uint64_t kPenCheckMs = 2;
// A resized window's screen is held to this size on each side, as JOTTERINE_SCREEN is.
constexpr int kMaxScreenSide = 8192;
// Displays at least this dense get the screen magnified by a whole factor.
constexpr float kHighDensityDpi = 144.0f;
constexpr float kBaseDpi = 96.0f;
// A display that does not say how often it shows a frame is taken to show 60 a second.
constexpr int kDefaultRefreshHz = 60;

// SDL's video drivers that show nothing on any screen.
constexpr std::string_view kNonDisplayDrivers[] = {"offscreen", "dummy", "evdev"};

}  // namespace

std::string videoDriverProblem(const char* driver, const char* requested) {
  const std::string_view name = driver ? driver : "";
  const bool shows = !name.empty() && std::find(std::begin(kNonDisplayDrivers), std::end(kNonDisplayDrivers),
                                                name) == std::end(kNonDisplayDrivers);
  // SDL_VIDEODRIVER asking for this very driver is the user's choice.
  if (shows || (requested && *requested && name == requested)) return std::string();
  if (name.empty()) return "SDL found no video driver";
  return "no display found: SDL fell back to its \"" + std::string(name) +
         "\" driver, which shows nothing (is DISPLAY or WAYLAND_DISPLAY right?)";
}

SdlBackend::SdlBackend(int screenWidth, int screenHeight)
    : Backend(screenWidth, screenHeight),
      translator_(events(), [this](SDL_TouchID d, float x, float y) { return touchToScreen(d, x, y); }) {}

std::unique_ptr<SdlBackend> SdlBackend::open(int screenWidth, int screenHeight, std::string& error,
                                             const std::string& driver) {
  if (!loadSdl(error)) return nullptr;
  // Our own handlers turn SIGINT and SIGTERM into quit events.
  sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Only the driver of the display named is tried: another (Wayland's, without a session)
  // would add complaints of its own to the one line that says what is wrong.
  if (driver.empty()) sdl().ResetHint(SDL_HINT_VIDEODRIVER);
  else sdl().SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
  if (sdl().Init(SDL_INIT_VIDEO) != 0) {
    // X11's driver fails on a display it cannot reach: the display is named.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const std::string used = driver.empty() && asked ? asked : driver;
    const char* display = std::getenv("DISPLAY");
    error = used == "x11" && display ? "cannot reach the display \"" + std::string(display) + "\""
                                     : std::string("cannot start SDL video");
    error += std::string(": ") + sdl().GetError();
    return nullptr;
  }
  // Without a reachable display SDL quietly runs on a driver that shows nothing.
  if (std::string problem = videoDriverProblem(sdl().GetCurrentVideoDriver(), std::getenv("SDL_VIDEODRIVER"));
      !problem.empty()) {
    sdl().Quit();
    error = std::move(problem);
    return nullptr;
  }
  std::unique_ptr<SdlBackend> backend(new SdlBackend(screenWidth, screenHeight));
  if (!backend->createWindow(error)) return nullptr;
  backend->pens_ = XInputPens::open(backend->window_, &SdlBackend::windowToScreen, backend.get());
  return backend;
}

bool SdlBackend::createWindow(std::string& error) {
  const int w = screen().width();
  const int h = screen().height();
  SDL_Rect usable{0, 0, w, h};
  sdl().GetDisplayUsableBounds(0, &usable);

  // Fit the window on the display, keeping the screen's proportions.
  auto fitted = [&](double scale) {
    scale = std::min({scale, double(usable.w) / w, double(usable.h) / h});
    return SDL_Point{std::max(1, int(w * scale)), std::max(1, int(h * scale))};
  };
  SDL_Point size = fitted(1.0);
  // Hidden until the renderer is made: a renderer may replace the system window it needs, and a
  // window shown before that would come and go again.
  window_ = sdl().CreateWindow("Jotterine", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                               SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!window_) {
    error = std::string("cannot open a window: ") + sdl().GetError();
    return false;
  }
  renderer_ = sdl().CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = sdl().CreateRenderer(window_, -1, 0);
  renderer_ = preferSoftwareWithoutGpu(window_, renderer_);
  if (!renderer_) {
    error = std::string("cannot draw in the window: ") + sdl().GetError();
    return false;
  }
  SDL_RendererInfo info{};
  software_ = sdl().GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // Parts of the screen asked for within a frame wait for the display's next one.
  SDL_DisplayMode mode{};
  const int hz = sdl().GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate
                                                                                          : kDefaultRefreshHz;
  setFrameInterval(std::uint64_t(1000 / hz));

  // Where the system does not scale windows itself (the drawable is as large
  // as the window), magnify a dense display by a whole factor ourselves.
  int drawW = 0, drawH = 0;
  sdl().GetRendererOutputSize(renderer_, &drawW, &drawH);
  float dpi = 0;
  if (drawW == size.x && sdl().GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi >= kHighDensityDpi) {
    size = fitted(std::round(dpi / kBaseDpi));
    sdl().SetWindowSize(window_, size.x, size.y);
    sdl().SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    sdl().GetRendererOutputSize(renderer_, &drawW, &drawH);
  }
  // A window resized later keeps the screen's whole magnification (more than 1 on a dense
  // display); a screen shrunk to fit the display is shown pixel for pixel from then on.
  magnification_ = drawW % w == 0 && drawH % h == 0 ? std::max(1, drawW / w) : 1;
  windowSize_ = size;
  if (!makeTexture(drawW, drawH, error)) return false;
  sdl().ShowWindow(window_);
  return true;
}

bool SdlBackend::makeTexture(int drawW, int drawH, std::string& error) {
  const int w = screen().width(), h = screen().height();
  const bool wholeFactor = drawW % w == 0 && drawH % h == 0;
  sdl().SetHint(SDL_HINT_RENDER_SCALE_QUALITY, wholeFactor ? "nearest" : "linear");
  sdl().RenderSetLogicalSize(renderer_, w, h);  // also maps mouse positions to screen pixels
  if (texture_) sdl().DestroyTexture(texture_);
  texture_ = sdl().CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!texture_) {
    error = std::string("cannot make the screen texture: ") + sdl().GetError();
    return false;
  }
  // The composed screen is opaque: copied as it is, with nothing to blend (a blend would also
  // weigh each pixel's colour by its alpha once more).
  sdl().SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  return true;
}

void SdlBackend::fitScreenToWindow() {
  SDL_Point size{};
  sdl().GetWindowSize(window_, &size.x, &size.y);
  if (size.x == windowSize_.x && size.y == windowSize_.y) return;  // SDL telling the size we made
  windowSize_ = size;
  // The screen takes the window's size, so that what it shows keeps its scale: a larger window
  // shows more, a smaller one less.
  int drawW = 0, drawH = 0;
  sdl().GetRendererOutputSize(renderer_, &drawW, &drawH);
  const int w = std::clamp(drawW / magnification_, 1, kMaxScreenSide);
  const int h = std::clamp(drawH / magnification_, 1, kMaxScreenSide);
  if (!resizeScreen(w, h)) return;
  std::string error;
  if (!makeTexture(drawW, drawH, error)) sdl().Log("%s", error.c_str());
}

SdlBackend::~SdlBackend() {
  pens_.reset();  // its selections name the window
  if (cursor_) sdl().FreeCursor(cursor_);
  if (texture_) sdl().DestroyTexture(texture_);
  if (renderer_) sdl().DestroyRenderer(renderer_);
  if (window_) sdl().DestroyWindow(window_);
  sdl().Quit();
}

void SdlBackend::showCursor(const CursorPicture& picture) {
  SDL_Cursor* cursor = nullptr;
  switch (SystemCursorFor(picture.id)) {
    case SystemCursor::Arrow:
      cursor = sdl().CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
      break;
    case SystemCursor::Wait:
      cursor = sdl().CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
      break;
    case SystemCursor::Crosshair:
      cursor = sdl().CreateSystemCursor(SDL_SYSTEM_CURSOR_CROSSHAIR);
      break;
    case SystemCursor::None:
      break;
  }
  if (!cursor) {
    // SDL copies the pixels, so the surface may point at the picture.
    SDL_Surface* surface = sdl().CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(picture.argb.data()), 16, 16, 32, 16 * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface) {
      cursor = sdl().CreateColorCursor(surface, picture.hotX, picture.hotY);
      sdl().FreeSurface(surface);
    }
  }
  if (!cursor) return;  // the old cursor stays
  sdl().SetCursor(cursor);
  if (cursor_) sdl().FreeCursor(cursor_);
  cursor_ = cursor;
}

std::optional<Point> SdlBackend::touchToScreen(SDL_TouchID device, float x, float y) const {
  if (sdl().GetTouchDeviceType(device) != SDL_TOUCH_DEVICE_DIRECT) return std::nullopt;
  int winW = 0, winH = 0;
  sdl().GetWindowSize(window_, &winW, &winH);
  float lx = 0, ly = 0;
  sdl().RenderWindowToLogical(renderer_, int(x * winW), int(y * winH), &lx, &ly);
  return Point{int(std::floor(lx)), int(std::floor(ly))};
}

void SdlBackend::windowToScreen(void* backend, double wx, double wy, float* sx, float* sy) {
  // The mapping is linear: take it from two whole points and apply it with the fractions.
  SDL_Renderer* renderer = static_cast<SdlBackend*>(backend)->renderer_;
  constexpr int kSpan = 1000;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  sdl().RenderWindowToLogical(renderer, 0, 0, &x0, &y0);
  sdl().RenderWindowToLogical(renderer, kSpan, kSpan, &x1, &y1);
  *sx = static_cast<float>(x0 + wx * (x1 - x0) / kSpan);
  *sy = static_cast<float>(y0 + wy * (y1 - y0) / kSpan);
}

void SdlBackend::pumpNativeEvents() {
  if (pens_) pens_->pump(events());
  SDL_Event event;
  bool needRedraw = false, resized = false;
  while (sdl().PollEvent(&event)) {
    // A pen in proximity is read through XInput; SDL's mouse copy of it would double it.
    if (pens_ && pens_->echoesPen(event)) continue;
    const SdlEventTranslator::Effect effect = translator_.translate(event);
    if (effect == SdlEventTranslator::Effect::Redraw) needRedraw = true;
    if (effect == SdlEventTranslator::Effect::Resize) resized = true;
    // SDL hands over the path of a dropped file (or text) for us to free.
    if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT) sdl().free(event.drop.file);
  }
  translator_.finishBatch();
  if (resized) fitScreenToWindow();  // the program draws it anew on the event that queues
  else if (needRedraw) redraw();
}

void SdlBackend::idle(std::uint64_t ms) {
  sdl().WaitEventTimeout(nullptr, static_cast<int>(std::min(ms, kSignalCheckMs)));
}

void SdlBackend::waitInput(std::uint64_t ms) {
  // A pen's samples come on a connection of their own, which SDL's wait does not watch: while a
  // loop follows the pen, the wait is kept short.
  idle(pens_ ? std::min(ms, kPenCheckMs) : ms);
}

void SdlBackend::showScreen(const Surface& composed) {
  sdl().UpdateTexture(texture_, nullptr, composed.row(0), composed.strideBytes());
  redraw();
}

void SdlBackend::showScreenArea(const Surface& composed, const Rect& area) {
  showScreenAreas(composed, {area});
}

void SdlBackend::showScreenAreas(const Surface& composed, const std::vector<Rect>& areas) {
  std::vector<SDL_Rect> changed;
  for (const Rect& area : areas) {
    const int left = std::max(area.x, 0), top = std::max(area.y, 0);
    const int right = std::min(area.x + area.width, composed.width());
    const int bottom = std::min(area.y + area.height, composed.height());
    if (left >= right || top >= bottom) continue;
    changed.push_back(SDL_Rect{left, top, right - left, bottom - top});
    sdl().UpdateTexture(texture_, &changed.back(), composed.row(top) + left, composed.strideBytes());
  }
  if (changed.empty()) return;
  // An OpenGL frame starts from nothing: all of it is drawn again.
  if (!software_) return redraw();
  // The software renderer draws into the window's own pixels, which keep the last frame: only the
  // changed rectangles are drawn and sent to the display.
  std::vector<SDL_Rect> shown;
  for (const SDL_Rect& r : changed) {
    sdl().RenderCopy(renderer_, texture_, &r, &r);
    shown.push_back(windowPixels(r));
  }
  sdl().RenderFlush(renderer_);
  if (sdl().UpdateWindowSurfaceRects(window_, shown.data(), int(shown.size())) != 0) redraw();
}

SDL_Rect SdlBackend::windowPixels(const SDL_Rect& r) const {
  // The logical size's scale and letterbox; a pixel more on each side for the smoothing of a
  // scale that is not whole.
  SDL_Rect view{};
  float sx = 1, sy = 1;
  sdl().RenderGetViewport(renderer_, &view);
  sdl().RenderGetScale(renderer_, &sx, &sy);
  int outW = 0, outH = 0;
  sdl().GetRendererOutputSize(renderer_, &outW, &outH);
  const int left = std::max(0, int(std::floor((view.x + r.x) * sx)) - 1);
  const int top = std::max(0, int(std::floor((view.y + r.y) * sy)) - 1);
  const int right = std::min(outW, int(std::ceil((view.x + r.x + r.w) * sx)) + 1);
  const int bottom = std::min(outH, int(std::ceil((view.y + r.y + r.h) * sy)) + 1);
  return SDL_Rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

void SdlBackend::redraw() {
  sdl().SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  sdl().RenderClear(renderer_);
  sdl().RenderCopy(renderer_, texture_, nullptr, nullptr);
  sdl().RenderPresent(renderer_);
}

std::uint16_t SdlBackend::modifierState() const {
  return modifiersFromSdl(static_cast<Uint16>(sdl().GetModState()));
}

bool SdlBackend::queryDPI(float* x, float* y) const {
  if (!x || !y) return false;
  float diagonal = 0, horizontal = 0, vertical = 0;
  if (sdl().GetDisplayDPI(0, &diagonal, &horizontal, &vertical) != 0 || horizontal <= 0 || vertical <= 0)
    return false;
  *x = horizontal;
  *y = vertical;
  return true;
}

}  // namespace platform
