/*
 * Rewrites text byte by byte for PostScript strings and comment lines.
 */
#include "documents/print/PostScriptText.h"

std::string ps_string_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // The name a(b) becomes a\(b\), and other bytes, UTF-8 included, pass unchanged.
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    if (c == '\n' || c == '\r') {
      out += c == '\n' ? "\\n" : "\\r";
      continue;
    }
    out += c;
  }
  return out;
}

std::string ps_comment_text(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\n' || c == '\r') c = ' ';
  return out;
}
