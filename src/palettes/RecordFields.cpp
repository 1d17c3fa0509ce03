/*
 * Moves rectangles and names between memory and the fixed-size fields of stored palette records,
 * each writer producing exactly the bytes its reader takes.
 */
#include "palettes/RecordFields.h"

#include <algorithm>
#include <cstring>

namespace palettes {

bool read_rect(platform::ByteReader& in, Rect& r) {
  return in.read(r.top) && in.read(r.left) && in.read(r.bottom) && in.read(r.right);
}

void write_rect(platform::ByteWriter& out, const Rect& r) {
  out.write(r.top);
  out.write(r.left);
  out.write(r.bottom);
  out.write(r.right);
}

bool read_name(platform::ByteReader& in, unsigned char (&to)[64]) {
  unsigned char raw[64];
  if (!in.readBytes(raw, 64)) return false;
  // All 64 bytes are already consumed, however short the name; what lies behind n characters in
  // `to` keeps its old content.
  const std::size_t n = std::min<std::size_t>(raw[0], 63);
  to[0] = static_cast<unsigned char>(n);
  std::memcpy(to + 1, raw + 1, n);
  return true;
}

void write_name(platform::ByteWriter& out, const unsigned char (&from)[64]) {
  // Zeroed first, so the bytes behind a short name are stored as 0.
  unsigned char raw[64] = {};
  std::memcpy(raw, from, std::size_t(std::min<unsigned char>(from[0], 63)) + 1);
  out.writeBytes(raw, 64);
}

void set_name(unsigned char (&to)[64], const char* text) {
  const std::size_t n = std::min<std::size_t>(text ? std::strlen(text) : 0, 63);
  to[0] = static_cast<unsigned char>(n);
  if (n) std::memcpy(to + 1, text, n);
}

}  // namespace palettes
