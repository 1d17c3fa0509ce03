/*
 * Places an optional box in the parent's window and keeps it and the group's children in step with
 * the group's rectangle. The group has no window of its own: getWindowRef asks the parent. Without
 * a border there is no box, and only the children are moved.
 */
#include "framework/macwindows/MacGroup.h"

#include <memory>

#include "platform/controls/GroupBoxView.h"
#include "platform/events/ViewDispatch.h"
#include "platform/windows/Window.h"

namespace Vonti::Tessary::Framework::Mac {

Group::~Group() {
  // The window owns the box, so it is removed through the window, and only while the parent still
  // answers with the one it was added to. Otherwise the pointer is just dropped.
  if (box && boxWindow && boxWindow == getWindowRef()) boxWindow->removeControl(box);
  box = nullptr;
}

platform::Window* Group::getWindowRef() {
  IMacObject* parentSide = getParent<IMacObject>();
  return parentSide ? parentSide->getWindowRef() : nullptr;
}

platform::Control* Group::getControlRef() const { return box; }

void Group::create() {
  if (border) {
    if (platform::Window* window = getWindowRef()) {
      const Point at = getLocationRelativeToObject(getParentPtr());
      // An extent that was not given becomes 0 until moveAndSize supplies both.
      const platform::Rect bounds{int(at.x), int(at.y), int(width == kNotSet ? 0 : width),
                                  int(height == kNotSet ? 0 : height)};
      box = static_cast<platform::GroupBoxView*>(
          &window->addControl(std::make_unique<platform::GroupBoxView>(bounds, std::string(), true)));
      boxWindow = window;
    }
  }
  Object::create();
}

void Group::moveAndSize(long newX, long newY, long newWidth, long newHeight) {
  Object::moveAndSize(newX, newY, newWidth, newHeight);
  // The children are embedded: they move with the group (which may itself have moved with its
  // parent).
  for (IFrameworkObject* child : children)
    if (auto* object = dynamic_cast<Object*>(child)) object->updateBounds();
  if (!box) return;
  platform::Rect bounds = box->bounds();
  const Point at = getLocationRelativeToObject(getParentPtr());
  bounds.x = int(at.x);
  bounds.y = int(at.y);
  // A pure move passes -1 or kNotSet for an extent; if either is missing, the box keeps both its
  // old ones.
  const bool sized = newWidth != -1 && newHeight != -1 && newWidth != kNotSet && newHeight != kNotSet;
  if (sized) {
    bounds.width = int(width);
    bounds.height = int(height);
  }
  box->setBounds(bounds);
  platform::invalidateControl(*box);
}

Point Group::getChildOffset() const {
  Point offset(x, y);
  if (IFrameworkObject* owner = getParentPtr()) {
    // Adds up the whole chain of parents: a group at (10, 20) whose parent gives (5, 5) yields
    // (15, 25).
    const Point outer = owner->getChildOffset();
    offset.x += outer.x;
    offset.y += outer.y;
  }
  return offset;
}

void Group::onParentSizeChanged() {
  Framework::Group::onParentSizeChanged();
  moveAndSize(x, y, width, height);
  for (IFrameworkObject* child : children) child->onParentSizeChanged();
}

}  // namespace Vonti::Tessary::Framework::Mac
