#pragma once
// The window-system twin of `Drawer`, and what the element "drawer" makes: a borderless window of
// the floating layer holding the drawer's children, drawn as a light body with rounded right-hand
// corners and a soft shadow. Opening and closing slide: the drawer's look is rendered off screen
// into an image that a temporary window shows moving sideways, sixty frames a second, before the
// drawer window itself comes back. A press outside the open drawer closes it; the drawer hides
// while another program is in front.

#include <map>
#include <string>

#include "framework/windows/Drawer.h"
#include "framework/mac/EventLoopTimer.h"
#include "framework/mac/MacEventHandler.h"
#include "platform/surfaces/Surface.h"

namespace Vonti::Tessary::Framework::Mac {

class Drawer : public Framework::Drawer, public EventHandler {
 public:
  // The slide's frame rate.
  static constexpr float kFramesPerSecond = 60.0f;

  struct AnimationData {
    AnimationData() = default;
    AnimationData(const AnimationData&) = delete;
    AnimationData& operator=(const AnimationData&) = delete;
    ~AnimationData() { removeEventLoopTimer(timer); }

    Drawer* drawer = nullptr;
    float interval = 0.1f;  // seconds between frames
    float progress = 0;     // 0 to 1
    float increment = 0;    // progress added by a frame
    platform::Window* overlayWindow = nullptr;
    platform::Surface image;
    float distance = 0;  // open width - closed width
    bool opening = false;
    EventLoopTimerRef timer;
  };

  explicit Drawer(IFrameworkObject* parent);
  // The children go while the window is there; then the overlay and the window.
  ~Drawer() override;

  void create() override;
  void initializeAttributes(std::map<std::string, std::string>& attributes) override;
  void show() override;
  void hide() override;
  using Framework::Drawer::notify;
  // Also brings a visible drawer to the front on "application-loaded".
  void notify(const std::string& message, std::map<std::string, std::string>& parameters) override;
  void open() override;
  void close() override;

  // The window's place on the screen for the width in effect.
  platform::Rect getContentBounds() const;
  // A new window at the content bounds showing the drawer's look now (returned in `image`); the
  // drawer window is hidden.
  platform::Window* replaceWithOverlay(platform::Surface& image);
  void startAnimation(platform::Window* overlay, platform::Surface image, bool opening);
  static void animationTimer(void* animationData);
  // Closes the drawer through its state source, as losing the activation does.
  void deactivate();

  int windowEventHandler(platform::UiEvent& event) override;
  int applicationEventHandler(platform::UiEvent& event) override;
  // A press anywhere, seen before any window or control: outside the open drawer it closes it.
  void watchPress(const platform::UiEvent& event);
  int drawEventHandler(cairo_t* context) override;
  platform::Window* getWindowRef() override { return window; }
  platform::Control* getControlRef() const override { return nullptr; }
  bool requiresEmbedding() const override { return false; }

  // For the tests.
  bool isAnimating() const { return bool(animation.timer); }
  platform::Window* overlayWindow() const { return animation.overlayWindow; }
  const AnimationData& animationData() const { return animation; }

 private:
  // The window takes the width in effect, at the content bounds.
  void placeWindow(const platform::Rect& bounds);
  void closeOverlay();
  void finishAnimation();
  // The body and its shadow.
  void draw(cairo_t* context) const;

  platform::Window* window = nullptr;
  platform::WindowId windowId = 0;
  platform::WindowId overlayId = 0;
  platform::HandlerRef pressWatch = 0;
  AnimationData animation;
};

}  // namespace Vonti::Tessary::Framework::Mac
