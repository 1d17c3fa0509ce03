// The two script forms the program sends to a page: `name = "value";` (a page variable set to a
// string literal, with \" \\ \n \r \t escapes) and `name();` (a page function called). There is no
// script engine: anything else is refused and runs nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace honeyglaze {

struct ScriptStep {
  enum Kind { kAssign, kCall } kind = kCall;
  std::string name;
  std::string value;  // kAssign: the literal's text, unescaped
};

std::optional<ScriptStep> ParseScript(std::string_view script);

}  // namespace honeyglaze
