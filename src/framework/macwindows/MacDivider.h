#pragma once
// The window-system twin of `Divider`, and what the element "divider" makes: a separator control
// for a horizontal divider, nothing for a vertical one.

#include "framework/windows/Divider.h"
#include "framework/mac/MacControls.h"

namespace Vonti::Tessary::Framework::Mac {

class Divider : public Framework::Divider {
 public:
  explicit Divider(IFrameworkObject* parent) : Framework::Divider(parent) {}

  void create() override;
  using Framework::Divider::moveAndSize;
  // The line follows the divider (placed by a move or by the layout).
  void moveAndSize(long newX, long newY, long newWidth, long newHeight) override;
  long getDefaultNormalWidth() const override { return orientation == kVertical ? 4 : 27; }
  long getDefaultNormalHeight() const override { return orientation == kVertical ? 42 : 11; }

  platform::Separator* getSeparator() const { return line.get(); }

 private:
  ControlSlot<platform::Separator> line;
};

}  // namespace Vonti::Tessary::Framework::Mac
