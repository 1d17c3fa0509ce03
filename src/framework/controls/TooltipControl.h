#pragma once
// The tool tip of a framework object: its text, as given or followed from a data source named
// "data-source:<name>", shown as the help tag of the object's control when the pointer rests on
// it (platform/controls/HelpTags.h). An object without a window-system side, or with an empty text, gets
// no tag and no binding.

#include <string>

#include "framework/Bindings.h"

namespace platform {
class Control;
}

namespace Vonti::Tessary::Framework {

class IFrameworkObject;

class TooltipControl {
 public:
  // Every tool tip sets the program's tag delay (500 ms) again.
  TooltipControl();
  TooltipControl(const TooltipControl&) = delete;
  TooltipControl& operator=(const TooltipControl&) = delete;
  virtual ~TooltipControl() = default;

  // Attaches the tool tip to its owner's control, binding it first when the text names a source.
  void create(IFrameworkObject* owner);
  // A wide-string source's value becomes the tag's text; other sources are ignored.
  virtual void onStringChanged(const IDataSource* source);
  virtual platform::Control* getControlRef() const { return control; }
  virtual bool requiresEmbedding() const { return false; }

  IFrameworkObject* getOwner() const { return attachedTo; }
  bool isAttached() const { return attachedTo != nullptr; }
  // The tag's text as the owner's control carries it; empty while it has none.
  const std::wstring& getHelpText() const { return helpText; }
  bool isBound() const { return binding.getDataSource() != nullptr; }

  void setText(const std::wstring& value) { text = value; }
  const std::wstring& getText() const { return text; }

 private:
  void applyHelpText();

  IFrameworkObject* attachedTo = nullptr;
  std::wstring text;
  std::wstring helpText;
  platform::Control* control = nullptr;
  AttributeBinding<std::wstring, TooltipControl> binding;
};

}  // namespace Vonti::Tessary::Framework
