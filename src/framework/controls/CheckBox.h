#pragma once
// The check box mirrors a Boolean source; the radio button stands for one value (its
// "command-id", any text) of a wide-string source and is on while the source holds that value.
// A "command-id" that is a number may stand for one index of a short source instead (the preset
// brushes): the buttons bound to it then make one group as well.

#include <map>
#include <string>

#include "framework/FrameworkObject.h"

namespace Vonti::Tessary::Framework {

class CheckBox : public Object {
 public:
  // Left-aligned, fitted.
  explicit CheckBox(IFrameworkObject* parent);

  PaletteProxyType getProxyType() override { return PaletteProxyType::kBool; }
  long getDefaultNormalWidth() const override { return caption.empty() ? 20 : 150; }
  long getDefaultSmallWidth() const override { return caption.empty() ? 20 : 80; }
  long getDefaultNormalHeight() const override { return 20; }
};

class RadioButton : public Object {
 public:
  explicit RadioButton(IFrameworkObject* parent) : Object(parent) {}

  void initializeAttributes(std::map<std::string, std::string>& attributes) override;
  // A wide-string source checks the button when it holds the option value.
  void onSourceChanged(const IDataSource* source) override;
  long getDefaultNormalWidth() const override { return caption.empty() ? 20 : 150; }
  long getDefaultSmallWidth() const override { return caption.empty() ? 20 : 80; }
  long getDefaultNormalHeight() const override { return 20; }

  virtual void setCheck(bool on) = 0;
  virtual bool isChecked() const = 0;
  // The bound wide-string source takes the option value.
  virtual void onOptionSelected();

  const std::wstring& getOptionValue() const { return optionValue; }

 protected:
  std::wstring optionValue;
};

}  // namespace Vonti::Tessary::Framework
