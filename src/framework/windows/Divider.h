#pragma once
// A separator line between groups of controls. "orientation" is "horizontal" (exactly) for a
// drawn line; anything else gives a vertical divider that only takes up room. "length" sets the
// width of a horizontal divider or the height of a vertical one.

#include <map>
#include <string>

#include "framework/FrameworkObject.h"

namespace Vonti::Tessary::Framework {

class Divider : public Object {
 public:
  enum Orientation : unsigned char { kHorizontal = 0, kVertical = 1 };

  explicit Divider(IFrameworkObject* parent) : Object(parent) {}

  void initializeAttributes(std::map<std::string, std::string>& attributes) override;
  Orientation getOrientation() const { return orientation; }

 protected:
  Orientation orientation = kHorizontal;
};

}  // namespace Vonti::Tessary::Framework
