#pragma once
// A group ("group"): an invisible container that lays its children out in a row or a column,
// sizes itself to its flowable children when the description gives it no size, can draw a box
// around them ("border" "true") and tells its descendants "group-loaded" when it has been built,
// and again whenever its parent's size changes. Its children are placed relative to it.

#include <map>
#include <string>

#include "framework/FrameworkObject.h"

namespace Vonti::Tessary::Framework {

class Group : public Object {
 public:
  using Object::Object;

  // With a width and a height given, only "group-loaded"; otherwise first the size from the
  // flowable children by the flow direction (a row: the widths added, the tallest height; a
  // column: the widest width, the heights added; each with the initial offset and one spacing
  // between every two children, flowable or not).
  void postCreate() override;
  void initializeAttributes(std::map<std::string, std::string>& attributes) override;
  void onParentSizeChanged() override;
  long getInitialOffsetX() const override { return 0; }
  long getInitialOffsetY() const override { return 0; }
  long getControlSpacingX() const override { return controlSpacing.width; }
  long getControlSpacingY() const override { return controlSpacing.height; }
  virtual void setControlSpacingX(long spacing) { controlSpacing.width = spacing; }
  virtual void setControlSpacingY(long spacing) { controlSpacing.height = spacing; }

  bool hasBorder() const { return border; }

 protected:
  Size controlSpacing;
  bool border = false;
};

}  // namespace Vonti::Tessary::Framework
