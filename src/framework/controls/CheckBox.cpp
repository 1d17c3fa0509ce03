#include "framework/controls/CheckBox.h"

#include "kvcore/strings/KVString.h"

namespace Vonti::Tessary::Framework {

CheckBox::CheckBox(IFrameworkObject* parent) : Object(parent) {
  textAlignment = TextAlignment(TextAlignment::kLeft | TextAlignment::kFit);
}

void RadioButton::initializeAttributes(std::map<std::string, std::string>& attributes) {
  Object::initializeAttributes(attributes);
  if (const auto it = attributes.find("command-id"); it != attributes.end())
    optionValue = utf8_to_w(it->second);
}

void RadioButton::onOptionSelected() {
  if (auto* choice = dynamic_cast<DataSource<std::wstring>*>(getDataSource())) *choice = optionValue;
}

void RadioButton::onSourceChanged(const IDataSource* source) {
  if (const auto* choice = dynamic_cast<const DataSource<std::wstring>*>(source))
    setCheck(choice->getValue() == optionValue);
}

}  // namespace Vonti::Tessary::Framework
