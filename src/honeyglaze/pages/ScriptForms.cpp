/*
 * Parses one script statement with a cursor that the helpers move forward through the text. Each
 * helper starts where the one before stopped, so blanks are skipped explicitly between parts.
 * Either the whole text fits one form or no step is returned.
 */
#include "honeyglaze/pages/ScriptForms.h"

#include <cctype>

namespace honeyglaze {

namespace {

void SkipBlanks(std::string_view s, std::size_t& at) {
  while (at < s.size() && std::isspace(static_cast<unsigned char>(s[at]))) ++at;
}

bool IsNameChar(char c, bool first) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalpha(u) || c == '_' || c == '$' || (!first && std::isdigit(u));
}

// Leaves the cursor on the first character after the name. A leading digit stops it at once, so
// "2x" yields an empty name and fails.
bool ReadName(std::string_view s, std::size_t& at, std::string& name) {
  const std::size_t start = at;
  while (at < s.size() && IsNameChar(s[at], at == start)) ++at;
  name.assign(s.substr(start, at - start));
  return !name.empty();
}

// The literal between double quotes from `at` (at the opening quote); false when it does not close
// or holds an escape the program never writes.
bool ReadLiteral(std::string_view s, std::size_t& at, std::string& out) {
  if (at >= s.size() || s[at] != '"') return false;
  for (++at; at < s.size(); ++at) {
    const char c = s[at];
    if (c == '"') {
      // Steps past the closing quote, so the caller goes on with what follows the literal.
      ++at;
      return true;
    }
    if (c == '\n' || c == '\r') return false;  // a raw line break cannot stand in a literal
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash as the last character has nothing to escape, and the literal is still open.
    if (++at >= s.size()) return false;
    switch (s[at]) {
      case '"':
        out += '"';
        break;
      case '\\':
        out += '\\';
        break;
      case '\'':
        out += '\'';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      default:
        return false;
    }
  }
  return false;
}

}  // namespace

std::optional<ScriptStep> ParseScript(std::string_view script) {
  ScriptStep step;
  std::size_t at = 0;
  SkipBlanks(script, at);
  if (!ReadName(script, at, step.name)) return std::nullopt;
  SkipBlanks(script, at);
  if (at < script.size() && script[at] == '=') {
    step.kind = ScriptStep::kAssign;
    ++at;
    SkipBlanks(script, at);
    if (!ReadLiteral(script, at, step.value)) return std::nullopt;
  } else if (script.substr(at, 2) == "()") {
    // The parentheses must touch: "show ()" is a call, "show( )" is refused.
    step.kind = ScriptStep::kCall;
    at += 2;
  } else {
    return std::nullopt;
  }
  SkipBlanks(script, at);
  // One semicolon at most, and it may be missing.
  if (at < script.size() && script[at] == ';') ++at;
  SkipBlanks(script, at);
  // Leftover text refuses the whole script, so in `a = "1"; b();` the assignment is not run
  // either.
  if (at != script.size()) return std::nullopt;
  return step;
}

}  // namespace honeyglaze
