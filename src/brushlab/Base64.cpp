/*
 * Turns bytes into Base64 text and back for pictures stored inside XML. A caller sizes its buffer
 * with Base64EncodeGetRequiredLength, using the same flags it then gives Base64Encode, which
 * refuses a smaller one. Both directions work in groups of 24 bits and use outLength twice: the
 * buffer's room on entry, the resulting length on return.
 */
#include "brushlab/Base64.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kLineLength = 76;

}  // namespace

std::size_t Base64EncodeGetRequiredLength(std::size_t length, int flags) {
  const std::size_t quads = length * 4 / 3;
  std::size_t required = quads;
  // For 56 bytes, 74 plus 2 is 76, already a multiple of 4; one line break adds 2, which makes 78
  // where 76 get written.
  if (!(flags & kBase64NoPadding)) required += length % 3;
  required = (required + 3) / 4 * 4;
  if (!(flags & kBase64NoLineBreaks)) required += 2 * (quads / kLineLength + 1);
  return required;
}

int DecodeBase64Char(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool Base64Encode(std::uint8_t const* data, std::size_t length, char* out, std::size_t* outLength,
                  int flags) {
  if (!data || !out || !outLength || *outLength < Base64EncodeGetRequiredLength(length, flags)) return false;
  std::size_t written = 0, onLine = 0;
  auto put = [&](char c) { out[written++] = c; };
  std::size_t i = 0;
  for (; i + 3 <= length; i += 3) {
    const std::uint32_t group = std::uint32_t(data[i]) << 16 | std::uint32_t(data[i + 1]) << 8 | data[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) put(kAlphabet[(group >> shift) & 63]);
    onLine += 4;
    // Only whole groups count towards a line, so 57 bytes end in CR LF and the tail group is never
    // split.
    if (onLine == kLineLength && !(flags & kBase64NoLineBreaks)) {
      put('\r');
      put('\n');
      onLine = 0;
    }
  }
  if (const std::size_t rest = length - i; rest > 0) {
    std::uint32_t group = std::uint32_t(data[i]) << 16;
    if (rest == 2) group |= std::uint32_t(data[i + 1]) << 8;
    put(kAlphabet[(group >> 18) & 63]);
    put(kAlphabet[(group >> 12) & 63]);
    if (rest == 2) put(kAlphabet[(group >> 6) & 63]);
    if (!(flags & kBase64NoPadding))
      for (std::size_t pad = rest; pad < 3; ++pad) put('=');
  }
  *outLength = written;
  return true;
}

bool Base64Decode(char const* text, std::size_t length, std::uint8_t* out, std::size_t* outLength) {
  if (!text || !out || !outLength) return false;
  const std::size_t room = *outLength;
  std::size_t yielded = 0;
  auto put = [&](std::uint8_t b) {
    // Bytes past the room are counted but not stored, so a failed call still reports the full
    // size.
    if (yielded < room) out[yielded] = b;
    ++yielded;
  };
  std::uint32_t group = 0;
  int count = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const int value = DecodeBase64Char(static_cast<unsigned char>(text[i]));
    // Padding and line breaks are dropped here, so only the number of leftover characters tells
    // how the text ends.
    if (value < 0) continue;
    group = group << 6 | std::uint32_t(value);
    if (++count == 4) {
      put(std::uint8_t(group >> 16));
      put(std::uint8_t(group >> 8));
      put(std::uint8_t(group));
      group = 0;
      count = 0;
    }
  }
  // Three leftover characters hold 18 bits, 16 of them data: "TWE" gives 77 and 97. Two hold 12
  // bits for one byte, and a single one yields nothing.
  if (count == 3) {
    put(std::uint8_t(group >> 10));
    put(std::uint8_t(group >> 2));
  } else if (count == 2) {
    put(std::uint8_t(group >> 4));
  }
  *outLength = yielded;
  return yielded <= room;
}
