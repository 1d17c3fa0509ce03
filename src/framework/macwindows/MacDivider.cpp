/*
 * Draws a horizontal divider with a separator control in the parent's window and keeps that
 * control on the divider's rectangle.
 */
#include "framework/macwindows/MacDivider.h"

#include "platform/events/ViewDispatch.h"

namespace Vonti::Tessary::Framework::Mac {

void Divider::create() {
  if (orientation == kHorizontal) {
    const Point at = getLocationRelativeToObject(getParentPtr());
    if (platform::Separator* made =
            line.make(parentWindow(this),
                      std::make_unique<platform::Separator>(toPlatformRect(Rect(at, Size(width, height))))))
      made->setShown(true);
  }
  Object::create();
}

void Divider::moveAndSize(long newX, long newY, long newWidth, long newHeight) {
  Object::moveAndSize(newX, newY, newWidth, newHeight);
  // The slot is empty for a vertical divider, which then just takes its new rectangle.
  if (!line) return;
  const Point at = getLocationRelativeToObject(getParentPtr());
  // The stored size is used because the base call has already settled it.
  line->setBounds(toPlatformRect(Rect(at, Size(width, height))));
  platform::invalidateControl(*line.get());
}

}  // namespace Vonti::Tessary::Framework::Mac
