#include "kvcore/xml/XmlNesting.h"

namespace {

// The position just past `end` at or after `from`; the text's size when it never comes.
std::size_t past(std::string_view text, std::size_t from, std::string_view end) {
  std::size_t const at = text.find(end, from);
  return at == std::string_view::npos ? text.size() : at + end.size();
}

}  // namespace

bool XmlNestsWithin(std::string_view text, int most) {
  int depth = 0;
  std::size_t i = 0;
  while ((i = text.find('<', i)) != std::string_view::npos) {
    std::string_view const rest = text.substr(i);
    if (rest.starts_with("<!--")) {
      i = past(text, i + 4, "-->");
    } else if (rest.starts_with("<![CDATA[")) {
      i = past(text, i + 9, "]]>");
    } else if (rest.starts_with("<?")) {
      i = past(text, i + 2, "?>");
    } else if (rest.starts_with("<!")) {
      i = past(text, i + 2, ">");
    } else if (rest.starts_with("</")) {
      i = past(text, i + 2, ">");
      if (depth > 0) --depth;
    } else {
      // A start tag: to its '>' outside quoted attribute values; "/>" closes it at once.
      char quote = 0;
      std::size_t j = i + 1;
      for (; j < text.size(); ++j) {
        char const c = text[j];
        if (quote) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '>') {
          break;
        }
      }
      bool const empty = j < text.size() && text[j - 1] == '/';
      if (!empty && ++depth > most) return false;
      i = j < text.size() ? j + 1 : text.size();
    }
  }
  return true;
}
