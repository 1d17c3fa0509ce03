#pragma once
// The window-system twin of `Palette`, and what the element "palette" makes: the floating window
// the palette's controls live in, hidden until its source selects it.

#include "framework/windows/Palette.h"
#include "framework/mac/MacEventHandler.h"

namespace Vonti::Tessary::Framework::Mac {

// The main screen's rectangle: the screen below the menu bar.
platform::Rect mainScreenRect();

class Palette : public Framework::Palette, public EventHandler {
 public:
  explicit Palette(IFrameworkObject* parent) : Framework::Palette(parent) {}
  ~Palette() override;

  void create() override;
  void show() override;
  void hide() override;
  void onParentSizeChanged() override;
  long getDefaultNormalWidth() const override { return 48; }
  long getDefaultNormalHeight() const override { return 44; }

  platform::Window* getWindowRef() override { return window; }
  platform::Control* getControlRef() const override { return nullptr; }
  bool requiresEmbedding() const override { return false; }
  // Presses in the palette go on to the application's handlers (the chain's next step).
  int windowEventHandler(platform::UiEvent& event) override;

  // Where the content's top left goes on the screen: the object's place, offset by the main
  // screen's corner when the palette is anchored or a child.
  platform::Point screenPosition() const;
  bool placedAgainstScreen() const { return getAnchorStyle() != 0 || child; }
  // A click in the close box of a free palette.
  void closeFromBox();

 private:
  platform::Window* window = nullptr;
  platform::WindowId windowId = 0;
};

}  // namespace Vonti::Tessary::Framework::Mac
