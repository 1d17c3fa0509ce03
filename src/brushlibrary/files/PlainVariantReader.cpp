#include "brushlibrary/files/PlainVariantReader.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// What each byte may be, looked up once a byte.
enum : uint8_t { kPlain = 1, kSpace = 2, kNameStart = 4, kNameChar = 8, kValueStop = 16 };
constexpr std::array<uint8_t, 256> kByteClasses = [] {
  std::array<uint8_t, 256> classes{};
  // Tab, newline, carriage return and printable ASCII only: any other byte needs the parser's
  // encoding rules or its message.
  for (int b = 0x20; b < 0x7f; ++b) classes[b] |= kPlain;
  for (const char c : {' ', '\t', '\n', '\r'}) classes[uint8_t(c)] |= kPlain | kSpace;
  for (int b = 0; b < 256; ++b) {
    const bool letter = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '_' || b == ':';
    if (letter) classes[b] |= kNameStart | kNameChar;
    if ((b >= '0' && b <= '9') || b == '-' || b == '.') classes[b] |= kNameChar;
  }
  // A value's text runs up to its quote, markup, a reference or a blank the parser turns into a
  // space.
  for (const char c : {'"', '\'', '<', '&', '\t', '\n', '\r'}) classes[uint8_t(c)] |= kValueStop;
  return classes;
}();

bool is_a(char c, uint8_t kind) { return kByteClasses[static_cast<unsigned char>(c)] & kind; }
bool is_space(char c) { return is_a(c, kSpace); }
bool is_name_start(char c) { return is_a(c, kNameStart); }
bool is_name_char(char c) { return is_a(c, kNameChar); }

bool plain_bytes(std::string_view text) {
  uint8_t all = kPlain;
  for (const char c : text) all &= kByteClasses[static_cast<unsigned char>(c)];
  return all & kPlain;
}

void append_utf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xc0 | (code >> 6));
    out += char(0x80 | (code & 0x3f));
  } else if (code < 0x10000) {
    out += char(0xe0 | (code >> 12));
    out += char(0x80 | ((code >> 6) & 0x3f));
    out += char(0x80 | (code & 0x3f));
  } else {
    out += char(0xf0 | (code >> 18));
    out += char(0x80 | ((code >> 12) & 0x3f));
    out += char(0x80 | ((code >> 6) & 0x3f));
    out += char(0x80 | (code & 0x3f));
  }
}

bool is_xml_char(uint32_t code) {
  return code == 0x9 || code == 0xa || code == 0xd || (code >= 0x20 && code <= 0xd7ff) ||
         (code >= 0xe000 && code <= 0xfffd) || (code >= 0x10000 && code <= 0x10ffff);
}

struct Reader {
  char const* p;
  char const* end;
  void* user;
  PlainStartHandler start;
  PlainEndHandler finish;
  std::string scratch;  // the NUL-ended names and values handed to the handlers
  std::vector<std::size_t> offsets;
  std::vector<char const*> pointers;
  std::vector<std::string_view> names;
  std::vector<uint64_t> hashes;
  std::vector<std::string_view> open;  // the elements not yet ended, innermost last

  bool at(char c) const { return p < end && *p == c; }
  bool at(std::string_view s) const {
    return std::size_t(end - p) >= s.size() && std::memcmp(p, s.data(), s.size()) == 0;
  }
  void skip_space() {
    while (p < end && is_space(*p)) ++p;
  }

  // After "<!--": the comment's text may hold no "--" but its end.
  bool comment() {
    p += 4;
    const std::string_view rest(p, std::size_t(end - p));
    const std::size_t dashes = rest.find("--");
    if (dashes == std::string_view::npos || dashes + 2 >= rest.size() || rest[dashes + 2] != '>')
      return false;
    p += dashes + 3;
    return true;
  }

  // Blanks and comments, outside the document element.
  bool misc() {
    for (;;) {
      skip_space();
      if (!at("<!--")) return true;
      if (!comment()) return false;
    }
  }

  bool name(std::string_view& out, uint64_t* hash = nullptr) {
    if (p == end || !is_name_start(*p)) return false;
    char const* const first = p;
    uint64_t h = 1469598103934665603ull;
    while (p < end && is_name_char(*p)) h = (h ^ static_cast<unsigned char>(*p++)) * 1099511628211ull;
    out = std::string_view(first, std::size_t(p - first));
    if (hash) *hash = h;
    return true;
  }

  // After "&": a predefined entity or a character reference, as the parser decodes it.
  bool reference() {
    static constexpr struct {
      std::string_view name;
      char value;
    } kEntities[] = {{"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};
    for (const auto& e : kEntities)
      if (at(e.name)) {
        p += e.name.size();
        scratch += e.value;
        return true;
      }
    if (!at('#')) return false;
    ++p;
    const bool hex = p < end && *p == 'x';
    if (hex) ++p;
    uint32_t code = 0;
    int digits = 0;
    for (; p < end && *p != ';'; ++p, ++digits) {
      const char c = *p;
      int value = -1;
      if (c >= '0' && c <= '9') value = c - '0';
      else if (hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f') value = (c | 0x20) - 'a' + 10;
      if (value < 0 || digits >= 8) return false;
      code = code * (hex ? 16 : 10) + uint32_t(value);
    }
    if (p == end || digits == 0 || !is_xml_char(code)) return false;
    ++p;
    append_utf8(scratch, code);
    return true;
  }

  // A quoted value, normalised as the parser does: each literal blank a space, CR LF one space.
  bool value() {
    if (p == end || (*p != '"' && *p != '\'')) return false;
    const char quote = *p++;
    for (;;) {
      char const* const run = p;
      while (p < end && !is_a(*p, kValueStop)) ++p;
      scratch.append(run, std::size_t(p - run));
      if (p == end) return false;
      const char c = *p++;
      if (c == quote) break;
      if (c == '<') return false;
      if (c == '&') {
        if (!reference()) return false;
      } else if (c == '\r') {
        if (p < end && *p == '\n') ++p;
        scratch += ' ';
      } else if (c == '\t' || c == '\n') {
        scratch += ' ';
      } else {
        scratch += c;
      }
    }
    scratch += '\0';
    return true;
  }

  // After "<": a start tag with its attributes; `empty` when it ends the element too.
  bool start_tag(bool& empty) {
    std::string_view element;
    if (!name(element)) return false;
    scratch.clear();
    offsets.clear();
    names.clear();
    hashes.clear();
    scratch.append(element);
    scratch += '\0';
    for (;;) {
      char const* const before = p;
      skip_space();
      if (at('/') && end - p > 1 && p[1] == '>') {
        p += 2;
        empty = true;
        break;
      }
      if (at('>')) {
        ++p;
        empty = false;
        break;
      }
      std::string_view attribute;
      uint64_t hash = 0;
      if (p == before || !name(attribute, &hash)) return false;
      // A name given twice is a fault the parser reports.
      for (std::size_t i = 0; i < names.size(); ++i)
        if (hashes[i] == hash && names[i] == attribute) return false;
      names.push_back(attribute);
      hashes.push_back(hash);
      skip_space();
      if (!at('=')) return false;
      ++p;
      skip_space();
      offsets.push_back(scratch.size());
      scratch.append(attribute);
      scratch += '\0';
      offsets.push_back(scratch.size());
      if (!value()) return false;
    }
    pointers.clear();
    for (const std::size_t at : offsets) pointers.push_back(scratch.data() + at);
    pointers.push_back(nullptr);
    open.push_back(element);
    start(user, scratch.data(), pointers.data());
    if (empty) return end_element();
    return true;
  }

  bool end_element() {
    scratch.assign(open.back());
    open.pop_back();
    finish(user, scratch.c_str());
    return true;
  }

  // After "</": the end tag of the innermost open element.
  bool end_tag() {
    std::string_view element;
    if (!name(element)) return false;
    skip_space();
    if (!at('>') || open.empty() || open.back() != element) return false;
    ++p;
    return end_element();
  }

  // From the document element's start tag to its end tag.
  bool element() {
    bool empty = false;
    if (!start_tag(empty)) return false;
    while (!open.empty()) {
      // Text is passed over, but a reference in it or "]]>" needs the parser.
      char const* const text = p;
      while (p < end && *p != '<' && *p != '&') ++p;
      if (p == end || *p == '&') return false;
      if (std::string_view(text, std::size_t(p - text)).find("]]>") != std::string_view::npos) return false;
      if (at("</")) {
        p += 2;
        if (!end_tag()) return false;
      } else if (at("<!--")) {
        if (!comment()) return false;
      } else {
        ++p;
        if (!start_tag(empty)) return false;
      }
    }
    return true;
  }

  bool document() {
    // The declarations the writer and the shipped files use; any other is the parser's to read.
    for (const std::string_view declaration :
         {std::string_view("<?xml version=\"1.0\"?>"),
          std::string_view("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")})
      if (at(declaration)) {
        p += declaration.size();
        break;
      }
    if (!misc() || !at('<') || end - p < 2 || !is_name_start(p[1])) return false;
    ++p;
    return element() && misc() && p == end;
  }
};

}  // namespace

bool read_plain_variant_document(std::string_view document, void* user, PlainStartHandler start,
                                 PlainEndHandler end) {
  if (!plain_bytes(document)) return false;
  Reader reader{document.data(), document.data() + document.size(), user, start, end, {}, {}, {}, {}, {}, {}};
  reader.scratch.reserve(256);
  return reader.document();
}
