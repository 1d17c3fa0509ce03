#pragma once
// The window-system side of a custom window, and what the element "custom" makes: a frameless
// window of the floating layer, as large as the type's maximum size, clear outside the palette.
// Its content view draws through the type; its pointer events become the portable window's
// mouse operations, drags measured from the screen positions so that a window moving under the
// pointer does not feed back into them.

#include "framework/windows/CustomWindow.h"
#include "framework/mac/MacCustomType.h"
#include "framework/mac/MacEventHandler.h"

namespace platform {
class Backend;
}

namespace Vonti::Tessary::Framework::Mac {

// The pointer events the window takes, and the one its application handler takes.
extern const EventTypeList Mac_CustomWindowEvents;
extern const EventTypeList Mac_CustomWindowApplicationEvents;

class CustomWindow : public Framework::CustomWindow, public EventHandler {
 public:
  // The cursor over the parts that resize.
  static constexpr int kResizeCursor = 216;

  explicit CustomWindow(IFrameworkObject* parent);
  // The children go while the window is there; then the window.
  ~CustomWindow() override;

  void create() override;
  void move(long newX, long newY) override;
  using Framework::CustomWindow::notify;
  // Also answers "point-inside" for a point on the visible window.
  void notify(const std::string& message, std::map<std::string, std::string>& parameters) override;
  long getDefaultNormalWidth() const override { return 333; }
  long getDefaultNormalHeight() const override { return 333; }
  ICustomType* customType() const override;
  // The type as one that draws; null when there is none.
  Mac::CustomType* macType() const;
  void setCursor(WindowPart part) override;
  void updateDockPosition() override;
  void draw() override;
  void redrawAlpha() override;
  void showWindow() override;
  void hideWindow() override;

  int windowEventHandler(platform::UiEvent& event) override;
  int applicationEventHandler(platform::UiEvent& event) override;
  int drawEventHandler(cairo_t* context) override;
  platform::Window* getWindowRef() override { return window; }
  platform::Control* getControlRef() const override { return getContentView(); }
  bool requiresEmbedding() const override { return false; }

 private:
  // Frameless, at the window's opacity.
  void applyLook();

  platform::Window* window = nullptr;
  platform::Backend* windowBackend = nullptr;
  float lastMouseX = 0;
  float lastMouseY = 0;
};

}  // namespace Vonti::Tessary::Framework::Mac
