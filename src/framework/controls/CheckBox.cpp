#include "framework/controls/CheckBox.h"

#include <cerrno>
#include <climits>
#include <cwchar>

#include "kvcore/strings/KVString.h"

namespace Vonti::Tessary::Framework {

namespace {

// The option as a 16-bit number, for a radio button that stands for one index of a short source
// (the preset brushes); false for any other text.
bool optionNumber(const std::wstring& option, short& out) {
  if (option.empty()) return false;
  wchar_t* end = nullptr;
  errno = 0;
  const long value = std::wcstol(option.c_str(), &end, 10);
  if (errno != 0 || *end != L'\0' || value < SHRT_MIN || value > SHRT_MAX) return false;
  out = static_cast<short>(value);
  return true;
}

}  // namespace

CheckBox::CheckBox(IFrameworkObject* parent) : Object(parent) {
  textAlignment = TextAlignment(TextAlignment::kLeft | TextAlignment::kFit);
}

void RadioButton::initializeAttributes(std::map<std::string, std::string>& attributes) {
  Object::initializeAttributes(attributes);
  if (const auto it = attributes.find("command-id"); it != attributes.end())
    optionValue = utf8_to_w(it->second);
}

void RadioButton::onOptionSelected() {
  if (auto* choice = dynamic_cast<DataSource<std::wstring>*>(getDataSource())) {
    *choice = optionValue;
    return;
  }
  short number = 0;
  if (auto* index = dynamic_cast<DataSource<short>*>(getDataSource());
      index && optionNumber(optionValue, number))
    index->setValue(number);
}

void RadioButton::onSourceChanged(const IDataSource* source) {
  if (const auto* choice = dynamic_cast<const DataSource<std::wstring>*>(source)) {
    setCheck(choice->getValue() == optionValue);
    return;
  }
  // Every button of the group hears the change: only the one of the new index stays on.
  short number = 0;
  if (const auto* index = dynamic_cast<const DataSource<short>*>(source))
    setCheck(optionNumber(optionValue, number) && index->getValue() == number);
}

}  // namespace Vonti::Tessary::Framework
