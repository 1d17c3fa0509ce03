// Reading a description element's attributes: a value by name, and numbers read the same way
// whatever the user's locale.
#pragma once

#include <locale>
#include <map>
#include <sstream>
#include <string>

namespace Vonti::Tessary::Framework {

// The attribute's text; empty when the element does not have it.
inline std::string Attribute(const std::map<std::string, std::string>& attributes, const std::string& name) {
  const auto it = attributes.find(name);
  return it == attributes.end() ? std::string() : it->second;
}

// Stream extraction in the classic locale; the field keeps its value when the text is empty or
// does not start with a number.
template <class N>
void ReadNumber(const std::string& text, N& field) {
  if (text.empty()) return;
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  N value{};
  if (in >> value) field = value;
}

}  // namespace Vonti::Tessary::Framework
