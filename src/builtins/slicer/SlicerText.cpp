/*
 * Text helpers for names, paths and page source, working on UTF-8 bytes. GetNextChar is the base
 * for the character-wise ones: it steps over one whole sequence, and CharIsDB and
 * TransformHighAsciiIntoHtml walk a string with it from the start. The others work byte by byte,
 * which suffices because the characters they look for are ASCII and never occur inside a
 * multi-byte sequence.
 */
#include "builtins/slicer/SlicerText.h"

#include <cstdint>

namespace ImageSlicer {

namespace {

// The length of the UTF-8 sequence a lead byte begins; 1 for a stray byte.
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

// Moves on by at least one byte before the end, so loops over it finish even on malformed text. A
// sequence cut short ends at the first byte that is not a continuation.
size_t GetNextChar(std::string const& text, size_t position) {
  if (position >= text.size()) return text.size();
  size_t next = position + 1;
  size_t const length = SequenceLength(static_cast<unsigned char>(text[position]));
  while (next < text.size() && next < position + length &&
         Continuation(static_cast<unsigned char>(text[next])))
    ++next;
  return next;
}

// True for a byte inside a character but not its first: in "aéb" only position 2 qualifies.
// Positions past the end give false.
bool CharIsDB(std::string const& text, size_t position) {
  for (size_t at = 0; at < text.size();) {
    size_t const next = GetNextChar(text, at);
    if (position < next) return position != at;
    at = next;
  }
  return false;
}

std::string GetRelativePath(std::string images, std::string const& html) {
  if (images.empty() || images.back() != '/') images += '/';
  size_t const shorter = std::min(images.size(), html.size());
  size_t first_difference = 0;
  while (first_difference < shorter && images[first_difference] == html[first_difference]) ++first_difference;
  // Goes back to the last slash in the common part, so that names sharing only their first letters
  // do not count as one folder: "/site/pics/" and "/site/page.html" meet at "/site/".
  size_t const k = images.rfind('/', first_difference == 0 ? 0 : first_difference - 1);
  if (k == std::string::npos || first_difference == 0) return images;
  std::string out;
  // Each further folder on the page's side needs one step up: images "/site/images/" seen from
  // "/site/en/page.html" gives "../images/".
  for (size_t i = k + 1; i < html.size(); ++i)
    if (html[i] == '/') out += "../";
  return out + images.substr(k + 1);
}

std::string TransformHighAsciiIntoHtml(std::string const& text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    size_t const next = GetNextChar(text, at);
    auto const lead = static_cast<unsigned char>(text[at]);
    std::string piece;
    if (lead < 0x80) {
      piece = text.substr(at, 1);
    } else {
      size_t const length = next - at;
      // The lead byte's payload bits, then six from each continuation: C3 A9 gives 3 and 0x29,
      // together 233, written as "&#233;". A stray byte stands for its own value.
      uint32_t code = length == 2   ? lead & 0x1F
                      : length == 3 ? lead & 0x0F
                      : length == 4 ? lead & 0x07
                                    : lead;
      for (size_t i = at + 1; i < next; ++i) code = code << 6 | (static_cast<unsigned char>(text[i]) & 0x3F);
      piece = "&#" + std::to_string(code) + ";";
    }
    // The result stays within 255 bytes, and a numeric reference is added whole or not at all.
    if (out.size() + piece.size() > 255) break;
    out += piece;
    at = next;
  }
  return out;
}

std::string AttributeText(std::string const& text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  // Must come last: escaping after it would turn the ampersand of "&#233;" into "&amp;".
  return TransformHighAsciiIntoHtml(escaped);
}

std::string ConvertToJavaString(std::string const& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char const c = text[i];
    if (c == '\\' || c == '\'' || c == '"') out += '\\';
    if (c == '/' && i > 0 && text[i - 1] == '<') out += '\\';  // "</" would end the script
    out += c;
  }
  return out;
}

// Only names made wholly of digits change: "12" becomes "i12", while "1a" stays.
std::string ChangeNameIfNumber(std::string const& name) {
  if (name.empty()) return name;
  for (char c : name)
    if (c < '0' || c > '9') return name;
  return "i" + name;
}

// Two dots in a row are refused anywhere, so "a..b" fails too.
bool IsSafeSliceName(std::string const& name) {
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
    return false;
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace ImageSlicer
