/*
 * Gives a container its size once its children exist, then announces that it has loaded. The
 * message goes out after the size is set and before the common postCreate, so receivers find the
 * final size.
 */
#include "framework/windows/Group.h"

#include <algorithm>

#include "framework/Messages.h"

namespace Vonti::Tessary::Framework {

void Group::initializeAttributes(std::map<std::string, std::string>& attributes) {
  Object::initializeAttributes(attributes);
  const auto it = attributes.find("border");
  border = it != attributes.end() && it->second == "true";
}

void Group::postCreate() {
  // Both must be given; when one is missing, the computed size replaces the other too.
  if (width != kNotSet && height != kNotSet) {
    notify(Messages::kGroup_FinishedLoading);
    Object::postCreate();
    return;
  }
  long largestWidth = 0, largestHeight = 0, sumWidth = 0, sumHeight = 0;
  for (IFrameworkObject* child : children) {
    if (!child->isFlowable()) continue;
    const Rect r = child->getObjectRect();
    largestWidth = std::max(largestWidth, r.width);
    largestHeight = std::max(largestHeight, r.height);
    sumWidth += r.width;
    sumHeight += r.height;
  }
  // An empty group would give -1 without the lower limit of 0. Three flowable children 20 wide in
  // a row with a spacing of 4 give 60 + 2 * 4 = 68.
  const long gaps = std::max(0L, static_cast<long>(children.size()) - 1);
  long w = 0, h = 0;
  switch (getFlowDirection()) {
    case kFlowTopToBottom:
      w = largestWidth + getInitialOffsetX();
      h = sumHeight + getInitialOffsetY() + gaps * getControlSpacingY();
      break;
    case kFlowLeftToRight:
    case kFlowRightToLeft:
      w = sumWidth + getInitialOffsetX() + gaps * getControlSpacingX();
      h = largestHeight + getInitialOffsetY();
      break;
    // Without a flow direction handled above the group gets a size of 0 by 0.
    default:
      break;
  }
  moveAndSize(x, y, w, h);
  notify(Messages::kGroup_FinishedLoading);
  Object::postCreate();
}

void Group::onParentSizeChanged() {
  Object::onParentSizeChanged();
  notify(Messages::kGroup_FinishedLoading);
}

}  // namespace Vonti::Tessary::Framework
