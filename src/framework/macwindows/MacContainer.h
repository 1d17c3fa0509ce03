#pragma once
// The window-system sides of the container and the group box. A container has no control: its
// children are made in, and embedded into, whatever its parent offers. A group box owns the
// theme's group box control, placed in its parent's window, and receives drags for the target an
// owner gives it.

#include "framework/windows/Container.h"
#include "framework/macwindows/DragArea.h"
#include "framework/mac/MacObject.h"

namespace platform {
class GroupBoxView;
}

namespace Vonti::Tessary::Framework::Mac {

class Container : public Framework::Container, public IMacObject {
 public:
  using Framework::Container::Container;

  double getIndentPercent() const override { return 0.01; }
  double getSpacingPercent() const override { return 0.005; }
  using Framework::Container::moveAndSize;
  // The children move with it.
  void moveAndSize(long newX, long newY, long newWidth, long newHeight) override;
  platform::Window* getWindowRef() override;
  platform::Control* getControlRef() const override;
  bool requiresEmbedding() const override;
};

class GroupBox : public Framework::GroupBox, public DragDrop::Mac::DragArea {
 public:
  explicit GroupBox(IFrameworkObject* parent) : Framework::GroupBox(parent), DragArea(this) {}
  // The control goes before the drag area and the object.
  ~GroupBox() override;

  using Framework::GroupBox::create;
  void create() override;
  using Framework::GroupBox::moveAndSize;
  void moveAndSize(long newX, long newY, long newWidth, long newHeight) override;
  void show() override;
  void hide() override;
  // Its own position plus the parent's child offset.
  Point getChildOffset() const override;
  platform::Window* getWindowRef() override;
  platform::Control* getControlRef() const override;
  bool requiresEmbedding() const override { return false; }

 private:
  platform::GroupBoxView* control = nullptr;
  platform::Window* controlWindow = nullptr;
};

}  // namespace Vonti::Tessary::Framework::Mac
