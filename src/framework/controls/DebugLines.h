#pragma once
// Two elements by which a description file switches the application's debug lines on or off:
// "window-debug-lines" and "button-debug-lines", each setting its flag from its "visible"
// attribute when it is read. The last element read wins.

#include "framework/FrameworkObject.h"

namespace Vonti::Tessary::Framework {

extern bool gDisplayWindowDebugLines;
extern bool gDisplayButtonDebugLines;

class WindowDebugLines : public Object {
 public:
  explicit WindowDebugLines(IFrameworkObject* parent) : Object(parent) {}
  void postCreate() override;
};

class ButtonDebugLines : public Object {
 public:
  explicit ButtonDebugLines(IFrameworkObject* parent) : Object(parent) {}
  void postCreate() override;
};

}  // namespace Vonti::Tessary::Framework
