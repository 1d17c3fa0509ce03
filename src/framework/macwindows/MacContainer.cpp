/*
 * Ties containers and group boxes to the window system through their parents. Calls for a window
 * climb from parent to parent until an object answers with its own, so a group box can make its
 * control in create() only when such a window exists above it. Moves run the opposite way: the
 * object takes its new rectangle first, then its children are placed again, and a group box
 * finally moves its control.
 */
#include "framework/macwindows/MacContainer.h"

#include <memory>

#include "kvcore/strings/KVString.h"
#include "platform/windows/Frame.h"
#include "platform/controls/GroupBoxView.h"
#include "platform/events/ViewDispatch.h"
#include "platform/windows/Window.h"

namespace Vonti::Tessary::Framework::Mac {

namespace {

platform::Rect PlatformRect(const Point& at, long width, long height) {
  // A size that is not set yet becomes 0, so the marker value never reaches the control as a real
  // width or height.
  return {int(at.x), int(at.y), int(width == kNotSet ? 0 : width), int(height == kNotSet ? 0 : height)};
}

}  // namespace

platform::Window* Container::getWindowRef() {
  IMacObject* parentSide = getParent<IMacObject>();
  return parentSide ? parentSide->getWindowRef() : nullptr;
}

platform::Control* Container::getControlRef() const {
  IMacObject* parentSide = getParent<IMacObject>();
  return parentSide ? parentSide->getControlRef() : nullptr;
}

bool Container::requiresEmbedding() const {
  IMacObject* parentSide = getParent<IMacObject>();
  return parentSide && parentSide->requiresEmbedding();
}

GroupBox::~GroupBox() {
  // The control is removed only while the parent still offers the window it was added to;
  // otherwise the pointer is merely dropped.
  if (control && controlWindow && controlWindow == getWindowRef()) controlWindow->removeControl(control);
  control = nullptr;
}

platform::Window* GroupBox::getWindowRef() {
  IMacObject* parentSide = getParent<IMacObject>();
  return parentSide ? parentSide->getWindowRef() : nullptr;
}

platform::Control* GroupBox::getControlRef() const { return control; }

void GroupBox::create() {
  if (platform::Window* window = getWindowRef()) {
    const Point at = getLocationRelativeToObject(getParentPtr());
    auto made =
        std::make_unique<platform::GroupBoxView>(PlatformRect(at, width, height), w_to_utf8(caption), false);
    // The window takes ownership through the unique pointer, and the group box keeps a plain
    // pointer for later moves and for the removal in the destructor.
    control = static_cast<platform::GroupBoxView*>(&window->addControl(std::move(made)));
    controlWindow = window;
    control->setShown(getVisibility());
    control->setRefCon(this);
  }
  Object::create();
}

namespace {

// Embedded children move with the object that holds them (which may itself have moved with its
// parent, so they are placed again whatever changed).
void MoveChildren(std::list<IFrameworkObject*>& children) {
  for (IFrameworkObject* child : children)
    if (auto* object = dynamic_cast<Object*>(child)) object->updateBounds();
}

}  // namespace

void Container::moveAndSize(long newX, long newY, long newWidth, long newHeight) {
  Framework::Container::moveAndSize(newX, newY, newWidth, newHeight);
  MoveChildren(children);
}

void GroupBox::moveAndSize(long newX, long newY, long newWidth, long newHeight) {
  Object::moveAndSize(newX, newY, newWidth, newHeight);
  // The children are placed even when the box has no control, so this comes before the test.
  MoveChildren(children);
  if (!control) return;
  platform::Rect bounds = control->bounds();
  const Point at = getLocationRelativeToObject(getParentPtr());
  bounds.x = int(at.x);
  bounds.y = int(at.y);
  // A move without a full size keeps the control's present size. Otherwise the stored width and
  // height are used, as the base class left them.
  if (newWidth != kNotSet && newHeight != kNotSet) {
    bounds.width = int(width);
    bounds.height = int(height);
  }
  control->setBounds(bounds);
  platform::invalidateControl(*control);
}

void GroupBox::show() {
  Object::show();
  if (control) control->setShown(true);
}

void GroupBox::hide() {
  Object::hide();
  if (control) control->setShown(false);
}

// Offsets add up through the owners: a box at (10, 20) in an owner whose offset is (5, 30) gives
// its children (15, 50).
Point GroupBox::getChildOffset() const {
  Point offset(x, y);
  if (IFrameworkObject* owner = getParentPtr()) {
    const Point outer = owner->getChildOffset();
    offset.x += outer.x;
    offset.y += outer.y;
  }
  return offset;
}

}  // namespace Vonti::Tessary::Framework::Mac
