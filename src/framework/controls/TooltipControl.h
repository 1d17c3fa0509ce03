#pragma once
// The tool tip of a framework object in its least form: its text and the object it is attached
// to. Showing it over the object's view comes with the controls.

#include <string>

namespace Vonti::Tessary::Framework {

class IFrameworkObject;

class TooltipControl {
 public:
  // Attaches the tool tip to its owner's view.
  void create(IFrameworkObject* owner) { attachedTo = owner; }
  IFrameworkObject* getOwner() const { return attachedTo; }
  bool isAttached() const { return attachedTo != nullptr; }

  void setText(const std::wstring& value) { text = value; }
  const std::wstring& getText() const { return text; }

 private:
  IFrameworkObject* attachedTo = nullptr;
  std::wstring text;
};

}  // namespace Vonti::Tessary::Framework
