/*
 * Reads a divider's orientation and length, settling the orientation first because it decides
 * which dimension the length sets.
 */
#include "framework/windows/Divider.h"

#include <sstream>

namespace Vonti::Tessary::Framework {

void Divider::initializeAttributes(std::map<std::string, std::string>& attributes) {
  Object::initializeAttributes(attributes);
  const auto at = attributes.find("orientation");
  orientation = at != attributes.end() && at->second == "horizontal" ? kHorizontal : kVertical;
  if (const auto it = attributes.find("length"); it != attributes.end() && !it->second.empty()) {
    std::istringstream in(it->second);
    long length = 0;
    // For a horizontal divider "120" sets width to 120; text with no leading number changes
    // neither dimension.
    if (in >> length) (orientation == kHorizontal ? width : height) = length;
  }
}

}  // namespace Vonti::Tessary::Framework
