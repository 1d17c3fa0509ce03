#pragma once
// The window-system side of a dialog: a movable-modal window in the modal layer, the standard
// OK and Cancel commands (Return and Enter press the default button, Escape and Command-period
// the Cancel button) and the platform's nested modal loop (platform/windows/ModalWindow.h), under which
// unattended runs take their answers from the dialog host's script.

#include "framework/windows/Dialog.h"
#include "framework/mac/MacEventHandler.h"

namespace platform {
class Backend;
}

namespace Vonti::Tessary::Framework::Mac {

class Dialog : public Framework::Dialog, public EventHandler {
 public:
  explicit Dialog(IFrameworkObject* parent) : Framework::Dialog(parent) {}
  // Closes the window.
  ~Dialog() override;

  void create() override;
  void show() override;
  void hide() override;
  using Framework::Dialog::moveAndSize;
  void moveAndSize(long newX, long newY, long newWidth, long newHeight) override;
  // The content less the border padding, and less the button row.
  Rect getClientRect() const override;
  void onParentSizeChanged() override;
  Framework::Button* performDoModal() override;
  FlowDirection getButtonDirection() override { return kFlowRightToLeft; }
  platform::Window* getWindowRef() override { return window; }
  platform::Control* getControlRef() const override { return nullptr; }
  bool requiresEmbedding() const override { return false; }
  // A press in the dialog goes to the application's handlers too, then on as usual.
  int windowEventHandler(platform::UiEvent& event) override;
  // The OK ('ok  ') and Cancel ('not!') commands: the button is clicked and the run ends.
  bool processCommand(std::uint32_t command);

 private:
  platform::Backend* backend() const;

  platform::Window* window = nullptr;
  bool running = false;
};

}  // namespace Vonti::Tessary::Framework::Mac
