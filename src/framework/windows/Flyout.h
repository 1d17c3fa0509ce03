#pragma once
// A toolbox group of alternative buttons that opens on a click-and-hold. One button stands for
// the group in the toolbox: the flyout makes it in its own parent, marks it with the flyout
// overlay and gives it the look of the chosen member. Holding the mouse on it opens a small
// window with the members (the flyout's children); a choice sets the bound source, the flyout
// copies that member's look onto its button and closes. A second hold, or a press outside, closes
// it too.

#include <map>
#include <string>

#include "framework/Events.h"
#include "framework/FrameworkObject.h"

namespace Vonti::Tessary::Framework {

class Button;

// The overlay that marks the button of a flyout, in the interface's images.
inline constexpr wchar_t kFlyoutOverlayImage[] = L"toolbox/toolbox-flyout-overlay.png";

class Flyout : public Object, public EventResponder {
 public:
  explicit Flyout(IFrameworkObject* parent) : Object(parent) {}

  // The flyout's button in the parent, a legacy proxy when there is an update category, then the
  // common part. The flyout starts closed.
  void create() override;
  // The default member's look on the button, the size from the members when not given, the
  // members laid out; the flyout is not shown.
  void postCreate() override;
  // "flyout-width", "flyout-height", "hold-time", "default"; members flow left to right unless
  // "flow" says otherwise.
  void initializeAttributes(std::map<std::string, std::string>& attributes) override;
  bool isFlowable() const override { return false; }
  // A command number or text: the first member with it lends the button its look; the flyout
  // closes either way.
  void onSourceChanged(const IDataSource* source) override;
  long getInitialOffsetX() const override { return 3; }
  long getInitialOffsetY() const override { return 3; }
  long getControlSpacingX() const override { return 3; }
  long getControlSpacingY() const override { return 3; }
  long getDefaultNormalWidth() const override { return 48; }
  long getDefaultNormalHeight() const override { return 40; }
  // Opens a closed flyout, closes an open one.
  void onClickAndHold(const Object* sender) override;

  Button* getFlyoutButton() const { return flyoutButton; }
  long getFlyoutWidth() const { return flyoutWidth; }
  long getFlyoutHeight() const { return flyoutHeight; }
  long getHoldTime() const { return holdTime; }
  short getDefaultMember() const { return defaultMember; }

 protected:
  Button* flyoutButton = nullptr;
  long flyoutWidth = 0;
  long flyoutHeight = 0;
  long holdTime = 500;
  short defaultMember = 0;
};

}  // namespace Vonti::Tessary::Framework
