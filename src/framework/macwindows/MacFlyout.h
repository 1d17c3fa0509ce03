#pragma once
// The window-system twin of `Flyout`, and what the element "flyout" makes: the small window
// without a title bar that holds the member buttons, centred on the flyout's place in its
// parent's window, and the press watch that closes it on a press outside.

#include "framework/windows/Flyout.h"
#include "framework/mac/MacEventHandler.h"

namespace Vonti::Tessary::Framework::Mac {

class Flyout : public Framework::Flyout, public EventHandler {
 public:
  explicit Flyout(IFrameworkObject* parent) : Framework::Flyout(parent) {}
  ~Flyout() override;

  void create() override;
  void show() override;
  void hide() override;
  using Framework::Flyout::moveAndSize;
  // Sizes the window to the flyout's size and puts it at its place.
  void moveAndSize(long newX, long newY, long newWidth, long newHeight) override;
  // A press anywhere outside the open flyout's content and its button closes it, also a press a
  // control of another palette takes; the press goes on.
  void watchPress(const platform::UiEvent& event);
  platform::Window* getWindowRef() override { return window; }
  platform::Control* getControlRef() const override { return nullptr; }
  bool requiresEmbedding() const override { return false; }

  // The content rectangle on the screen: at the flyout's left, centred on its height, offset by
  // the parent window's top left.
  platform::Rect windowRect() const;

 private:
  platform::Window* window = nullptr;
  platform::WindowId windowId = 0;
  platform::HandlerRef pressWatch = 0;
};

}  // namespace Vonti::Tessary::Framework::Mac
