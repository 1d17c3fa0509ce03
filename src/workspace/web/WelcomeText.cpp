/*
 * Shortens UTF-8 text at character boundaries and turns percent-escapes back into bytes. Decoding
 * takes two passes over the source: the first validates and measures, and the second writes only
 * once the result is known to fit.
 */
#include "workspace/web/WelcomeText.h"

#include <cstring>

namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string cut_utf8(const std::string& text, std::size_t max) {
  if (text.size() <= max) return text;
  // The byte at `end` is the first one dropped; while it continues a character, the cut moves back
  // to that character's lead byte. "aé" (3 bytes) cut to 2 gives "a".
  std::size_t end = max;
  while (end > 0 && IsContinuation(text[end])) --end;
  return text.substr(0, end);
}

void truncate_file_name(char* name, unsigned int max) {
  if (!name || max <= 17) return;
  const std::string whole = cut_utf8(std::string(name, strnlen(name, 1024)), 1023);
  if (whole.size() <= max) return;
  // For `max` 20, the tail gets 8 bytes and the head 9, which with the dots makes 20.
  const unsigned int tail = (max - 3) / 2, head = max - 3 - tail;
  std::size_t headEnd = head;
  while (headEnd > 0 && IsContinuation(whole[headEnd])) --headEnd;
  // The tail's start moves forward, not back, so the result never outgrows `max` and fits over the
  // longer name.
  std::size_t tailStart = whole.size() - tail;
  while (tailStart < whole.size() && IsContinuation(whole[tailStart])) ++tailStart;
  const std::string shortened = whole.substr(0, headEnd) + "..." + whole.substr(tailStart);
  std::memcpy(name, shortened.c_str(), shortened.size() + 1);
}

int axtoc(const char* two) {
  if (!two || !two[0] || !two[1]) return -1;
  const int hi = HexDigit(two[0]), lo = HexDigit(two[1]);
  return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

int calculate_decoded_size(const char* source) {
  if (!source) return -1;
  int size = 0;
  for (const char* p = source; *p; ++size) {
    if (*p != '%') {
      ++p;
      continue;
    }
    if (axtoc(p + 1) < 0) return -1;  // also a '%' at the very end: never read past it
    p += 3;
  }
  return size;
}

bool url_decode(const char* source, char* target, int targetSize) {
  if (!target || targetSize <= 0) return false;
  target[0] = 0;
  const int size = calculate_decoded_size(source);
  // Equality fails too, as the terminator needs a byte: "a%20b" decodes to 3 and needs a target of
  // 4.
  if (size < 0 || size >= targetSize) return false;
  char* out = target;
  for (const char* p = source; *p;) {
    if (*p == '%') {
      *out++ = static_cast<char>(axtoc(p + 1));
      p += 3;
    } else {
      *out++ = *p++;
    }
  }
  *out = 0;
  return true;
}
