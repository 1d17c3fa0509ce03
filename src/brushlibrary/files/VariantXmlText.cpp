/*
 * Escapes 8-bit names into ASCII XML text through the shared escaper, and decodes the parser's
 * UTF-8 by hand.
 */
#include "brushlibrary/files/VariantXmlText.h"

#include "kvcore/xml/XmlText.h"

void append_xml_text(std::string& out, unsigned char const* bytes, std::size_t length) {
  AppendXmlText(out, std::string_view(reinterpret_cast<char const*>(bytes), length), XmlEscape::kAsciiOnly);
}

// Stops at the terminating zero or when `out` is full, and adds no zero of its own.
std::size_t latin1_from_utf8(char const* text, unsigned char* out, std::size_t capacity) {
  std::size_t n = 0;
  auto const* p = reinterpret_cast<unsigned char const*>(text);
  while (*p && n < capacity) {
    unsigned long code = *p++;
    int more = 0;
    if (code >= 0xF0) {
      code &= 0x07;
      more = 3;
    } else if (code >= 0xE0) {
      code &= 0x0F;
      more = 2;
    } else if (code >= 0xC0) {
      // For C3 A9 this leaves 3; the next byte makes (3 << 6) | 0x29 = 0xE9.
      code &= 0x1F;
      more = 1;
    }
    // The parser hands over well-formed UTF-8; a stray byte still never reads past the end.
    for (; more > 0 && (*p & 0xC0) == 0x80; --more) code = (code << 6) | (*p++ & 0x3F);
    out[n++] = code <= 0xFF ? (unsigned char)code : '?';
  }
  return n;
}
