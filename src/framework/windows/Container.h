#pragma once
// Two grouping elements. A container ("container") has no control of its own: it only offsets
// ("indent") and spaces ("spacing") the children that the flow places inside it, in the
// coordinates of the nearest element with an origin of its own. A group box ("groupbox") draws a
// frame with its caption as the title around its children and can receive drags.

#include <map>
#include <string>

#include "framework/FrameworkObject.h"

namespace Vonti::Tessary::Framework {

class Container : public Object {
 public:
  using Object::Object;

  // "indent": "true" gives a share of the main screen's width, anything else a length.
  // "spacing": "default" gives a share of the main screen's width, anything else a length.
  void initializeAttributes(std::map<std::string, std::string>& attributes) override;
  // Its own position plus the parent's child offset.
  Point getChildOffset() const override;
  long getInitialOffsetX() const override { return indentGiven ? indent : 0; }
  long getInitialOffsetY() const override { return indentGiven ? indent : 0; }
  long getControlSpacingX() const override { return spacingGiven ? spacing : 0; }
  long getControlSpacingY() const override { return spacingGiven ? spacing : 0; }
  // Fractions of the main screen's width.
  virtual double getIndentPercent() const = 0;
  virtual double getSpacingPercent() const = 0;

 protected:
  bool indentGiven = false;
  bool spacingGiven = false;
  long indent = kNotSet;
  long spacing = kNotSet;
};

class GroupBox : public Object {
 public:
  using Object::Object;

  long getDefaultWidth() const override { return 32; }
  long getDefaultHeight() const override { return 32; }
  // For boxes made by code: the position, the extents only when positive (else the default
  // ones), the caption when given; then `create()`.
  virtual void create(const Rect& rect, std::wstring* caption, bool flag);
  using Object::create;

  bool getFlag() const { return flag; }

 private:
  bool flag = false;
};

}  // namespace Vonti::Tessary::Framework
